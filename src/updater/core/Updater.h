#pragma once
// The updater's run: wait for the main program to end, check the package's digest, keep a
// copy of the current executable, unpack the new one from the package and put it in place,
// start the main program. When a step fails the old executable is put back (and started) and
// the user is told which step failed.
#include <QString>
#include <QStringList>

// What the run shows: its log lines, its status line and its one message box.
class TUpdaterUi {
public:
    virtual ~TUpdaterUi() = default;
    virtual void addLogLine(const QString &line) = 0;
    virtual void setStatus(const QString &text) = 0;
    virtual void showMessage(const QString &text) = 0;
};

// The file operations of the run, one attempt each. False with `error` set to the system's
// words on failure. Tests replace single operations to make a chosen step fail.
class TUpdaterFiles {
public:
    virtual ~TUpdaterFiles() = default;
    virtual bool remove(const QString &path, QString *error);
    // Fails when `target` exists.
    virtual bool copy(const QString &source, const QString &target, QString *error);
    // Fails when `newName` exists.
    virtual bool rename(const QString &oldName, const QString &newName, QString *error);
    // Asks the system to delete the file when it next starts. This system has no such
    // service (and a file that cannot be deleted now will not be deletable then): false.
    virtual bool scheduleRemoveAtRestart(const QString &path);
};

// The run's waits. Tests shorten them; the counts of attempts stay as they are.
struct TUpdaterTiming {
    int waitTimeoutMs = 120000; // for the main program to end
    int waitPollMs = 500;
    int settleMs = 700;         // after the new executable is in place
    double retryDelayScale = 1.0;
};

class TUpdater {
public:
    TUpdater(TUpdaterUi &ui, TUpdaterFiles &files, TUpdaterTiming timing = {});

    // The user's temporary folder, where the backup and unpack folders live; the system's
    // temporary folder unless set.
    void setTempFolder(const QString &folder) { m_tempFolder = folder; }
    QString backupFolder() const;
    QString extractFolder() const;

    // The whole run with the program's arguments (without the program name). True when the
    // new executable is in place and was started.
    bool FormCreate(const QStringList &arguments);

    void Log(const QString &text);
    // Throws RostivalError when the main program still runs after `timeoutMs`.
    void WaitForProcessExit(const QString &path, int timeoutMs);
    bool IsProcessRunningByPID(qint64 pid) const;
    bool IsProcessRunningByPath(const QString &path) const;
    void VerifyDownloadedFile();
    QString CalculateSHA256(const QString &path) const;
    void BackupCurrentFile();
    void InstallUpdate();
    void Rollback();
    void RunMainApp();

    // `mayScheduleAtRestart` false: a file that every attempt failed to delete counts as not
    // deleted (the main executable itself).
    bool TryDeleteFileWithRetry(const QString &path, int attempts, int delayMs, bool mayScheduleAtRestart = true,
                                QString *error = nullptr);
    bool TryCopyFileWithRetry(const QString &source, const QString &target, int delayMs, int attempts,
                              bool failIfExists, QString *error = nullptr);
    bool TryRenameFileWithRetry(const QString &oldName, const QString &newName, int delayMs, int attempts,
                                QString *error = nullptr);

    // The run's state, for the window and tests.
    const QString &mainApp() const { return FMainApp; }
    const QString &backupFile() const { return FBackupFile; }

private:
    void pause(int delayMs) const;
    void ensureOwnFolder(const QString &path) const;
    void extractEntry(const QString &entryName, const QString &target);

    TUpdaterUi &m_ui;
    TUpdaterFiles &m_files;
    TUpdaterTiming m_timing;
    QString m_tempFolder;

    QString FMainApp;
    QString FDownloadedFile;
    QString FTargetVersion;
    QString FExpectedSHA256;
    qint64 FProcessId = 0;
    QString FInstallDir;
    QString FBackupFile;
    // The backup copy of this run was made: only that copy may be put back.
    bool m_backupMade = false;
};
