// The payslip window and the payslip list driven as a user does: compute with Ctrl+J, the
// amount rules as fields change, the leave hours check, the net panel's colours, save and
// edit with F2, the list's filters, delete, the prints and the payroll run with its undo.
#include "app/ui/DataGrid.h"
#include "app/ui/RostivalApplication.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "payroll/PayrollFixture.h"
#include "payroll/ui/FasicalInsertWindow.h"
#include "payroll/ui/FasicalWindow.h"
#include "payroll/ui/PayrollFields.h"
#include "payroll/ui/PayrollRunWindow.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "reports/engine/ui/DesignerWindow.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/ui/ReportFrame.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "users/core/AccessRights.h"
#include "users/core/Session.h"
#include "users/core/Users.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace payroll_test;

namespace {

// Shows a window and waits until it is the active one, as focus and shortcuts depend on that. It
// returns false when the wait times out, so callers wrap it in QVERIFY or pass the result on.
bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Replaces the whole text of a box by typing, then leaves it, the way a user does.
void retype(QLineEdit *edit, const QString &text)
{
    // The box has to be on the visible tab page, or it can't take the focus and the Tab at the end
    // would not count as leaving it. Tests therefore choose the page first when they type on the
    // second one.
    edit->setFocus();
    edit->selectAll();
    // Deleting is a step of its own so that an empty text works too: retype(box, QString())
    // empties the box and leaves it.
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key by key, Persian letters and digits included.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Leaving the box matters as much as the typing: at that point "150" becomes "150:00", an
    // emptied number shows 0 and the allowed leave hours are checked.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Reads one stored field of a payslip as text, past the windows. The column name goes into the SQL
// text because it can't be bound, while the id is bound. Hours such as "123:45" and amounts can
// both be compared in this form.
QString column(TDM &dm, const QString &name, qint64 fiscalId)
{
    return dm.scalar(QStringLiteral("SELECT %1 FROM Fasical_tbl WHERE FiscalID = ?").arg(name), {fiscalId}).toString();
}

} // namespace

// Each test builds its own Fixture, so it starts with a fresh company and no payslips and can
// save, edit and delete freely. Input goes in through keys, clicks and typing; the result is read
// from the boxes, from the table and from the doubles that record messages, questions and
// previews. State outside the Fixture, such as the logged-in user and the designed templates, has
// to be put back by the test that changes it.
class TestPayrollWindows : public QObject {
    Q_OBJECT

