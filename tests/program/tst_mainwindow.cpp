// The main window: regional check at creation, date line, group panels, dashboard buttons,
// daily saying, logo, clock, and the buttons that open the browser or the support program.
#include "program/About.h"
#include "program/AnalogClock.h"
#include "program/MainWindow.h"
#include "calendar/core/SolarDate.h"
#include "platform/core/RegionalSettings.h"
#include "platform/core/Shell.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLayout>
#include <QSet>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// Compared as a whole with the message shown when the window is created over a store it cannot
// write, so one changed character here or in the program fails regionalCheckAtCreation().
const QString kRegionalError = QStringLiteral("خطا در اعمال تنظیمات!");

// Stands in for the shell port while it lives: the constructor installs it, the destructor puts
// back whatever was there before. Calls are noted in lists instead of reaching a browser or
// another program. Because each recorder restores its predecessor, two that overlap must go in
// reverse order of creation, which local variables do by themselves.
struct RecordingShell : ShellPort {
    QList<QUrl> urls;
    QStringList programs;
    QStringList folders;
    // Filled by the constructor from what setPort() hands back; the destructor relies on it to
    // leave the port as it was found.
    ShellPort *previous;

    RecordingShell() { previous = Shell::setPort(this); }
    ~RecordingShell() override { Shell::setPort(previous); }

    // Answers true for every address, so the tests see a browser that opens whatever it is given.
    bool openUrl(const QUrl &url) override { urls << url; return true; }
    // The arguments are dropped, so a test can check the program and its working folder but not
    // the command line. The call is noted before the answer is given; a start that fails therefore
    // still shows up in the lists, and the row "installed but does not start" depends on that.
    bool startProgram(const QString &program, const QStringList &, const QString &folder) override
    {
        programs << program;
        folders << folder;
        return started;
    }
    // False unless a test changes it, so a test that needs a successful start has to set this
    // before the click.
    bool started = false; // what a start answers
};

// A home with its database, a program folder, and the main window on both.
struct MainFixture {
    // The order of these members matters. The window is declared last and so destroyed first,
    // while its database, the program folder and the message recorder still exist.
    TestHome home;
    QTemporaryDir program;
    // Has to exist before the window: regionalCheckAtCreation() counts a message that is raised
    // while the window is being built.
    RecordingMessages messages;
    std::unique_ptr<TfrmMain> window;

    // Building the fixture already runs the window's creation work on the current registry path. A
    // test that needs another path must call RegistryStore::setPath() before it declares its
    // fixture.
    MainFixture() { window = std::make_unique<TfrmMain>(home.dm(), home.home(), program.path()); }

    // Looks through the whole tree of children by object name and type. A name that is missing, or
    // that belongs to another type than T, gives a warning and null. Many callers use the result
    // without a check, so the warning is then the last hint before a crash.
    template <class T = QWidget>
    T *find(const QString &name) const
    {
        T *child = window->findChild<T *>(name);
        if (!child)
            qWarning("no control %s", qPrintable(name));
        return child;
    }

    // The column name is pasted into the statement because SQL placeholders can stand for values
    // only; the value itself is bound. There is no WHERE, so every row of Setting gets it. An open
    // window is not told: tests call Dayli() or ShowLogo() afterwards to make it read the change.
    void setSetting(const QString &column, const QVariant &value)
    {
        home.dm().exec(QStringLiteral("UPDATE Setting SET %1 = ?").arg(column), {value});
    }

    // Writes one key of the Installation section. sync() brings it to disk before the return, so
    // code that opens the same ini file finds it. The tests call this when the window already
    // exists, which means the value has to be read at the click and not at creation.
    void setInstallation(const QString &key, const QString &value) const
    {
        QSettings ini(home.home().iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Installation/") + key, value);
        ini.sync();
    }

    // The text on the saying line as the window holds it now; empty until something has been put
    // there.
    QString saying() const { return find<QLabel>(QStringLiteral("lblDayli"))->text(); }

    // Writes lines numbered from zero, so the number in a line is also its index in the file: a
    // count of 3 gives "سخن 0", "سخن 1" and "سخن 2". The saying on the label thus tells which line
    // was drawn. A count of 0 still creates the file, empty. A failed open leaves this function
    // but does not stop the calling test by itself.
    void writeSayings(int lineCount) const
    {
        QFile file(QDir(program.path()).filePath(QStringLiteral("Daily.ara")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < lineCount; ++i)
            file.write(QStringLiteral("سخن %1\n").arg(i).toUtf8());
    }
};

// Encodes a small red picture in memory, giving bytes a database column can hold, so the logo
// tests need no picture file. The buffer writes straight into the returned array.
QByteArray jpegBytes()
{
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The four panels the window switches between. Results of visibleGroups() follow this order, and
// the panel tests walk through this list, so a new panel has to be added here to be covered.
const QStringList kGroups = {QStringLiteral("gpbBaseInfo"), QStringLiteral("gpbEmploye"),
                             QStringLiteral("gpbReport"), QStringLiteral("gpbOptions")};

// Asks isHidden() rather than isVisible(): the first looks at the panel's own state, the second is
// also false while the main window has not been shown. A list is returned so that a comparison
// with one name also proves the other panels are hidden.
QStringList visibleGroups(const MainFixture &f)
{
    QStringList shown;
    for (const QString &name : kGroups) {
        if (!f.find<QGroupBox>(name)->isHidden())
            shown << name;
    }
    return shown;
}
} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of its _data function. Nearly every test builds its own MainFixture, so settings written by one
// do not reach the next. What they do share is the registry path, which is global and is put back
// by cleanup().
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // The folder lives as long as the test object, so the path set in initTestCase() stays usable
    // through the whole run.
    QTemporaryDir m_registry;
    // Created by the first row of dashboardCaptions() and kept for the others. Tests that use it
    // must only read from the window, since a change would carry over to later rows.
    std::unique_ptr<MainFixture> m_shared; // one window for the rows of the caption table

private Q_SLOTS:
    // Runs once before the tests. When a check fails here Qt Test skips the tests, so no window is
    // built without the temporary folder in place.
    void initTestCase()
    {
        // Never the real user's store.
        QVERIFY(m_registry.isValid());
        RegistryStore::setPath(m_registry.filePath(QStringLiteral("user-registry.ini")));
    }

    // Releases the shared window at the end of the run. If dashboardCaptions() was not among the
    // selected tests the pointer is empty and the reset does nothing.
    void cleanupTestCase() { m_shared.reset(); }

    // Runs after every test and every data row, also after one that failed. It is needed because
    // regionalCheckAtCreation() points the store into a folder that is deleted when the row ends;
    // a later window would otherwise be created on that dead path.
    void cleanup()
    {
        RegistryStore::setPath(m_registry.filePath(QStringLiteral("user-registry.ini")));
    }

    void regionalCheckAtCreation_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("store writable") << true;
        QTest::newRow("store unwritable") << false;
    }

