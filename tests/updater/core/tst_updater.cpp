// The updater's run on real files in temporary folders: a package made with libzip, the main
// executable replaced through ".new", the backup and the rollback. Every step that can fail
// is made to fail once (a process that does not end, a wrong digest, a file operation that
// keeps failing, a damaged archive, a start that is refused); the old executable must be in
// place afterwards and the message must say which step failed.
#include "support/ShellDouble.h"
#include "updater/core/Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <algorithm>
#include <functional>

namespace {
// Captures what the updater tells the user, so a test can compare exact texts and their order.
// Lines and messages pile up, while the status keeps just the last text set.
struct RecordingUi : TUpdaterUi {
    QStringList lines;    // without their time
    QStringList messages;
    QString status;
    void addLogLine(const QString &line) override
    {
        // The clock time differs from run to run, so its form is checked here and then cut off. A
        // line without it fails the test and is not recorded, since QVERIFY2 returns from this
        // method.
        static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - "));
        QVERIFY2(time.match(line).hasMatch(), qPrintable(line));
        lines << QString(line).remove(time);
    }
    void setStatus(const QString &text) override { status = text; }
    void showMessage(const QString &text) override { messages << text; }
};

// Real file operations, except the ones `fails` picks, which fail (up to `failures` times).
struct FaultyFiles : TUpdaterFiles {
    enum Op { Remove, Copy, Rename };
    // Picks the operations to fail. For Remove the path comes as the source and the target is
    // empty. While no function is set, nothing is injected.
    std::function<bool(Op, const QString &source, const QString &target)> fails;
    // Upper limit on injected failures. Once it is reached the real operations run again, which
    // lets a rollback succeed after the step before it has used up its attempts.
    int failures = 1000;
    // Counts the failures injected so far, so a test can tell how often an operation was tried. It
    // runs on across operations until a test resets it.
    int failed = 0;

    // Returns true when the operation has to fail, and then fills in the error text, so `error`
    // must point to a string. The empty function is ruled out first because calling one throws,
    // and the limit is checked before the predicate is asked.
    bool inject(Op op, const QString &a, const QString &b, QString *error)
    {
        if (fails && failed < failures && fails(op, a, b)) {
            ++failed;
            *error = QStringLiteral("Injected failure");
            return true;
        }
        return false;
    }
    bool remove(const QString &path, QString *error) override
    {
        // The short circuit keeps an injected failure away from the disk: the file stays as it
        // was, and the real removal is not attempted.
        return !inject(Remove, path, {}, error) && TUpdaterFiles::remove(path, error);
    }
    bool copy(const QString &source, const QString &target, QString *error) override
    {
        return !inject(Copy, source, target, error) && TUpdaterFiles::copy(source, target, error);
    }
    bool rename(const QString &oldName, const QString &newName, QString *error) override
    {
        return !inject(Rename, oldName, newName, error) && TUpdaterFiles::rename(oldName, newName, error);
    }
};

// Gives empty bytes both for an empty file and for one that cannot be opened. Comparing the result
// with non-empty bytes therefore also proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, so a shorter text leaves no tail of the old one. A partial write
// counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A ZIP archive with the given entries (name, bytes), stored without compression.
bool writeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // ZIP_EXCL makes zip_open fail on an existing file, and init() has already written a package
    // at the path some tests use again, so the old one has to go first.
    QFile::remove(path);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!zip)
        return false;
    for (const auto &[name, bytes] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t *source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(zip, name.constData(), source, ZIP_FL_OVERWRITE);
        // A successful zip_file_add takes over the source. After a failed one it still belongs to
        // us and has to be freed before the archive is dropped.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        // Stored entries appear byte for byte in the archive. The extraction case of failedStep()
        // relies on this when it searches the package for the bytes of kNew.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The archive reaches the disk here, not in the loop above, so a write error shows up as a
    // non-zero result of zip_close.
    return zip_close(zip) == 0;
}

