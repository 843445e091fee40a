// Program start: the home folder, the data module's first open and its failure, and the
// program itself started as a separate process.
#include "program/MainWindow.h"
#include "platform/core/RegistryStore.h"
#include "program/Startup.h"
#include "support/PortDoubles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir m_registry;

private slots:
    void initTestCase()
    {
        // The regional check writes to a store of its own, never the developer's.
        RegistryStore::setPath(m_registry.filePath("user-registry.ini"));
    }

    void newHomeGetsIniAndDatabase()
    {
        QTemporaryDir dir;
        RecordingErrors errors;
        RecordingMessages messages;
        auto session = StartRostival({"Rostival", "--home", dir.path()}, dir.path());
        QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join('\n')));
        QVERIFY(QFile::exists(dir.filePath("Rostival.ini")));
        QVERIFY(QFile::exists(dir.filePath("Data/RostivalDB.db")));
        // A copy of every built-in template, so the first design opens the report as it prints.
        QVERIFY(QFile::exists(dir.filePath("Report/rptSampleList")));
        QVERIFY(session->main);
        QVERIFY(session->dm->isConnected());
        QCOMPARE(session->dm->scalar("SELECT count(*) FROM Setting").toInt(), 1);
    }

    void missingDatabaseIsReportedOnceAndTheWindowStillOpens()
    {
        QTemporaryDir dir;
        {
            // An installation whose database has gone: Rostival.ini is there, the file is not.
            AppHome home(dir.path());
            QVERIFY(home.ensureIni());
        }
        RecordingErrors errors;
        RecordingMessages messages;
        auto session = StartRostival({"Rostival", "--home", dir.path()}, dir.path());
        QCOMPARE(errors.errors.size(), 1);
        const QString told = errors.errors.first();
        QVERIFY2(told.contains("RostivalDB.db"), qPrintable(told));
        // It says how to repair the home: put a backup back, or start a new company.
        QVERIFY2(told.contains(QStringLiteral("پشتیبان")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("rostival-cli init")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("Could not find")), qPrintable(told));
        QVERIFY(!QFile::exists(dir.filePath("Data/RostivalDB.db"))); // never silently recreated
        QVERIFY(session->main);
        session->main->show();
        QVERIFY(session->main->isVisible());

        // The next query tries again and fails the same way.
        TQuery q(*session->dm);
        q.setSql("SELECT * FROM Setting");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.open());
    }

    // A change of key stopped after Rostival.ini took the new key and before the new file was
    // put in place: the file still has the previous key, which the ini keeps. The program opens
    // it with that key and tells the user once, in Persian, naming Rostival.ini and the way to
    // finish the change; a start without such a change tells nothing of the kind.
    void unfinishedChangeOfKeyIsToldOnce()
    {
        QTemporaryDir dir;
        {
            RecordingErrors errors;
            RecordingMessages messages;
            auto first = StartRostival({"Rostival", "--home", dir.path()}, dir.path());
            QVERIFY(first->dm->isConnected());
            QVERIFY(!first->dm->openedWithPreviousKey());
            for (const auto &shown : messages.shown)
                QVERIFY2(!shown.text.contains("Rostival.ini"), qPrintable(shown.text));
        }
        {
            const AppHome home(dir.path());
            QVERIFY(home.setDatabaseKeys(AppHome::newDatabaseKey(), home.databasePassword()));
        }
        RecordingErrors errors;
        RecordingMessages messages;
        auto session = StartRostival({"Rostival", "--home", dir.path()}, dir.path());
        QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join('\n')));
        QVERIFY(session->dm->isConnected());
        QVERIFY(session->dm->openedWithPreviousKey());
        auto aboutTheKey = [&] {
            QStringList texts;
            for (const auto &shown : messages.shown)
                if (shown.text.contains(QStringLiteral("Rostival.ini")))
                    texts << shown.text;
            return texts;
        };
        QCOMPARE(aboutTheKey().size(), 1);
        const QString told = aboutTheKey().first();
        QVERIFY2(told.contains(QDir::toNativeSeparators(dir.filePath("Rostival.ini"))), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("کلید قبلی")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("rostival-cli rekey")), qPrintable(told));
        // The program works on the file, and says nothing more while it does.
        QCOMPARE(session->dm->scalar("SELECT count(*) FROM Setting").toInt(), 1);
        QCOMPARE(aboutTheKey().size(), 1);
    }

    // A database whose Rostival.ini (with its key) has gone: the program says so once and
    // writes no new ini, whose new key would not open the file.
    void lostIniIsReportedAndNotReplaced()
    {
        QTemporaryDir dir;
        {
            RecordingErrors errors;
            RecordingMessages messages;
            StartRostival({"Rostival", "--home", dir.path()}, dir.path());
        }
        QVERIFY(QFile::remove(dir.filePath("Rostival.ini")));
        RecordingErrors errors;
        RecordingMessages messages;
        auto session = StartRostival({"Rostival", "--home", dir.path()}, dir.path());
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(errors.errors.first().contains(QStringLiteral("Rostival.ini")), qPrintable(errors.errors.first()));
        QVERIFY2(errors.errors.first().contains(QStringLiteral("پشتیبان")), qPrintable(errors.errors.first()));
        QVERIFY(!QFile::exists(dir.filePath("Rostival.ini")));
        QVERIFY(!session->dm->isConnected());
    }

    // A Data folder that cannot be written (here: a file of that name where the folder should
    // be) is said to be so, once.
    void dataFolderThatCannotBeWrittenIsReported()
    {
        QTemporaryDir dir;
        {
            AppHome home(dir.path());
            QVERIFY(home.ensureIni());
            QFile data(home.dataDir());
            QVERIFY(data.open(QIODevice::WriteOnly));
        }
        RecordingErrors errors;
        RecordingMessages messages;
        auto session = StartRostival({"Rostival", "--home", dir.path()}, dir.path());
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(errors.errors.first().contains(QStringLiteral("قابل نوشتن نیست")), qPrintable(errors.errors.first()));
        QVERIFY2(errors.errors.first().contains(QDir::toNativeSeparators(dir.filePath("Data"))),
                 qPrintable(errors.errors.first()));
        QVERIFY(session->main);
    }

    void programStartsOffscreen()
    {
        QTemporaryDir dir;
        QProcess rostival;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ROSTIVAL_NOTIFY_SHOWN", "1");
        env.insert("ROSTIVAL_USER_REGISTRY", m_registry.filePath("process-registry.ini"));
        rostival.setProcessEnvironment(env);
        rostival.start(QStringLiteral(ROSTIVAL_BIN_DIR "/Rostival"), {"--home", dir.path()});
        QVERIFY(rostival.waitForStarted(10000));
        // The program says when the dashboard is shown; it is then waiting for the user.
        QByteArray said;
        while (!said.contains("Rostival: dashboard shown") && rostival.state() == QProcess::Running
               && rostival.waitForReadyRead(60000))
            said += rostival.readAllStandardOutput();
        QVERIFY2(said.contains("Rostival: dashboard shown"), qPrintable(rostival.readAllStandardError()));
        QCOMPARE(rostival.state(), QProcess::Running);
        QVERIFY(QFile::exists(dir.filePath("Data/RostivalDB.db")));
        rostival.terminate();
        if (!rostival.waitForFinished(5000))
            rostival.kill();
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
