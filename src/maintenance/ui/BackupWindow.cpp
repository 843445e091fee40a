/*
 * Builds the backup window and runs its three actions: writing a backup to a chosen file,
 * restoring from a chosen file, and restoring one of the kept backups listed in a table. Both
 * restore paths meet in restoreFile, which reports the outcome and fills the list again. The table
 * doubles as the store for the file paths, which refreshList puts in and RestoreListed takes out.
 * The work runs in the calling thread, so the window does not respond until it ends.
 */
#include "maintenance/ui/BackupWindow.h"

#include "app/core/Home.h"
#include "app/ui/Ports.h"
#include "maintenance/core/Backup.h"
#include "maintenance/core/MaintenanceTexts.h"
#include "users/ui/AccessControl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString KeptSection = QStringLiteral("پشتیبان‌های نگه داشته شده :");
const QString KeptInstruction = QStringLiteral("پشتیبان‌های خودکار روزانه و پشتیبان پیش از حذف کلیه اطلاعات");
const QString ColumnDate = QStringLiteral("تاریخ");
const QString ColumnKind = QStringLiteral("نوع");
const QString ColumnFile = QStringLiteral("فایل");
const QString KindAutomatic = QStringLiteral("خودکار روزانه");
const QString KindBeforeDelete = QStringLiteral("پیش از حذف کلیه اطلاعات");
const QString KindBeforeRestore = QStringLiteral("پیش از آخرین بازیابی");
const QString KindOther = QStringLiteral("سایر");
const QString TipRestoreListed = QStringLiteral("بازیابی پشتیبان انتخاب شده");
const QString MsgChooseListed = QStringLiteral("یک پشتیبان را از فهرست انتخاب نمایید");

// The switch has no default, so a compiler can warn when a new kind is added without a text. The
// empty return covers a value outside the enumeration.
QString kindText(TBackupKind kind)
{
    switch (kind) {
    case TBackupKind::Automatic: return KindAutomatic;
    case TBackupKind::BeforeDeleteAll: return KindBeforeDelete;
    case TBackupKind::BeforeRestore: return KindBeforeRestore;
    case TBackupKind::Other: return KindOther;
    }
    return {};
}

// A section: its caption as the box title, the instruction and a "..." button beside it.
QToolButton *addSection(QWidget *parent, QVBoxLayout *layout, const QString &caption, const QString &instruction,
                        const char *buttonName)
{
    auto *box = new QGroupBox(caption, parent);
    auto *row = new QHBoxLayout(box);
    // The stretch of 1 gives the instruction the spare width, which keeps the button at the end of
    // the row. Qt's parent links own the widgets, so the returned pointer must not be deleted by
    // the caller.
    row->addWidget(new QLabel(instruction, box), 1);
    auto *button = new QToolButton(box);
    button->setObjectName(QLatin1String(buttonName));
    button->setText(QStringLiteral("..."));
    button->setMinimumWidth(44);
    row->addWidget(button);
    layout->addWidget(box);
    return button;
}
} // namespace

TfrmBackup::TfrmBackup(TDM &dm, const AppHome &home, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
    , m_home(home)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(MaintenanceText::BackupWindowTitle);
    // The entry base's save button has nothing to save here.
    btnOk->hide();
    // Disabled as well as hidden, so the button cannot be triggered by other means than a click.
    setButtonEnabled(btnOk, false);

    btnSave = addSection(Content, ContentLayout, MaintenanceText::BackupSection, MaintenanceText::BackupInstruction,
                         "btnSave");
    btnLoad = addSection(Content, ContentLayout, MaintenanceText::RestoreSection, MaintenanceText::RestoreInstruction,
                         "btnLoad");
    connect(btnSave, &QToolButton::clicked, this, &TfrmBackup::Backup);
    connect(btnLoad, &QToolButton::clicked, this, &TfrmBackup::Restore);

    auto *kept = new QGroupBox(KeptSection, Content);
    auto *keptLayout = new QVBoxLayout(kept);
    keptLayout->addWidget(new QLabel(KeptInstruction, kept));
    // Starts with no rows; refreshList fills it when the window is shown. The column order of
    // date, kind and file is fixed there too, so the headers and refreshList have to change
    // together.
    dbgBackups = new QTableWidget(0, 3, kept);
    dbgBackups->setObjectName(QStringLiteral("dbgBackups"));
    dbgBackups->setHorizontalHeaderLabels({ColumnDate, ColumnKind, ColumnFile});
    dbgBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows and one at a time, because RestoreListed restores a single file and takes the
    // first selected row.
    dbgBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBackups->verticalHeader()->hide();
    // Date and kind take the width of their contents, and the file name in the last column gets
    // what is left.
    dbgBackups->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    dbgBackups->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    dbgBackups->horizontalHeader()->setStretchLastSection(true);
    dbgBackups->setMinimumHeight(190);
    keptLayout->addWidget(dbgBackups);
    auto *keptBar = new QHBoxLayout;
    keptBar->addStretch(1);
    btnRestoreListed = new QToolButton(kept);
    btnRestoreListed->setObjectName(QStringLiteral("btnRestoreListed"));
    btnRestoreListed->setText(TipRestoreListed);
    btnRestoreListed->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnRestoreListed->setIcon(BaseIcon(QStringLiteral("ok")));
    keptBar->addWidget(btnRestoreListed);
    keptLayout->addLayout(keptBar);
    ContentLayout->addWidget(kept, 1);
    connect(btnRestoreListed, &QToolButton::clicked, this, &TfrmBackup::RestoreListed);
    // The signal's row and column are dropped by the slot, which reads the table's selection
    // instead; a double click has already selected the row by then.
    connect(dbgBackups, &QTableWidget::cellDoubleClicked, this, &TfrmBackup::RestoreListed);

    setFixedSize(680, 720);
    RegisterGovernedWindow(FormId, this);
}

