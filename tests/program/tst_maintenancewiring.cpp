// The backup and Delete all windows as the program connects them: backups to the names the
// save dialog gives, cancelled dialogs, restores seen in the personnel list, refusals, the
// list of kept backups, Delete all for administrators, and the automatic backup at login.
#include "program/MainWindow.h"
#include "maintenance/core/Backup.h"
#include "maintenance/ui/AutomaticBackup.h"
#include "maintenance/ui/BackupWindow.h"
#include "maintenance/ui/DeleteAllWindow.h"
#include "personnel/ui/PersonalInfoWindow.h"
#include "platform/core/RegistryStore.h"
#include "program/Startup.h"
#include "support/PortDoubles.h"
#include "users/core/Session.h"
#include "users/core/Users.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The program's texts as the windows must show them.
const QString MsgBackupDone = QStringLiteral("تهییه پشتیبان با موفقیت انجام شد");
const QString MsgRestoreDone = QStringLiteral("بازیابی اطلاعات با موفقیت انجام شد");
// This is the first of two lines in the message; the second gives the reason. MsgDeleteAllDone is
// likewise a first line, with the path of the backup after it.
const QString MsgRestoreFailed = QStringLiteral("عملیات بازیابی با خطا مواجه شده است");
const QString MsgWrongPassword = QStringLiteral("رمز عبور صحیح نمیباشد");
const QString MsgDeleteAllDone = QStringLiteral("بازیابی پیشفرض با موفقیت انجام شد");
const QString MsgAdminOnly = QStringLiteral("دسترسی به این بخش فقط توسط مدیر سیستم امکان پذیر میباشد");

// Lets a test tell whether a file's bytes changed. A file that can't be opened gives an empty
// array, which differs from the digest of any readable file, even an empty one.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A whole running program on an empty home of its own, so the tests share no data. The order of
// the members matters: the session is declared last, so it is destroyed first, while the message,
// error and file doubles and both directories still exist.
struct Program {
    QTemporaryDir dir;
    QTemporaryDir out;
    RecordingMessages messages;
    RecordingErrors errors;
    AnsweringFiles files;
    std::unique_ptr<RostivalSession> session;

    Program() { session = StartRostival({QStringLiteral("Rostival"), QStringLiteral("--home"), dir.path()}, dir.path()); }
    TfrmMain &main() { return *session->main; }
    TDM &dm() { return *session->dm; }
    const AppHome &home() { return *session->home; }
    // The windows are found by object name below the main window, so renaming one or giving it
    // another parent breaks these helpers.
    TfrmBackup &backup() { return *main().findChild<TfrmBackup *>(QStringLiteral("frmBackup")); }
    TfrmDeleteAll &deleteAll() { return *main().findChild<TfrmDeleteAll *>(QStringLiteral("frmDeleteAll")); }

    int addAdministrator(const QString &name, const QString &password)
    {
        return CreateAdministrator(dm(), name, name, password);
    }
    void addPerson(int code, const QString &name)
    {
        dm().exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (?, ?, 'x')", {code, name});
    }
    // Does a login's work without the login window. Both places that hold the user's number are
    // set before userAcssess() runs; the automatic backup test relies on this sequence to start
    // the day's backup.
    void logIn(int usersId)
    {
        main().UserID = usersId;
        SetLoggedInUserID(usersId);
        main().userAcssess();
    }
};
} // namespace

class TestMaintenanceWiring : public QObject {
    Q_OBJECT

    QTemporaryDir m_registry;

private Q_SLOTS:
    // Points the registry store at a file in a temporary directory before a Program is started, so
    // the tests don't read or change the settings of the user who runs them.
    void initTestCase() { RegistryStore::setPath(m_registry.filePath(QStringLiteral("registry.ini"))); }