    // Covers both outcomes of the regional check that runs while the window is built: silence when
    // the settings can be stored, one message when they cannot.
    void regionalCheckAtCreation()
    {
        QFETCH(bool, writable);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("registry.ini"));
        if (!writable) {
            // A file where the store's folder should be: no one can create the store there.
            QFile blocker(dir.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = blocker.fileName() + QStringLiteral("/registry.ini");
        }
        // Has to come before the fixture, whose constructor already triggers the check.
        RegistryStore::setPath(path);

        MainFixture f;
        if (writable) {
            QCOMPARE(f.messages.count(), 0);
            // A second check on the same store after the creation: it must find everything in
            // order, with no message having been needed.
            QVERIFY(CheckRegionalSettings().AllOK);
        } else {
            // Exactly one message: a failure must be reported, but not once for each setting.
            QCOMPARE(f.messages.count(), 1);
            QCOMPARE(f.messages.lastText(), kRegionalError);
            QVERIFY(f.messages.shown.back().plain);
        }
        // The window is usable either way.
        QCOMPARE(f.window->objectName(), QStringLiteral("frmMain"));
    }

    // The window as it stands straight after creation, before FormShow(), a login or Dayli() has
    // run. That is why the user number is still 0 and the saying line still empty.
    void windowFrame()
    {
        MainFixture f;
        QCOMPARE(f.window->minimumSize(), QSize(810, 657));
        QCOMPARE(f.window->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(f.window->UserID, 0);
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblTitle"))->text(), QStringLiteral("نرم افزار پرسنلی، حضور و غیاب، حقوق و دستمزد"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblProductName"))->text(), QStringLiteral("کیلمکس"));
        auto *memo = f.find<QPlainTextEdit>(QStringLiteral("memoDayli"));
        // The null test comes first so that a missing memo fails the check instead of crashing it.
        QVERIFY(memo && memo->isHidden());
        QVERIFY(f.saying().isEmpty());
    }

    // The rows pick dates where a conversion is most likely to slip: the first day of a solar
    // year, the last day of a leap year, and both ends of the weekday list.
    void dateLine_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("weekdayEntry"); // Sunday 0 .. Saturday 6
        QTest::addColumn<QString>("solar");
        // 21 March 2021 is a Sunday, so entry 0 of the weekday names, and it is the first day of
        // solar year 1400.
        QTest::newRow("new year 1400, a Sunday") << QDate(2021, 3, 21) << 0 << QStringLiteral("1400/01/01");
        QTest::newRow("a Friday") << QDate(2021, 3, 26) << 5 << QStringLiteral("1400/01/06");
        QTest::newRow("a Saturday in autumn") << QDate(2020, 9, 26) << 6 << QStringLiteral("1399/07/05");
        // One day before the first row. Month 12 has a day 30 in leap years only, so a conversion
        // that misses the leap year would give another date here.
        QTest::newRow("last day of a leap year") << QDate(2021, 3, 20) << 6 << QStringLiteral("1399/12/30");
    }

    // setToday() replaces the real date and has to be called before FormShow(), which fills both
    // labels. The weekday is checked against the name list, the solar date against its full
    // written form.
    void dateLine()
    {
        QFETCH(QDate, today);
        QFETCH(int, weekdayEntry);
        QFETCH(QString, solar);
        MainFixture f;
        f.window->setToday(today);
        f.window->FormShow();
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblDay"))->text(), IRDaysOfWeek.at(weekdayEntry));
        const QString month = f.find<QLabel>(QStringLiteral("lblMonth"))->text();
        // The first comparison uses the program's own formatting function, so the two checks after
        // it look at the text independently: for "1400/01/01" the label must start with "01 " and
        // end with " 1400".
        QCOMPARE(month, Date_SolarFullName(solar));
        QVERIFY(month.startsWith(solar.right(2) + QLatin1Char(' ')));
        QVERIFY(month.endsWith(QLatin1Char(' ') + solar.left(4)));
    }

    // The same labels without setToday(), so the window must take the date of the machine.
    void dateLineToday()
    {
        MainFixture f;
        f.window->FormShow();
        // Qt counts weekdays from Monday 1 to Sunday 7, while the name list starts with Sunday at
        // 0. The remainder by 7 turns Sunday into 0 and leaves Monday to Saturday at 1 to 6.
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblDay"))->text(),
                 IRDaysOfWeek.at(QDate::currentDate().dayOfWeek() % 7));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblMonth"))->text(), Date_SolarFullName(Date_CurrentDate(dbSolar)));
    }

    void startupSteps_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("user logs in") << true;
        QTest::newRow("login abandoned") << false;
    }

    // Follows the start-up through two replaceable hooks, login and userAcssess, each of which
    // writes its name to a list. After a successful login the rights are applied and the saying
    // appears; an abandoned login stops the sequence and the window goes away.
    void startupSteps()
    {
        QFETCH(bool, loggedIn);
        MainFixture f;
        // Chooses the weekday saying, which needs no file, so an empty line afterwards can only
        // mean that the step was not reached.
        f.setSetting(QStringLiteral("DailyNote"), 1);
        QStringList steps;
        // Both hooks must be in place before show(), because showing the window is what sets off
        // the start-up.
        f.window->login = [&] { steps << QStringLiteral("login"); return loggedIn; };
        f.window->userAcssess = [&] { steps << QStringLiteral("rights"); };
        f.window->show();
        // Start-up runs once, after the window is shown.
        QTRY_VERIFY(!steps.isEmpty());
        // Gives a late or repeated step time to arrive. Without the pause a second run of the
        // start-up could come after the comparison and go unnoticed.
        QTest::qWait(50);
        // Checked for both rows: the date line is filled even when the login is abandoned.
        QVERIFY(!f.find<QLabel>(QStringLiteral("lblDay"))->text().isEmpty());
        if (loggedIn) {
            QCOMPARE(steps, (QStringList{QStringLiteral("login"), QStringLiteral("rights")}));
            QVERIFY(!f.saying().isEmpty());
            QVERIFY(f.window->isVisible());
        } else {
            // A list with "login" alone proves that the rights step was not called for a user who
            // never logged in.
            QCOMPARE(steps, QStringList{QStringLiteral("login")});
            QVERIFY(f.saying().isEmpty());
            QTRY_VERIFY(!f.window->isVisible());
        }
    }

    // The picture buttons select a panel; each row names the button, its caption and the panel
    // that must then be the single one showing.
    void groupSwitching_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("group");
        QTest::newRow("employe") << "imgEmploye" << QStringLiteral("اطلاعات حضور و غیاب") << "gpbEmploye";
        QTest::newRow("report") << "imgReport" << QStringLiteral("گزارشات") << "gpbReport";
        QTest::newRow("options") << "imgOptions" << QStringLiteral("امکانات") << "gpbOptions";
        QTest::newRow("base info") << "imgBaseInfo" << QStringLiteral("اطلاعات پایه") << "gpbBaseInfo";
    }

    // Checks that a click on a picture button shows its panel, hides the previous one and leaves
    // the button checked.
    void groupSwitching()
    {
        QFETCH(QString, picture);
        QFETCH(QString, caption);
        QFETCH(QString, group);
        MainFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // A new window starts on the base information panel. The row "base info" would therefore
        // pass without any switching, which is why another panel is opened first. For "report"
        // that detour goes through imgOptions, for the other rows through imgReport.
        QCOMPARE(visibleGroups(f), QStringList{QStringLiteral("gpbBaseInfo")});

        // Away from the start panel first, so every row sees a real switch.
        QTest::mouseClick(f.find<QAbstractButton>(group == QLatin1String("gpbReport") ? QStringLiteral("imgOptions")
                                                                                      : QStringLiteral("imgReport")),
                          Qt::LeftButton);
        auto *button = f.find<QAbstractButton>(picture);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QTest::mouseClick(button, Qt::LeftButton);
        // The comparison is with a list of one, so a former panel left showing fails the test as
        // well as a wrong one.
        QCOMPARE(visibleGroups(f), QStringList{group});
        // Stricter than the check before it: isVisible() also requires that the window and the
        // parents in between are showing.
        QVERIFY(f.find<QGroupBox>(group)->isVisible());
        QVERIFY(button->isChecked());
    }

    // One row for each dashboard button: its panel, its object name and its caption. The panels
    // and names are repeated in the table of dashboardOrder(), so a new or moved button has to be
    // entered in both places, in the same order.
    void dashboardCaptions_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("btnpersonalInfo") << QStringLiteral("gpbBaseInfo") << QStringLiteral("btnpersonalInfo") << QStringLiteral("ثبت اطلاعات پرسنل");
        QTest::newRow("btndore") << QStringLiteral("gpbBaseInfo") << QStringLiteral("btndore") << QStringLiteral("تعریف دوره کاری");
        QTest::newRow("btnShift") << QStringLiteral("gpbBaseInfo") << QStringLiteral("btnShift") << QStringLiteral("تعریف شیفت کاری");
        QTest::newRow("btnLeave") << QStringLiteral("gpbBaseInfo") << QStringLiteral("btnLeave") << QStringLiteral("انواع مرخصی");
        QTest::newRow("btnMission") << QStringLiteral("gpbBaseInfo") << QStringLiteral("btnMission") << QStringLiteral("انواع ماموریت");
        QTest::newRow("btnExcel") << QStringLiteral("gpbBaseInfo") << QStringLiteral("btnExcel") << QStringLiteral("ورود اطلاعات پرسنل از اکسل");
        QTest::newRow("AdvMetroButton2") << QStringLiteral("gpbBaseInfo") << QStringLiteral("AdvMetroButton2") << QStringLiteral("تعریف بانک");
        QTest::newRow("btnOther") << QStringLiteral("gpbBaseInfo") << QStringLiteral("btnOther") << QStringLiteral("بیمه تکمیلی");
        QTest::newRow("AdvMetroButton3") << QStringLiteral("gpbBaseInfo") << QStringLiteral("AdvMetroButton3") << QStringLiteral("رشته تحصیلی");
        QTest::newRow("AdvMetroButton4") << QStringLiteral("gpbBaseInfo") << QStringLiteral("AdvMetroButton4") << QStringLiteral("مدرک تحصیلی");
        QTest::newRow("AdvMetroButton5") << QStringLiteral("gpbBaseInfo") << QStringLiteral("AdvMetroButton5") << QStringLiteral("نوع استخدام");
        QTest::newRow("AdvMetroButton6") << QStringLiteral("gpbBaseInfo") << QStringLiteral("AdvMetroButton6") << QStringLiteral("واحد سازمانی");
        QTest::newRow("AdvMetroButton7") << QStringLiteral("gpbBaseInfo") << QStringLiteral("AdvMetroButton7") << QStringLiteral("تقویم روز های تعطیل");
        QTest::newRow("btnEmployeInfo") << QStringLiteral("gpbEmploye") << QStringLiteral("btnEmployeInfo") << QStringLiteral("اطلاعات حضور و غیاب");
        QTest::newRow("btnLeaveInfo") << QStringLiteral("gpbEmploye") << QStringLiteral("btnLeaveInfo") << QStringLiteral("اطلاعات مرخصی");
        QTest::newRow("btnMissionInfo") << QStringLiteral("gpbEmploye") << QStringLiteral("btnMissionInfo") << QStringLiteral("اطلاعات ماموریت");
        QTest::newRow("btnFainansial") << QStringLiteral("gpbEmploye") << QStringLiteral("btnFainansial") << QStringLiteral("فیش حقوقی");
        QTest::newRow("btnFasicalType") << QStringLiteral("gpbEmploye") << QStringLiteral("btnFasicalType") << QStringLiteral("نوع کارکرد مالی");
        QTest::newRow("btnFasical") << QStringLiteral("gpbEmploye") << QStringLiteral("btnFasical") << QStringLiteral("کارکرد مالی");
        QTest::newRow("btnLoan") << QStringLiteral("gpbEmploye") << QStringLiteral("btnLoan") << QStringLiteral("اعطای وام پرسنل");
        QTest::newRow("btnDnger") << QStringLiteral("gpbEmploye") << QStringLiteral("btnDnger") << QStringLiteral("ثبت اخطارها");
        QTest::newRow("btnLeaveReq") << QStringLiteral("gpbEmploye") << QStringLiteral("btnLeaveReq") << QStringLiteral("فرم درخواست مرخصی");
        QTest::newRow("btnPersonalList") << QStringLiteral("gpbReport") << QStringLiteral("btnPersonalList") << QStringLiteral("لیست کارمندان");
        QTest::newRow("btnReportEmploye") << QStringLiteral("gpbReport") << QStringLiteral("btnReportEmploye") << QStringLiteral("گزارش حضور و غیاب پرسنل");
        QTest::newRow("btnReportKoli") << QStringLiteral("gpbReport") << QStringLiteral("btnReportKoli") << QStringLiteral("گزارش کلی کارمندان");
        QTest::newRow("btnReportDayli") << QStringLiteral("gpbReport") << QStringLiteral("btnReportDayli") << QStringLiteral("گزارش روزانه کارمندان");
        QTest::newRow("btnReportSavabeq") << QStringLiteral("gpbReport") << QStringLiteral("btnReportSavabeq") << QStringLiteral("سوابق ماموریت");
        QTest::newRow("btnReportSavabeqLeave") << QStringLiteral("gpbReport") << QStringLiteral("btnReportSavabeqLeave") << QStringLiteral("سوابق مرخصی");
        QTest::newRow("btnReportKoliMission") << QStringLiteral("gpbReport") << QStringLiteral("btnReportKoliMission") << QStringLiteral("گزارش کلی ماموریت");
        QTest::newRow("btnReportKoliLeave") << QStringLiteral("gpbReport") << QStringLiteral("btnReportKoliLeave") << QStringLiteral("گزارش کلی مرخصی");
        QTest::newRow("btnReportMission") << QStringLiteral("gpbReport") << QStringLiteral("btnReportMission") << QStringLiteral("گزارش خلاصه ماموریت");
        QTest::newRow("btnReportLeave") << QStringLiteral("gpbReport") << QStringLiteral("btnReportLeave") << QStringLiteral("گزارش خلاصه مرخصی");
        QTest::newRow("btnReportFasical") << QStringLiteral("gpbReport") << QStringLiteral("btnReportFasical") << QStringLiteral("گزارش عملکرد مالی");
        QTest::newRow("btnInsuranceList") << QStringLiteral("gpbReport") << QStringLiteral("btnInsuranceList") << QStringLiteral("لیست بیمه تامین اجتماعی");
        QTest::newRow("btnSetting") << QStringLiteral("gpbOptions") << QStringLiteral("btnSetting") << QStringLiteral("تنظیمات برنامه");
        QTest::newRow("btnPhoneBook") << QStringLiteral("gpbOptions") << QStringLiteral("btnPhoneBook") << QStringLiteral("دفترچه تلفن");
        QTest::newRow("btnUser") << QStringLiteral("gpbOptions") << QStringLiteral("btnUser") << QStringLiteral("تعریف کاربر");
        QTest::newRow("btnUserAcssess") << QStringLiteral("gpbOptions") << QStringLiteral("btnUserAcssess") << QStringLiteral("سطح دسترسی کاربران");
        QTest::newRow("btnDeleteAll") << QStringLiteral("gpbOptions") << QStringLiteral("btnDeleteAll") << QStringLiteral("حذف کلیه اطلاعات");
        QTest::newRow("btnBackup") << QStringLiteral("gpbOptions") << QStringLiteral("btnBackup") << QStringLiteral("تهییه و بازیابی پشتیبان");
        QTest::newRow("btnUpdate") << QStringLiteral("gpbOptions") << QStringLiteral("btnUpdate") << QStringLiteral("بروزرسانی نرم افزار");
        QTest::newRow("btnSupport") << QStringLiteral("gpbOptions") << QStringLiteral("btnSupport") << QStringLiteral("پشتیبانی آنلاین");
        QTest::newRow("btnAbout") << QStringLiteral("gpbOptions") << QStringLiteral("btnAbout") << QStringLiteral("درباره ما");
        QTest::newRow("btnWebSite") << QStringLiteral("gpbOptions") << QStringLiteral("btnWebSite") << QStringLiteral("ورود به سایت");
    }

    // Looks up each button by name and checks its caption, its direct parent and its picture. An
    // additional button not listed would pass unseen here; dashboardOrder() is the test that
    // catches it.
    void dashboardCaptions()
    {
        QFETCH(QString, group);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        // Built on the first row that runs, whichever that is, so a single row can also be run
        // alone. The other rows save the cost of a new database and window.
        if (!m_shared)
            m_shared = std::make_unique<MainFixture>();
        const MainFixture &f = *m_shared;
        auto *tile = f.find<QAbstractButton>(button);
        QVERIFY(tile);
        QCOMPARE(tile->text(), caption);
        // Compares the direct parent, so a button placed in a further container inside the panel
        // would fail.
        QCOMPARE(tile->parentWidget(), f.find<QGroupBox>(group));
        QVERIFY(!tile->icon().isNull());
        // A QIcon made from a picture that cannot be loaded may still say it is not null. Asking
        // for an actual 44 by 44 pixmap shows that there is something to draw.
        QVERIFY(!tile->icon().pixmap(44, 44).isNull());
    }

    // Two checks against one table: the window's own list of names must match in content and
    // order, and each panel must contain its buttons and no others.
    void dashboardOrder()
    {
        // Each panel holds exactly its buttons, in the order of the table above.
        const QVector<QPair<QString, QString>> table = {
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("btnpersonalInfo")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("btndore")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("btnShift")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("btnLeave")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("btnMission")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("btnExcel")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("AdvMetroButton2")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("btnOther")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("AdvMetroButton3")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("AdvMetroButton4")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("AdvMetroButton5")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("AdvMetroButton6")},
            {QStringLiteral("gpbBaseInfo"), QStringLiteral("AdvMetroButton7")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnEmployeInfo")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnLeaveInfo")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnMissionInfo")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnFainansial")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnFasicalType")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnFasical")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnLoan")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnDnger")},
            {QStringLiteral("gpbEmploye"), QStringLiteral("btnLeaveReq")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnPersonalList")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportEmploye")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportKoli")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportDayli")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportSavabeq")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportSavabeqLeave")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportKoliMission")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportKoliLeave")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportMission")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportLeave")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnReportFasical")},
            {QStringLiteral("gpbReport"), QStringLiteral("btnInsuranceList")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnSetting")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnPhoneBook")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnUser")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnUserAcssess")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnDeleteAll")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnBackup")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnUpdate")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnSupport")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnAbout")},
            {QStringLiteral("gpbOptions"), QStringLiteral("btnWebSite")},
        };
        MainFixture f;
        QStringList names;
        for (const auto &[group, name] : table)
            names << name;
        // Order is checked here, across the panels, since the lists compared further down are
        // sorted.
        QCOMPARE(f.window->dashboardButtonNames(), names);
        for (const QString &group : kGroups) {
            QStringList inGroup;
            for (const auto &[g, name] : table) {
                if (g == group)
                    inGroup << name;
            }
            QStringList found;
            // The search goes through all levels below the panel and takes any kind of button, so
            // even a button without a name would turn up, as an empty string, and fail the
            // comparison.
            for (QAbstractButton *b : f.find<QGroupBox>(group)->findChildren<QAbstractButton *>())
                found << b->objectName();
            // Both lists are sorted because the order of child objects says nothing about the
            // order on screen. They stay lists and are not made sets, so a name that occurs twice
            // is noticed.
            found.sort();
            inGroup.sort();
            QCOMPARE(found, inGroup);
        }
    }

    // Checks the rule behind the enabled state: a button works when it has something to open and
    // the rights allow it. Taking away either one disables it.
    void buttonsWaitForTheirWindows()
    {
        MainFixture f;
        RecordingShell shell;
        // These three are usable from the start, without a call to registerWindow(); every other
        // dashboard button has to be disabled in a new window.
        const QStringList working = {QStringLiteral("btnAbout"), QStringLiteral("btnWebSite"),
                                     QStringLiteral("btnSupport")};
        for (const QString &name : f.window->dashboardButtonNames()) {
            QAbstractButton *b = f.window->dashboardButton(name);
            QCOMPARE(b->isEnabled(), working.contains(name));
            QVERIFY2(!b->text().isEmpty(), qPrintable(name));
        }

        int settingsOpened = 0;
        // Registering a known name enables its button and returns true. An unknown name returns
        // false, so a misspelt one can be noticed by the caller.
        QVERIFY(f.window->registerWindow(QStringLiteral("btnSetting"), [&] { ++settingsOpened; }));
        QVERIFY(!f.window->registerWindow(QStringLiteral("btnNoSuchButton"), [] {}));
        auto *setting = f.window->dashboardButton(QStringLiteral("btnSetting"));
        QVERIFY(setting->isEnabled());
        QVERIFY(f.window->hasWindow(QStringLiteral("btnSetting")));
        QTest::mouseClick(setting, Qt::LeftButton);
        QCOMPARE(settingsOpened, 1);

        // Rights can take a button away and give it back; without an opener it stays off.
        f.window->setButtonAllowed(QStringLiteral("btnSetting"), false);
        QVERIFY(!setting->isEnabled());
        // click() on a disabled button does nothing in Qt, so the counter has to stay at 1.
        setting->click();
        QCOMPARE(settingsOpened, 1);
        f.window->setButtonAllowed(QStringLiteral("btnSetting"), true);
        QVERIFY(setting->isEnabled());
        // Nothing was registered for btnBackup, so permission alone must not enable it.
        f.window->setButtonAllowed(QStringLiteral("btnBackup"), true);
        QVERIFY(!f.window->dashboardButton(QStringLiteral("btnBackup"))->isEnabled());

        // The six reference lists share one window, each button with its own kind.
        QList<int> kinds;
        const QStringList lists = {QStringLiteral("AdvMetroButton2"), QStringLiteral("btnOther"),
                                   QStringLiteral("AdvMetroButton3"), QStringLiteral("AdvMetroButton4"),
                                   QStringLiteral("AdvMetroButton5"), QStringLiteral("AdvMetroButton6")};
        // The index is captured by value, so each opener keeps its own number: the first button
        // adds 1, the last adds 6. Captured by reference, the openers would refer to a loop
        // variable that no longer exists at the time of the clicks.
        for (int i = 0; i < lists.size(); ++i)
            QVERIFY(f.window->registerWindow(lists.at(i), [&kinds, i] { kinds << i + 1; }));
        f.window->showGroup(QStringLiteral("gpbBaseInfo"));
        for (const QString &name : lists)
            QTest::mouseClick(f.window->dashboardButton(name), Qt::LeftButton);
        // Six clicks in list order must give 1 to 6: no opener is called twice and none is mixed
        // up with that of another button.
        QCOMPARE(kinds, (QList<int>{1, 2, 3, 4, 5, 6}));
        // Registered windows open inside the program, so neither a browser nor a separate program
        // may have been asked for.
        QVERIFY(shell.urls.isEmpty() && shell.programs.isEmpty());
    }

    // Seven days in a row, Saturday 20 March to Friday 26 March 2021, so each weekday occurs once.
    // The texts are compared exactly, with the uneven spaces before the colons and the blank at
    // the end of the Sunday line; tidying them here would break the match.
    void weekdaySaying_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("saying");
        QTest::newRow("Saturday") << QDate(2021, 3, 20) << QStringLiteral("ذکر روز شنبه : یا رب العالمین");
        QTest::newRow("Sunday") << QDate(2021, 3, 21) << QStringLiteral("ذکر روز یکشنبه: یا ذالجلال والاکرام ");
        QTest::newRow("Monday") << QDate(2021, 3, 22) << QStringLiteral("ذکر روز دوشنبه: یا قاضی الحاجات");
        QTest::newRow("Tuesday") << QDate(2021, 3, 23) << QStringLiteral("ذکر روز سه شنبه: یا ارحم الراحمین");
        QTest::newRow("Wednesday") << QDate(2021, 3, 24) << QStringLiteral("ذکر روز چهارشنبه : یا حی یا قیوم");
        QTest::newRow("Thursday") << QDate(2021, 3, 25) << QStringLiteral("ذکر روز پنجشنبه: لا اله الا الله الملک الحق المبین");
        QTest::newRow("Friday") << QDate(2021, 3, 26) << QStringLiteral("ذکر روز جمعه : اللهم صل علی محمد و ال محمد");
    }

    // The value 1 in DailyNote selects the saying by weekday. The date set with setToday() decides
    // which one, so the result does not depend on the day of the test run.
    void weekdaySaying()
    {
        QFETCH(QDate, today);
        QFETCH(QString, saying);
        MainFixture f;
        f.window->setToday(today);
        f.setSetting(QStringLiteral("DailyNote"), 1);
        f.window->Dayli();
        QCOMPARE(f.saying(), saying);
    }

    // Values other than the two that select a source, 0 for the file and 1 for the weekday. The
    // column holds QVariant so that a null can be a row too.
    void otherSayingKindsLeaveTheLine_data()
    {
        QTest::addColumn<QVariant>("dailyNote");
        QTest::newRow("2") << QVariant(2);
        QTest::newRow("-1") << QVariant(-1);
        QTest::newRow("null") << QVariant();
    }

    // Runs Dayli() with such a value twice: on an empty line, which must stay empty, and on a
    // filled one, which must keep its text. The second part tells "does nothing" apart from
    // "clears the line".
    void otherSayingKindsLeaveTheLine()
    {
        QFETCH(QVariant, dailyNote);
        MainFixture f;
        f.setSetting(QStringLiteral("DailyNote"), dailyNote);
        f.window->Dayli();
        QVERIFY(f.saying().isEmpty());

        // A line already shown stays as it is.
        f.window->setToday(QDate(2021, 3, 26));
        f.setSetting(QStringLiteral("DailyNote"), 1);
        f.window->Dayli();
        const QString shown = f.saying();
        QVERIFY(!shown.isEmpty());
        f.setSetting(QStringLiteral("DailyNote"), dailyNote);
        f.window->Dayli();
        QCOMPARE(f.saying(), shown);
    }

    // The bounds are line indexes counted from zero, and -1 means that the line must not change.
    // The first line is passed over unless it is the only one, and no index above 400 is drawn. So
    // 450 lines and 401 lines both give 1 to 400, three lines give 1 to 2, and a single line gives
    // 0.
    void sayingFromFile_data()
    {
        QTest::addColumn<int>("lineCount"); // -1: no file
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("draws");
        // Many draws are needed because the test expects both ends of a range of 400 to turn up:
        // 3000 draws reach each line about seven times on average.
        QTest::newRow("longer than needed") << 450 << 1 << 400 << 3000;
        QTest::newRow("exactly 401 lines") << 401 << 1 << 400 << 3000;
        QTest::newRow("three lines") << 3 << 1 << 2 << 200;
        QTest::newRow("one line") << 1 << 0 << 0 << 20;
        QTest::newRow("empty file") << 0 << -1 << -1 << 20;
        QTest::newRow("no file") << -1 << -1 << -1 << 20;
    }

    // Draws sayings from a numbered file again and again and collects the numbers. The smallest
    // and largest number then show the range used, and the count of different ones shows the
    // spread.
    void sayingFromFile()
    {
        QFETCH(int, lineCount);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(int, draws);
        MainFixture f;
        // With -1 no file is created, while 0 creates an empty one. Both are to leave the line as
        // it is, but they reach the program as different cases.
        if (lineCount >= 0)
            f.writeSayings(lineCount);
        // Something on the line first, to see whether a draw replaces it.
        f.window->setToday(QDate(2021, 3, 26));
        f.setSetting(QStringLiteral("DailyNote"), 1);
        f.window->Dayli();
        const QString before = f.saying();

        // The value 0 selects the saying from the file. It is set after the weekday saying has
        // been shown, so the text kept in "before" cannot be mistaken for a drawn line.
        f.setSetting(QStringLiteral("DailyNote"), 0);
        // A fixed seed gives the same draws in each run, so the checks on the smallest and largest
        // number do not fail by chance.
        TfrmMain::seedSayings(20240317);
        QSet<int> drawn;
        for (int i = 0; i < draws; ++i) {
            f.window->Dayli();
            // Nothing can be drawn from an empty or missing file. The line is compared after every
            // draw, and the parsing below is skipped since the weekday text does not have its
            // form.
            if (lowest < 0) {
                QCOMPARE(f.saying(), before);
                continue;
            }
            const QStringList parts = f.saying().split(QLatin1Char(' '));
            // Checked before the parts are used, so at(1) stays inside the list. A line "سخن 17"
            // gives two parts, and 17 is the index that was drawn.
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts.at(0), QStringLiteral("سخن"));
            drawn.insert(parts.at(1).toInt());
        }
        // The set has at least one entry here, so the results of min_element and max_element may
        // be dereferenced. The spread asks for nine tenths of the range in whole numbers: 360
        // different lines out of 400, but 1 out of 2 and 0 out of 1. For short files the two
        // bounds carry the test.
        if (lowest >= 0) {
            QCOMPARE(*std::min_element(drawn.cbegin(), drawn.cend()), lowest);
            QCOMPARE(*std::max_element(drawn.cbegin(), drawn.cend()), highest);
            // Uniform enough that the draws spread over the whole range.
            QVERIFY2(drawn.size() >= (highest - lowest + 1) * 9 / 10, qPrintable(QString::number(drawn.size())));
        }
        const QString memo = f.find<QPlainTextEdit>(QStringLiteral("memoDayli"))->toPlainText();
        // The memo must hold the whole file, also the lines beyond index 400. Splitting an empty
        // text gives one empty part, so that case is counted as 0, and qMax turns the -1 of a
        // missing file into 0 as well.
        QCOMPARE(memo.isEmpty() ? 0 : int(memo.split(QLatin1Char('\n')).size()), qMax(lineCount, 0));
    }

    // The picture area follows IsShowLogo alone. The picture and the company name need a stored
    // logo too, so "shown, no logo" keeps an empty area and hides the name.
    void logo_data()
    {
        QTest::addColumn<bool>("showLogo");
        QTest::addColumn<bool>("withLogo");
        QTest::addColumn<bool>("pictureArea");
        QTest::addColumn<bool>("pictureShown");
        QTest::addColumn<bool>("nameShown");
        QTest::newRow("shown, logo stored") << true << true << true << true << true;
        QTest::newRow("shown, no logo") << true << false << true << false << false;
        QTest::newRow("hidden, logo stored") << false << true << false << false << false;
        QTest::newRow("hidden, no logo") << false << false << false << false << false;
    }

    void logo()
    {
        QFETCH(bool, showLogo);
        QFETCH(bool, withLogo);
        QFETCH(bool, pictureArea);
        QFETCH(bool, pictureShown);
        QFETCH(bool, nameShown);
        MainFixture f;
        const QString company = QStringLiteral("شرکت نمونه‌ی پارس");
        // The name is stored in every row. When the label is hidden, the reason is thus the
        // missing logo or the setting and not an empty name.
        f.setSetting(QStringLiteral("CompanyName"), company);
        f.setSetting(QStringLiteral("IsShowLogo"), showLogo ? 1 : 0);
        // An empty QVariant stands for a Setting without a logo.
        f.setSetting(QStringLiteral("Logo"), withLogo ? QVariant(jpegBytes()) : QVariant());
        f.window->ShowLogo();

        auto *picture = f.find<QLabel>(QStringLiteral("imgLogo"));
        auto *name = f.find<QLabel>(QStringLiteral("lblCompanyName"));
        // The window is not shown in this test, so isVisible() would be false in every row;
        // isHidden() gives the label's own state.
        QCOMPARE(!picture->isHidden(), pictureArea);
        QCOMPARE(!picture->pixmap().isNull(), pictureShown);
        QCOMPARE(!name->isHidden(), nameShown);
        if (nameShown)
            QCOMPARE(name->text(), company);
    }

    // Takes one window through three states, where logo() uses a new window for each. This finds a
    // picture or name left over from an earlier call of ShowLogo().
    void logoFollowsSettingChanges()
    {
        MainFixture f;
        f.setSetting(QStringLiteral("CompanyName"), QStringLiteral("شرکت آزمون"));
        f.setSetting(QStringLiteral("IsShowLogo"), 1);
        f.setSetting(QStringLiteral("Logo"), jpegBytes());
        f.window->ShowLogo();
        auto *picture = f.find<QLabel>(QStringLiteral("imgLogo"));
        auto *name = f.find<QLabel>(QStringLiteral("lblCompanyName"));
        QVERIFY(!picture->pixmap().isNull() && !name->isHidden());

        // The settings window cleared the logo: the area empties and the name goes.
        f.setSetting(QStringLiteral("Logo"), QVariant());
        f.window->ShowLogo();
        QVERIFY(!picture->isHidden());
        QVERIFY(picture->pixmap().isNull());
        QVERIFY(name->isHidden());

        // The logo is already empty at this point, so the change that remains to be seen is that
        // the picture area itself disappears.
        f.setSetting(QStringLiteral("IsShowLogo"), 0);
        f.window->ShowLogo();
        QVERIFY(picture->isHidden() && name->isHidden());
    }

    void webSiteButton_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::newRow("full address") << "https://example.org/fa/" << "https://example.org/fa/";
        QTest::newRow("host only") << "www.example.org" << "http://www.example.org";
        QTest::newRow("not set") << "" << "";
    }

    // The address is written after the window was built, so the button has to read it when it is
    // clicked. The recorder takes the place of the browser.
    void webSiteButton()
    {
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        MainFixture f;
        RecordingShell shell;
        f.setInstallation(QStringLiteral("WebSite"), setting);
        f.window->showGroup(QStringLiteral("gpbOptions"));
        QTest::mouseClick(f.window->dashboardButton(QStringLiteral("btnWebSite")), Qt::LeftButton);
        if (opened.isEmpty()) {
            // No address: the button says so instead of doing nothing.
            QVERIFY(shell.urls.isEmpty());
            QCOMPARE(f.messages.count(), 1);
            QCOMPARE(f.messages.lastIcon(), mtWarning);
            // Looks for the key name in the message, so the reader learns which setting to fill
            // in, while the rest of the wording is free to change.
            QVERIFY2(f.messages.lastText().contains(QStringLiteral("WebSite")), qPrintable(f.messages.lastText()));
        } else {
            // A list of one address: the click must open it once, and no warning may come along
            // with it.
            QCOMPARE(shell.urls, QList<QUrl>{QUrl(opened)});
            QCOMPARE(f.messages.count(), 0);
        }
    }

    // A greyed button tells why when the mouse rests on it: no window yet, or the rights.
    void greyedButtonsSayWhy()
    {
        // Takes two buttons through the reasons for being disabled. btnBackup has no window
        // registered; btnSetting gets one and then loses and regains its permission.
        MainFixture f;
        QAbstractButton *backup = f.window->dashboardButton(QStringLiteral("btnBackup"));
        QAbstractButton *setting = f.window->dashboardButton(QStringLiteral("btnSetting"));
        QVERIFY(!backup->isEnabled());
        QCOMPARE(backup->toolTip(), QStringLiteral("این بخش هنوز در دسترس نیست"));
        // Registering a window has to remove the old explanation along with enabling the button,
        // or a working button would still say it is unavailable.
        f.window->registerWindow(QStringLiteral("btnSetting"), [] {});
        QVERIFY(setting->isEnabled());
        QVERIFY(setting->toolTip().isEmpty());
        f.window->setButtonAllowed(QStringLiteral("btnSetting"), false);
        QVERIFY(!setting->isEnabled());
        // Only the word for access is looked for, enough to tell this reason from the one for a
        // missing window.
        QVERIFY2(setting->toolTip().contains(QStringLiteral("دسترسی")), qPrintable(setting->toolTip()));
        f.window->setButtonAllowed(QStringLiteral("btnSetting"), true);
        QVERIFY(setting->toolTip().isEmpty());

        // The tooltip reaches the user although the button is disabled.
        f.window->resize(1366, 768);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->showGroup(QStringLiteral("gpbOptions"));
        // The event is built by hand and sent directly, so the test needs neither a resting mouse
        // pointer nor the tooltip delay. It takes the position twice, within the button and on the
        // screen.
        QHelpEvent help(QEvent::ToolTip, backup->rect().center(), backup->mapToGlobal(backup->rect().center()));
        QApplication::sendEvent(backup, &help); // a widget without a tooltip ignores it
        QVERIFY(help.isAccepted());
    }

    // A company name wider than the header ends with "…" and shows whole in its tooltip.
    void longCompanyNameIsElided()
    {
        // Shows first a name far too long for the header and then a short one in the same label,
        // so both the shortening and its removal are covered.
        MainFixture f;
        const QString shortName = QStringLiteral("شرکت پارس");
        QString longName;
        // Thirty repeats make the text much wider than the 1366 pixels of the window, whichever
        // font is in use.
        for (int i = 0; i < 30; ++i)
            longName += QStringLiteral("شرکت بازرگانی و خدمات فنی مهندسی ");
        f.setSetting(QStringLiteral("IsShowLogo"), 1);
        f.setSetting(QStringLiteral("Logo"), jpegBytes());
        f.setSetting(QStringLiteral("CompanyName"), longName);
        f.window->resize(1366, 768);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->ShowLogo();
        auto *name = f.find<QLabel>(QStringLiteral("lblCompanyName"));
        QTRY_VERIFY(name->isVisible());
        // The label keeps the whole name as its text. The shortening belongs to the drawing, so
        // code that reads the label still gets the real name.
        QCOMPARE(name->text(), longName);
        // The header keeps its width and the product's titles stay in view.
        auto *title = f.find<QLabel>(QStringLiteral("lblTitle"));
        // A label normally asks for the width of its text. This one must not, or the long name
        // would stretch the window or push the title past the left edge, which the next check
        // looks at.
        QVERIFY(f.window->width() <= 1366);
        QVERIFY(title->mapTo(f.window.get(), QPoint(0, 0)).x() >= 0);
        // Proves that the case really occurs: the label is narrower than the full name would need
        // in its own font.
        QVERIFY(name->width() < name->fontMetrics().horizontalAdvance(longName));
        QCOMPARE(name->toolTip(), longName);
        // Grabbing the label makes it paint itself, so the drawing of the shortened name is run as
        // well.
        const QImage shown = name->grab().toImage();
        QVERIFY(!shown.isNull());

        f.setSetting(QStringLiteral("CompanyName"), shortName);
        f.window->ShowLogo();
        QCOMPARE(name->text(), shortName);
        // Tried repeatedly because the tooltip depends on whether the name fits, and the label's
        // width may settle a little after the text is set.
        QTRY_VERIFY(name->toolTip().isEmpty());
    }

    // The tiles spread over the width of their panel on a small and on a large screen.
    void tilesUseThePanelsWidth_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // Measures, for each panel, the rectangle around its tiles and compares its width with the
    // room inside the panel.
    void tilesUseThePanelsWidth()
    {
        QFETCH(QSize, screen);
        MainFixture f;
        f.window->resize(screen);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Fails if the contents force the window to be larger than the screen size under test; the
        // measurements after it would then be about another size.
        QCOMPARE(f.window->size(), screen);
        for (const QString &groupName : kGroups) {
            f.window->showGroup(groupName);
            auto *group = f.find<QGroupBox>(groupName);
            // Qt lays out a panel when it next handles events. Activating the layout does it now,
            // so the geometry read below belongs to the panel just shown.
            group->layout()->activate();
            // Starts as a null rectangle, and uniting that with the first tile gives that tile's
            // own rectangle. At the end it reaches from the outermost tile on one side to the
            // outermost on the other, gaps included.
            QRect used;
            int rowsOfTiles = 0;
            QSet<int> tops;
            for (auto *tile : group->findChildren<TDashboardTile *>()) {
                used |= tile->geometry();
                // Tiles in one row share the same top, so the number of different tops is the
                // number of rows. It is used in the failure text.
                tops.insert(tile->geometry().top());
                QVERIFY2(tile->width() >= 124, qPrintable(tile->objectName()));
            }
            rowsOfTiles = int(tops.size());
            // The tiles must cover 85 percent of this width. With 1000 pixels inside, a span of
            // 850 passes and 849 fails; multiplying both sides keeps the comparison in whole
            // numbers.
            const int inner = group->contentsRect().width();
            // More than one row: the rows fill the panel. One row: the tiles fill it.
            QVERIFY2(used.width() * 100 >= inner * 85,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels in %4 rows").arg(groupName).arg(used.width()).arg(inner).arg(rowsOfTiles)));
        }
    }

    // The column "told" says whether a warning is expected. It is, unless the program is both
    // there and starts.
    void supportButton_data()
    {
        QTest::addColumn<bool>("installed");  // the support program is in Support/
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("told");
        QTest::newRow("installed") << true << true << QString() << false;
        // The recorder would answer that the start worked, yet a warning is expected: without the
        // file the shell must not be asked at all.
        QTest::newRow("missing") << false << true << QString() << true;
        QTest::newRow("missing, support phone set") << false << true << "021-88000001" << true;
        // The file is there but the start fails, and the user gets the same message as for a
        // missing program.
        QTest::newRow("installed but does not start") << true << false << QString() << true;
    }

    // Without the support program the button says so and where it belongs, as the web-site
    // button does without an address.
    void supportButton()
    {
        QFETCH(bool, installed);
        QFETCH(bool, starts);
        QFETCH(QString, phone);
        QFETCH(bool, told);
        MainFixture f;
        RecordingShell shell;
        // Set before the click, since the button acts on the answer at once.
        shell.started = starts;
        f.setInstallation(QStringLiteral("SupportPhone"), phone);
        const QString folder = QDir(f.program.path()).filePath(QStringLiteral("Support"));
#ifdef Q_OS_WIN
        const QString program = folder + QStringLiteral("/OnlineSupport.exe");
#else
        const QString program = folder + QStringLiteral("/OnlineSupport");
#endif
        if (installed) {
            // Creates the folder and an empty file under the expected name. That is enough for the
            // button to find the program, and nothing is run because the recorder takes the call.
            QVERIFY(QDir().mkpath(folder));
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        f.window->showGroup(QStringLiteral("gpbOptions"));
        QTest::mouseClick(f.window->dashboardButton(QStringLiteral("btnSupport")), Qt::LeftButton);
        // One start with the full path in the platform's own separators if the file exists, none
        // if it does not. A failed start is in the list too, because the recorder notes the call
        // before it answers.
        QCOMPARE(shell.programs, installed ? QStringList{QDir::toNativeSeparators(program)} : QStringList());
        // The program has to be started in its own folder, not in the one of the main program.
        if (installed)
            QCOMPARE(shell.folders, QStringList{QDir::toNativeSeparators(folder)});
        QCOMPARE(f.messages.count(), told ? 1 : 0);
        if (!told)
            return;
        // The message names the exact place where the program is expected, so the path is built
        // here in the same way as for the start.
        QString expected = QStringLiteral("برنامه پشتیبانی آنلاین در این نصب نیست.\nآن را با این نام کنار برنامه قرار دهید:\n")
            + QDir::toNativeSeparators(program);
        // The phone line is added only when a number is set; with an empty one the message ends
        // after the path.
        if (!phone.isEmpty())
            expected += QStringLiteral("\nتلفن پشتیبانی: ") + phone;
        QCOMPARE(f.messages.lastText(), expected);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
    }

    // Opens the about window twice from its button with different settings in between. The same
    // object and its contact button are used throughout, so closing must hide the window and not
    // delete it.
    void aboutWindow()
    {
        MainFixture f;
        RecordingShell shell;
        f.setInstallation(QStringLiteral("SalesPhone"), QStringLiteral("021-88000000"));
        f.setInstallation(QStringLiteral("SupportPhone"), QStringLiteral("021-88000001"));
        // An empty value is to hide its label, not to leave an empty line in the window.
        f.setInstallation(QStringLiteral("SupportEmail"), QString());
        f.setInstallation(QStringLiteral("ContactPage"), QStringLiteral("https://example.org/contact"));

        f.window->showGroup(QStringLiteral("gpbOptions"));
        QTest::mouseClick(f.window->dashboardButton(QStringLiteral("btnAbout")), Qt::LeftButton);
        TfrmAbout *about = f.window->about();
        QVERIFY(about->isVisible());
        QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("نرم افزار مدیریت پرسنل"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("lblProductName"))->text(), QStringLiteral("کیلمکس"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("lblSalesPhone"))->text(), QStringLiteral("021-88000000"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("lblSupportPhone"))->text(), QStringLiteral("021-88000001"));
        QVERIFY(about->findChild<QLabel *>(QStringLiteral("lblSupportEmail"))->isHidden());

        auto *contact = about->findChild<QPushButton *>(QStringLiteral("btnContact"));
        QCOMPARE(contact->text(), QStringLiteral("تماس با ما"));
        QTest::mouseClick(contact, Qt::LeftButton);
        QCOMPARE(shell.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/contact"))});

        // A click on the picture closes the window.
        QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("imgAbout")), Qt::LeftButton);
        QVERIFY(!about->isVisible());

        // Shown again later it reads the settings again; without a contact page the button rests.
        f.setInstallation(QStringLiteral("ContactPage"), QString());
        f.setInstallation(QStringLiteral("SupportEmail"), QStringLiteral("support@example.org"));
        QTest::mouseClick(f.window->dashboardButton(QStringLiteral("btnAbout")), Qt::LeftButton);
        QVERIFY(about->isVisible());
        QVERIFY(!contact->isEnabled());
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("lblSupportEmail"))->text(),
                 QStringLiteral("support@example.org"));
        about->close();
    }

    // Checks the timer, the drawing and the link between the two. The window is not shown, so the
    // timer has to be running from creation on.
    void clock()
    {
        MainFixture f;
        auto *timer = f.find<QTimer>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);

        auto *clock = f.find<TAnalogClock>(QStringLiteral("cxClock1"));
        QVERIFY(clock);
        // Two times with the hands in clearly different places. The images must differ, which
        // shows that the time is drawn and not merely stored.
        clock->setTime(QTime(3, 4, 5));
        QCOMPARE(clock->time(), QTime(3, 4, 5));
        const QImage early = clock->grab().toImage();
        clock->setTime(QTime(9, 40, 50));
        QVERIFY(clock->grab().toImage() != early);

        // The next tick puts the clock back on the time of day.
        QSignalSpy ticks(clock, &TAnalogClock::timeChanged);
        // The spy is created after the last setTime(), so the signal it waits for comes from the
        // timer. At one tick a second, 2500 milliseconds leave room for a slow machine.
        QVERIFY(ticks.wait(2500));
        // Up to two seconds of difference are accepted, since time passes between the tick and
        // this comparison.
        QVERIFY(qAbs(clock->time().secsTo(QTime::currentTime())) <= 2);
    }

    // Checks the sayings file in the source tree instead of a generated one: its encoding, its
    // length and the form of each line, and that the program's loader reads it the same way.
    void sayingsFileOfTheProgram()
    {
        QFile file(QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Daily.ara"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString text = utf8(file.readAll());
        // Meaningful only after the decoding above, since the decoder notes invalid bytes while it
        // converts.
        QVERIFY(!utf8.hasError());
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        // The final line break is cut off first; splitting with it would give an empty last line,
        // which the loop below rejects.
        const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
        // Draws go up to index 400 counted from zero, so 401 lines are needed to use the full
        // range.
        QVERIFY2(lines.size() >= 401, qPrintable(QString::number(lines.size())));
        // The first line is a heading. sayingFromFile() expects draws to start at index 1, so it
        // is not shown as a saying.
        QCOMPARE(lines.first(), QStringLiteral("سخن بزرگان"));
        QSet<QString> seen;
        for (const QString &line : lines) {
            QVERIFY2(!line.trimmed().isEmpty(), "empty line");
            // Besides blanks at either end this also finds a carriage return, which a file with
            // Windows line ends would leave on every line.
            QCOMPARE(line, line.trimmed());
            // U+064A and U+0643 are the Arabic forms of yeh and kaf. Persian text uses U+06CC and
            // U+06A9, which look much alike but do not compare as equal.
            QVERIFY2(!line.contains(QChar(0x064A)) && !line.contains(QChar(0x0643)), qPrintable(line));
            // A repeated line would come up more often than the others, so each may occur once.
            QVERIFY2(!seen.contains(line), qPrintable(line));
            seen.insert(line);
        }
        // The loader must return exactly these lines, without an extra empty one for the line
        // break at the end of the file.
        QCOMPARE(LoadTextFromFile(file.fileName()), lines);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