// Lower-case hexadecimal, 64 characters, which is also the form the updater's log lines are
// compared with.
QString sha256(const QString &path)
{
    return QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex());
}

// Both executables are 5017 bytes long, a first line of 17 and a filling of 5000, so their size
// cannot tell them apart and the tests compare content.
const QByteArray kOld = "#!old executable\n" + QByteArray(5000, 'o');
const QByteArray kNew = "#!new executable\n" + QByteArray(5000, 'n');
// Heading of the failure messages. failedStep() cuts it off by its length to get the text that
// must also stand in the log.
const QString kFailed = QStringLiteral("بروزرسانی انجام نشد.") + QLatin1Char('\n');

// The step to break, in the order of the run. The first three strike before this run has a backup,
// the others after it, and that decides whether a rollback is expected.
enum class Fault { WaitTimeout, BadDigest, Backup, MissingEntry, Extraction, NewCopy, Delete, Rename, Start };
} // namespace

// Lets the enum travel through the test table, whose cells are QVariants. The macro has to stand
// at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestUpdater : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_install;
    QString m_main;
    QString m_package;
    // Handed to setTempFolder(), so that backup and extraction stay inside this test's own folder
    // and not in the system's temporary folder.
    QString m_temp;

    // Short waits, so that failing runs end quickly. The number of attempts is not reduced: the
    // rows of failedStep_data() still expect 20.
    TUpdaterTiming fastTiming() const
    {
        TUpdaterTiming timing;
        // The message gives whole seconds, so 1500 ms appears as "1" in the expected texts.
        // Changing this value means changing those texts too.
        timing.waitTimeoutMs = 1500;
        timing.waitPollMs = 50;
        timing.settleMs = 0;
        timing.retryDelayScale = 0;
        return timing;
    }

    // The five arguments in their order: executable, package, version, digest, process id. The
    // digest is given in upper case with spaces around it, which the updater has to accept. It is
    // computed from the package as it is now, so a test that rewrites the package must call this
    // again.
    QStringList arguments(const QString &pid = QStringLiteral("0")) const
    {
        return {m_main, m_package, QStringLiteral("2.0.0.0"), QStringLiteral("  ") + sha256(m_package).toUpper() + " ",
                pid};
    }

