// The users and settings windows as the program connects them: the start-up hooks, the
// administrator-only buttons, the dashboard after login, and the settings window redrawing
// the dashboard when it closes.
#include "program/MainWindow.h"
#include "maintenance/ui/SettingWindow.h"
#include "platform/core/RegistryStore.h"
#include "program/Startup.h"
#include "support/PortDoubles.h"
#include "users/core/AccessRights.h"
#include "users/core/Session.h"
#include "users/core/Users.h"
#include "users/ui/UserAccessWindow.h"
#include "users/ui/UserWindow.h"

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
// Runs the whole program on a fresh home in each test and checks how user rights and saved
// settings reach the dashboard. The Program fixture starts the session with recorded messages,
// errors and file answers; addUser and logIn then stand in for the login window. Rights take
// effect when logIn runs the userAcssess hook, so a change made in the database shows only after
// the next logIn. The logged-in user's ID outlives a session and is reset before each test.
const QString MsgAdminOnly = QStringLiteral("دسترسی به این بخش فقط توسط مدیر سیستم امکان پذیر میباشد");
// The trailing space is part of the expected text, as QCOMPARE matches the label exactly.
const QString SundaySaying = QStringLiteral("ذکر روز یکشنبه: یا ذالجلال والاکرام ");

struct Program {
    QTemporaryDir dir;
    RecordingMessages messages;
    RecordingErrors errors;
    AnsweringFiles files;
    // Declared last on purpose: the folder and the recorders exist before the session starts, and
    // the session is destroyed before any of them.
    std::unique_ptr<RostivalSession> session;

    Program() { session = StartRostival({QStringLiteral("Rostival"), QStringLiteral("--home"), dir.path()}, dir.path()); }
    TfrmMain &main() { return *session->main; }
    TDM &dm() { return *session->dm; }
    QAbstractButton *button(const char *name) { return main().dashboardButton(QLatin1String(name)); }
    template <class T> T *window(const char *name) { return main().findChild<T *>(QLatin1String(name)); }
    template <class T = QWidget> T *control(const char *name) { return main().findChild<T *>(QLatin1String(name)); }

    // Returns the new user's ID. UserAccessInsert follows the insert because the tests later
    // change rights with UPDATE, which has no effect on rows that do not exist.
    int addUser(const QString &name, int type)
    {
        TUserMaper user;
        user.User = name;
        user.Pass = QStringLiteral("pw");
        user.Typ = type;
        const int id = InsertUser(dm(), user);
        UserAccessInsert(dm());
        return id;
    }
    // Both the main window and the session-wide ID are set before userAcssess runs, since the hook
    // takes no argument and has to find the user by itself.
    void logIn(int usersId)
    {
        main().UserID = usersId;
        SetLoggedInUserID(usersId);
        main().userAcssess();
    }
};
} // namespace

class TestUsersWiring : public QObject {
    Q_OBJECT

    QTemporaryDir m_registry;

private slots:
    void initTestCase()
    {
        RegistryStore::setPath(m_registry.filePath(QStringLiteral("registry.ini")));
    }

    // QtTest calls this before every test function and every data row, so no test starts with the
    // user an earlier one logged in.
    void init()
    {
        SetLoggedInUserID(0);
    }

    void startupHooksAndButtons()
    {
        Program p;
        QVERIFY2(p.errors.errors.isEmpty(), qPrintable(p.errors.errors.join('\n')));
        QVERIFY(p.main().login);
        QVERIFY(p.main().userAcssess);
        for (const char *name : {"btnUser", "btnUserAcssess", "btnSetting"}) {
            QVERIFY2(p.main().hasWindow(QLatin1String(name)), name);
            QVERIFY2(p.button(name)->isEnabled(), name);
        }
        QVERIFY(p.main().hasWindow(QStringLiteral("btnDeleteAll")));
        QVERIFY(p.window<TfrmUser>("frmUser"));
        QVERIFY(p.window<TfrmUserAcssess>("frmUserAcssess"));
        QVERIFY(p.window<TfrmSetting>("frmSetting"));
    }

