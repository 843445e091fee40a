// Start-up login: the login window (hashed and legacy passwords, a wrong password, the
// chosen user's picture, Enter, closing it), the first administrator of a new database, and
// the whole step as the main window runs it.
#include "program/MainWindow.h"
#include "platform/core/RegistryStore.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "users/core/AccessRights.h"
#include "users/core/PasswordHash.h"
#include "users/core/Session.h"
#include "users/core/Users.h"
#include "users/ui/FirstAdministrator.h"
#include "users/ui/Login.h"
#include "users/ui/StartupLogin.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// These texts are matched whole against the message the window shows, so changing one character of
// the wording in the window fails the test that uses it.
const QString MsgNoUserName = QStringLiteral("لطفا نام کاربری را وارد نمایید");
const QString MsgNoPassword = QStringLiteral("لطفا رمز عبور را مشخص نمایید");
const QString ProductName = QStringLiteral("کیلمکس");
const QString TipClose = QStringLiteral("بازگشت");

// Builds a picture in memory so that the picture test needs no image file. Qt must be able to
// write JPEG here: without that the array stays empty, and the picture test fails where it expects
// a picture.
QByteArray jpegBytes(QColor colour)
{
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes has to be declared first and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Creates an account the way the program does. The password goes in as plain text and InsertUser
// stores its hashed form. UserAccessInsert takes no id, so it must run after the insert for the
// new account to get its rights rows. The returned id is what the tests pass to choose() and
// storedPassword().
int addUser(TDM &dm, const QString &name, const QString &password, int type, const QByteArray &image = {})
{
    TUserMaper user;
    user.User = name;
    user.Pass = password;
    user.Name = name + QStringLiteral(" full");
    user.Typ = type;
    user.Image = image;
    const int id = InsertUser(dm, user);
    UserAccessInsert(dm);
    return id;
}

// Reads the raw column rather than asking the login code, so a test can tell whether a login
// rewrote the stored value or left it as it was.
QString storedPassword(TDM &dm, int id)
{
    return dm.scalar(QStringLiteral("SELECT Password FROM Users WHERE UsersID = ?"), {id}).toString();
}

// Finds the account by the id kept as item data, so the tests don't depend on the order of the
// list. A failed QVERIFY returns from this helper only: the test is marked failed, but its
// remaining lines still run with the previous user chosen.
void choose(TfrmLogin &login, int usersId)
{
    const int index = login.cmbUserName->findData(usersId);
    QVERIFY(index >= 0);
    login.cmbUserName->setCurrentIndex(index);
}
} // namespace

// Each test makes its own TestHome, so accounts never carry over from one test to the next. What
// the tests do share is the registry file and the logged-in user id, which initTestCase() and
// init() take care of.
class TestLogin : public QObject {
    Q_OBJECT

    QTemporaryDir m_registry;

private slots:
    // Runs once, before the first test. Settings go to a file in a temporary directory that is
    // deleted together with this object, so a test run does not touch the settings of the machine.
    void initTestCase()
    {
        RegistryStore::setPath(m_registry.filePath(QStringLiteral("registry.ini")));
    }

    // Qt Test calls this before every test and before every data row. The logged-in id belongs to
    // the process and not to a TestHome, so an accepted row would otherwise leave its id behind
    // and break the check for 0 in the refused row after it.
    void init()
    {
        SetLoggedInUserID(0);
    }