    // A demonstration company, the list with its entry window shown without a modal loop.
    struct Fixture {
        // The order of these members matters. They are built from top to bottom, and both the
        // seeding and the list use the database of home; they are destroyed from bottom to top, so
        // the list goes while the database is still there.
        TestHome home;
        // The doubles stand before the list, so they are in place while it is built and outlive
        // it. The tests read from them what a user would have seen or been asked.
        RecordingMessages messages;
        AnsweringQuestions questions;
        RecordingErrors errors;
        AnsweringDelete deletion;
        rpt::RecordingPreview preview;
        // Seeding comes before the list is built, so the periods, shifts and employees are already
        // in the database by then.
        DemoCompany demo = seedDemoCompany(home.dm());
        TfrmFasical list{home.dm()};
        // A shortcut to the list's own entry window, so the tests drive the same window that F1
        // and F2 open.
        TfrmFasicalInsert *entry = list.frmFasicalInsert;
        Fixture()
        {
            // With show() the call returns at once and the test can go on sending keys. A modal
            // exec() would not return until the dialog was closed, and the test would hang in it.
            list.showEntry = [](QDialog *d) { d->show(); };
            list.frmPayrollRun->showProgress = false;
        }
        TDM &dm() { return home.dm(); }
        // Opens a new payslip from the list with F1, the entry window active.
        bool openNew()
        {
            // The list has to be active before F1 is sent, as a shortcut works only in the active
            // window.
            if (!showActive(&list))
                return false;
            QTest::keyClick(&list, Qt::Key_F1);
            return showActive(entry);
        }
        void chooseHeader(qint64 person, const QString &from, const QString &to)
        {
            // The boxes are set by database key and not by position, so the order of their entries
            // doesn't matter.
            SetComboKey(entry->cmbWorkingTime, int(demo.period));
            SetComboKey(entry->cmbWorkingShift, int(demo.shift));
            // Choosing the person also fills in the personnel code. A person of 0 leaves the name
            // unchosen, which computeChecksItsChoices uses.
            entry->choosePerson(int(person));
            // The dates are set directly rather than typed, so no box is entered or left here.
            entry->edtStartDate->setText(from);
            entry->edtFinishDate->setText(to);
        }
    };

private Q_SLOTS:
    void newPayslipStartsEmpty();
    void computeChecksItsChoices_data();
    void computeChecksItsChoices();
    void computeFillsTheDaysAndThePayFigures();
    void amountsFollowTheirFields_data();
    void amountsFollowTheirFields();
    void amountBoxesShowThousands_data();
    void amountBoxesShowThousands();
    void insuranceIsCountedInBothSums();
    void allowedLeaveHoursAreChecked_data();
    void allowedLeaveHoursAreChecked();
    void leaveDaysBalance();
    void negativeNetTurnsMaroon();
    void hundredHoursAndMoreAreShownInFull();
    void saveNewThenReadyForTheNext();
    void editRewritesItsOwnRowAndEmptiesTheWindow();
    void amountTooLargeIsRefused();
    void listDateFilterAndShowAll();
    void deleteTheOnlyPayslipThenPrint();
    void printsShowTheirReports();
    void listExportsThroughTheGrid();
    void designMenuLoadsTheUserFiles();
    void payrollRunSkipsThePaidAndCanBeUndone();
    void rightsOfWindow16();
};

void TestPayrollWindows::newPayslipStartsEmpty()
{
    Fixture f;
    f.entry->edtVam->setValue(77);   // left over from an earlier showing
    // The value set above has to be gone after this: opening with F1 must clear the window and not
    // just show it.
    QVERIFY(f.openNew());
    QCOMPARE(f.entry->FormMode, fmNew);
    QCOMPARE(f.entry->windowTitle(), QStringLiteral("اطلاعات مالی کارمندان"));
    // The boxes are found by type and not by name, so a number or duration box added to the window
    // later is checked without a change here.
    for (TNumberEdit *box : f.entry->findChildren<TNumberEdit *>())
        QCOMPARE(box->text(), QStringLiteral("0"));
    for (TDurationEdit *box : f.entry->findChildren<TDurationEdit *>())
        QCOMPARE(box->text(), QStringLiteral("00:00"));
    QCOMPARE(f.entry->edtStartDate->text(), Date_CurrentDate(dbSolar));
    QCOMPARE(f.entry->edtFinishDate->text(), Date_CurrentDate(dbSolar));
    // No name is chosen, yet the three employees of the company are there to choose from.
    QCOMPARE(f.entry->cmbPersonalName->currentIndex(), -1);
    QCOMPARE(f.entry->cmbPersonalName->count(), 3);
    QCOMPARE(f.entry->lblTotalPrice->text(), QStringLiteral("0"));
    QCOMPARE(f.entry->lblPresence->text(), QStringLiteral("00:00"));
    // The panel's colour for a net of zero or more; negativeNetTurnsMaroon covers the change below
    // zero.
    QCOMPARE(f.entry->netPanelColor(), QColor(0, 74, 111));
}

void TestPayrollWindows::computeChecksItsChoices_data()
{
    QTest::addColumn<bool>("person");
    QTest::addColumn<bool>("period");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row leaves out exactly one choice, so the message and the focus can be traced to that
    // one.
    QTest::newRow("no person") << false << true << true << "لطفا نام کارمند را انتخاب کنید" << "cmbPersonalName";
    QTest::newRow("no period") << true << false << true << "لطفا دوره کاری را انتخاب نمایید" << "cmbWorkingTime";
    QTest::newRow("no shift") << true << true << false << "لطفا شیفت کاری را انتخاب نمایید" << "cmbWorkingShift";
}

void TestPayrollWindows::computeChecksItsChoices()
{
    QFETCH(bool, person);
    QFETCH(bool, period);
    QFETCH(bool, shift);
    Fixture f;
    QVERIFY(f.openNew());
    // The header is filled completely first, apart from the person, and then the period or shift
    // that the row leaves out is set back to key 0.
    f.chooseHeader(person ? 101 : 0, f.demo.from, f.demo.to);
    if (!period)
        SetComboKey(f.entry->cmbWorkingTime, 0);
    if (!shift)
        SetComboKey(f.entry->cmbWorkingShift, 0);
    QTest::keyClick(f.entry, Qt::Key_J, Qt::ControlModifier);
    QTEST(f.messages.lastText(), "message");
    QCOMPARE(f.messages.lastIcon(), mtWarning);
    // The focus is compared by object name, so the boxes have to keep the names given in the data
    // rows.
    QTEST(QApplication::focusWidget()->objectName(), "focus");
    // The number of days is still 0, so compute stopped at the check and filled in nothing.
    QCOMPARE(f.entry->edtTotalDay->text(), QStringLiteral("0"));
    // Nothing is saved either.
    QTest::keyClick(f.entry, Qt::Key_F2);
    QTEST(f.messages.lastText(), "message");
    // Saving runs into the same check as computing, and the table stays empty.
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
}

void TestPayrollWindows::computeFillsTheDaysAndThePayFigures()
{
    Fixture f;
    QVERIFY(f.openNew());
    f.chooseHeader(101, f.demo.from, f.demo.to);
    // The code was not typed; it comes from choosing the person.
    QCOMPARE(f.entry->edtPersonalCode->text(), QStringLiteral("101"));
    // The note is typed before the computation to show further down that computing fills in the
    // figures without wiping what the user wrote.
    retype(f.entry->edtUnderText, QStringLiteral("یادداشت"));
    QTest::keyClick(f.entry, Qt::Key_J, Qt::ControlModifier);
    // A message or a database error during compute would make the figures below pointless, so both
    // are ruled out first.
    QCOMPARE(f.messages.count(), 0);
    QCOMPARE(f.errors.errors, QStringList());

    // Nine days of presence and one absence; the figures and rates of the record.
    QCOMPARE(f.entry->edtTotalDay->text(), QStringLiteral("9"));
    QCOMPARE(f.entry->edtTotalDay2->text(), QStringLiteral("9"));
    QCOMPARE(f.entry->edtGhayBat->text(), QStringLiteral("1"));
    QCOMPARE(f.entry->edtBaseSallery->text(), QStringLiteral("3,500,000"));
    // The daily base times the days: 3,500,000 x 9 = 31,500,000. The day of absence is not among
    // the nine.
    QCOMPARE(f.entry->edtTotalBaseSalary->text(), QStringLiteral("31,500,000"));
    QCOMPARE(f.entry->edtRatioEzafekar->text(), QStringLiteral("400,000"));
    QCOMPARE(f.entry->edtPercentBimeSallery->text(), QStringLiteral("7"));
    // 7 percent of 50,000,000. The insurance is reckoned from its own base and not from the
    // 31,500,000 above.
    QCOMPARE(f.entry->edtTotalBimeSallery->text(), QStringLiteral("3,500,000"));
    QCOMPARE(f.entry->edtPriceGhayBat->text(), QStringLiteral("1,500,000"));
    QCOMPARE(f.entry->edtVam->text(), QStringLiteral("5,000,000"));
    QCOMPARE(f.entry->edtUnderText->text(), QStringLiteral("یادداشت"));
    // 08:00 09:30 08:00 07:00 08:45 08:00 10:00 08:00 06:30 against a shift of 08:00.
    QCOMPARE(f.entry->edtEzafekar->text(), QStringLiteral("04:15"));
    // Overtime and deficit are added up day by day and not set off against each other. Over the
    // shift: 01:30 + 00:45 + 02:00 = 04:15. Under it: 01:00 + 01:30 = 02:30.
    QCOMPARE(f.entry->edtKasreKar->text(), QStringLiteral("02:30"));
    // Nine shifts of 08:00 are 72:00; with 04:15 more and 02:30 less that makes 73:45, so the
    // three figures agree.
    QCOMPARE(f.entry->lblPresence->text(), QStringLiteral("73:45"));
    QCOMPARE(f.entry->lblTotalDay->text(), QStringLiteral("9"));
    const TFasicalMaper shown = f.entry->ReadMaper();
    // The sums are worked out again on a copy of what the boxes hold, and the labels have to show
    // the same. This catches labels that were not refreshed after the boxes were filled.
    TFasicalMaper summed = shown;
    ApplyFinalSums(summed);
    QCOMPARE(f.entry->lblPositivePrice->text(), Money::grouped(summed.PositivePrice));
    QCOMPARE(f.entry->lblNegativePrice->text(), Money::grouped(summed.NegativePrice));
    // A fixed number as well, because the comparison with ApplyFinalSums would not notice a
    // mistake in ApplyFinalSums itself.
    QCOMPARE(f.entry->lblTotalPrice->text(), QStringLiteral("52,500,000"));
    QCOMPARE(summed.TotalPrice, qint64(52500000));
}

void TestPayrollWindows::amountsFollowTheirFields_data()
{
    // A row names its boxes by object name. The test types the quantity and the rate, and the
    // amount has to follow without Ctrl+J.
    QTest::addColumn<QString>("quantityBox");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("rateBox");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amountBox");
    QTest::addColumn<QString>("amount");
    // Hours are reckoned through minutes: 12:30 is 750 minutes, and 750 x 80,000 / 60 = 1,000,000.
    QTest::newRow("overtime 12:30 at 80 000") << "edtEzafekar" << "12:30" << "edtRatioEzafekar" << "80000"
                                              << "edtPriceEzafekar" << "1,000,000";
    // Less than an hour still counts: 45 x 100 / 60 = 75. Reckoning in whole hours would give 0.
    QTest::newRow("overtime 00:45 at 100") << "edtEzafekar" << "00:45" << "edtRatioEzafekar" << "100"
                                           << "edtPriceEzafekar" << "75";
    // Hours may go far beyond a day: 180 x 400,000 = 72,000,000.
    QTest::newRow("overtime 180:00 at 400 000") << "edtEzafekar" << "180:00" << "edtRatioEzafekar" << "400000"
                                                << "edtPriceEzafekar" << "72,000,000";
    QTest::newRow("bonus 200 000 factor 3") << "edtRewardPrice" << "200000" << "edtRatioReward" << "3"
                                            << "edtTotalReward" << "600,000";
    QTest::newRow("daily base 3 500 000, 31 days") << "edtTotalDay" << "31" << "edtBaseSallery" << "3500000"
                                                   << "edtTotalBaseSalary" << "108,500,000";
    // Seniority pay takes its days from the second day box, here 30 x 150,000 = 4,500,000, so that
    // box can differ from the one used for the base pay.
    QTest::newRow("seniority on the second factor") << "edtTotalDay2" << "30" << "edtBaseYears" << "150000"
                                                    << "edtTotalBaseYears" << "4,500,000";
    QTest::newRow("absence 2 days at 1 500 000") << "edtGhayBat" << "2" << "edtRatioGhayBat" << "1500000"
                                                 << "edtPriceGhayBat" << "3,000,000";
    // 80 minutes at 90,000 an hour: 80 x 90,000 / 60 = 120,000.
    QTest::newRow("mission hours 01:20 at 90 000") << "edtMissionHour" << "01:20" << "edtRatioMissionHour"
                                                   << "90000" << "edtPriceMissionHour" << "120,000";
    QTest::newRow("deficit 02:30 at 300 000") << "edtKasreKar" << "02:30" << "edtRatioKasreKar" << "300000"
                                              << "edtPriceKasreKar" << "750,000";
    // Digits typed in Persian are read as numbers, 3 x 200,000, and the amount is shown in Latin
    // digits.
    QTest::newRow("Persian digits") << "edtMissionDay" << QString::fromUtf8("۳") << "edtRatioMissionDay"
                                    << QString::fromUtf8("۲۰۰۰۰۰") << "edtPriceMissionDay" << "600,000";
    // The commas typed into the rate are skipped in the reckoning: 2 x 1,250,000 = 2,500,000.
    QTest::newRow("typed with separators") << "edtTotalDay" << "2" << "edtBaseSallery" << "1,250,000"
                                           << "edtTotalBaseSalary" << "2,500,000";
}

void TestPayrollWindows::amountsFollowTheirFields()
{
    QFETCH(QString, quantityBox);
    QFETCH(QString, quantity);
    QFETCH(QString, rateBox);
    QFETCH(QString, rate);
    QFETCH(QString, amountBox);
    Fixture f;
    QVERIFY(f.openNew());
    // In the data rows the amounts with "Total" in their name go with the first tab page and the
    // others with the second. A new row has to fit this rule, as its boxes must be visible to take
    // the focus.
    f.entry->pgcFasical->setCurrentIndex(amountBox.contains(QLatin1String("Total")) ? 0 : 1);
    // Looked up as QLineEdit because the quantity is a number box in some rows and a duration box
    // in others. A misspelt name gives a null pointer here.
    auto box = [&](const QString &name) { return f.entry->findChild<QLineEdit *>(name); };
    retype(box(quantityBox), quantity);
    retype(box(rateBox), rate);
    QTEST(box(amountBox)->text(), "amount");
    // The sums follow at once.
    TFasicalMaper m = f.entry->ReadMaper();
    ApplyFinalSums(m);
    // The net label has to match the sums of the boxes already, though neither Ctrl+J nor the sums
    // button was used.
    QCOMPARE(f.entry->lblTotalPrice->text(), Money::grouped(m.TotalPrice));
    // An emptied field shows 0 again and the amount follows.
    retype(box(rateBox), QString());
    QCOMPARE(box(rateBox)->text(), QStringLiteral("0"));
    QCOMPARE(box(amountBox)->text(), QStringLiteral("0"));
}

void TestPayrollWindows::amountBoxesShowThousands_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("value");
    QTest::newRow("loan") << "edtVam" << "1234567" << "1,234,567" << qint64(1234567);
    QTest::newRow("daily base, Persian digits") << "edtBaseSallery" << QString::fromUtf8("۲۵۰۰۰۰۰") << "2,500,000"
                                                 << qint64(2500000);
    // The separator typed here is the Arabic one; the box drops it and groups with commas.
    QTest::newRow("Arabic separators typed") << "edtOtherAdd" << QString::fromUtf8("۱٬۰۰۰") << "1,000"
                                             << qint64(1000);
    QTest::newRow("rate per hour") << "edtRatioEzafekar" << "85000" << "85,000" << qint64(85000);
    QTest::newRow("under a thousand") << "edtGrocery" << "999" << "999" << qint64(999);
    // Fifteen digits are the most an amount box takes. The next row types sixteen nines, and the
    // last one is not accepted.
    QTest::newRow("fifteen digits") << "edtOtherFraction" << "999999999999999" << "999,999,999,999,999"
                                    << qint64(999999999999999);
    QTest::newRow("a sixteenth digit is refused") << "edtOtherFraction" << "9999999999999999"
                                                  << "999,999,999,999,999" << qint64(999999999999999);
    // Days, like the percentage in the next row, are shown without separators even above a
    // thousand.
    QTest::newRow("days are no amount") << "edtTotalDay" << "1234" << "1234" << qint64(1234);
    QTest::newRow("percent is no amount") << "edtPercentBimeSallery" << "1000" << "1000" << qint64(1000);
}