    void buttonsOpenTheirWindows()
    {
        Program p;
        QVERIFY(p.main().hasWindow("btnBackup"));
        QVERIFY(p.main().hasWindow("btnDeleteAll"));
        p.main().dashboardButton("btnBackup")->click();
        QVERIFY(p.backup().isVisible());
        QVERIFY(!p.backup().btnOk->isVisible());
        QCOMPARE(p.backup().windowTitle(), QStringLiteral("تهیه و بازیابی فایل پشتیبان"));
        p.backup().hide();

        // Delete all is for administrators only.
        const int admin = p.addAdministrator("boss", "boss-pass");
        TUserMaper clerk;
        clerk.User = "clerk";
        clerk.Pass = "clerk-pass";
        clerk.Typ = kUserTypeOrdinary;
        const int clerkId = InsertUser(p.dm(), clerk);
        // Changing UserID alone is enough, because the right is checked at the click: the same
        // button refuses the clerk here and opens the window for the administrator below.
        p.main().UserID = clerkId;
        p.main().dashboardButton("btnDeleteAll")->click();
        QVERIFY(!p.deleteAll().isVisible());
        QCOMPARE(p.messages.lastText(), MsgAdminOnly);
        p.main().UserID = admin;
        p.main().dashboardButton("btnDeleteAll")->click();
        QVERIFY(p.deleteAll().isVisible());
        // The progress bar stays hidden until a deletion runs.
        QVERIFY(!p.deleteAll().prgDelete->isVisible());
    }

