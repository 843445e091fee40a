#pragma once
// The automatic daily backup: at the first login of a day the program writes a backup to the
// home's Backup folder on a thread of its own (with a connection of its own), so the user
// works on meanwhile, and shows its progress in the main window's status bar.
#include "maintenance/core/Backup.h"

#include <QDate>
#include <QObject>
#include <QPointer>

class QLabel;
class QMainWindow;
class QProgressBar;
class QThread;

class TAutomaticBackup : public QObject {
    Q_OBJECT
public:
    TAutomaticBackup(const AppHome &home, QMainWindow *window);
    ~TAutomaticBackup() override;

    // Starts today's backup unless it was written already, automatic backups are off or one
    // is running. True when one was started.
    bool start(const QDate &today);
    bool isRunning() const { return m_thread != nullptr; }

Q_SIGNALS:
    void finished(bool ok, const QString &path);

private:
    void showTable(const QString &table);
    void done(const TBackupOutcome &outcome);

    const AppHome &m_home;
    QPointer<QMainWindow> m_window;
    QThread *m_thread = nullptr;
    QLabel *m_label = nullptr;
    QProgressBar *m_progress = nullptr;
    int m_tables = 0;
};