// Amounts read as the totals do while they are typed, and are saved as the numbers they are.
void TestPayrollWindows::amountBoxesShowThousands()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, value);
    Fixture f;
    QVERIFY(f.openNew());
    // Taken as TNumberEdit, unlike in the test above, because value() is needed besides the text.
    auto *box = f.entry->findChild<TNumberEdit *>(boxName);
    QVERIFY(box);
    // The rates are on the second tab page; the other boxes of the data rows are on the first.
    f.entry->pgcFasical->setCurrentIndex(boxName.contains(QLatin1String("Ratio")) ? 1 : 0);
    retype(box, typed);
    QCOMPARE(box->text(), shown);
    // Text and value are checked apart: the separators belong to the display and must not reach
    // the number.
    QCOMPARE(box->value(), value);
    // Typed into the middle, the digits regroup and the cursor stays after what was typed.
    if (shown == QStringLiteral("1,234,567")) {
        // Only for the loan. The cursor is put after the leading 1 of "1,234,567" and a 0 is
        // typed, which makes the digits 10234567.
        box->setCursorPosition(1);
        QTest::keyClick(box, Qt::Key_0);
        QCOMPARE(box->text(), QStringLiteral("10,234,567"));
        // The cursor stands after "10". Regrouping rewrites the whole text, and the cursor must
        // not jump to the end when that happens.
        QCOMPARE(box->cursorPosition(), 2);
    }
    // What is read here is what a save would store, so the separators have to be gone by this
    // point.
    const TFasicalMaper m = f.entry->ReadMaper();
    // The loan is compared with 10234567 and not with the row's value, because the 0 typed above
    // has changed it.
    if (boxName == QStringLiteral("edtVam"))
        QCOMPARE(m.Vam, qint64(10234567));
    if (boxName == QStringLiteral("edtOtherAdd"))
        QCOMPARE(m.OtherAdd, value);
}