// Access rights are applied before the base class handles the event and again on each showing. The
// list is read anew each time too, so backups made while the window was closed appear.
void TfrmBackup::showEvent(QShowEvent *event)
{
    ApplyUserAccess(this, FormId);
    TfrmBaseInsert::showEvent(event);
    refreshList();
}

void TfrmBackup::refreshList()
{
    const QVector<TBackupEntry> entries = ListBackups(m_home);
    dbgBackups->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        const TBackupEntry &e = entries.at(r);
        auto *date = new QTableWidgetItem(BackupTimeText(e.made));
        // The full path travels in the date item's user data, since the file column shows only the
        // name. RestoreListed reads it from column 0, so it has to stay on this item.
        date->setData(Qt::UserRole, e.path);
        // The table takes ownership of the item and deletes the one it replaces, so refilling does
        // not leak.
        dbgBackups->setItem(r, 0, date);
        dbgBackups->setItem(r, 1, new QTableWidgetItem(kindText(e.kind)));
        auto *file = new QTableWidgetItem(QFileInfo(e.path).fileName());
        file->setToolTip(QDir::toNativeSeparators(e.path));
        dbgBackups->setItem(r, 2, file);
    }
    // Leaves no current cell after filling. RestoreListed falls back to the current row, so one
    // left over from the earlier list could now stand for another file.
    dbgBackups->setCurrentCell(-1, -1);
}

void TfrmBackup::Backup()
{
    const QString chosen = Ports::files().saveFileName(this, MaintenanceText::BackupInstruction, QString(), QString());
    // An empty name means that the dialog was cancelled, and the method ends without a message.
    if (chosen.isEmpty())
        return;
    // Override cursors are stacked in Qt, so each set needs its restore, and an early return
    // between the two would leave the wait cursor on. It is taken off before the message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TBackupOutcome outcome = WriteBackup(m_dm, BackupFileName(chosen));
    QApplication::restoreOverrideCursor();
    if (outcome.ok)
        ShowMessage(MaintenanceText::MsgBackupDone, mtOk);
    else
        ShowMessage(MaintenanceText::MsgBackupFailed, mtWarning);
}

void TfrmBackup::Restore()
{
    const QString chosen = Ports::files().openFileName(this, MaintenanceText::RestoreInstruction, QString());
    if (chosen.isEmpty())
        return;
    restoreFile(chosen);
}

void TfrmBackup::RestoreListed()
{
    // The row the user chose: nothing is chosen for them, so no restore happens by mistake.
    const QModelIndexList chosen = dbgBackups->selectionModel()->selectedRows();
    // The current row stands in when nothing is selected. On a freshly filled list the selection
    // is empty and currentRow() is -1, so item stays null and the user is asked to choose.
    const int row = chosen.isEmpty() ? dbgBackups->currentRow() : chosen.first().row();
    const QTableWidgetItem *item = row >= 0 ? dbgBackups->item(row, 0) : nullptr;
    if (!item) {
        ShowMessage(MsgChooseListed, mtWarning);
        return;
    }
    restoreFile(item->data(Qt::UserRole).toString());
}

// Does not ask for confirmation: a caller reaching this point starts the restore at once. On
// refusal the reason goes on a second line below the general failure text.
void TfrmBackup::restoreFile(const QString &file)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TRestoreOutcome outcome = RestoreBackup(m_dm, m_home, file);
    QApplication::restoreOverrideCursor();
    if (outcome.ok())
        ShowMessage(MaintenanceText::MsgRestoreDone, mtOk);
    else
        ShowMessage(MaintenanceText::MsgRestoreFailed + QLatin1Char('\n') + RestoreRefusalText(outcome.refusal), mtWarning);
    // Done after a failure as well, because the kept backups include a kind made before a restore,
    // and the attempt may have changed what is on disk.
    refreshList();
}
