#pragma once
// The backup and restore window: a backup to a file the user names, a restore from a file the
// user chooses, and the list of the backups the program keeps itself (automatic ones, the one
// before Delete all, the database the latest restore replaced), any of which can be restored
// without looking for files. Window number 35 of the access rights.
#include "app/ui/BaseWindows.h"

class AppHome;
class QGroupBox;
class QLabel;
class QTableWidget;

class TfrmBackup : public TfrmBaseInsert {
    Q_OBJECT
public:
    static constexpr int FormId = 35;

    TfrmBackup(TDM &dm, const AppHome &home, QWidget *parent = nullptr);

    QToolButton *btnSave = nullptr;   // "..." of the backup section
    QToolButton *btnLoad = nullptr;   // "..." of the restore section
    QTableWidget *dbgBackups = nullptr;
    QToolButton *btnRestoreListed = nullptr;

    // Backup: the save dialog, then a backup to the chosen name + ".bak".
    void Backup();
    // Restore: the open dialog, then a restore of the chosen file.
    void Restore();
    // Restores the backup of the list's current row.
    void RestoreListed();
    // Reads the list of kept backups again.
    void refreshList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void restoreFile(const QString &file);

    TDM &m_dm;
    const AppHome &m_home;
};