void TestPayrollWindows::insuranceIsCountedInBothSums()
{
    Fixture f;
    QVERIFY(f.openNew());
    retype(f.entry->edtHomeSallery, QStringLiteral("1000000"));
    // The net before any insurance is entered, to be compared with the net afterwards.
    const QString netBefore = f.entry->lblTotalPrice->text();
    retype(f.entry->edtBimeSallery, QStringLiteral("5000000"));
    retype(f.entry->edtPercentBimeSallery, QStringLiteral("7"));
    // 7 percent of 5,000,000.
    QCOMPARE(f.entry->edtTotalBimeSallery->text(), QStringLiteral("350,000"));
    // The insurance is added to the payments, 1,000,000 + 350,000, and counted in the deductions
    // as well, so it cancels out in the net. A change to one of the two sums alone would shift the
    // net pay.
    QCOMPARE(f.entry->lblPositivePrice->text(), QStringLiteral("1,350,000"));
    QCOMPARE(f.entry->lblNegativePrice->text(), QStringLiteral("350,000"));
    QCOMPARE(f.entry->lblTotalPrice->text(), netBefore);
    // The fixed number makes sure that the unchanged net is the home allowance and not a label
    // that never moved from 0.
    QCOMPARE(netBefore, QStringLiteral("1,000,000"));
}

void TestPayrollWindows::allowedLeaveHoursAreChecked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("excess");
    // A refused allowance leaves the balance of the last accepted one (00:00).
    QTest::newRow("25:00") << "25:00" << true << "00:00" << "12:30";
    // Refused for its minutes, which go beyond 59, whereas 25:00 is refused for its hours.
    QTest::newRow("10:75") << "10:75" << true << "00:00" << "12:30";
    // More taken than allowed: 12:30 - 10:00 = 02:30 of excess, and nothing is left.
    QTest::newRow("10:00 against 12:30 taken") << "10:00" << false << "00:00" << "02:30";
    // 24:00 itself is still accepted and is the upper limit: 24:00 - 12:30 = 11:30 left, and no
    // excess.
    QTest::newRow("24:00 against 12:30 taken") << "24:00" << false << "11:30" << "00:00";
}

void TestPayrollWindows::allowedLeaveHoursAreChecked()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    Fixture f;
    QVERIFY(f.openNew());
    f.entry->pgcFasical->setCurrentIndex(1);
    // The hours taken go in first. Against an allowance of 00:00 they give an excess of 12:30,
    // which is what the refused rows still show at the end.
    retype(f.entry->edtHourLeaveRafte, QStringLiteral("12:30"));
    retype(f.entry->edtLeaveHour, typed);
    if (refused) {
        QCOMPARE(f.messages.lastText(), QStringLiteral("ساعت وارد شده اشتباه است"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        // The focus is back in the refused box, although the Tab had left it.
        QCOMPARE(QApplication::focusWidget(), f.entry->edtLeaveHour);
        // Neither compute nor save goes past it.
        f.chooseHeader(101, f.demo.from, f.demo.to);
        // The same text is on record already from leaving the box, so the text alone would not
        // show that F2 was refused too. The count has to grow by exactly one.
        const int shown = f.messages.count();
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.count(), shown + 1);
        QCOMPARE(f.messages.lastText(), QStringLiteral("ساعت وارد شده اشتباه است"));
        QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
    } else {
        // An accepted allowance brings up no message, even when more leave was taken than allowed.
        QCOMPARE(f.messages.count(), 0);
    }
    QTEST(f.entry->edtHourLeaveMande->text(), "left");
    QTEST(f.entry->edtLeaveHourMazad->text(), "excess");
}

void TestPayrollWindows::leaveDaysBalance()
{
    Fixture f;
    QVERIFY(f.openNew());
    f.entry->pgcFasical->setCurrentIndex(1);
    retype(f.entry->edtLeaveDay, QStringLiteral("2"));
    retype(f.entry->edtDayLeaveRafte, QStringLiteral("3"));
    // Three days taken against two allowed. The difference goes to the excess, and the balance
    // stops at 0 instead of becoming -1.
    QCOMPARE(f.entry->edtLeaveDayMazad->text(), QStringLiteral("1"));
    QCOMPARE(f.entry->edtDayLeaveMande->text(), QStringLiteral("0"));
    // Taken and allowed are equal, so both results are 0.
    retype(f.entry->edtDayLeaveRafte, QStringLiteral("2"));
    QCOMPARE(f.entry->edtLeaveDayMazad->text(), QStringLiteral("0"));
    QCOMPARE(f.entry->edtDayLeaveMande->text(), QStringLiteral("0"));
    // The balance follows a change of the allowance as well as of the days taken: 5 - 2 = 3.
    retype(f.entry->edtLeaveDay, QStringLiteral("5"));
    QCOMPARE(f.entry->edtDayLeaveMande->text(), QStringLiteral("3"));
}

void TestPayrollWindows::negativeNetTurnsMaroon()
{
    Fixture f;
    QVERIFY(f.openNew());
    retype(f.entry->edtChildSallery, QStringLiteral("100"));
    // With 100 of child allowance and no deductions the net is positive, and the panel has its
    // usual colour.
    QCOMPARE(f.entry->netPanelColor(), QColor(0, 74, 111));
    retype(f.entry->edtVam, QStringLiteral("250"));
    // 100 - 250 = -150: a negative net is shown with its sign and is not held at 0.
    QCOMPARE(f.entry->lblTotalPrice->text(), QStringLiteral("-150"));
    QCOMPARE(f.entry->netPanelColor(), QColor(128, 0, 0));
    // The button recomputes as well.
    QTest::mouseClick(f.entry->btnFinalSums, Qt::LeftButton);
    QCOMPARE(f.entry->lblTotalPrice->text(), QStringLiteral("-150"));
    // The deduction now equals the payments. A net of exactly 0 is not negative, so the panel goes
    // back to its usual colour.
    retype(f.entry->edtVam, QStringLiteral("100"));
    QCOMPARE(f.entry->lblTotalPrice->text(), QStringLiteral("0"));
    QCOMPARE(f.entry->netPanelColor(), QColor(0, 74, 111));
}

