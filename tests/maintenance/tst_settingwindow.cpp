// The settings window: every box filled from the Setting row and written back with the logo
// in one write, numeric boxes that hold no number refused before anything is written, a
// cleared logo stored as null, window number 33 of the access rights, and the main window's
// redraw when it closes.
#include "maintenance/core/Settings.h"
#include "maintenance/ui/SettingWindow.h"
#include "support/TestFiles.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "users/core/AccessRights.h"
#include "users/core/Session.h"
#include "users/core/Users.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The expected texts are written out here and not taken from the window's code, so a changed
// caption makes a test fail.
const QString Title = QStringLiteral("تنظیمات برنامه");
const QString LblCompanyName = QStringLiteral("نام شرکت :");
const QString LblSoftLockTime = QStringLiteral("مدت زمان قفل شدن شدن نرم افزار :");
const QString LblPrintTextTop = QStringLiteral("متن بالای چاپ ها :");
const QString NoteSayings = QStringLiteral("سخن بزرگان");
const QString NoteWeekdays = QStringLiteral("ذکر روزهای هفته");
const QString ChbShowLogo = QStringLiteral("نمایش لوگو و نام شرکت در صفحه اصلی");
// The caption speaks of recording entry and exit times by hand, which the name of the box does not
// suggest.
const QString ChbFullScreen = QStringLiteral("ثبت ساعت ورود و خروج به صورت دستی");
const QString UnitSeconds = QStringLiteral("ثانیه");
const QString TipSoftLockTime = QStringLiteral("با وارد کردن صفر قفل نرم افزار غیر فعال خواهد شد");
const QString TipDayAlarm = QStringLiteral("با وارد کردن تعداد روز صفر یادآوری غیر فعال میشود");
const QString BtnChooseLogo = QStringLiteral("انتخاب عکس");
// Compared character by character, doubled blanks included.
const QString MsgSaved = QStringLiteral("اطلاعات  با موفقیت ثبت  شد");

// Finds the label by its buddy link, not by its position or name, so it also proves that the label
// belongs to that box. Returns nullptr when no label is linked to it.
QLabel *labelFor(QWidget *window, QWidget *box)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == box)
            return label;
    return nullptr;
}

// The order of the members matters: the window is built on the database of "home", and members are
// destroyed in reverse order, so the window goes first. The doubles for messages and files are in
// place before the window exists.
struct Fixture {
    TestHome home;
    RecordingMessages messages;
    AnsweringFiles files;
    QTemporaryDir dir;
    TfrmSetting window{home.dm()};
    int closes = 0;

    // Counts the calls of the hook through which the main window would be told to redraw.
    Fixture() { window.afterClose = [this] { ++closes; }; }
    TDM &dm() { return home.dm(); }
    // Waits until the window is active, because the tests go on to send it keys and to ask which
    // box has the focus.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    // The whole row as text, logo included, to see that nothing changed.
    QString rowText()
    {
        TQuery q(dm());
        q.setSql(QStringLiteral("SELECT * FROM Setting"));
        q.open();
        QStringList values;
        // The null flag is added because null and an empty value both print as empty text: an
        // empty field ends in "=/0", a null one in "=/1".
        for (const QString &field : q.fieldNames())
            values << field + QLatin1Char('=') + q.value(field).toString() + QLatin1Char('/')
                          + QString::number(q.isNull(field));
        return values.join(QLatin1Char('|'));
    }
};
} // namespace

class TestSettingWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. The logged-in user is shared by the whole process, so without this
    // the clerk of rightsOfWindow33() would still be logged in for the tests after it.
    void init()
    {
        SetLoggedInUserID(0);
    }

    void layout()
    {
        Fixture f;
        QVERIFY(f.show());
        QCOMPARE(f.window.windowTitle(), Title);
        QCOMPARE(labelFor(&f.window, f.window.edtCompanyName)->text(), LblCompanyName);
        QCOMPARE(labelFor(&f.window, f.window.edtSoftLockTime)->text(), LblSoftLockTime);
        for (const char *name : {"edtCompanyName", "edtTell", "edtEconomicCode", "edtNationalID", "edtRegNumber",
                                 "edtAddress", "edtPostalCode", "edtPrintText", "edtSoftLockTime"}) {
            // The boxes are looked up by object name, and isVisible() is true only while the
            // window itself is shown.
            auto *box = f.window.findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY2(box && box->isVisible(), name);
        }
        // Kept but not shown.
        QVERIFY(f.window.edtPrintTextTop->isHidden());
        QVERIFY(labelFor(&f.window, f.window.edtPrintTextTop)->isHidden());
        QCOMPARE(labelFor(&f.window, f.window.edtPrintTextTop)->text(), LblPrintTextTop);
        // A hidden box still takes part in loading and saving, as the next test shows with the
        // values "top" and 4.
        QVERIFY(f.window.edtDayAlarm->isHidden());
        QCOMPARE(f.window.edtDayAlarm->toolTip(), TipDayAlarm);
        QCOMPARE(f.window.edtSoftLockTime->toolTip(), TipSoftLockTime);
        QVERIFY(f.window.findChild<QLabel *>(QStringLiteral("lblSeconds")));
        QCOMPARE(f.window.findChild<QLabel *>(QStringLiteral("lblSeconds"))->text(), UnitSeconds);
        // The order of the entries matters, because the index is what the row stores as DailyNote:
        // 0 for the first, 1 for the second.
        QCOMPARE(f.window.cmbDailyNote->count(), 2);
        QCOMPARE(f.window.cmbDailyNote->itemText(0), NoteSayings);
        QCOMPARE(f.window.cmbDailyNote->itemText(1), NoteWeekdays);
        QCOMPARE(f.window.chbShowLogo->text(), ChbShowLogo);
        QCOMPARE(f.window.chbFullScreen->text(), ChbFullScreen);
        QCOMPARE(f.window.btnLogo->text(), BtnChooseLogo);
    }

    // Fills the row, compares each box with it, changes some boxes, saves with F2 and reads the
    // row again. The text values all differ, so two boxes that were mixed up would show.
    void showsAndSavesEveryBox()
    {
        Fixture f;
        const QByteArray oldLogo = pictureBytes("JPEG", Qt::blue);
        TSettingMaper stored;
        stored.CompanyName = QStringLiteral("Old Co");
        stored.Tell = QStringLiteral("021-1");
        stored.EconomicCode = QStringLiteral("E1");
        stored.NationalID = QStringLiteral("N1");
        stored.RegNumber = QStringLiteral("R1");
        stored.Address = QStringLiteral("Addr");
        stored.PostalCode = QStringLiteral("P1");
        stored.PrintText = QStringLiteral("bottom");
        stored.PrintTextTop = QStringLiteral("top");
        stored.DailyNote = 1;
        stored.ShowLogo = true;
        stored.FullScreen = true;
        stored.SoftLockTime = 300;
        stored.DayAlarm = 4;
        EditSetting(f.dm(), stored, oldLogo);

        QVERIFY(f.show());
        QCOMPARE(f.window.edtCompanyName->text(), QStringLiteral("Old Co"));
        QCOMPARE(f.window.edtTell->text(), QStringLiteral("021-1"));
        QCOMPARE(f.window.edtEconomicCode->text(), QStringLiteral("E1"));
        QCOMPARE(f.window.edtNationalID->text(), QStringLiteral("N1"));
        QCOMPARE(f.window.edtRegNumber->text(), QStringLiteral("R1"));
        QCOMPARE(f.window.edtAddress->text(), QStringLiteral("Addr"));
        QCOMPARE(f.window.edtPostalCode->text(), QStringLiteral("P1"));
        QCOMPARE(f.window.edtPrintText->text(), QStringLiteral("bottom"));
        QCOMPARE(f.window.edtPrintTextTop->text(), QStringLiteral("top"));
        QCOMPARE(f.window.cmbDailyNote->currentIndex(), 1);
        QVERIFY(f.window.chbShowLogo->isChecked());
        QVERIFY(f.window.chbFullScreen->isChecked());
        QCOMPARE(f.window.edtSoftLockTime->text(), QStringLiteral("300"));
        QCOMPARE(f.window.edtDayAlarm->text(), QStringLiteral("4"));
        // The window keeps the picture's original bytes, so they can be compared directly; a
        // picture encoded again would differ.
        QCOMPARE(f.window.logo(), oldLogo);
        QVERIFY(!f.window.imgLogo->pixmap().isNull());

        const QByteArray newLogo = pictureBytes("JPEG", Qt::green);
        // The answer that the file dialog's double gives when the button asks for a picture.
        f.files.openAnswer = writeFile(f.dir, QStringLiteral("logo.jpg"), newLogo);
        QTest::mouseClick(f.window.btnLogo, Qt::LeftButton);
        QCOMPARE(f.window.logo(), newLogo);
        f.window.edtCompanyName->setText(QStringLiteral("شرکت نمونه"));
        f.window.edtPostalCode->setText(QStringLiteral("P2"));
        f.window.edtPrintText->clear();
        f.window.cmbDailyNote->setCurrentIndex(0);
        f.window.chbShowLogo->setChecked(false);
        f.window.chbFullScreen->setChecked(false);
        // The blanks are trimmed and the Persian digits read as 120.
        f.window.edtSoftLockTime->setText(QStringLiteral(" ۱۲۰ ")); // Persian digits are numbers too
        QTest::keyClick(&f.window, Qt::Key_F2);

        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.lastText(), MsgSaved);
        QCOMPARE(f.messages.lastIcon(), mtOk);
        // Read back from the database, not from the window, so it shows what was really written.
        const SettingRow row = LoadSetting(f.dm());
        QCOMPARE(row.values.CompanyName, QStringLiteral("شرکت نمونه"));
        // Not touched in the window, so it must survive the save unchanged; so must PrintTextTop
        // and DayAlarm, whose boxes the user cannot see.
        QCOMPARE(row.values.Tell, QStringLiteral("021-1"));
        QCOMPARE(row.values.PostalCode, QStringLiteral("P2"));
        QCOMPARE(row.values.PrintText, QString());
        QCOMPARE(row.values.PrintTextTop, QStringLiteral("top"));
        QCOMPARE(row.values.DailyNote, 0);
        QVERIFY(!row.values.ShowLogo);
        QVERIFY(!row.values.FullScreen);
        QCOMPARE(row.values.SoftLockTime, 120);
        QCOMPARE(row.values.DayAlarm, 4);
        QCOMPARE(row.Logo, newLogo);
        // Saving changes the one row and does not add a second.
        QCOMPARE(f.dm().scalar("SELECT count(*) FROM Setting").toInt(), 1);
        QCOMPARE(f.window.edtSoftLockTime->text(), QStringLiteral("120")); // shown again from the row
        // The save must not leave the shared query open.
        QVERIFY(!f.dm().Qry1().isOpen());
    }

    void clearedLogoIsStoredAsNull()
    {
        Fixture f;
        EditSetting(f.dm(), TSettingMaper{}, pictureBytes("JPEG", Qt::blue));
        QVERIFY(f.show());
        QVERIFY(!f.window.logo().isEmpty());
        QTest::mouseClick(f.window.btnClearLogo, Qt::LeftButton);
        QVERIFY(f.window.imgLogo->pixmap().isNull());
        QTest::keyClick(&f.window, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), MsgSaved);
        // Asks the database itself, because an empty value and null would look alike once read as
        // bytes.
        QVERIFY(f.dm().scalar("SELECT Logo IS NULL FROM Setting").toBool());
    }

    // A picture of another format brings a warning, and the logo already in the window stays.
    void notAJpegIsRefused()
    {
        Fixture f;
        const QByteArray logo = pictureBytes("JPEG", Qt::blue);
        EditSetting(f.dm(), TSettingMaper{}, logo);
        QVERIFY(f.show());
        f.files.openAnswer = writeFile(f.dir, QStringLiteral("logo.png"), pictureBytes("PNG", Qt::red));
        QTest::mouseClick(f.window.btnLogo, Qt::LeftButton);
        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QCOMPARE(f.window.logo(), logo);
        // The dialog was opened exactly once, under the caption of the button.
        QCOMPARE(f.files.captions, QStringList({BtnChooseLogo}));
    }

    // The last column names the box that must get the focus; it is empty where the refused box is
    // hidden and cannot take it.
    void numberRefusedWritesNothing_data()
    {
        QTest::addColumn<QString>("softLock");
        QTest::addColumn<QString>("dayAlarm");
        QTest::addColumn<QString>("focused");
        QTest::newRow("empty") << "" << "0" << "edtSoftLockTime";
        QTest::newRow("letters") << "abc" << "0" << "edtSoftLockTime";
        // Must not be read as 12: the whole text has to be a number.
        QTest::newRow("number then letters") << "12a" << "0" << "edtSoftLockTime";
        QTest::newRow("negative") << "-5" << "0" << "edtSoftLockTime";
        QTest::newRow("fraction") << "1.5" << "0" << "edtSoftLockTime";
        // A number by its digits, but above 2147483647, the largest an int can hold.
        QTest::newRow("too large") << "99999999999" << "0" << "edtSoftLockTime";
        QTest::newRow("reminder days (a hidden box: no focus)") << "10" << "x" << "";
    }

    void numberRefusedWritesNothing()
    {
        QFETCH(QString, softLock);
        QFETCH(QString, dayAlarm);
        QFETCH(QString, focused);
        Fixture f;
        TSettingMaper stored;
        stored.CompanyName = QStringLiteral("Old Co");
        EditSetting(f.dm(), stored, pictureBytes("JPEG", Qt::blue));
        // Taken before the window opens, so it serves as the untouched state for the comparison at
        // the end.
        const QString before = f.rowText();
        QVERIFY(f.show());
        // A new logo and a new name are chosen: neither may be written.
        f.files.openAnswer = writeFile(f.dir, QStringLiteral("new.jpg"), pictureBytes("JPEG", Qt::yellow));
        QTest::mouseClick(f.window.btnLogo, Qt::LeftButton);
        // Leaves the window without a logo while the row still has one, so a logo written too
        // early would change both the value and the null flag in rowText().
        QTest::mouseClick(f.window.btnClearLogo, Qt::LeftButton);
        f.window.edtCompanyName->setText(QStringLiteral("New Co"));
        f.window.edtSoftLockTime->setText(softLock);
        f.window.edtDayAlarm->setText(dayAlarm);
        QTest::keyClick(&f.window, Qt::Key_F2);

        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(!f.messages.lastText().isEmpty());
        QVERIFY(f.messages.lastText() != MsgSaved);
        if (!focused.isEmpty())
            QCOMPARE(f.window.focusWidget()->objectName(), focused);
        // Covers the logo and the fields whose own boxes were valid: one bad number stops the
        // whole write.
        QCOMPARE(f.rowText(), before);
        QCOMPARE(f.window.edtCompanyName->text(), QStringLiteral("New Co")); // the typing is kept
    }

    // Fixes the accepted form: digits only, with blanks allowed around them but not between them,
    // and a value that fits an int.
    void wholeNumbers()
    {
        QCOMPARE(TfrmSetting::WholeNumber(QStringLiteral("0")), std::optional<int>(0));
        QCOMPARE(TfrmSetting::WholeNumber(QStringLiteral(" 42 ")), std::optional<int>(42));
        QCOMPARE(TfrmSetting::WholeNumber(QStringLiteral("۳۶۰۰")), std::optional<int>(3600));
        // An Arabic-Indic digit, a different character from the Persian ones in the line above.
        QCOMPARE(TfrmSetting::WholeNumber(QStringLiteral("٧")), std::optional<int>(7));
        QCOMPARE(TfrmSetting::WholeNumber(QStringLiteral("2147483647")), std::optional<int>(2147483647));
        // One more than the largest int: it gives no value instead of wrapping round to a negative
        // one.
        QVERIFY(!TfrmSetting::WholeNumber(QStringLiteral("2147483648")));
        // Even a plus sign is refused, so signs are never part of a number here.
        QVERIFY(!TfrmSetting::WholeNumber(QStringLiteral("+3")));
        QVERIFY(!TfrmSetting::WholeNumber(QStringLiteral("3 4")));
    }

    // AccessInsert decides only for alAdvanced: full access saves although the flag is false.
    void rightsOfWindow33_data()
    {
        QTest::addColumn<int>("accessType");
        QTest::addColumn<bool>("accessInsert");
        QTest::addColumn<bool>("saves");
        QTest::newRow("full") << int(alFull) << false << true;
        QTest::newRow("advanced without save") << int(alAdvanced) << false << false;
        QTest::newRow("advanced with save") << int(alAdvanced) << true << true;
        QTest::newRow("no access (the dashboard keeps the window shut)") << int(alNone) << false << true;
    }

    void rightsOfWindow33()
    {
        QFETCH(int, accessType);
        QFETCH(bool, accessInsert);
        QFETCH(bool, saves);
        Fixture f;
        TUserMaper user;
        user.User = QStringLiteral("clerk");
        user.Pass = QStringLiteral("pw");
        user.Typ = kUserTypeOrdinary;
        const int id = InsertUser(f.dm(), user);
        // Creates the access rows of the new user. It has to run before the UPDATE, which
        // otherwise would find no row to change.
        UserAccessInsert(f.dm());
        // The other rights are all granted, so a blocked save can only come from AccessType and
        // AccessInsert.
        f.dm().exec("UPDATE UserAccess SET AccessType = ?, AccessInsert = ?, AccessNew = 1, AccessDelete = 1, "
                    "AccessPrint = 1, AccessOther = 1 WHERE UsersID = ? AND FormID = 33",
                    {accessType, accessInsert, id});
        // The window was already built with the fixture, while no user was logged in, so it has to
        // apply the rights when it is shown.
        SetLoggedInUserID(id);
        QVERIFY(f.show());
        QCOMPARE(f.window.btnOk->isEnabled(), saves);
        QCOMPARE(f.window.Insert->isEnabled(), saves);
        f.window.edtCompanyName->setText(QStringLiteral("Changed"));
        QTest::keyClick(&f.window, Qt::Key_F2);
        // The name changes exactly when saving is allowed; F2 must obey the same right as the
        // button.
        QCOMPARE(LoadSetting(f.dm()).values.CompanyName == QStringLiteral("Changed"), saves);
        // Without the right F2 does nothing at all: there is not even a warning.
        QCOMPARE(f.messages.count(), saves ? 1 : 0);
    }

    void closingAsksTheMainWindowToRedraw()
    {
        Fixture f;
        QVERIFY(f.show());
        QCOMPARE(f.closes, 0);
        QTest::keyClick(&f.window, Qt::Key_Escape);
        QVERIFY(!f.window.isVisible());
        QCOMPARE(f.closes, 1);
        // Closing only hides the window. The same object is shown again, and its second closing,
        // by the button this time, counts once more.
        QVERIFY(f.show());
        QTest::mouseClick(f.window.btnCancel, Qt::LeftButton);
        QCOMPARE(f.closes, 2);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestSettingWindow)
#include "tst_settingwindow.moc"