    void backupToTheChosenNameWithBak_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("x") << "x" << "x.bak";
        // The ending is added to whatever name was chosen, even to one that already has it, so
        // x.bak is written as x.bak.bak.
        QTest::newRow("x.bak") << "x.bak" << "x.bak.bak";
    }
    void backupToTheChosenNameWithBak()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        Program p;
        p.addPerson(1, "Ali");
        // The file dialog double gives this path as the user's choice, for the second save as
        // well.
        p.files.saveAnswer = p.out.filePath(chosen);
        p.backup().btnSave->click();
        QCOMPARE(p.messages.lastText(), MsgBackupDone);
        QCOMPARE(p.messages.lastIcon(), mtOk);
        QVERIFY(QFile::exists(p.out.filePath(written)));
        // The whole directory is compared, so a leftover working file or a second copy under the
        // chosen name would fail the test.
        QCOMPARE(QDir(p.out.path()).entryList(QDir::Files), QStringList{written});
        // Again to the same name: the earlier backup is replaced without a question.
        const QByteArray first = digest(p.out.filePath(written));
        p.addPerson(2, "Reza");
        p.backup().btnSave->click();
        // One message for each save, both counted, so no question came in between.
        QCOMPARE(p.messages.count(), 2);
        QVERIFY(digest(p.out.filePath(written)) != first);
        // Opens the backup as a database by itself, with the home's password. Two persons in it
        // show that the second save took the new row and that the file is complete.
        TDM copy(p.out.filePath(written), p.home().databasePassword());
        QVERIFY(copy.DataModuleCreate());
        QCOMPARE(copy.scalar("SELECT COUNT(*) FROM PersonalInfo_tbl").toInt(), 2);
    }

    void cancelledDialogsChangeNothing()
    {
        Program p;
        p.addPerson(1, "Ali");
        // Closed before the digest is taken, so that the comparison at the end is about the
        // dialogs and not about what an open connection may still write.
        p.dm().closeConnection();
        const QByteArray before = digest(p.home().databasePath());
        // No answer was set for either dialog, which the double treats as cancelled. The two
        // captions counted below prove that both dialogs were really asked for.
        p.backup().btnSave->click();
        p.backup().btnLoad->click();
        QCOMPARE(p.files.captions.size(), 2);
        QVERIFY(p.messages.shown.isEmpty());
        QCOMPARE(QDir(p.out.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(digest(p.home().databasePath()), before);
        // The replaced database would be kept under this path, so its absence shows that no
        // restore took place.
        QVERIFY(!QFile::exists(BeforeRestorePath(p.home())));
    }

    // The personnel list shows the restored rows the next time it is shown.
    void restoreBringsTheDataBackInTheList()
    {
        Program p;
        p.addPerson(1, "Ali");
        p.addPerson(2, "Reza");
        p.files.saveAnswer = p.out.filePath("office");
        p.backup().btnSave->click();
        // Emptied after the backup, so the two persons seen later can have come from the restore
        // alone.
        p.dm().exec("DELETE FROM PersonalInfo_tbl");

        TfrmPersonalInfo list(p.dm());
        list.show();
        // The list has now read an empty table. Seeing two rows later therefore means that showing
        // the window reads the data again.
        QCOMPARE(list.qryPersonalInfo.recordCount(), 0);
        list.hide();

        // The name "office" was given when saving, and the backup was written with .bak added.
        p.files.openAnswer = p.out.filePath("office.bak");
        p.backup().btnLoad->click();
        QCOMPARE(p.messages.lastText(), MsgRestoreDone);
        QCOMPARE(p.messages.lastIcon(), mtOk);
        list.show();
        // office.bak lies outside the home and isn't listed, which is why there is one row.
        QCOMPARE(list.qryPersonalInfo.recordCount(), 2);
        // The replaced database is in the list of kept backups.
        QCOMPARE(p.backup().dbgBackups->rowCount(), 1);
        QCOMPARE(p.backup().dbgBackups->item(0, 1)->text(), QStringLiteral("پیش از آخرین بازیابی"));
    }

    void refusedRestoreSaysWhyAndChangesNothing()
    {
        Program p;
        p.addPerson(1, "Ali");
        QFile junk(p.out.filePath("junk.bak"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Filled with one repeated byte, the file has a size but is no database, so it must be
        // refused for its content.
        junk.write(QByteArray(8192, '\x17'));
        junk.close();
        p.dm().closeConnection();
        const QByteArray before = digest(p.home().databasePath());
        p.files.openAnswer = junk.fileName();
        p.backup().btnLoad->click();
        QCOMPARE(p.messages.lastIcon(), mtWarning);
        const QStringList lines = p.messages.lastText().split('\n');
        // The first line is the general text and the second the reason. The reason must be there,
        // but its wording is left open.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), MsgRestoreFailed);
        QVERIFY(!lines.at(1).isEmpty());
        QCOMPARE(digest(p.home().databasePath()), before);
    }

    void deleteAllWindow()
    {
        Program p;
        // The order counts: nobody logs in here, and of the two administrators the one added first
        // is the one whose password is accepted.
        p.addAdministrator("first", "first-pass");
        p.addAdministrator("second", "second-pass");
        p.addPerson(1, "Ali");
        TfrmDeleteAll &w = p.deleteAll();
        // The backup's name is made from the time, so a fixed clock makes it predictable: 15
        // December 2026, 09:05:00 is 1405-09-24 in the Persian calendar and gives the ending
        // 1405-09-24-090500.
        w.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 0)); };
        w.show();
        w.activateWindow();
        // Typed keys and the focus check below need an active window; without one
        // QApplication::focusWidget() is null.
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // Another administrator's password is refused; the focus goes back to the box.
        QTest::keyClicks(w.edtConfirm, "second-pass");
        QTest::keyClick(w.edtConfirm, Qt::Key_Return);
        QCOMPARE(p.messages.count(), 1);
        QCOMPARE(p.messages.lastText(), MsgWrongPassword);
        QCOMPARE(p.messages.lastIcon(), mtWarning);
        QCOMPARE(p.dm().scalar("SELECT COUNT(*) FROM PersonalInfo_tbl").toInt(), 1);
        QCOMPARE(QApplication::focusWidget(), w.edtConfirm);

        // Emptied first, so that the right password isn't typed after what may be left of the
        // refused one.
        w.edtConfirm->clear();
        QTest::keyClicks(w.edtConfirm, "first-pass");
        QTest::keyClick(w.edtConfirm, Qt::Key_Return);
        QCOMPARE(p.messages.count(), 2);
        const QStringList lines = p.messages.lastText().split('\n');
        QCOMPARE(lines.first(), MsgDeleteAllDone);
        QCOMPARE(p.messages.lastIcon(), mtOk);
        const QString backup = p.home().dir() + "/Backup/RostivalDB-before-delete-1405-09-24-090500.bak";
        QCOMPARE(lines.last(), QDir::toNativeSeparators(backup));
        QVERIFY(QFile::exists(backup));
        QCOMPARE(p.dm().scalar("SELECT COUNT(*) FROM PersonalInfo_tbl").toInt(), 0);
        // Both administrators outlive the deletion, so the program can still be logged in to
        // afterwards.
        QCOMPARE(p.dm().scalar("SELECT COUNT(*) FROM Users").toInt(), 2);
        QVERIFY(!w.prgDelete->isVisible());
        // The bar is hidden again but keeps its last value, which shows that the progress was
        // reported to the end.
        QCOMPARE(w.prgDelete->value(), 100);
        QVERIFY(w.isVisible());

        // A second time in a row succeeds as well.
        w.btnOk->click();
        // Nothing was typed again before this click, and the clock still gives the same second, so
        // the deletion must also cope with a backup name that is already taken.
        QCOMPARE(p.messages.lastText().split('\n').first(), MsgDeleteAllDone);
        QVERIFY(p.errors.errors.isEmpty());
    }

    // The first login of the day writes the day's backup on a thread of its own; the backup
    // window lists it and restores it.
    void automaticBackupAtFirstLoginOfTheDay()
    {
        Program p;
        const int admin = p.addAdministrator("boss", "boss-pass");
        p.addPerson(1, "Ali");
        auto *automatic = p.main().findChild<TAutomaticBackup *>();
        QVERIFY(automatic);
        // Set up before the login, because the login starts the backup and its end must not be
        // missed.
        QSignalSpy finished(automatic, &TAutomaticBackup::finished);
        p.logIn(admin);
        // Still running when logIn() returns: the login doesn't wait for the backup.
        QVERIFY(automatic->isRunning());
        QVERIFY(finished.wait(20000));
        // The signal carries whether the backup succeeded and then its path.
        QVERIFY(finished.first().at(0).toBool());
        const QString path = finished.first().at(1).toString();
        QVERIFY(QFileInfo(path).fileName().startsWith("RostivalDB-auto-"));
        // The result is told in the status bar, with the path in the platform's own separators.
        QVERIFY(p.main().statusBar()->currentMessage().contains(QDir::toNativeSeparators(path)));
        // Not twice on one day.
        p.logIn(admin);
        QVERIFY(!automatic->isRunning());

        // Deleted after the backup was written, so the count tells the two cases apart: 0 while
        // nothing is restored, 1 once the backup is back.
        p.dm().exec("DELETE FROM PersonalInfo_tbl");
        p.backup().show();
        QCOMPARE(p.backup().dbgBackups->rowCount(), 1);
        QCOMPARE(p.backup().dbgBackups->item(0, 1)->text(), QStringLiteral("خودکار روزانه"));
        // Nothing is chosen for the user: without a choice nothing is restored.
        p.backup().btnRestoreListed->click();
        QCOMPARE(p.messages.lastText(), QStringLiteral("یک پشتیبان را از فهرست انتخاب نمایید"));
        QCOMPARE(p.dm().scalar("SELECT COUNT(*) FROM PersonalInfo_tbl").toInt(), 0);
        // Any cell chooses its row; here it is the one with the kind of backup.
        p.backup().dbgBackups->setCurrentCell(0, 1);
        p.backup().btnRestoreListed->click();
        QCOMPARE(p.messages.lastText(), MsgRestoreDone);
        QCOMPARE(p.dm().scalar("SELECT COUNT(*) FROM PersonalInfo_tbl").toInt(), 1);
    }
};

QTEST_MAIN(TestMaintenanceWiring)
#include "tst_maintenancewiring.moc"