void TestPayrollWindows::hundredHoursAndMoreAreShownInFull()
{
    Fixture f;
    QVERIFY(f.openNew());
    // The overtime boxes are on the second tab page.
    f.entry->pgcFasical->setCurrentIndex(1);
    retype(f.entry->edtEzafekarHoliday, QStringLiteral("123:45"));
    retype(f.entry->edtRatioEzafekarHoliday, QStringLiteral("60"));
    QCOMPARE(f.entry->edtEzafekarHoliday->text(), QStringLiteral("123:45"));
    // At 60 an hour each minute is worth 1, and 123:45 is 123 x 60 + 45 = 7,425 minutes.
    QCOMPARE(f.entry->edtPriceEzafekarHoliday->text(), QStringLiteral("7,425"));
    // A bare number of hours is completed when the box is left.
    retype(f.entry->edtEzafekar, QStringLiteral("150"));
    QCOMPARE(f.entry->edtEzafekar->text(), QStringLiteral("150:00"));
    f.chooseHeader(101, f.demo.from, f.demo.to);
    // Saved without computing first: F2 stores the figures typed by hand.
    QTest::keyClick(f.entry, Qt::Key_F2);
    QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
    // The table was empty before this save, so the highest id is the new payslip's.
    const qint64 id = f.dm().scalar(QStringLiteral("SELECT MAX(FiscalID) FROM Fasical_tbl")).toLongLong();
    // The hours are stored as the text shown, with three digits before the colon, and are neither
    // cut to two nor turned into a time of day.
    QCOMPARE(column(f.dm(), QStringLiteral("EzafekarHoliday"), id), QStringLiteral("123:45"));
    QCOMPARE(column(f.dm(), QStringLiteral("Ezafekar"), id), QStringLiteral("150:00"));
}

void TestPayrollWindows::saveNewThenReadyForTheNext()
{
    Fixture f;
    QVERIFY(f.openNew());
    f.chooseHeader(102, f.demo.from, f.demo.to);
    QTest::keyClick(f.entry, Qt::Key_J, Qt::ControlModifier);
    // Read before F2, because a successful save empties the window and the figures would be gone.
    const TFasicalMaper shown = f.entry->ReadMaper();
    // Makes sure there is a presence to clear, so that the 00:00 checked after the save means
    // something.
    QVERIFY(f.entry->lblPresence->text() != QStringLiteral("00:00"));
    QTest::keyClick(f.entry, Qt::Key_F2);
    QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
    QCOMPARE(f.messages.lastIcon(), mtOk);

    TQuery q(f.dm());
    q.setSql(QStringLiteral("SELECT * FROM Fasical_tbl"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    // The stored row is turned back into the same type that ReadMaper fills, so the two can be
    // compared field by field.
    const TFasicalMaper stored = FasicalFromQuery(q);
    QCOMPARE(stored.PersonalCode, qint64(102));
    QCOMPARE(stored.WorkingTimeID, f.demo.period);
    // The start date is also stored as a number, its digits without the slashes: 1403/01/02
    // becomes 14030102.
    QCOMPARE(stored.intStartDate, qint64(14030102));
    QCOMPARE(stored.FinishDate, f.demo.to);
    QCOMPARE(stored.TotalBaseSalary, shown.TotalBaseSalary);
    // The rate belongs to the person: 450,000 for employee 102, where 101 has 400,000.
    QCOMPARE(stored.RatioEzafekar, qint64(450000));
    // Without this the next check would also hold for a payslip of zeros.
    QVERIFY(stored.TotalPrice != 0);
    QCOMPARE(stored.TotalPrice, stored.PositivePrice - stored.NegativePrice);

    // The window stays open, empty, for the next payslip; the list shows the new one.
    QVERIFY(f.entry->isVisible());
    // The mode stays at new, so the next F2 adds a further payslip.
    QCOMPARE(f.entry->FormMode, fmNew);
    QCOMPARE(f.entry->cmbPersonalName->currentIndex(), -1);
    QCOMPARE(f.entry->edtTotalBaseSalary->text(), QStringLiteral("0"));
    QCOMPARE(f.entry->lblPresence->text(), QStringLiteral("00:00")); // not the last payslip's
    // Both the query and the grid have the new row, without a search or Ctrl+A in between.
    QCOMPARE(f.list.qryFasical.recordCount(), 1);
    QCOMPARE(f.list.dbgFasical->model()->rowCount(), 1);
}

void TestPayrollWindows::editRewritesItsOwnRowAndEmptiesTheWindow()
{
    Fixture f;
    // Two payslips, so that the test can show the edit of the second leaving the first as it was.
    const qint64 first = addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 1000, 9);
    const qint64 second = addPayslip(f.dm(), 102, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 2000, 9);
    // The totals are stored wrong on purpose, as 1 and 2, while their factors give 200,000 x 3 =
    // 600,000 and 7 percent of 5,000,000 = 350,000. The window thus shows whether it reckons them
    // or reads them.
    f.dm().exec(QStringLiteral("UPDATE Fasical_tbl SET RewardPrice = 200000, RatioReward = 3, TotalReward = 1, "
                               "BimeSallery = 5000000, PercentBimeSallery = 7, TotalBimeSallery = 2 WHERE FiscalID = ?"),
                {second});
    QVERIFY(showActive(&f.list));
    // F2 edits the row selected in the grid, so the second payslip is selected first.
    QVERIFY(f.list.dbgFasical->locate(QStringLiteral("FiscalID"), second));
    QTest::keyClick(&f.list, Qt::Key_F2);
    QVERIFY(showActive(f.entry));
    QCOMPARE(f.entry->FormMode, fmEdit);
    QCOMPARE(f.entry->edtPersonalCode->text(), QStringLiteral("102"));
    QCOMPARE(f.entry->edtTotalDay->text(), QStringLiteral("9"));
    // The daily base of 2,000 given to addPayslip, times 9 days.
    QCOMPARE(f.entry->edtTotalBaseSalary->text(), QStringLiteral("18,000"));
    // Recomputed from their stored base and rate rather than read.
    QCOMPARE(f.entry->edtTotalReward->text(), QStringLiteral("600,000"));
    QCOMPARE(f.entry->edtTotalBimeSallery->text(), QStringLiteral("350,000"));

    retype(f.entry->edtUnderText, QStringLiteral("ویرایش شده"));
    retype(f.entry->edtOtherAdd, QStringLiteral("1234"));
    QTest::keyClick(f.entry, Qt::Key_F2);
    QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت تغییر داده شد"));
    QCOMPARE(f.messages.lastIcon(), mtOk);
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 2);
    QCOMPARE(column(f.dm(), QStringLiteral("UnderText"), second), QStringLiteral("ویرایش شده"));
    QCOMPARE(column(f.dm(), QStringLiteral("OtherAdd"), second), QStringLiteral("1234"));
    // The save writes the recomputed total over the 1 that was stored.
    QCOMPARE(column(f.dm(), QStringLiteral("TotalReward"), second), QStringLiteral("600000"));
    // Written out as a sum to show its parts: base pay, bonus, insurance and other additions. The
    // insurance counts among the payments here too, as in insuranceIsCountedInBothSums.
    QCOMPARE(column(f.dm(), QStringLiteral("PositivePrice"), second), QString::number(18000 + 600000 + 350000 + 1234));
    // The first payslip still has the note addPayslip gave it, so the update was limited to the
    // edited row.
    QCOMPARE(column(f.dm(), QStringLiteral("UnderText"), first), QStringLiteral("با تشکر از زحمات شما"));
    QCOMPARE(column(f.dm(), QStringLiteral("OtherAdd"), first), QStringLiteral("0"));

    // Ready for a new payslip: a save now adds a row and leaves the edited one alone.
    QCOMPARE(f.entry->FormMode, fmNew);
    // The id has to be cleared together with the mode, or the window would still point to the
    // payslip just edited.
    QCOMPARE(f.entry->FiscalID, qint64(0));
    QCOMPARE(f.entry->edtPersonalCode->text(), QString());
    QCOMPARE(f.entry->edtUnderText->text(), QString());
    f.chooseHeader(103, f.demo.from, f.demo.to);
    QTest::keyClick(f.entry, Qt::Key_F2);
    QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
    // Three rows now, where an update of the old row would have left two.
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 3);
    QCOMPARE(column(f.dm(), QStringLiteral("UnderText"), second), QStringLiteral("ویرایش شده"));
}