    void administratorOnlyButtons_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("users, ordinary user") << kUserTypeOrdinary << "btnUser" << "frmUser";
        QTest::newRow("rights, ordinary user") << kUserTypeOrdinary << "btnUserAcssess" << "frmUserAcssess";
        QTest::newRow("users, administrator") << kUserTypeAdministrator << "btnUser" << "frmUser";
        QTest::newRow("rights, administrator") << kUserTypeAdministrator << "btnUserAcssess" << "frmUserAcssess";
    }

    void administratorOnlyButtons()
    {
        QFETCH(int, userType);
        QFETCH(QString, button);
        QFETCH(QString, window);
        Program p;
        // An administrator exists in every row, so the ordinary user is refused for their own type
        // and not because the home has no administrator.
        p.addUser(QStringLiteral("boss"), kUserTypeAdministrator);
        p.logIn(p.addUser(QStringLiteral("someone"), userType));
        QWidget *opened = p.main().findChild<QWidget *>(window);
        QVERIFY(opened);
        // The button stays enabled for ordinary users as well; the refusal comes on the click, as
        // a warning.
        QVERIFY(p.main().dashboardButton(button)->isEnabled());
        p.main().dashboardButton(button)->click();
        if (userType == kUserTypeAdministrator) {
            QVERIFY(opened->isVisible());
            QVERIFY(p.messages.shown.isEmpty());
        } else {
            QVERIFY(!opened->isVisible());
            QCOMPARE(p.messages.count(), 1);
            QCOMPARE(p.messages.lastText(), MsgAdminOnly);
            QCOMPARE(p.messages.lastIcon(), mtWarning);
        }
        // Checked on both paths: neither the refusal nor the opened window may leave Qry1 open.
        QVERIFY(!p.dm().Qry1().isOpen());
    }

    // Being an administrator opens the users windows but bypasses no level.
    void dashboardAfterLogin()
    {
        Program p;
        const int admin = p.addUser(QStringLiteral("boss"), kUserTypeAdministrator);
        // FormID 33 is the row that governs btnSetting. In this test AccessType 2 disables the
        // button, 1 with AccessInsert 0 opens the window without saving, and 0 gives full access.
        p.dm().exec("UPDATE UserAccess SET AccessType = 2 WHERE UsersID = ? AND FormID = 33", {admin});
        p.logIn(admin);
        QVERIFY(!p.button("btnSetting")->isEnabled());
        QVERIFY(p.button("btnUser")->isEnabled());
        QVERIFY(p.button("btnUserAcssess")->isEnabled());
        // Qt ignores click() on a disabled button, so the window must stay hidden.
        p.button("btnSetting")->click();
        QVERIFY(!p.window<TfrmSetting>("frmSetting")->isVisible());

        // Advanced access without saving: the settings window opens with save disabled; full
        // access at the next login enables it again in the window that already exists.
        p.dm().exec("UPDATE UserAccess SET AccessType = 1, AccessInsert = 0 WHERE UsersID = ? AND FormID = 33", {admin});
        p.logIn(admin);
        QVERIFY(p.button("btnSetting")->isEnabled());
        p.button("btnSetting")->click();
        auto *setting = p.window<TfrmSetting>("frmSetting");
        QVERIFY(setting->isVisible());
        QVERIFY(!setting->btnOk->isEnabled());
        setting->close();
        p.dm().exec("UPDATE UserAccess SET AccessType = 0 WHERE UsersID = ? AND FormID = 33", {admin});
        p.logIn(admin);
        // The window is closed and not opened again here, so it is logIn itself that has to update
        // the buttons of the existing window.
        QVERIFY(setting->btnOk->isEnabled());
        QVERIFY(setting->Insert->isEnabled());
    }

    void settingsShowOnTheDashboard()
    {
        Program p;
        const QDate sunday(2024, 3, 24);
        QCOMPARE(sunday.dayOfWeek(), int(Qt::Sunday));
        // Fixes the dashboard's day, so the expected saying does not depend on the date the test
        // runs.
        p.main().setToday(sunday);
        p.logIn(p.addUser(QStringLiteral("boss"), kUserTypeAdministrator));
        auto *lblDayli = p.control<QLabel>("lblDayli");
        auto *imgLogo = p.control<QLabel>("imgLogo");
        auto *lblCompanyName = p.control<QLabel>("lblCompanyName");
        QVERIFY(lblDayli && imgLogo && lblCompanyName);
        auto *setting = p.window<TfrmSetting>("frmSetting");

        // The weekday saying, the logo and the company name.
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        const QString logoPath = p.dir.filePath(QStringLiteral("logo.jpg"));
        QVERIFY(image.save(logoPath, "JPEG"));
        // The answer the file double gives when btnLogo asks for a picture; it stays set for the
        // last step below.
        p.files.openAnswer = logoPath;
        p.button("btnSetting")->click();
        QVERIFY(setting->isVisible());
        setting->cmbDailyNote->setCurrentIndex(1);
        setting->chbShowLogo->setChecked(true);
        setting->edtCompanyName->setText(QStringLiteral("شرکت نمونه"));
        QTest::mouseClick(setting->btnLogo, Qt::LeftButton);
        setting->btnOk->click();
        // btnOk saves but leaves the dashboard as it was; the redraw happens on close.
        QVERIFY(lblDayli->text() != SundaySaying); // not before closing
        setting->close();
        QCOMPARE(lblDayli->text(), SundaySaying);
        QVERIFY(!imgLogo->isHidden());
        QVERIFY(!imgLogo->pixmap().isNull());
        QVERIFY(!lblCompanyName->isHidden());
        QCOMPARE(lblCompanyName->text(), QStringLiteral("شرکت نمونه"));

        // The logo cleared: an empty logo area and no company name.
        p.button("btnSetting")->click();
        QTest::mouseClick(setting->btnClearLogo, Qt::LeftButton);
        setting->btnOk->click();
        setting->close();
        // Clearing stores NULL in the Setting row. The show option is still on, so the logo label
        // stays visible but empty, while the company name is hidden although its text was not
        // touched in this step.
        QVERIFY(p.dm().scalar("SELECT Logo IS NULL FROM Setting").toBool());
        QVERIFY(!imgLogo->isHidden());
        QVERIFY(imgLogo->pixmap().isNull());
        QVERIFY(lblCompanyName->isHidden());

        // The option off hides both at once.
        p.button("btnSetting")->click();
        // A logo is chosen again first: without one the company name would be hidden anyway, and
        // the test could not tell that the option did it.
        QTest::mouseClick(setting->btnLogo, Qt::LeftButton);
        setting->chbShowLogo->setChecked(false);
        setting->btnOk->click();
        setting->close();
        QVERIFY(imgLogo->isHidden());
        QVERIFY(lblCompanyName->isHidden());
    }
};

QTEST_MAIN(TestUsersWiring)
#include "tst_userswiring.moc"
