// The personnel list, the entry window, the attachments window and the person picker, driven
// as a user drives them, checked in the database and in the messages shown.
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "personnel/WindowHelpers.h"
#include "personnel/core/Attachment.h"
#include "personnel/core/Dic.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/ui/AttachmentWindow.h"
#include "personnel/ui/PersonalInfoInsertWindow.h"
#include "personnel/ui/PersonalInfoWindow.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "personnel/ui/SearchPersonalWindow.h"
#include "support/PortDoubles.h"
#include "support/Typing.h"
#include "support/TestHome.h"
#include "users/core/Session.h"
#include "users/core/Users.h"

#include <QLabel>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace PersonnelText;
using namespace PersonnelTest;

namespace {

const QString Placeholder = QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Help/Employe.jpg");

int addDic(TDM &dm, int kind, const QString &name)
{
    TDicMaper d;
    d.Parent = QString::number(kind);
    d.Comment = name;
    d.Title = FindDicKind(kind)->title;
    return InsertDic(dm, d);
}

int addPerson(TDM &dm, int code, const QString &name, const QString &lastName, int unitId = 0,
              const QString &unitName = QString(), const QByteArray &image = QByteArray())
{
    TPersonalMaper m;
    m.PersonalCode = code;
    m.Name = name;
    m.LastName = lastName;
    m.untID = unitId;
    m.unt = unitName;
    m.Image = image;
    for (const auto &c : PersonalDateColumns()) {
        m.*(c.text) = QStringLiteral("1401/02/03");
        m.*(c.number) = 14010203;
    }
    return InsertPersonal(dm, m);
}

QVariant column(TDM &dm, const QString &col, int code)
{
    return dm.scalar(QStringLiteral("SELECT %1 FROM PersonalInfo_tbl WHERE PersonalCode = ?").arg(col), {code});
}

int rows(TDM &dm, const QString &table)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

QList<int> listedCodes(TfrmPersonalInfo &list)
{
    QList<int> codes;
    TDataGrid *grid = list.dbgPersonnalInfo;
    for (int r = 0; r < shownRows(grid); ++r)
        codes << grid->model()->value(r, QStringLiteral("PersonalCode")).toInt();
    std::sort(codes.begin(), codes.end());
    return codes;
}

void chooseByText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
}

// A list window whose entry and attachments windows open without a modal loop, the
// placeholder photo taken from the source tree.
struct ListFixture {
    explicit ListFixture(TDM &dm)
        : list(dm)
    {
        list.showWindow = showPlain;
        entry()->PlaceholderPath = Placeholder;
        showActive(&list);
    }
    TfrmPersonalInfoInsert *entry() { return list.frmPersonalInfoInsert; }
    TfrmPersonalInfo list;
};

// A new person's entry window open over the list, first and last name filled.
struct NewPersonFixture {
    TestHome home;
    RecordingMessages messages;
    RecordingErrors errors;
    ListFixture f{home.dm()};
    TfrmPersonalInfoInsert *entry = f.entry();
    NewPersonFixture()
    {
        f.list.btnInsert->click();
        entry->edtName->setText("A");
        entry->edtLastName->setText("B");
    }
    TDM &dm() { return home.dm(); }
};

} // namespace

class TestPersonnelWindows : public QObject {
    Q_OBJECT

private slots:
    void newPersonThroughTheList()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int unit = addDic(dm, dkUnit, QStringLiteral("واحد فنی"));
        const int bank = addDic(dm, dkBank, QStringLiteral("بانک ملی"));
        addDic(dm, dkEducation, QStringLiteral("لیسانس"));
        // The person's own period and shift, which the device import files the days under.
        dm.exec(QStringLiteral("INSERT INTO WorkingTime_tbl (Title) VALUES ('دوره ۱۴۰۳')"));
        dm.exec(QStringLiteral("INSERT INTO WorkingShift_tbl (Title, WorkingTimeID) VALUES ('روزکار', 1)"));
        RecordingMessages messages;
        ListFixture f(dm);
        TfrmPersonalInfoInsert *entry = f.entry();