void TestPayrollWindows::amountTooLargeIsRefused()
{
    Fixture f;
    QVERIFY(f.openNew());
    f.chooseHeader(101, f.demo.from, f.demo.to);
    // The largest amount a box takes. Times 31 it would still fit into 64 bits, so what refuses
    // the product is a lower limit than that of the integer type.
    retype(f.entry->edtBaseSallery, QStringLiteral("999999999999999"));
    retype(f.entry->edtTotalDay, QStringLiteral("31"));
    // Never shown wrapped: the amount stays empty and the save names its line.
    QCOMPARE(f.entry->edtTotalBaseSalary->text(), QString());
    QTest::keyClick(f.entry, Qt::Key_F2);
    // The message contains the caption of the line that is too large, so the user knows which one
    // to correct.
    QVERIFY(f.messages.lastText().contains(QStringLiteral("پایه حقوق (روزانه)")));
    QCOMPARE(f.messages.lastIcon(), mtWarning);
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
    // Amounts that each fit but whose sum does not are refused the same way.
    retype(f.entry->edtTotalDay, QStringLiteral("0"));
    // The days were set to 0 just before, which takes away the first reason for refusal. The two
    // amounts are within the limit by themselves, and their sum of 1,999,999,999,999,998 is not.
    retype(f.entry->edtHomeSallery, QStringLiteral("999999999999999"));
    retype(f.entry->edtGrocery, QStringLiteral("999999999999999"));
    QTest::keyClick(f.entry, Qt::Key_F2);
    // No single line is at fault this time, so the message names the sum of the payments.
    QVERIFY(f.messages.lastText().contains(QStringLiteral("مجموع حقوق و مزایا")));
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
    // Within reach again, it saves.
    retype(f.entry->edtGrocery, QStringLiteral("1"));
    retype(f.entry->edtHomeSallery, QStringLiteral("4000000000"));
    QTest::keyClick(f.entry, Qt::Key_F2);
    QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
    // 4,000,000,000 + 1 is beyond a signed 32-bit number and has to come back exact.
    QCOMPARE(f.dm().scalar(QStringLiteral("SELECT PositivePrice FROM Fasical_tbl")).toLongLong(), qint64(4000000001));
}

void TestPayrollWindows::listDateFilterAndShowAll()
{
    Fixture f;
    const qint64 inside = addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, QStringLiteral("1403/01/01"),
                                     QStringLiteral("1403/01/31"), 1000, 31);
    // Starts inside the month and ends after it, so the date filter below must leave it out:
    // overlapping the range is not enough.
    addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, QStringLiteral("1403/01/15"), QStringLiteral("1403/02/10"),
               1000, 20);
    // The same dates as the first payslip but another employee, to tell the two filters apart.
    const qint64 other = addPayslip(f.dm(), 102, f.demo.period, f.demo.shift, QStringLiteral("1403/01/01"),
                                    QStringLiteral("1403/01/31"), 1000, 31);
    QVERIFY(showActive(&f.list));
    QCOMPARE(f.list.qryFasical.recordCount(), 3);

    // Collects the ids in the order of the list, with rows counted from 1. The comparisons below
    // therefore check the order as well as the choice of payslips.
    auto listed = [&] {
        QList<qint64> ids;
        for (int r = 1; r <= f.list.qryFasical.recordCount(); ++r)
            ids << f.list.qryFasical.valueAt(r, f.list.qryFasical.fieldIndex(QStringLiteral("FiscalID"))).toLongLong();
        return ids;
    };
    QTest::mouseClick(f.list.chbDate, Qt::LeftButton);
    retype(f.list.edtFromDate->lineEdit(), QStringLiteral("1403/01/01"));
    retype(f.list.edtToDate->lineEdit(), QStringLiteral("1403/01/31"));
    QTest::keyClick(&f.list, Qt::Key_R, Qt::ControlModifier);   // the hint's key searches
    // Both payslips that run exactly from the first to the last day of the range are found, so the
    // limits themselves belong to it.
    QCOMPARE(listed(), (QList<qint64>{inside, other}));

    QTest::mouseClick(f.list.chbPersonal, Qt::LeftButton);
    f.list.choosePerson(102);
    QCOMPARE(f.list.edtPersonalCode->text(), QStringLiteral("102"));
    QTest::mouseClick(f.list.btnSearch, Qt::LeftButton);
    // The two filters work together: of the two payslips in the month, only the one of employee
    // 102 is left.
    QCOMPARE(listed(), (QList<qint64>{other}));

    // Shown again, the list is as last searched.
    f.list.hide();
    QVERIFY(showActive(&f.list));
    // Showing the window reads the list again with the last search instead of going back to the
    // full list.
    QCOMPARE(listed(), (QList<qint64>{other}));

    QTest::keyClick(&f.list, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A lists everything but leaves both filters ticked, which is why the clicks that follow
    // untick them.
    QCOMPARE(listed().size(), 3);
    // With both filters unticked, search lists every payslip too.
    QTest::mouseClick(f.list.chbDate, Qt::LeftButton);
    QTest::mouseClick(f.list.chbPersonal, Qt::LeftButton);
    QTest::mouseClick(f.list.btnSearch, Qt::LeftButton);
    QCOMPARE(listed().size(), 3);
}

void TestPayrollWindows::deleteTheOnlyPayslipThenPrint()
{
    Fixture f;
    addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 1000, 9);
    QVERIFY(showActive(&f.list));
    QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
    // The question is asked once, and the double's answer lets the deletion go ahead.
    QCOMPARE(f.deletion.asked, QStringList{kDeleteQuestion});
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
    QCOMPARE(f.list.dbgFasical->model()->rowCount(), 0);

    for (QToolButton *print : {f.list.btnMali, f.list.btnDastmozdList, f.list.btnFish, f.list.btnGroupFish}) {
        // The warning is the same for the print buttons, so the count is taken before each click
        // to show that this click brought up its own.
        const int before = f.messages.count();
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(f.messages.count(), before + 1);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
    }
    // The warning comes in place of a preview and not in addition to one.
    QCOMPARE(f.preview.count(), 0);

    QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعاتی برای حذف وجود ندارد"));
    // Still the one question from before: with nothing to delete, the user is told so and not
    // asked.
    QCOMPARE(f.deletion.asked.size(), 1);
    // Edit with an empty list does nothing.
    QTest::keyClick(&f.list, Qt::Key_F2);
    QVERIFY(!f.entry->isVisible());
}