private Q_SLOTS:
    // Runs before each test function and each data row. Assigning a new folder deletes the
    // previous one with its files, so no run sees the leftovers of another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_install = m_dir->filePath("install");
        m_temp = m_dir->filePath("tmp");
        QVERIFY(QDir().mkpath(m_install));
        QVERIFY(QDir().mkpath(m_temp));
        m_main = m_install + "/Rostival";
        m_package = m_install + "/app_new.exe";
        QVERIFY(writeFile(m_main, kOld));
        // A freshly written file is not executable. The bit is set here so the tests can check
        // that the installed and the restored file both have it.
        QVERIFY(QFile::setPermissions(m_main, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        QVERIFY(writeZip(m_package, {{"Rostival", kNew}}));
    }

    void missingArguments()
    {
        RecordingUi ui;
        TUpdaterFiles files;
        RecordingShell shell;
        TUpdater updater(ui, files, fastTiming());
        // Three arguments instead of five: the run is refused before it logs, starts or touches
        // anything.
        QVERIFY(!updater.FormCreate({m_main, m_package, "2.0"}));
        QCOMPARE(ui.messages, QStringList{QStringLiteral("پارامترهای اجرای Updater ناقص است.")});
        QVERIFY(ui.lines.isEmpty());
        QVERIFY(shell.starts.isEmpty());
        QCOMPARE(readFile(m_main), kOld);
    }

    void installsAndStartsTheNewVersion()
    {
        // Entries with folders or ".." are never written anywhere; only the top-level entry
        // named like the executable is used.
        QVERIFY(writeZip(m_package, {{"../escaped", "x"}, {"sub/Rostival", "wrong"}, {"Rostival", kNew},
                                     {"../../Rostival", "wrong"}}));
        RecordingUi ui;
        TUpdaterFiles files;
        // The updater is not given this object, yet its starts are recorded here, so the double
        // has to exist before the run begins.
        RecordingShell shell;
        TUpdater updater(ui, files, fastTiming());
        updater.setTempFolder(m_temp);
        // Taken before the run, because a successful run deletes the package.
        const QString digest = sha256(m_package);
        QVERIFY(updater.FormCreate(arguments()));

        QCOMPARE(readFile(m_main), kNew);
        QVERIFY(QFile::permissions(m_main) & QFileDevice::ExeOwner);
        // The new file must carry the old one's permissions. The backup is the witness for them,
        // since the old file itself has been replaced.
        QCOMPARE(QFile::permissions(m_main), QFile::permissions(updater.backupFile()));
        QCOMPARE(updater.backupFile(), m_temp + "/QuilmexUpdater/Rostival.backup");
        QCOMPARE(readFile(updater.backupFile()), kOld);
        QVERIFY(!QFile::exists(m_package));
        QVERIFY(!QFile::exists(m_main + ".new"));
        QVERIFY(!QFile::exists(m_temp + "/QuilmexExtract/Rostival"));
        // Nothing but the executable may remain in the install folder, neither the package nor a
        // ".new" file.
        QCOMPARE(QDir(m_install).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Rostival"});
        QCOMPARE(QDir(m_temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"QuilmexExtract", "QuilmexUpdater"}));
        // "../escaped" taken from the temp or install folder would land here. Taken from
        // QuilmexExtract it would land in the temp folder, which the listing above rules out.
        QVERIFY(!QFile::exists(m_dir->filePath("escaped")));

        QCOMPARE(shell.starts.size(), 1);
        QCOMPARE(shell.starts.first().program, m_main);
        QVERIFY(shell.starts.first().arguments.isEmpty());
        QCOMPARE(shell.starts.first().workingDirectory, m_install);
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(ui.status, QStringLiteral("در حال بروزرسانی..."));
        // The full log in its order, so a line added to or moved in the updater has to be changed
        // here as well. Both digests are expected trimmed and in lower case although the argument
        // was neither.
        QCOMPARE(ui.lines, (QStringList{
                               QStringLiteral("منتظر بسته\u200Cشدن برنامه اصلی..."),
                               "در حال بررسی Hash...",
                               "Hash مورد انتظار: " + digest,
                               "Hash فایل دانلودشده: " + digest,
                               "اعتبارسنجی Hash موفق بود.",
                               "در حال تهیه Backup...",
                               "نسخه قبلی Backup شد: " + updater.backupFile(),
                               "در حال نصب نسخه جدید...",
                               "نسخه جدید نصب شد.",
                               "فایل exe موقت حذف شد.",
                               "فایل zip دانلودشده حذف شد.",
                               "بروزرسانی موفق بود.",
                           }));
    }

    void secondRunReplacesTheBackup()
    {
        RecordingShell shell;
        TUpdaterFiles files;
        {
            RecordingUi ui;
            TUpdater first(ui, files, fastTiming());
            first.setTempFolder(m_temp);
            QVERIFY(first.FormCreate(arguments()));
        }
        // Only 14 bytes against the 5017 installed before, so any remainder of the longer file
        // would show in the comparison.
        const QByteArray newer = "#!newer still\n";
        QVERIFY(writeZip(m_package, {{"Rostival", newer}}));
        RecordingUi ui;
        TUpdater second(ui, files, fastTiming());
        second.setTempFolder(m_temp);
        QVERIFY(second.FormCreate(arguments()));
        QCOMPARE(readFile(m_main), newer);
        // The backup must hold what the first run installed. Finding kOld here would mean that the
        // first run's backup had been kept.
        QCOMPARE(readFile(second.backupFile()), kNew);
    }

    void waitLooksForTheExecutablePathWithoutProcessId()
    {
        // The main executable is a real program here (a copy of sleep), still running.
        QVERIFY(QFile::remove(m_main));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), m_main));
        // The process runs from the executable's own path, which is all the updater can recognise
        // it by when the process id is unusable.
        QProcess running;
        running.start(m_main, {"30"});
        QVERIFY(running.waitForStarted());
        RecordingUi ui;
        TUpdaterFiles files;
        RecordingShell shell;
        {
            TUpdater updater(ui, files, fastTiming());
            updater.setTempFolder(m_temp);
            // A process id that is not a number does not end the run. The updater searches by path
            // instead, finds the sleeping copy and times out.
            QVERIFY(!updater.FormCreate(arguments(QStringLiteral("not a number"))));
        }
        QCOMPARE(ui.messages.value(0), kFailed + QStringLiteral("برنامه اصلی تا 1 ثانیه بسته نشد."));
        // The process must be gone before the next run looks for it, so the test waits for its end
        // after killing it.
        running.kill();
        running.waitForFinished();

        // Once it has ended, the same run goes through.
        RecordingUi again;
        TUpdater updater(again, files, fastTiming());
        updater.setTempFolder(m_temp);
        QVERIFY(updater.FormCreate(arguments(QStringLiteral("0"))));
        QCOMPARE(readFile(m_main), kNew);
    }

    void failedStep_data()
    {
        // Each row breaks one step. `attempts` is both the number of failures to inject and the
        // number that must have happened; rows with 0 break the run by other means than a file
        // operation.
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("error");        // the failure's text, or the start of it
        QTest::addColumn<bool>("oldStartedAgain");
        QTest::addColumn<int>("attempts");         // of the failing file operation
        QTest::newRow("wait time-out") << Fault::WaitTimeout << "برنامه اصلی تا 1 ثانیه بسته نشد." << false << 0;
        QTest::newRow("bad digest") << Fault::BadDigest << "Hash فایل صحیح نیست. نصب متوقف شد." << false << 0;
        QTest::newRow("backup") << Fault::Backup << "کپی فایل «" << false << 20;
        QTest::newRow("missing entry") << Fault::MissingEntry << "فایل اجرایی در داخل فایل zip یافت نشد." << true << 0;
        QTest::newRow("extraction") << Fault::Extraction << "خطا در استخراج فایل از zip." << true << 0;
        QTest::newRow(".new copy") << Fault::NewCopy << "کپی فایل «" << true << 20;
        QTest::newRow("delete") << Fault::Delete << "حذف فایل «" << true << 20;
        QTest::newRow("rename") << Fault::Rename << "تغییر نام فایل «" << true << 20;
        QTest::newRow("start") << Fault::Start << "اجرای نسخه جدید ناموفق بود." << true << 0;
    }

    void failedStep()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, error);
        QFETCH(bool, oldStartedAgain);
        QFETCH(int, attempts);

        RecordingUi ui;
        FaultyFiles files;
        // Exactly as many failures as the updater makes attempts. After the 20th the operations
        // work again, so a rollback that needs the same operation can still put the old file back.
        files.failures = attempts;
        RecordingShell shell;
        QProcess blocker;
        QString pid = QStringLiteral("0");
        QStringList args = arguments();
        QString named; // the file the failure must name

        switch (fault) {
        case Fault::WaitTimeout:
            // Sleeps for 30 seconds, far longer than the 1.5 seconds the updater waits.
            blocker.start(QStringLiteral("sleep"), {"30"});
            QVERIFY(blocker.waitForStarted());
            args[4] = QString::number(blocker.processId());
            break;
        case Fault::BadDigest:
            // As long as a real digest, so it is refused for its value and not for its length.
            args[3] = QString(64, 'c');
            break;
        case Fault::Backup:
            named = "Rostival.backup";
            files.fails = [](FaultyFiles::Op op, const QString &, const QString &target) {
                return op == FaultyFiles::Copy && target.endsWith(".backup");
            };
            break;
        case Fault::MissingEntry:
            // Neither entry counts: one lies in a folder and the other has a suffix. The digest is
            // computed again below, because otherwise the run would already stop at the digest
            // check.
            QVERIFY(writeZip(m_package, {{"bin/Rostival", kNew}, {"Rostival.exe", kNew}}));
            args = arguments();
            break;
        case Fault::Extraction: {
            // The entry's bytes damaged inside the archive: its checksum no longer matches.
            QByteArray zipBytes = readFile(m_package);
            const qsizetype at = zipBytes.indexOf(kNew);
            QVERIFY(at > 0);
            // Offset 100 lies beyond the 17 bytes of the first line, so an "n" of the filling
            // becomes "X" and the archive's own structure stays intact.
            zipBytes[at + 100] = 'X';
            QVERIFY(writeFile(m_package, zipBytes));
            // The digest of the damaged package, so that the digest check passes and the damage is
            // found only during extraction.
            args = arguments();
            break;
        }
        case Fault::NewCopy:
            named = "Rostival.new";
            files.fails = [](FaultyFiles::Op op, const QString &, const QString &target) {
                return op == FaultyFiles::Copy && target.endsWith(".new");
            };
            break;
        case Fault::Delete:
            named = m_main;
            // Compares the full path, so removing the backup, the package or a ".new" file still
            // works and only the removal of the executable fails.
            files.fails = [this](FaultyFiles::Op op, const QString &path, const QString &) {
                return op == FaultyFiles::Remove && path == m_main;
            };
            break;
        case Fault::Rename:
            named = "Rostival.new";
            files.fails = [](FaultyFiles::Op op, const QString &, const QString &) { return op == FaultyFiles::Rename; };
            break;
        case Fault::Start:
            // The new version refuses to start; the old one, put back, starts.
            shell.answer = [&shell](const RecordingShell::Start &) { return shell.starts.size() > 1; };
            break;
        }

        TUpdater updater(ui, files, fastTiming());
        updater.setTempFolder(m_temp);
        QVERIFY(!updater.FormCreate(args));
        // In rows that never started the blocker, this call and the next do nothing.
        blocker.kill();
        blocker.waitForFinished();

        // The old executable is in place, with its permissions.
        QCOMPARE(readFile(m_main), kOld);
        QVERIFY(QFile::permissions(m_main) & QFileDevice::ExeOwner);
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY2(ui.messages.first().startsWith(kFailed + error), qPrintable(ui.messages.first()));
        QVERIFY2(ui.messages.first().contains(named), qPrintable(ui.messages.first()));
        // All attempts were used: fewer would mean giving up early. In rows with 0 nothing was
        // injected.
        QCOMPARE(files.failed, attempts);
        QVERIFY(ui.lines.contains(QStringLiteral("خطا: ") + ui.messages.first().mid(kFailed.size())));

        // Counts starts by path. The new and the old version share that path, so in the start case
        // both the refused start and the one after the rollback count, which gives 2.
        const int oldStarts = int(std::count_if(shell.starts.cbegin(), shell.starts.cend(), [this](const auto &s) {
            return s.program == m_main && s.arguments.isEmpty();
        }));
        if (oldStartedAgain) {
            QVERIFY(ui.lines.contains(QStringLiteral("Rollback با موفقیت انجام شد.")));
            QCOMPARE(oldStarts, fault == Fault::Start ? 2 : 1);
        } else {
            // Before the backup the executable was never touched, and is not started.
            QVERIFY(ui.lines.contains(QStringLiteral("فایل Backup برای Rollback پیدا نشد: ") + updater.backupFile()));
            QCOMPARE(oldStarts, 0);
        }
        // The package stays when it was refused before installing.
        if (fault == Fault::BadDigest || fault == Fault::WaitTimeout)
            QVERIFY(QFile::exists(m_package));
    }

    void rollbackWithoutABackupFromThisRun()
    {
        // A backup left by an earlier run is never put back after a failure of this one.
        QVERIFY(QDir().mkpath(m_temp + "/QuilmexUpdater"));
        QVERIFY(writeFile(m_temp + "/QuilmexUpdater/Rostival.backup", "stale"));
        RecordingUi ui;
        FaultyFiles files;
        // The default limit of 1000 is far above the number of attempts, so the stale backup
        // cannot be removed at all during this run.
        files.fails = [](FaultyFiles::Op op, const QString &path, const QString &) {
            return op == FaultyFiles::Remove && path.endsWith(".backup");
        };
        RecordingShell shell;
        TUpdater updater(ui, files, fastTiming());
        updater.setTempFolder(m_temp);
        QVERIFY(!updater.FormCreate(arguments()));
        // Had the stale backup been put back, the content would be "stale".
        QCOMPARE(readFile(m_main), kOld);
        QVERIFY(shell.starts.isEmpty());
        QVERIFY2(ui.messages.value(0).contains(QStringLiteral("حذف فایل «")), qPrintable(ui.messages.value(0)));
    }

    void foreignTempFolderIsRefused()
    {
        // A link planted where the backup folder goes is not followed.
        QVERIFY(QFile::link(m_dir->filePath("install"), m_temp + "/QuilmexUpdater"));
        RecordingUi ui;
        TUpdaterFiles files;
        RecordingShell shell;
        TUpdater updater(ui, files, fastTiming());
        updater.setTempFolder(m_temp);
        QVERIFY(!updater.FormCreate(arguments()));
        QCOMPARE(readFile(m_main), kOld);
        // Had the link been followed, the backup would have appeared in the install folder, which
        // is where the link points.
        QVERIFY(!QFile::exists(m_install + "/Rostival.backup"));
        QVERIFY(shell.starts.isEmpty());
    }

    void retryHelpers()
    {
        RecordingUi ui;
        FaultyFiles files;
        TUpdater updater(ui, files, fastTiming());
        const QString a = m_dir->filePath("a");
        const QString b = m_dir->filePath("b");
        QVERIFY(writeFile(a, "A"));
        QVERIFY(writeFile(b, "B"));

        // A missing file counts as deleted.
        QVERIFY(updater.TryDeleteFileWithRetry(m_dir->filePath("none"), 3, 10));
        // Copy: overwrites unless told not to.
        QVERIFY(!updater.TryCopyFileWithRetry(a, b, 10, 2, true));
        // The refused copy must leave the target as it was.
        QCOMPARE(readFile(b), QByteArray("B"));
        QVERIFY(updater.TryCopyFileWithRetry(a, b, 10, 2, false));
        QCOMPARE(readFile(b), QByteArray("A"));
        // Rename fails while the new name exists.
        QVERIFY(!updater.TryRenameFileWithRetry(a, b, 10, 3));

        // Transient failures are outlived by the attempts; the count is kept.
        files.fails = [](FaultyFiles::Op op, const QString &, const QString &) { return op == FaultyFiles::Remove; };
        // Four failures against five attempts: the fifth attempt reaches the real file and deletes
        // it.
        files.failures = 4;
        QVERIFY(updater.TryDeleteFileWithRetry(a, 5, 10));
        QCOMPARE(files.failed, 4);
        QVERIFY(!QFile::exists(a));
        // The limit is compared with the running count, so without this reset only one more
        // failure would be injected instead of five.
        files.failed = 0;
        files.failures = 5;
        QString error;
        QVERIFY(!updater.TryDeleteFileWithRetry(b, 5, 10, false, &error));
        QCOMPARE(files.failed, 5);
        // The caller's text must name the file and also carry the reason given by the file
        // operation.
        QVERIFY2(error.contains(b) && error.contains("Injected failure"), qPrintable(error));
    }
};

// No windows are needed, because the updater talks to RecordingUi, so the test also runs without a
// display. The moc include below is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