        // F1: the empty table offers code 1, on the first tab, with today in every date box.
        QTest::keyClick(&f.list, Qt::Key_F1);
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->edtPersonalCode->text(), QStringLiteral("1"));
        QCOMPARE(entry->pgcPersonal->currentIndex(), 0);
        QCOMPARE(entry->dateBoxes().size(), 9);
        for (SolarDateEdit *date : entry->dateBoxes())
            QCOMPARE(date->dateText(), Date_CurrentDate(dbSolar));
        QCOMPARE(entry->comboBox("Unit")->count(), 1);
        QCOMPARE(entry->comboBox("Unit")->currentIndex(), -1);
        QCOMPARE(entry->imgPersonal->jpeg(), readFile(Placeholder));

        QTest::keyClicks(entry->edtName, QStringLiteral("Maryam"));
        entry->edtLastName->setText(QStringLiteral("کاظمی"));
        chooseByText(entry->comboBox("Unit"), QStringLiteral("واحد فنی"));
        chooseByText(entry->comboBox("Bank"), QStringLiteral("بانک ملی"));
        QCOMPARE(entry->comboBox("WorkingTimeID")->currentIndex(), -1);
        chooseByText(entry->comboBox("WorkingTimeID"), QStringLiteral("دوره ۱۴۰۳"));
        chooseByText(entry->comboBox("WorkingShiftID"), QStringLiteral("روزکار"));
        entry->dateBox("BirthDate")->setText(QStringLiteral("1370/06/31"));
        // The basic wage total follows its three boxes; an emptied box counts 0.
        entry->numberBox("JobGroup")->setText(QStringLiteral("1000"));
        entry->numberBox("YearsOld")->setText(QStringLiteral("200"));
        entry->numberBox("YearsNew")->setText(QStringLiteral("30"));
        QCOMPARE(entry->edtTotalMozd->text(), QStringLiteral("1230"));
        entry->numberBox("YearsOld")->clear();
        QCOMPARE(entry->edtTotalMozd->text(), QStringLiteral("1030"));
        QVERIFY(entry->edtTotalMozd->isReadOnly());
        entry->numberBox("BaseSalary")->setText(QStringLiteral("52000"));

        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات پرسنل با موفقیت ثبت شد"));
        QCOMPARE(messages.lastIcon(), mtOk);
        QVERIFY(!entry->isVisible());
        QCOMPARE(rows(dm, "PersonalInfo_tbl"), 1);
        QCOMPARE(column(dm, "Name", 1).toString(), QStringLiteral("Maryam"));
        QCOMPARE(column(dm, "LastName", 1).toString(), QStringLiteral("کاظمی"));
        QCOMPARE(column(dm, "Unit", 1).toString(), QStringLiteral("واحد فنی"));
        QCOMPARE(column(dm, "UnitID", 1).toInt(), unit);
        QCOMPARE(column(dm, "Bank", 1).toString(), QStringLiteral("بانک ملی"));
        QCOMPARE(column(dm, "BankID", 1).toInt(), bank);
        // A list left without a choice: empty name, ID 0.
        QCOMPARE(column(dm, "Education", 1).toString(), QString());
        QCOMPARE(column(dm, "EducationID", 1).toInt(), 0);
        QCOMPARE(column(dm, "BirthDate", 1).toString(), QStringLiteral("1370/06/31"));
        QCOMPARE(column(dm, "intBirthDate", 1).toInt(), 13700631);
        QCOMPARE(column(dm, "intDatePickerEnd", 1).toString(), intDate(Date_CurrentDate(dbSolar)));
        QCOMPARE(column(dm, "TotalMozd", 1).toInt(), 1030);
        QCOMPARE(column(dm, "BaseSalary", 1).toInt(), 52000);
        QCOMPARE(column(dm, "TotalLeaveHour", 1).toString(), QStringLiteral("00:00"));
        QCOMPARE(column(dm, "FormWageID", 1).toInt(), 0);
        QCOMPARE(column(dm, "WorkingTimeID", 1).toInt(), 1);
        QCOMPARE(column(dm, "WorkingShiftID", 1).toInt(), 1);
        // Saved without choosing a photo: the placeholder is stored.
        QCOMPARE(column(dm, "Image", 1).toByteArray(), readFile(Placeholder));
        QCOMPARE(dm.Qry1().isOpen(), false);

        // The list reopened and stands on the new person; the next code is 2.
        QCOMPARE(f.list.qryPersonalInfo.recordCount(), 1);
        QCOMPARE(f.list.PerssonalCode, 1);
        QTest::keyClick(&f.list, Qt::Key_F1);
        QCOMPARE(entry->edtPersonalCode->text(), QStringLiteral("2"));
        QCOMPARE(entry->edtName->text(), QString());   // boxes of the last person cleared
        QCOMPARE(entry->numberBox("BaseSalary")->text(), QStringLiteral("0"));
        entry->edtName->setText(QStringLiteral("رضا"));
        entry->edtLastName->setText(QStringLiteral("نوری"));
        entry->btnOk->click();
        QCOMPARE(f.list.qryPersonalInfo.recordCount(), 2);
        QCOMPARE(f.list.PerssonalCode, 2);   // the last row: the newest person
    }

    void entryChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no first name") << "" << "B" << "9" << MsgNameRequired << "edtName";
        QTest::newRow("no last name") << "A" << "" << "9" << MsgLastNameRequired << "edtLastName";
        QTest::newRow("no code") << "A" << "B" << "" << MsgCodeRequired << "edtPersonalCode";
        QTest::newRow("code 0") << "A" << "B" << "0" << MsgCodeRequired << "edtPersonalCode";
        QTest::newRow("another person's code") << "A" << "B" << "5" << MsgCodeDuplicate << "edtPersonalCode";
        QTest::newRow("another person's code, Persian digits") << "A" << "B" << QStringLiteral("۵") << MsgCodeDuplicate
                                                              << "edtPersonalCode";
        // Too long for the code column: refused whole, never cut to fit.
        QTest::newRow("code too long") << "A" << "B" << "3000000000"
                                       << QStringLiteral("عدد وارد شده در «کد پرسنلی» بیش از اندازه بزرگ است")
                                       << "edtPersonalCode";
    }
    void entryChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, lastName);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 5, "X", "Y");
        RecordingMessages messages;
        ListFixture f(dm);
        TfrmPersonalInfoInsert *entry = f.entry();
        f.list.btnInsert->click();
        entry->pgcPersonal->setCurrentIndex(2);
        entry->edtPersonalCode->setText(code);
        entry->edtName->setText(name);
        entry->edtLastName->setText(lastName);
        entry->btnOk->click();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.lastIcon(), mtWarning);
        QCOMPARE(entry->focusWidget()->objectName(), focused);
        QCOMPARE(entry->pgcPersonal->currentIndex(), 0);
        QVERIFY(entry->isVisible());
        QCOMPARE(rows(dm, "PersonalInfo_tbl"), 1);
    }

    // A date box without a real date stops the save with a Persian message naming the box,
    // its tab comes to the front and the box takes the focus; nothing reaches the error box.
    void badDateStopsTheSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("half typed") << "14020";
        QTest::newRow("no such day") << "14051340";
    }

    void badDateStopsTheSave()
    {
        QFETCH(QString, typed);
        NewPersonFixture p;
        TDM &dm = p.dm();
        TfrmPersonalInfoInsert *entry = p.entry;
        RecordingMessages &messages = p.messages;
        RecordingErrors &errors = p.errors;
        entry->edtPersonalCode->setText("12");
        SolarDateEdit *date = entry->dateBox("EndDateNoWrong");
        date->clear();
        date->lineEdit()->setCursorPosition(0);
        QTest::keyClicks(date->lineEdit(), typed);
        entry->pgcPersonal->setCurrentIndex(0);
        entry->btnOk->click();
        QVERIFY(errors.errors.isEmpty());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("تاریخ وارد شده در «تاریخ اعتبار سوء پیشینه» معتبر نیست"));
        QCOMPARE(messages.lastIcon(), mtWarning);
        QCOMPARE(entry->focusWidget(), date->lineEdit());
        QVERIFY(entry->pgcPersonal->currentWidget()->isAncestorOf(date));
        QVERIFY(entry->isVisible());
        QCOMPARE(rows(dm, "PersonalInfo_tbl"), 0);
        QCOMPARE(dm.Qry1().isOpen(), false);
    }

    // After login the keyboard types Persian digits: the code, an amount and a date typed with
    // them are stored as the numbers and the date they are.
    void persianDigitsAreStored()
    {
        NewPersonFixture p;
        TDM &dm = p.dm();
        TfrmPersonalInfoInsert *entry = p.entry;
        RecordingMessages &messages = p.messages;
        RecordingErrors &errors = p.errors;
        entry->edtPersonalCode->clear();
        typeText(entry->edtPersonalCode, QStringLiteral("۱۲۳"));
        QLineEdit *salary = entry->numberBox("BaseSalary");
        salary->clear();
        typeText(salary, QStringLiteral("۱۲۵۰۰۰۰"));
        QCOMPARE(salary->text(), QStringLiteral("1,250,000")); // the amount shows its thousands
        QCOMPARE(salary->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        SolarDateEdit *birth = entry->dateBox("BirthDate");
        birth->clear();
        birth->lineEdit()->setCursorPosition(0);
        typeText(birth->lineEdit(), QStringLiteral("۱۳۷۰۰۷۰۱"));
        entry->btnOk->click();
        QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join('\n')));
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات پرسنل با موفقیت ثبت شد"));
        QCOMPARE(column(dm, "BaseSalary", 123).toLongLong(), 1250000);
        QCOMPARE(column(dm, "BirthDate", 123).toString(), QStringLiteral("1370/07/01"));
        QCOMPARE(column(dm, "intBirthDate", 123).toInt(), 13700701);
    }

    // The job code and nationality are kept; an insurance number longer than the list's eight
    // digits is pointed out while it is typed (and still saved as typed).
    void jobCodeNationalityAndTheInsuranceNumberNote()
    {
        NewPersonFixture p;
        TfrmPersonalInfoInsert *entry = p.entry;
        entry->edtPersonalCode->setText(QStringLiteral("77"));
        auto *job = entry->findChild<QLineEdit *>(QStringLiteral("edtJobCode"));
        auto *nationality = entry->findChild<QLineEdit *>(QStringLiteral("edtNationality"));
        auto *number = entry->findChild<QLineEdit *>(QStringLiteral("edtEnsuranceNum"));
        auto *note = entry->findChild<QLabel *>(QStringLiteral("lblInsuranceNumberNote"));
        QVERIFY(job && nationality && number && note);
        typeText(job, QStringLiteral("012345"));
        typeText(nationality, QStringLiteral("ایرانی"));
        typeText(number, QStringLiteral("12345678"));
        QVERIFY(!note->isVisible());
        typeText(number, QStringLiteral("90"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("شماره بیمه در لیست بیمه تامین اجتماعی 8 رقم است؛ شماره واردشده بلندتر است و لیست با آن نوشته نمی‌شود."));
        number->backspace();
        number->backspace();
        QVERIFY(!note->isVisible());
        entry->btnOk->click();
        QCOMPARE(p.messages.lastText(), QStringLiteral("اطلاعات پرسنل با موفقیت ثبت شد"));
        QCOMPARE(column(p.dm(), "JobCode", 77).toString(), QStringLiteral("012345"));
        QCOMPARE(column(p.dm(), "Nationality", 77).toString(), QStringLiteral("ایرانی"));
        QCOMPARE(column(p.dm(), "EnsuranceNum", 77).toString(), QStringLiteral("12345678"));
    }

    void editPerson()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int unit = addDic(dm, dkUnit, QStringLiteral("قدیم"));
        addPerson(dm, 3, "Ali", "Karimi");
        const int edited = addPerson(dm, 7, "Sara", "Ahmadi", unit, QStringLiteral("قدیم"));
        addPerson(dm, 9, "Reza", "Nouri");
        // The unit is renamed after the person was saved.
        EditDic(dm, unit, TDicMaper{unit, "6", QStringLiteral("جدید"), DicTitleUnit, QString()});
        RecordingMessages messages;
        ListFixture f(dm);
        TfrmPersonalInfoInsert *entry = f.entry();

        clickRow(f.list.dbgPersonnalInfo, 1);
        QCOMPARE(f.list.PerssonalCode, 7);
        QTest::keyClick(&f.list, Qt::Key_F2);
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->FormMode, fmEdit);
        QCOMPARE(entry->PersonalID, edited);
        QCOMPARE(entry->edtPersonalCode->text(), QStringLiteral("7"));
        QCOMPARE(entry->edtName->text(), QStringLiteral("Sara"));
        QCOMPARE(entry->dateBox("BirthDate")->dateText(), QStringLiteral("1401/02/03"));
        // The box is set by ID and shows the new name; the row still holds the old one.
        QCOMPARE(entry->comboBox("Unit")->currentText(), QStringLiteral("جدید"));
        QCOMPARE(column(dm, "Unit", 7).toString(), QStringLiteral("قدیم"));
        // No photo stored: the placeholder.
        QCOMPARE(entry->imgPersonal->jpeg(), readFile(Placeholder));

        // Another person's code is refused; the own code passes.
        entry->edtPersonalCode->setText("9");
        entry->btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("کد پرسنلی تکراری میباشد"));
        entry->edtPersonalCode->setText("7");
        entry->edtLastName->setText(QStringLiteral("Ahmadi-Nia"));
        entry->btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات پرسنل با موفقیت تغییر داده شد"));
        QCOMPARE(messages.lastIcon(), mtOk);
        QVERIFY(!entry->isVisible());
        QCOMPARE(entry->FormMode, fmNew);
        QCOMPARE(column(dm, "LastName", 7).toString(), QStringLiteral("Ahmadi-Nia"));
        QCOMPARE(column(dm, "Unit", 7).toString(), QStringLiteral("جدید"));
        QCOMPARE(column(dm, "UnitID", 7).toInt(), unit);
        QCOMPARE(rows(dm, "PersonalInfo_tbl"), 3);
        // After an edit the list returns to the edited row, not the last one.
        QCOMPARE(f.list.PerssonalCode, 7);
        QCOMPARE(f.list.dbgPersonnalInfo->currentRecNo(), 2);

        // A changed code is saved; rows of other tables keep the old code.
        dm.exec("INSERT INTO Leave_tbl (PersonalCode) VALUES (7)");
        f.list.btnEdit->click();
        entry->edtPersonalCode->setText("70");
        entry->btnOk->click();
        QCOMPARE(column(dm, "ID", 70).toInt(), edited);
        QCOMPARE(dm.scalar("SELECT PersonalCode FROM Leave_tbl").toInt(), 7);
    }

    // A person whose reference names have no list entry (imported before the lists knew them,
    // or an entry deleted since) shows those names and keeps them through a save.
    void storedNamesWithoutAnEntryAreKept()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int bank = addDic(dm, dkBank, QStringLiteral("ملت"));
        addDic(dm, dkEducation, QStringLiteral("دیپلم"));
        addPerson(dm, 5, "Sara", "Ahmadi");
        dm.exec(QStringLiteral("UPDATE PersonalInfo_tbl SET Education = ?, EducationID = NULL, Unit = ?, UnitID = NULL, "
                               "Bank = ?, BankID = ?, Insurance = ?, InsuranceID = 4242 WHERE PersonalCode = 5"),
                {QStringLiteral("کارشناسی"), QStringLiteral("اداری"), QStringLiteral("ملت قدیم"), bank,
                 QStringLiteral("دی")});
        RecordingMessages messages;
        ListFixture f(dm);
        TfrmPersonalInfoInsert *entry = f.entry();
        clickRow(f.list.dbgPersonnalInfo, 0);
        QTest::keyClick(&f.list, Qt::Key_F2);
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->comboBox("Education")->currentText(), QStringLiteral("کارشناسی"));
        QCOMPARE(entry->comboBox("Unit")->currentText(), QStringLiteral("اداری"));
        QCOMPARE(entry->comboBox("Bank")->currentText(), QStringLiteral("ملت")); // by its ID
        QCOMPARE(entry->comboBox("Insurance")->currentText(), QStringLiteral("دی")); // its entry is gone
        QCOMPARE(entry->comboBox("EmploymentType")->currentIndex(), -1);

        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(messages.lastText(), MsgPersonalEdited);
        QCOMPARE(column(dm, "Education", 5).toString(), QStringLiteral("کارشناسی"));
        QCOMPARE(column(dm, "EducationID", 5).toInt(), 0);
        QCOMPARE(column(dm, "Unit", 5).toString(), QStringLiteral("اداری"));
        QCOMPARE(column(dm, "Bank", 5).toString(), QStringLiteral("ملت"));
        QCOMPARE(column(dm, "Insurance", 5).toString(), QStringLiteral("دی"));
        QCOMPARE(column(dm, "InsuranceID", 5).toInt(), 4242);
        QCOMPARE(column(dm, "EmploymentType", 5).toString(), QString());

        // Opened again, the lists hold only their entries plus the person's own name.
        f.list.btnEdit->click();
        QCOMPARE(entry->comboBox("Education")->count(), 2);
        QCOMPARE(entry->comboBox("Education")->currentText(), QStringLiteral("کارشناسی"));
        chooseByText(entry->comboBox("Education"), QStringLiteral("دیپلم"));
        entry->btnOk->click();
        QCOMPARE(column(dm, "Education", 5).toString(), QStringLiteral("دیپلم"));
    }

    void personGoneMeanwhile()
    {
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 4, "A", "B");
        RecordingMessages messages;
        ListFixture f(dm);
        // Someone else deleted the person after the list was read.
        dm.exec("DELETE FROM PersonalInfo_tbl");
        f.list.btnEdit->click();
        QCOMPARE(messages.lastText(), QStringLiteral("پرسنلی با این مشخصات پیدا نشد"));
        QCOMPARE(messages.lastIcon(), mtWarning);
        QTRY_VERIFY(!f.entry()->isVisible());
        QCOMPARE(f.entry()->FormMode, fmNew);
        QCOMPARE(dm.Qry1().isOpen(), false);
        QCOMPARE(f.list.qryPersonalInfo.recordCount(), 0);
    }

    void photos()
    {
        TestHome home;
        TDM &dm = home.dm();
        QTemporaryDir dir;
        const QByteArray red = writeJpeg(dir.filePath("red.jpg"), Qt::red);
        QImage png(10, 10, QImage::Format_RGB32);
        png.fill(Qt::blue);
        png.save(dir.filePath("blue.png"), "PNG");
        const QByteArray stored = writeJpeg(dir.filePath("green.jpg"), Qt::green);
        addPerson(dm, 1, "With", "Photo", 0, QString(), stored);
        addPerson(dm, 2, "No", "Photo");

        RecordingMessages messages;
        RecordingErrors errors;
        AnsweringFiles files;
        ListFixture f(dm);
        TfrmPersonalInfoInsert *entry = f.entry();

        // A person's stored photo; then a person without one shows the placeholder, never the
        // photo shown before.
        f.list.dbgPersonnalInfo->selectRecNo(1);
        f.list.btnEdit->click();
        QCOMPARE(entry->imgPersonal->jpeg(), stored);
        QVERIFY(!entry->imgPersonal->pixmap().isNull());
        entry->close();
        f.list.dbgPersonnalInfo->selectRecNo(2);
        f.list.btnEdit->click();
        QCOMPARE(entry->imgPersonal->jpeg(), readFile(Placeholder));

        // A file that is no JPEG is refused and the picture stays.
        files.openAnswer = dir.filePath("blue.png");
        entry->btnChoosePhoto->click();
        QCOMPARE(errors.errors.size(), 1);
        QCOMPARE(entry->imgPersonal->jpeg(), readFile(Placeholder));
        // A cancelled dialog changes nothing either.
        files.openAnswer.clear();
        entry->btnChoosePhoto->click();
        QCOMPARE(entry->imgPersonal->jpeg(), readFile(Placeholder));
        // A JPEG is shown and stored as its own bytes.
        files.openAnswer = dir.filePath("red.jpg");
        entry->btnChoosePhoto->click();
        QCOMPARE(entry->imgPersonal->jpeg(), red);
        entry->btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات پرسنل با موفقیت تغییر داده شد"));
        QCOMPARE(column(dm, "Image", 2).toByteArray(), red);

        // The small button brings the placeholder back, and that is what is saved.
        f.list.btnEdit->click();
        QCOMPARE(entry->imgPersonal->jpeg(), red);
        entry->btnDefaultPhoto->click();
        entry->btnOk->click();
        QCOMPARE(column(dm, "Image", 2).toByteArray(), readFile(Placeholder));
        QCOMPARE(errors.errors.size(), 1);
    }

    void calendarsCloseOnTheTabBackground()
    {
        TestHome home;
        ListFixture f(home.dm());
        TfrmPersonalInfoInsert *entry = f.entry();
        f.list.btnInsert->click();
        SolarDateEdit *birth = entry->dateBox("BirthDate");
        birth->button()->click();
        QVERIFY(birth->isCalendarVisible());
        QTest::mouseClick(entry->pgcPersonal->widget(0), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!birth->isCalendarVisible());
    }

    void filters()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int unitA = addDic(dm, dkUnit, "A");
        const int unitB = addDic(dm, dkUnit, "B");
        addPerson(dm, 1, "Ali", "Karimi", unitA, "A");
        addPerson(dm, 2, "Reza", "Ali", unitB, "B");
        addPerson(dm, 3, "Alireza", "Ahmadi", unitA, "A");
        ListFixture f(dm);
        TfrmPersonalInfo &list = f.list;
        QCOMPARE(listedCodes(list), (QList<int>{1, 2, 3}));
        QCOMPARE(list.cmbUnit->count(), 2);
        QCOMPARE(list.cmbUnit->currentIndex(), -1);

        // First or last name equal to the text; a beginning of a name matches nobody.
        list.chbName->setChecked(true);
        QTest::keyClicks(list.edtSearchName, "Ali");
        QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(listedCodes(list), (QList<int>{1, 2}));
        list.edtSearchName->setText("Al");
        list.btnSearch->click();
        QCOMPARE(listedCodes(list), QList<int>{});

        // Name and unit together.
        list.edtSearchName->setText("Ali");
        list.chbUnit->setChecked(true);
        chooseByText(list.cmbUnit, "A");
        list.btnSearch->click();
        QCOMPARE(listedCodes(list), QList<int>{1});

        // Unticking empties the input; show all lists everyone again.
        list.chbName->setChecked(false);
        QCOMPARE(list.edtSearchName->text(), QString());
        list.btnSearch->click();
        QCOMPARE(listedCodes(list), (QList<int>{1, 3}));
        list.chbUnit->setChecked(false);
        QCOMPARE(list.cmbUnit->currentIndex(), -1);
        list.chbUnit->setChecked(true);
        chooseByText(list.cmbUnit, "B");
        list.btnShowAll->click();
        QCOMPARE(listedCodes(list), (QList<int>{1, 2, 3}));

        // Names compare through the folding rule: Arabic yeh and kaf find Persian ones.
        addPerson(dm, 4, QStringLiteral("كريم"), QStringLiteral("كاظمي"));
        list.chbName->setChecked(true);
        list.edtSearchName->setText(QStringLiteral("کاظمی"));
        list.chbUnit->setChecked(false);
        list.btnSearch->click();
        QCOMPARE(listedCodes(list), QList<int>{4});
        list.chbName->setChecked(false);

        // Showing the window again starts without filters.
        list.close();
        showActive(&list);
        QVERIFY(!list.chbUnit->isChecked());
        QCOMPARE(list.cmbUnit->currentIndex(), -1);
    }

    // Ctrl+A (show all) works while the cursor is in a filter box, where a text box would
    // otherwise take it as "select the text".
    void showAllFromAFilterBox()
    {
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 1, "Ali", "Karimi");
        addPerson(dm, 2, "Reza", "Nouri");
        ListFixture f(dm);
        TfrmPersonalInfo &list = f.list;
        list.chbName->setChecked(true);
        list.edtSearchName->setFocus();
        QTest::keyClicks(list.edtSearchName, "Ali");
        list.btnSearch->click();
        QCOMPARE(listedCodes(list), QList<int>{1});
        list.edtSearchName->setFocus();
        QTest::keyClick(list.edtSearchName, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(listedCodes(list), (QList<int>{1, 2}));
    }

    void deleteFromTheList()
    {
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 1, "A", "B");
        addPerson(dm, 2, "C", "D");
        dm.exec("INSERT INTO Attendance_tbl (PersonalCode) VALUES (1)");
        dm.exec("INSERT INTO Mission_tbl (PersonalCode) VALUES (1)");
        dm.exec("INSERT INTO Attachment (CustomerCode, Title) VALUES (1, 't')");
        AnsweringDelete answer;
        ListFixture f(dm);

        f.list.dbgPersonnalInfo->selectRecNo(1);
        answer.answer = fmCancel;
        f.list.btnDelete->click();
        QCOMPARE(rows(dm, "PersonalInfo_tbl"), 2);

        answer.answer = fmDelete;
        f.list.dbgPersonnalInfo->selectRecNo(1);
        QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(answer.asked, (QStringList{kDeleteQuestion, kDeleteQuestion}));
        QCOMPARE(rows(dm, "PersonalInfo_tbl"), 1);
        QCOMPARE(column(dm, "Name", 2).toString(), QStringLiteral("C"));
        QCOMPARE(rows(dm, "Attendance_tbl"), 1);
        QCOMPARE(rows(dm, "Mission_tbl"), 1);
        QCOMPARE(rows(dm, "Attachment"), 1);
        QCOMPARE(f.list.qryPersonalInfo.recordCount(), 1);

        // An empty list asks nothing.
        f.list.btnDelete->click();
        f.list.btnDelete->click();
        QCOMPARE(rows(dm, "PersonalInfo_tbl"), 0);
        QCOMPARE(answer.asked.size(), 3);
    }

    void attachments()
    {
        TestHome home;
        TDM &dm = home.dm();
        QTemporaryDir dir;
        const QByteArray picture = writeJpeg(dir.filePath("scan.jpg"), Qt::darkCyan);
        RecordingMessages messages;
        AnsweringFiles files;
        AnsweringDelete answer;
        ListFixture f(dm);
        TfrmAttachment *att = f.list.frmAttachment;

        // Nobody in the list: the warning, no window.
        QTest::keyClick(&f.list, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(messages.lastText(), QStringLiteral("طرف حساب را انتخاب کنید"));
        QCOMPARE(messages.lastIcon(), mtWarning);
        QVERIFY(!att->isVisible());

        addPerson(dm, 11, "A", "B");
        addPerson(dm, 12, "C", "D");
        f.list.btnShowAll->click();
        clickRow(f.list.dbgPersonnalInfo, 0);
        f.list.btnAtt2->click();
        QVERIFY(att->isVisible());
        QCOMPARE(att->PersonalCode, 11);
        QCOMPARE(shownRows(att->DBGrid1), 0);
        // The window names its employee.
        QVERIFY2(att->Band->caption().contains(QStringLiteral("A B")), qPrintable(att->Band->caption()));

        // The title is required.
        att->btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("لطفا عنوان ضمیمه را مشخص نمایید"));
        QCOMPARE(rows(dm, "Attachment"), 0);

        att->edtTitle->setText(QStringLiteral("قرارداد"));
        att->edtDesc->setText(QStringLiteral("صفحه ۱"));
        files.openAnswer = dir.filePath("scan.jpg");
        att->btnPicture->click();
        QTest::keyClick(att, Qt::Key_F2);
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(messages.lastIcon(), mtOk);
        QCOMPARE(dm.scalar("SELECT CustomerCode FROM Attachment").toInt(), 11);
        QCOMPARE(dm.scalar("SELECT Image FROM Attachment").toByteArray(), picture);
        QCOMPARE(att->edtTitle->text(), QString());
        QVERIFY(!att->imgAttachment->hasPicture());
        QCOMPARE(shownRows(att->DBGrid1), 1);

        // A second one without a picture.
        att->edtTitle->setText(QStringLiteral("بدون تصویر"));
        att->btnOk->click();
        QVERIFY(dm.scalar("SELECT Image IS NULL FROM Attachment WHERE Title = ?", {QStringLiteral("بدون تصویر")}).toBool());
        QCOMPARE(shownRows(att->DBGrid1), 2);

        // A click loads the row and its picture; saving then edits it.
        clickRow(att->DBGrid1, 0);
        QCOMPARE(att->FormMode, fmEdit);
        QCOMPARE(att->edtTitle->text(), QStringLiteral("قرارداد"));
        QCOMPARE(att->imgAttachment->jpeg(), picture);
        att->edtTitle->setText(QStringLiteral("قرارداد کار"));
        att->btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(rows(dm, "Attachment"), 2);
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM Attachment WHERE Title = ?", {QStringLiteral("قرارداد کار")}).toInt(), 1);
        QCOMPARE(att->FormMode, fmNew);
        // The one without a picture shows none.
        clickRow(att->DBGrid1, 1);
        QVERIFY(!att->imgAttachment->hasPicture());

        // Delete asks for attachments and removes the current one.
        answer.answer = fmDelete;
        att->btnDelete->click();
        QCOMPARE(answer.asked, QStringList{kDeleteQuestion});
        QCOMPARE(rows(dm, "Attachment"), 1);
        QCOMPARE(shownRows(att->DBGrid1), 1);
        att->close();

        // The other person has none of them.
        clickRow(f.list.dbgPersonnalInfo, 1);
        f.list.btnAtt2->click();
        QCOMPARE(att->PersonalCode, 12);
        QCOMPARE(shownRows(att->DBGrid1), 0);
        att->btnDelete->click();   // empty grid: no question
        QCOMPARE(answer.asked.size(), 1);
    }

    void rightsOfTheList()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int admin = CreateAdministrator(dm, "admin", "Admin", "pw");
        // Advanced access for the personnel list: may add and delete, no edit, no attachments.
        dm.exec("UPDATE UserAccess SET AccessType = 1, AccessNew = 1, AccessInsert = 0, AccessDelete = 1, "
                "AccessOther = 0 WHERE UsersID = ? AND FormID = 1", {admin});
        SetLoggedInUserID(admin);
        addPerson(dm, 1, "A", "B");
        RecordingMessages messages;
        ListFixture f(dm);
        QVERIFY(f.list.btnInsert->isEnabled());
        QVERIFY(!f.list.btnEdit->isEnabled());
        QVERIFY(f.list.btnDelete->isEnabled());
        QVERIFY(!f.list.btnAtt2->isEnabled());
        QVERIFY(!f.list.att->isEnabled());
        // The keys of disabled buttons do nothing either.
        QTest::keyClick(&f.list, Qt::Key_F2);
        QVERIFY(!f.entry()->isVisible());
        QTest::keyClick(&f.list, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!f.list.frmAttachment->isVisible());
        QCOMPARE(messages.count(), 0);
        SetLoggedInUserID(0);
    }

    void pickerHandsBackAPerson()
    {
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 21, "A", "B");
        addPerson(dm, 22, "C", "D");
        // The row chosen is the picker's answer to the window that asked.
        TfrmSearchPersonal picker(dm);
        showActive(&picker);
        QCOMPARE(shownRows(picker.dbMiss), 2);

        doubleClickRow(picker.dbMiss, 1);
        QCOMPARE(picker.chosenCode(), std::optional<int>(22));
        QVERIFY(!picker.isVisible());

        // Enter in the search box picks the single person a search leaves, not before.
        showActive(&picker);
        picker.dbMiss->selectRecNo(1);
        picker.dbMiss->searchBox()->setFocus();
        QTest::keyClicks(picker.dbMiss->searchBox(), QStringLiteral("D"));
        QTest::keyClick(picker.dbMiss->searchBox(), Qt::Key_Return);
        QCOMPARE(picker.chosenCode(), std::optional<int>(22));
        QVERIFY(!picker.isVisible());
        picker.dbMiss->setSearchText(QString());

        // The select button chooses the current row as well.
        showActive(&picker);
        QCOMPARE(picker.chosenCode(), std::nullopt); // each showing starts without a choice
        picker.dbMiss->selectRecNo(1);
        picker.btnSelect->click();
        QCOMPARE(picker.chosenCode(), std::optional<int>(21));

        // Back closes without a choice.
        showActive(&picker);
        picker.btnCancel->click();
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.chosenCode(), std::nullopt);
    }
};

QTEST_MAIN(TestPersonnelWindows)
#include "tst_personnelwindows.moc"