    void window()
    {
        TestHome t;
        addUser(t.dm(), QStringLiteral("a"), QStringLiteral("x"), kUserTypeAdministrator);
        TfrmLogin login(t.dm());
        QVERIFY(login.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(login.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(login.edtPass->echoMode(), QLineEdit::Password);
        QCOMPARE(login.btnClose->toolTip(), TipClose);
        // Checked on its own first, because the next line uses the pointer and would crash on a
        // missing label instead of reporting a failure.
        QVERIFY(login.findChild<QLabel *>(QStringLiteral("lblProductName")));
        QCOMPARE(login.findChild<QLabel *>(QStringLiteral("lblProductName"))->text(), ProductName);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        // Rounded corners: the window's corner pixel is outside its shape, its middle inside.
        QVERIFY(!login.mask().contains(QPoint(0, 0)));
        QVERIFY(login.mask().contains(QPoint(login.width() / 2, login.height() / 2)));
        QVERIFY(login.lblMsg->text().isEmpty());
    }

    // Hashed passwords must match letter for letter, while plain-text ones are compared without
    // regard to case: "secret1" is refused for "Secret1", but "oLDpASS" is accepted for "OldPass".
    // The wrong passwords are the right ones cut short by one letter, so a comparison of
    // beginnings alone would be caught.
    void login_data()
    {
        QTest::addColumn<bool>("legacy");  // stored as plain text (an account from before hashing)
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("hashed") << false << "Secret1" << "Secret1" << true;
        QTest::newRow("hashed, other case refused") << false << "Secret1" << "secret1" << false;
        QTest::newRow("hashed, wrong") << false << "Secret1" << "Secret" << false;
        QTest::newRow("legacy") << true << "OldPass" << "OldPass" << true;
        QTest::newRow("legacy, other case") << true << "OldPass" << "oLDpASS" << true;
        QTest::newRow("legacy, wrong") << true << "OldPass" << "OldPas" << false;
        // Typing an empty string sends no keys, so this row presses Enter in an untouched password
        // box.
        QTest::newRow("empty typed") << false << "Secret1" << "" << false;
    }

    // Runs one row through the real window: store the account, choose it, type, press Enter. It
    // then compares the dialog, the session and the stored password with the expected outcome, and
    // for refused hashed rows it goes on to a second, correct attempt.
    void login()
    {
        QFETCH(bool, legacy);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TestHome t;
        RecordingMessages messages;
        // The window preselects an administrator, so with this account present the one under test
        // is not the default, and choose() really has to change the selection.
        addUser(t.dm(), QStringLiteral("first"), QStringLiteral("other"), kUserTypeAdministrator);
        const int id = addUser(t.dm(), QStringLiteral("user"), stored, kUserTypeOrdinary);
        // InsertUser has already stored a hash, so a legacy account is made by writing the plain
        // text over it. This has to come before the value is read into "before".
        if (legacy)
            t.dm().exec(QStringLiteral("UPDATE Users SET Password = ? WHERE UsersID = ?"), {stored, id});
        const QString before = storedPassword(t.dm(), id);

        TfrmLogin login(t.dm());
        login.show();
        // The focus check further down depends on this wait, since a window that is not active has
        // no focus widget to report.
        QVERIFY(QTest::qWaitForWindowActive(&login));
        choose(login, id);
        QTest::keyClicks(login.edtPass, typed);
        QTest::keyClick(login.edtPass, Qt::Key_Return);

        QCOMPARE(login.blnLogin, accepted);
        // Visibility is what separates a refusal from a closed window. Rejected is also the result
        // a QDialog has before it finishes, so the result check alone could not show that the
        // window stayed open for another try.
        QCOMPARE(login.isVisible(), !accepted);
        QCOMPARE(login.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The dialog and the session are both checked, because a refused login must leave 0 in
        // each of them and an accepted one must put the same id in both.
        QCOMPARE(login.loggedInUser(), accepted ? id : 0);
        QCOMPARE(LoggedInUserID(), accepted ? id : 0);
        const QString after = storedPassword(t.dm(), id);
        if (accepted) {
            // A legacy value is replaced by the hashed form of the password as it was set,
            // whatever the letter case typed this time.
            QVERIFY(IsHashedPassword(after));
            QVERIFY(VerifyPassword(after, stored));
            // For an account already hashed the value must stay identical, so a login does not
            // hash again. For a legacy one it must differ: "OldPass" was stored as plain text and
            // is now a hash.
            QCOMPARE(after == before, !legacy);
        } else {
            QCOMPARE(after, before);
            QCOMPARE(login.lblMsg->text(), QStringLiteral("ورود ناموفق بود؛ دوباره تلاش کنید"));
            // The notice must not repeat what was typed. Every string contains the empty string,
            // so the row with nothing typed looks for a control character instead; otherwise it
            // would fail whatever the notice said.
            QVERIFY(!login.lblMsg->text().contains(typed.isEmpty() ? QStringLiteral("\x01") : typed));
            QVERIFY(login.edtPass->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), login.cmbUserName);
            // The user may try again: the right password now logs in.
            if (!legacy) {
                // The refusal emptied the box, so the typed text stands alone. If the old attempt
                // were still there, "Secret" followed by "Secret1" would be refused again.
                QTest::keyClicks(login.edtPass, stored);
                QTest::keyClick(login.edtPass, Qt::Key_Return);
                QVERIFY(login.blnLogin);
                QCOMPARE(LoggedInUserID(), id);
            }
        }
        // Refusals are told in the window's own label, so no message box may have been recorded,
        // for accepted and refused rows alike.
        QVERIFY(messages.shown.isEmpty());
        // Qry1 belongs to the data module and outlives the window, so the login has to leave it
        // closed for whoever uses it next.
        QVERIFY(!t.dm().Qry1().isOpen());
    }

    // An account switched off is refused with a notice of its own, even with the right password.
    void inactiveAccountIsToldSo()
    {
        TestHome t;
        addUser(t.dm(), QStringLiteral("first"), QStringLiteral("other"), kUserTypeAdministrator);
        const int id = addUser(t.dm(), QStringLiteral("user"), QStringLiteral("pw"), kUserTypeOrdinary);
        // The account is created active and switched off afterwards, because addUser() has no
        // argument for it. The administrator stays active, so the database still has a usable
        // account.
        t.dm().exec(QStringLiteral("UPDATE Users SET IsActive = 0 WHERE UsersID = ?"), {id});
        TfrmLogin login(t.dm());
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        choose(login, id);
        QTest::keyClicks(login.edtPass, QStringLiteral("pw"));
        QTest::keyClick(login.edtPass, Qt::Key_Return);
        QVERIFY(!login.blnLogin);
        QVERIFY(login.isVisible());
        QCOMPARE(LoggedInUserID(), 0);
        QVERIFY(login.lblMsg->text() != TfrmLogin::failedNotice());
        QVERIFY2(login.lblMsg->text().contains(QStringLiteral("غیرفعال")), qPrintable(login.lblMsg->text()));
    }

    // The clerk is the first item in the list, yet "boss" is preselected, so the choice goes by
    // account type and not by position. The second administrator shows that the first of several
    // is taken.
    void listChoosesFirstAdministratorAndShowsPictures()
    {
        TestHome t;
        const int withPicture = addUser(t.dm(), QStringLiteral("clerk"), QStringLiteral("p"), kUserTypeOrdinary,
                                        jpegBytes(Qt::red));
        const int admin = addUser(t.dm(), QStringLiteral("boss"), QStringLiteral("p"), kUserTypeAdministrator);
        addUser(t.dm(), QStringLiteral("boss2"), QStringLiteral("p"), kUserTypeAdministrator);

        TfrmLogin login(t.dm());
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QCOMPARE(login.cmbUserName->count(), 3);
        QCOMPARE(login.cmbUserName->itemText(0), QStringLiteral("clerk"));
        QCOMPARE(login.cmbUserName->currentData().toInt(), admin);
        // With a user already chosen, the window opens ready for the password.
        QCOMPARE(QApplication::focusWidget(), login.edtPass);
        // The administrator has no picture: none is shown.
        QVERIFY(login.Img1->pixmap().isNull());
        // Goes to the account with a picture and back again, because the way back is what shows
        // that the earlier picture is cleared and not left beside the wrong name.
        choose(login, withPicture);
        QVERIFY(!login.Img1->pixmap().isNull());
        choose(login, admin);
        QVERIFY(login.Img1->pixmap().isNull());
    }

    void enterAnywhereLogsIn()
    {
        TestHome t;
        const int admin = addUser(t.dm(), QStringLiteral("boss"), QStringLiteral("pw"), kUserTypeAdministrator);
        TfrmLogin login(t.dm());
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QTest::keyClicks(login.edtPass, QStringLiteral("pw"));
        login.cmbUserName->setFocus();
        // Key_Enter is the keypad key, which Qt reports separately from the Key_Return used in the
        // other tests. It is sent to the user list, so the login has to work without the focus
        // being in the password box.
        QTest::keyClick(login.cmbUserName, Qt::Key_Enter);
        QVERIFY(login.blnLogin);
        QCOMPARE(login.loggedInUser(), admin);
    }

    // The names are matched in closingWithoutLogin(), where any value other than "picture" and
    // "alt-f4" ends in a plain close(). A new way of closing needs its own branch there.
    void closingWithoutLogin_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close picture") << "picture";
        QTest::newRow("Alt+F4") << "alt-f4";
        QTest::newRow("window closed") << "close";
    }

    void closingWithoutLogin()
    {
        QFETCH(QString, how);
        TestHome t;
        addUser(t.dm(), QStringLiteral("boss"), QStringLiteral("pw"), kUserTypeAdministrator);
        TfrmLogin login(t.dm());
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // The right password is in the box but never submitted, so a window that logged in on its
        // way out would be noticed.
        QTest::keyClicks(login.edtPass, QStringLiteral("pw"));
        // The simulated Alt+F4 is delivered to the widget and does not pass through the window
        // manager, so the window has to act on the key itself for that row to pass.
        if (how == QLatin1String("picture"))
            QTest::mouseClick(login.btnClose, Qt::LeftButton);
        else if (how == QLatin1String("alt-f4"))
            QTest::keyClick(&login, Qt::Key_F4, Qt::AltModifier);
        else
            login.close();
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QVERIFY(!login.blnLogin);
        QCOMPARE(LoggedInUserID(), 0);
    }

    // QDialog rejects itself on Escape by default, so this holds only as long as the login window
    // keeps that key from reaching the default handling.
    void escapeDoesNotClose()
    {
        TestHome t;
        addUser(t.dm(), QStringLiteral("boss"), QStringLiteral("pw"), kUserTypeAdministrator);
        TfrmLogin login(t.dm());
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QTest::keyClick(login.edtPass, Qt::Key_Escape);
        QVERIFY(login.isVisible());
    }

    // The rows fix the order of the checks: user name, password, repeat. With all three empty the
    // message is about the name, and a name of three spaces counts as empty.
    void firstAdministratorValidation_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no user name") << "" << "pw" << "pw" << MsgNoUserName << "edtUser";
        QTest::newRow("blank user name") << "   " << "pw" << "pw" << MsgNoUserName << "edtUser";
        QTest::newRow("no password (checked after the name)") << "" << "" << "" << MsgNoUserName << "edtUser";
        QTest::newRow("no password") << "admin" << "" << "" << MsgNoPassword << "edtPass";
        QTest::newRow("repeat differs") << "admin" << "pw1" << "pw2" << QStringLiteral("رمز عبور و تکرار آن یکسان نیست")
                                        << "edtPassRepeat";
        QTest::newRow("repeat missing") << "admin" << "pw1" << "" << QStringLiteral("رمز عبور و تکرار آن یکسان نیست")
                                        << "edtPassRepeat";
    }

