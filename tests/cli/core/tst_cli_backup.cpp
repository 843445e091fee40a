// rostival-cli's backup, restore, check and delete-all run as separate programs, and a backup
// killed while another program writes to the database.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "support/CliRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList peopleIn(const AppHome &home)
{
    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate())
        return {QStringLiteral("cannot open: ") + dm.lastError()};
    QStringList names;
    dm.forEachRow("SELECT Name FROM PersonalInfo_tbl ORDER BY PersonalCode", {},
                  [&](const TRow &row) { names << row.asString("Name"); });
    return names;
}

// A file home (whatever the run's back end) with its first administrator.
void initHome(const QString &dir)
{
    const CliRun init = RunCli({"--home", dir, "init", "--admin", "admin"}, "Adm1n-pass\n");
    QVERIFY2(init.code == 0, qPrintable(init.err));
}

QProcess *startCli(const QStringList &args, QObject *parent)
{
    auto *p = new QProcess(parent);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start(QStringLiteral(ROSTIVAL_BIN_DIR "/rostival-cli"), args);
    p->waitForStarted();
    return p;
}

// Waits until a file whose name starts with `prefix` appears in `folder` (or `ms` pass).
bool waitForFile(const QString &folder, const QString &prefix, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (!QDir(folder).entryList({prefix + "*"}, QDir::Files).isEmpty())
            return true;
        QThread::usleep(200);
    }
    return false;
}

} // namespace

class TestCliBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backupAppendsBakAndOverwrites()
    {
        QTemporaryDir dir;
        initHome(dir.filePath("h"));
        const QString x = dir.filePath("x");
        CliRun run = RunCli({"--home", dir.filePath("h"), "backup", x});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(run.out.startsWith(QString::fromUtf8("تهییه پشتیبان با موفقیت انجام شد\n")));
        QVERIFY(QFile::exists(x + ".bak"));
        QVERIFY(!QFile::exists(x));

        run = RunCli({"--home", dir.filePath("h"), "backup", x + ".bak"});
        QCOMPARE(run.code, 0);
        QVERIFY(QFile::exists(x + ".bak.bak"));

        // Again to x: x.bak is replaced by the newer copy, without a question.
        const QByteArray first = digest(x + ".bak");
        QCOMPARE(RunCli({"--home", dir.filePath("h"), "user", "add", "--name", "u2", "--full-name", "U2"}, "U2-pass-1\n").code, 0);
        QCOMPARE(RunCli({"--home", dir.filePath("h"), "backup", x}).code, 0);
        QVERIFY(digest(x + ".bak") != first);
        TDM copy(x + ".bak", AppHome(dir.filePath("h")).databasePassword());
        QVERIFY(copy.DataModuleCreate());
        QCOMPARE(copy.scalar("SELECT COUNT(*) FROM Users").toInt(), 2);

        // Into a folder that does not exist: the failure message, nothing written.
        run = RunCli({"--home", dir.filePath("h"), "backup", dir.filePath("nowhere/x")});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.startsWith(QString::fromUtf8("پشتیبان گیری با خطا مواجه شد\n")));
    }

    void restoreBringsDataBackAndRefusesJunk()
    {
        QTemporaryDir dir;
        const QString h = dir.filePath("h");
        initHome(h);
        QCOMPARE(RunCli({"--home", h, "import-xls", ROSTIVAL_FIXTURES "/workbook/full.xls"}).code, 0);
        const AppHome home(h);
        const QStringList people = peopleIn(home);
        QCOMPARE(people.size(), 3);
        QCOMPARE(RunCli({"--home", h, "backup", dir.filePath("office")}).code, 0);
        {
            TDM dm(home.databaseSettings());
            QVERIFY(dm.DataModuleCreate());
            dm.exec("DELETE FROM PersonalInfo_tbl");
        }

        // Junk is refused with the reason, and the database keeps every byte.
        const QByteArray before = digest(home.databasePath());
        QFile junk(dir.filePath("junk.bak"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(10000, 'j'));
        junk.close();
        CliRun run = RunCli({"--home", h, "restore", junk.fileName()});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith(QString::fromUtf8("عملیات بازیابی با خطا مواجه شده است\n")), qPrintable(run.err));
        QCOMPARE(run.err.split('\n').value(1),
                 QString::fromUtf8("فایل انتخاب شده پشتیبان این برنامه نیست یا با کلید دیگری رمزگذاری شده است"));
        QCOMPARE(digest(home.databasePath()), before);
        QVERIFY(peopleIn(home).isEmpty());

        run = RunCli({"--home", h, "restore", dir.filePath("office.bak")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(run.out, QString::fromUtf8("بازیابی اطلاعات با موفقیت انجام شد\n"));
        QCOMPARE(peopleIn(home), people);

        // A restore of a missing database puts it back.
        QVERIFY(QFile::remove(home.databasePath()));
        QCOMPARE(RunCli({"--home", h, "restore", dir.filePath("office.bak")}).code, 0);
        QCOMPARE(peopleIn(home), people);
    }

    void listCheckAndDeleteAll()
    {
        QTemporaryDir dir;
        const QString h = dir.filePath("h");
        initHome(h);
        QCOMPARE(RunCli({"--home", h, "import-xls", ROSTIVAL_FIXTURES "/workbook/full.xls"}).code, 0);
        CliRun run = RunCli({"--home", h, "check"});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("is sound"));
        QVERIFY(run.out.contains(QRegularExpression("PersonalInfo_tbl +3 rows")));

        run = RunCli({"--home", h, "delete-all"}, "wrong\n");
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, QString::fromUtf8("رمز عبور صحیح نمیباشد\n"));
        run = RunCli({"--home", h, "delete-all"}, "Adm1n-pass\n");
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(run.out.startsWith(QString::fromUtf8("بازیابی پیشفرض با موفقیت انجام شد\n")));
        QVERIFY(peopleIn(AppHome(h)).isEmpty());

        run = RunCli({"--home", h, "backup", "list"});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out.count("before delete-all"), 1);
        QVERIFY(run.out.contains(QDir::toNativeSeparators(h + "/Backup/RostivalDB-before-delete-")));

        // A damaged database file fails the check.
        if (AppHome(h).usesServer())
            return;
        QFile db(AppHome(h).databasePath());
        QVERIFY(db.open(QIODevice::ReadWrite));
        QVERIFY(db.size() > 6 * 4096);
        db.seek(4 * 4096 + 100);
        db.write(QByteArray(64, '\x5a'));
        db.close();
        run = RunCli({"--home", h, "check"});
        QCOMPARE(run.code, 1);
    }

    // A program writes to the database while a backup to the same name runs; either is killed
    // at a chosen moment. Under the chosen name there is always a whole backup (the earlier
    // one or the new one), and the database stays sound.
    void killedBackupOrWriterLeavesNothingDamaged_data()
    {
        QTest::addColumn<int>("killBackupAfterMs"); // after its copy appears; -1: let it end
        QTest::addColumn<bool>("killWriter");
        QTest::newRow("backup killed as its copy begins") << 0 << false;
        QTest::newRow("backup killed mid-way") << 15 << false;
        QTest::newRow("writer killed while the backup runs") << -1 << true;
        QTest::newRow("both killed") << 5 << true;
    }
    void killedBackupOrWriterLeavesNothingDamaged()
    {
        QFETCH(int, killBackupAfterMs);
        QFETCH(bool, killWriter);
        QTemporaryDir dir;
        const QString h = dir.filePath("h");
        initHome(h);
        const AppHome home(h);
        {
            // Enough pages that copying them takes a while.
            TDM dm(home.databaseSettings());
            QVERIFY(dm.DataModuleCreate());
            dm.transaction([&] {
                for (int i = 1; i <= 150; ++i)
                    dm.exec("INSERT INTO Attachment (CustomerCode, Title, Image) VALUES (?, ?, ?)",
                            {i, QStringLiteral("doc %1").arg(i), QByteArray(24 * 1024, char('a' + i % 26))});
            });
        }
        const QString target = dir.filePath("office.bak");
        QCOMPARE(RunCli({"--home", h, "backup", dir.filePath("office")}).code, 0);
        const QByteArray earlier = digest(target);

        QObject owner;
        QProcess *writer = startCli({"--home", h, "demo", "--people", "30", "--months", "6"}, &owner);
        QThread::msleep(150);
        QProcess *backup = startCli({"--home", h, "backup", dir.filePath("office")}, &owner);
        if (killBackupAfterMs >= 0) {
            QVERIFY(waitForFile(dir.path(), "office.bak.partial-", 20000));
            QThread::msleep(killBackupAfterMs);
            backup->kill();
        }
        const bool writerWasRunning = writer->state() == QProcess::Running;
        if (killWriter) {
            writer->kill();
        }
        QVERIFY(backup->waitForFinished(60000));
        QVERIFY(writer->waitForFinished(120000));

        // The moments chosen fell while the writer wrote and, at once, while the backup copied.
        QVERIFY2(writerWasRunning, "the writer ended before the moment chosen");
        if (killBackupAfterMs == 0)
            QCOMPARE(backup->exitStatus(), QProcess::CrashExit);
        // Under the chosen name: a whole backup, the earlier one when this one did not finish.
        QCOMPARE(TDM::checkDatabaseFile(target, home.databasePassword()).verdict, TDM::FileVerdict::Sound);
        if (backup->exitStatus() == QProcess::CrashExit)
            QCOMPARE(digest(target), earlier);
        else
            QCOMPARE(backup->exitCode(), 0);

        // The database opens (a killed writer's journal is rolled back) and passes the check.
        const CliRun check = RunCli({"--home", h, "check"});
        QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
        QCOMPARE(TDM::checkDatabaseFile(home.databasePath(), home.databasePassword()).verdict,
                 TDM::FileVerdict::Sound);
        // And the next backup completes.
        QCOMPARE(RunCli({"--home", h, "backup", dir.filePath("office")}).code, 0);
        QCOMPARE(TDM::checkDatabaseFile(target, home.databasePassword()).verdict, TDM::FileVerdict::Sound);
    }
};

QTEST_GUILESS_MAIN(TestCliBackup)
#include "tst_cli_backup.moc"