void TestPayrollWindows::printsShowTheirReports()
{
    Fixture f;
    addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 1000, 9);
    const qint64 second = addPayslip(f.dm(), 102, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 2000, 9);
    QVERIFY(showActive(&f.list));
    // The second row is selected so that the single payslip can't be right just by printing the
    // first row.
    QVERIFY(f.list.dbgFasical->locate(QStringLiteral("FiscalID"), second));
    // Key, template name and page count of each print. The run of payslips has two pages, one for
    // each payslip; the others fit on one. The order matters, because a check further down picks
    // the single payslip by its position.
    const struct { Qt::Key key; QString name; int pages; } prints[] = {
        {Qt::Key_P, QStringLiteral("rptFasicalMali"), 1},
        {Qt::Key_O, QStringLiteral("rptFasicalDastMozdList"), 1},
        {Qt::Key_I, QStringLiteral("rptFasicalFish"), 1},
        {Qt::Key_U, QStringLiteral("rptFasicalGroupFish"), 2},
    };
    for (const auto &p : prints) {
        QTest::keyClick(&f.list, p.key, Qt::ControlModifier);
        // The preview double keeps the reports in the order they were shown, so the last one
        // belongs to the key just pressed.
        QCOMPARE(f.preview.reports.last().reportTemplate().name, p.name);
        QCOMPARE(f.preview.shown.last().pageCount(), p.pages);
        QCOMPARE(f.preview.reports.last().field(QStringLiteral("MemoDate")), Date_CurrentDate(dbSolar));
    }
    QCOMPARE(f.preview.count(), 4);
    // The single payslip is the selected row's.
    bool found = false;
    // Position 2 is the third print of the table, the single payslip. If the item were missing,
    // found would stay false and the test would fail.
    for (const rpt::PageItem &item : f.preview.shown.at(2).pages.first().items)
        if (item.name == QLatin1String("PersonnelValue1"))
            found = item.plainText() == QLatin1String("102");
    QVERIFY(found);
    QCOMPARE(f.messages.count(), 0);
}

void TestPayrollWindows::listExportsThroughTheGrid()
{
    Fixture f;
    // A daily base of 2,500,000,000 for 2 days gives 5,000,000,000, which is more than 32 bits can
    // hold.
    addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 2500000000LL, 2);
    QVERIFY(showActive(&f.list));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("payslips.csv"));
    QString error;
    QVERIFY2(f.list.dbgFasical->exportTo(csv, TDataGrid::ExportFormat::Csv, &error), qPrintable(error));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The rows end in CRLF. Empty parts are skipped, because the line end after the last row would
    // otherwise count as one more line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header line and the one payslip.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains(QStringLiteral("خالص حقوق دریافتی")));
    QVERIFY(lines.at(0).contains(QStringLiteral("مرخصی مازاد( ساعتی)")));
    // Amounts beyond 32 bits leave exactly.
    QVERIFY2(lines.at(1).contains(QStringLiteral(",5000000000,")), qPrintable(lines.at(1)));
    // The name is read back as UTF-8, so Persian text has to be written in that encoding.
    QVERIFY(lines.at(1).contains(QStringLiteral("رضایی")));
    const QString xlsx = dir.filePath(QStringLiteral("payslips.xlsx"));
    QVERIFY2(f.list.dbgFasical->exportTo(xlsx, TDataGrid::ExportFormat::Xlsx, &error), qPrintable(error));
    // An xlsx file is a compressed package whose texts can't be searched like those of the CSV, so
    // only its size is looked at.
    QVERIFY(QFileInfo(xlsx).size() > 1000);
}