    void firstAdministratorValidation()
    {
        QFETCH(QString, user);
        QFETCH(QString, pass);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TestHome t;
        RecordingMessages messages;
        TfrmFirstAdministrator first(t.dm());
        first.show();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        first.edtUser->setText(user);
        first.edtPass->setText(pass);
        first.edtPassRepeat->setText(repeat);
        QTest::mouseClick(first.btnOk, Qt::LeftButton);
        // Exactly one message means that checking stops at the first problem, even in the row
        // where several boxes are empty. The focus must then be in the box to be corrected, and no
        // account may have been written.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.lastIcon(), mtWarning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QVERIFY(first.isVisible());
        QCOMPARE(UserCount(t.dm()), 0);
    }

    void firstAdministratorCreated()
    {
        TestHome t;
        RecordingMessages messages;
        TfrmFirstAdministrator first(t.dm());
        first.show();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        QTest::keyClicks(first.edtUser, QStringLiteral("admin"));
        QTest::keyClick(first.edtUser, Qt::Key_Return); // on to the next box
        // Typed into whatever has the focus after Enter in the user name box. The later check of
        // edtName proves that the focus had moved to the full name.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("System Admin"));
        first.edtPass->setText(QStringLiteral("S3cret"));
        first.edtPassRepeat->setText(QStringLiteral("S3cret"));
        first.edtPassRepeat->setFocus();
        // Enter in the last box submits the form, where in the first box it only moved on; btnOk
        // is never clicked in this test.
        QTest::keyClick(first.edtPassRepeat, Qt::Key_Return);

        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(first.result(), int(QDialog::Accepted));
        const int id = first.createdUser();
        QVERIFY(id > 0);
        QCOMPARE(first.edtName->text(), QStringLiteral("System Admin"));
        QCOMPARE(UserCount(t.dm()), 1);
        QVERIFY(IsAdministrator(t.dm(), id));
        // No WHERE is needed, since the count just before has shown that there is a single
        // account.
        QCOMPARE(t.dm().scalar("SELECT FullName FROM Users").toString(), QStringLiteral("System Admin"));
        QVERIFY(IsHashedPassword(storedPassword(t.dm(), id)));
        QVERIFY(CheckLogin(t.dm(), id, QStringLiteral("S3cret")));
        // The new administrator needs a stored row for each governed window, at full access,
        // because the rights code works from these rows.
        const QVector<UserAccessRow> rows = LoadUserAccessRows(t.dm(), id);
        QCOMPARE(rows.size(), kAccessWindowCount);
        for (const UserAccessRow &row : rows)
            QCOMPARE(row.accessType, int(alFull));
    }

    // The start-up step with the dialogs driven instead of waited for.
    void startupOnNewDatabaseAsksForAdministratorThenLogsIn()
    {
        TestHome t;
        QTemporaryDir program;
        RecordingMessages messages;
        TfrmMain main(t.dm(), t.home(), program.path());
        QStringList seen;
        QString chosen;
        // RunStartupLogin hands each dialog to this function and goes by the result it returns.
        // The function shows the dialog, works its controls and returns, so nothing waits in a
        // modal loop.
        const bool ok = RunStartupLogin(t.dm(), main, [&](QDialog &dialog) -> int {
            seen << dialog.objectName();
            dialog.show();
            // The same function serves both dialogs, so the type decides which form to fill in.
            // The password given here must be the one typed at the login below.
            if (auto *first = qobject_cast<TfrmFirstAdministrator *>(&dialog)) {
                first->edtUser->setText(QStringLiteral("admin"));
                first->edtName->setText(QStringLiteral("Admin"));
                first->edtPass->setText(QStringLiteral("pw"));
                first->edtPassRepeat->setText(QStringLiteral("pw"));
                QTest::mouseClick(first->btnOk, Qt::LeftButton);
            } else if (auto *login = qobject_cast<TfrmLogin *>(&dialog)) {
                chosen = login->cmbUserName->currentText();
                QTest::keyClicks(login->edtPass, QStringLiteral("pw"));
                QTest::keyClick(login->edtPass, Qt::Key_Return);
            }
            return dialog.result();
        });
        QVERIFY(ok);
        QCOMPARE(seen, QStringList({QStringLiteral("frmFirstAdministrator"), QStringLiteral("frmLogin")}));
        QCOMPARE(chosen, QStringLiteral("admin")); // the new administrator is the one chosen
        const int admin = t.dm().scalar("SELECT UsersID FROM Users").toInt();
        // A successful start-up has to put the id in two places, the main window and the session,
        // and both are read later when rights are applied.
        QCOMPARE(main.UserID, admin);
        QCOMPARE(LoggedInUserID(), admin);
        QCOMPARE(LoadUserAccessRows(t.dm(), admin).size(), kAccessWindowCount);
    }