void TestPayrollWindows::designMenuLoadsTheUserFiles()
{
    Fixture f;
    // Points the report folder into the test's own home before the list is shown, so templates are
    // read and written there and nowhere else.
    SetReportFolder(f.home.dir() + QStringLiteral("/Report"));
    QVERIFY(showActive(&f.list));
    const QList<QAction *> items = f.list.mnuDesign->actions();
    // The order of the entries is checked along with their texts, since the triggers below pick
    // them by position.
    QCOMPARE(items.size(), 4);
    QCOMPARE(items.at(0)->text(), QStringLiteral("طراحی گزارش مالی کارمندان"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("طراحی لیست حقوق و دستمزد کارکنان"));
    QCOMPARE(items.at(2)->text(), QStringLiteral("طراحی فیش حقوقی"));
    QCOMPARE(items.at(3)->text(), QStringLiteral("طراحی چاپ گروهی فیش حقوقی"));
    // The user's template is found by the report name in the report folder, without an extension,
    // and the file saved below has to use exactly this path.
    QCOMPARE(f.list.reportFrame(PayslipPrints::Kind::Fish)->userTemplatePath(),
             f.home.dir() + QStringLiteral("/Report/rptFasicalFish"));

    // With an empty list the menu does nothing.
    items.at(0)->trigger();
    QVERIFY(!f.list.reportFrame(PayslipPrints::Kind::Mali)->designer());

    // With rows: the user file of the wage list is loaded into the designer and prints use it
    // from then on; the others keep their built-in templates.
    addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 1000, 9);
    // The payslip was added straight to the database, so the list has to be read again before it
    // counts as having rows.
    f.list.ShowAllList();
    // Starts from the built-in template and changes one caption, so that the printed text tells
    // which of the two templates was used.
    rpt::ReportTemplate mine = PayslipPrints::Template(PayslipPrints::Kind::DastMozdList);
    mine.name = QStringLiteral("rptFasicalDastMozdList");
    mine.findObject(QStringLiteral("GroupEarnings"))->text = QStringLiteral("مزایای ماه");
    // The folder has to exist before the file is saved; mkpath also succeeds when it is already
    // there.
    QDir().mkpath(f.home.dir() + QStringLiteral("/Report"));
    QVERIFY(rpt::saveTemplateFile(f.home.dir() + QStringLiteral("/Report/rptFasicalDastMozdList"), mine));
    items.at(1)->trigger();
    QVERIFY(f.list.reportFrame(PayslipPrints::Kind::DastMozdList)->designer());
    // The designer is closed without a change. Loading the user's file was enough for the next
    // print to use it.
    f.list.reportFrame(PayslipPrints::Kind::DastMozdList)->designer()->close();
    QTest::keyClick(&f.list, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(f.preview.shown.last().texts(0).contains(QStringLiteral("مزایای ماه")));
    QTest::keyClick(&f.list, Qt::Key_P, Qt::ControlModifier);
    // The financial summary still has its built-in title, so the loaded template replaced that of
    // the wage list alone.
    QVERIFY(f.preview.shown.last().texts(0).contains(QStringLiteral("((گزارش اطلاعات مالی))")));
    // The designed templates are kept outside the Fixture and would outlive it; without this,
    // later tests would print the wage list with the changed caption.
    DesignedTemplates::clear();
}

void TestPayrollWindows::payrollRunSkipsThePaidAndCanBeUndone()
{
    Fixture f;
    // Employee 102 is already paid for the very period the run will cover, so the run has to pass
    // over her.
    const qint64 paid = addPayslip(f.dm(), 102, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 4200000, 9);
    QVERIFY(showActive(&f.list));
    // There is nothing to undo before the first run.
    QVERIFY(!f.list.btnUndoRun->isEnabled());
    QTest::mouseClick(f.list.btnPayrollRun, Qt::LeftButton);
    TfrmPayrollRun *run = f.list.frmPayrollRun;
    QVERIFY(showActive(run));
    SetComboKey(run->cmbWorkingTime, int(f.demo.period));
    SetComboKey(run->cmbWorkingShift, int(f.demo.shift));
    retype(run->edtStartDate->lineEdit(), f.demo.from);
    retype(run->edtFinishDate->lineEdit(), f.demo.to);
    // The run window checks the allowed leave hours like the entry window and refuses values
    // beyond 24:00.
    retype(run->edtLeaveHour, QStringLiteral("25:00"));
    QTest::keyClick(run, Qt::Key_F2);
    QCOMPARE(f.messages.lastText(), QStringLiteral("ساعت وارد شده اشتباه است"));
    // Still just the payslip added at the start: a refused run saves nothing.
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 1);

    retype(run->edtLeaveHour, QStringLiteral("08:00"));
    QTest::keyClick(run, Qt::Key_F2);
    QCOMPARE(f.messages.lastIcon(), mtOk);
    const QString summary = f.messages.lastText();
    // Three employees less the one already paid.
    QVERIFY2(summary.contains(QStringLiteral("2 فیش حقوقی ثبت شد")), qPrintable(summary));
    // The summary names the employee who was skipped, while one who was paid in this run is not
    // named.
    QVERIFY2(summary.contains(QStringLiteral("مریم احمدی")), qPrintable(summary));
    QVERIFY(!summary.contains(QStringLiteral("رضایی")));
    QVERIFY(!run->isVisible());
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 3);
    QCOMPARE(f.list.qryFasical.recordCount(), 3);
    // The list remembers the ids the run saved. The payslip that existed before is not among them,
    // which is what keeps it out of the undo.
    QCOMPARE(f.list.lastRun().size(), 2);

    // The undo asks first, naming how many payslips and the range; "no" deletes nothing.
    AnsweringQuestions &questions = f.questions;
    // The answer has to be set before the click, because the question is asked and answered during
    // it.
    questions.answer = false;
    QVERIFY(f.list.btnUndoRun->isEnabled());
    QTest::mouseClick(f.list.btnUndoRun, Qt::LeftButton);
    QCOMPARE(questions.asked.size(), 1);
    const QString question = questions.lastQuestion();
    QVERIFY2(question.contains(QStringLiteral("2 فیش حقوقی")) && question.contains(f.demo.from)
                 && question.contains(f.demo.to),
             qPrintable(question));
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 3);
    // Saying no doesn't use up the undo; the run can still be taken back.
    QVERIFY(f.list.btnUndoRun->isEnabled());

    // A payslip of the run edited since is kept, and the question and the report say so.
    const qint64 edited = f.list.lastRun().constLast();
    // The payslip is changed straight in the database and not through the window, so the undo has
    // to find out from the stored row that it was edited.
    f.dm().exec(QStringLiteral("UPDATE Fasical_tbl SET UnderText = ? WHERE FiscalID = ?"),
                {QStringLiteral("اصلاح شده"), edited});
    // The employee's code is looked up rather than assumed, so the test doesn't depend on the
    // order in which the run saved its payslips.
    const QString editedCode =
        f.dm().scalar(QStringLiteral("SELECT PersonalCode FROM Fasical_tbl WHERE FiscalID = ?"), {edited}).toString();
    questions.answer = true;
    QTest::mouseClick(f.list.btnUndoRun, Qt::LeftButton);
    QCOMPARE(questions.asked.size(), 2);
    // Asked again, the question counts 1 payslip instead of 2, as the edited one is no longer up
    // for deletion, and it gives that employee's code.
    QVERIFY2(questions.lastQuestion().contains(QStringLiteral("1 فیش حقوقی"))
                 && questions.lastQuestion().contains(editedCode),
             qPrintable(questions.lastQuestion()));
    // Three less one: the payslip paid beforehand and the edited one are both still there, as the
    // next two checks show by id.
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 2);
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl WHERE FiscalID = %1").arg(paid)), 1);
    QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl WHERE FiscalID = %1").arg(edited)), 1);
    QCOMPARE(f.messages.lastIcon(), mtOk);
    QVERIFY2(f.messages.lastText().contains(QStringLiteral("ویرایش شده اند"))
                 && f.messages.lastText().contains(editedCode),
             qPrintable(f.messages.lastText()));
    QCOMPARE(f.list.qryFasical.recordCount(), 2);
    // The undo works once for a run. It is switched off again even though the edited payslip of
    // that run was kept.
    QVERIFY(!f.list.btnUndoRun->isEnabled());
}

void TestPayrollWindows::rightsOfWindow16()
{
    Fixture f;
    TUserMaper user;
    user.User = QStringLiteral("clerk");
    user.Pass = QStringLiteral("pw");
    user.Typ = kUserTypeOrdinary;
    const int id = InsertUser(f.dm(), user);
    // Has to come before the update, which changes an existing row of rights and would have no
    // effect without one.
    UserAccessInsert(f.dm());
    // Advanced rights on the payslip list: delete and design only.
    f.dm().exec(QStringLiteral("UPDATE UserAccess SET AccessType = ?, AccessNew = 0, AccessInsert = 0, AccessDelete = 1, "
                               "AccessPrint = 0, AccessOther = 1 WHERE UsersID = ? AND FormID = 16"),
                {int(alAdvanced), id});
    // The user is logged in before the list is shown, so the window opens with this user's rights.
    SetLoggedInUserID(id);
    // With a payslip in the list, the disabled buttons can't be put down to there being nothing to
    // print or edit.
    addPayslip(f.dm(), 101, f.demo.period, f.demo.shift, f.demo.from, f.demo.to, 1000, 9);
    QVERIFY(showActive(&f.list));
    QVERIFY(!f.list.btnInsert->isEnabled());
    QVERIFY(!f.list.btnEdit->isEnabled());
    QVERIFY(f.list.btnDelete->isEnabled());
    QVERIFY(f.list.btnDesignReport->isEnabled());
    QVERIFY(!f.list.btnPayrollRun->isEnabled());
    for (QToolButton *print : {f.list.btnMali, f.list.btnDastmozdList, f.list.btnFish, f.list.btnGroupFish})
        QVERIFY(!print->isEnabled());
    // The keys are tried as well as the buttons: a right that is missing has to stop the shortcut
    // too, or it would be a way around the disabled button.
    QTest::keyClick(&f.list, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&f.list, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(&f.list, Qt::Key_F1);
    QCOMPARE(f.preview.count(), 0);
    QVERIFY(!f.entry->isVisible());
    // The logged-in user is kept outside the Fixture, so it is reset by hand and doesn't carry
    // over to other windows.
    SetLoggedInUserID(0);
}

int main(int argc, char *argv[])
{
    // The application object has to exist before the first widget, and the tests create their
    // windows while qExec runs. The program's own application class is used here instead of a
    // plain QApplication.
    RostivalApplication app(argc, argv);
    TestPayrollWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_payroll_windows.moc"