    // With an account in the database the administrator dialog must not appear at all, so the list
    // of dialogs seen holds the login window alone. Closing it makes the step return false and
    // leaves the main window without a user.
    void startupWithAccountsGoesStraightToLogin()
    {
        TestHome t;
        QTemporaryDir program;
        addUser(t.dm(), QStringLiteral("boss"), QStringLiteral("pw"), kUserTypeAdministrator);
        TfrmMain main(t.dm(), t.home(), program.path());
        QStringList seen;
        QVERIFY(!RunStartupLogin(t.dm(), main, [&](QDialog &dialog) {
            seen << dialog.objectName();
            dialog.show();
            dialog.close();
            return dialog.result();
        }));
        QCOMPARE(seen, QStringList({QStringLiteral("frmLogin")}));
        QCOMPARE(main.UserID, 0);
    }

    void leavingFirstRunEndsStartup()
    {
        TestHome t;
        QTemporaryDir program;
        TfrmMain main(t.dm(), t.home(), program.path());
        // Only the administrator dialog is cancelled. If a login window were to follow, the cast
        // would give null and its untouched result would be returned, so the step would still
        // report false.
        QVERIFY(!RunStartupLogin(t.dm(), main, [](QDialog &dialog) {
            dialog.show();
            if (auto *first = qobject_cast<TfrmFirstAdministrator *>(&dialog))
                QTest::mouseClick(first->btnCancel, Qt::LeftButton);
            return dialog.result();
        }));
        QCOMPARE(UserCount(t.dm()), 0);
        QCOMPARE(main.UserID, 0);
    }

    // A failed login ends start-up: the main window closes (ending the program) and the
    // dashboard is never given the user's rights.
    void closedLoginNeverShowsTheDashboard()
    {
        TestHome t;
        QTemporaryDir program;
        RecordingMessages messages;
        addUser(t.dm(), QStringLiteral("boss"), QStringLiteral("pw"), kUserTypeAdministrator);
        TfrmMain main(t.dm(), t.home(), program.path());
        bool rightsApplied = false;
        // FormShow reaches the login and the rights step through these two function members, so
        // both are set before the window is shown.
        main.login = [&] {
            return RunStartupLogin(t.dm(), main, [](QDialog &dialog) {
                dialog.show();
                auto *login = qobject_cast<TfrmLogin *>(&dialog);
                QTest::keyClicks(login->edtPass, QStringLiteral("wrong"));
                // The wrong password leaves the login window open, and the Alt+F4 that follows is
                // what ends it. The dialog therefore returns Rejected after a real failed attempt.
                QTest::keyClick(login->edtPass, Qt::Key_Return);
                QTest::keyClick(login, Qt::Key_F4, Qt::AltModifier);
                return dialog.result();
            });
        };
        main.userAcssess = [&] { rightsApplied = true; };
        main.show();
        main.FormShow();
        QVERIFY(!main.isVisible());
        QVERIFY(!rightsApplied);
        QCOMPARE(main.UserID, 0);
    }

    // Without a database the step must stop before any dialog: it returns false, the error is
    // recorded once, and the counter stays at 0. An unreadable database must not be taken for a
    // new one that has no users.
    void unreadableDatabaseEndsStartup()
    {
        TestHome t(false); // no database file
        QTemporaryDir program;
        RecordingErrors errors;
        RecordingMessages messages;
        TfrmMain main(t.dm(), t.home(), program.path());
        int dialogs = 0;
        QVERIFY(!RunStartupLogin(t.dm(), main, [&](QDialog &dialog) { ++dialogs; return dialog.result(); }));
        QCOMPARE(dialogs, 0);
        QCOMPARE(errors.errors.size(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after the
// class because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
