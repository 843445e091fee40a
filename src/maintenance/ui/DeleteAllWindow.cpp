/*
 * A password box and a button drive one call to DeleteAllData, and Confirm turns what comes back
 * into a message. The call reports either by its outcome value (wrong password, backup failed,
 * done) or by throwing RostivalError, and the two paths are handled separately. While it runs, a
 * callback moves the progress bar. The bar is hidden again on both paths, and the focus returns to
 * the password box.
 */
#include "maintenance/ui/DeleteAllWindow.h"

#include "app/core/Home.h"
#include "app/ui/Ports.h"
#include "maintenance/core/DeleteAll.h"
#include "maintenance/core/MaintenanceTexts.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("حذف کلیه اطلاعات");
const QString BackupWhere = QStringLiteral("پشتیبان اطلاعات پیش از حذف در این فایل نگه داشته شد:");
const QString NothingDeleted = QStringLiteral("هیچ اطلاعاتی حذف نشد.");
} // namespace

TfrmDeleteAll::TfrmDeleteAll(TDM &dm, const AppHome &home, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_dm(dm)
    , m_home(home)
{
    setObjectName(QStringLiteral("frmDeleteAll"));
    setWindowTitle(Title);
    setLayoutDirection(Qt::RightToLeft);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(18, 16, 18, 16);
    root->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(MaintenanceText::DeleteAllPasswordLabel, this));
    edtConfirm = new QLineEdit(this);
    edtConfirm->setObjectName(QStringLiteral("edtConfirm"));
    edtConfirm->setEchoMode(QLineEdit::Password);
    row->addWidget(edtConfirm, 1);
    btnOk = new QPushButton(MaintenanceText::DeleteAllConfirm, this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Enter in the password box presses it.
    btnOk->setDefault(true);
    row->addWidget(btnOk);
    root->addLayout(row);
    prgDelete = new QProgressBar(this);
    prgDelete->setObjectName(QStringLiteral("prgDelete"));
    prgDelete->setRange(0, 100);
    prgDelete->hide();
    root->addWidget(prgDelete);
    connect(btnOk, &QPushButton::clicked, this, &TfrmDeleteAll::Confirm);
    setFixedSize(420, 110);
}

void TfrmDeleteAll::showEvent(QShowEvent *event)
{
    prgDelete->hide();
    // Centred on the desktop.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // move() places the frame's top-left corner, so the frame rectangle is centred in the area
        // left free by task bars and its corner is used.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    edtConfirm->setFocus();
}

void TfrmDeleteAll::Confirm()
{
    // Declared outside the try block because the switch below still reads it. After an exception
    // it holds no answer, so the handler returns before the switch.
    TDeleteAllOutcome outcome;
    try {
        // Override cursors stack in Qt, so this one needs exactly one restore: after the call, or
        // in the handler.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        outcome = DeleteAllData(m_dm, m_home, edtConfirm->text(), now(), [this](int progress) {
            // The value is set before the bar is shown, so a second run doesn't first display
            // where the last one stopped.
            prgDelete->setValue(progress);
            prgDelete->show();
            // Lets the bar repaint during the long call. User input is held back, otherwise a
            // second click on the button could enter Confirm again in the middle of the deletion.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        QApplication::restoreOverrideCursor();
    } catch (const RostivalError &e) {
        // The engine refused a table: the transaction is undone and every table keeps its rows.
        QApplication::restoreOverrideCursor();
        prgDelete->hide();
        Ports::errors().showError(e.userMessage() + QLatin1Char('\n') + NothingDeleted);
        edtConfirm->setFocus();
        return;
    }
    prgDelete->hide();
    switch (outcome.result) {
    case TDeleteAllResult::WrongPassword:
        ShowMessage(MaintenanceText::MsgWrongPassword, mtWarning);
        break;
    case TDeleteAllResult::BackupFailed:
        ShowMessage(MaintenanceText::MsgBackupFailed + QLatin1Char('\n') + NothingDeleted, mtWarning);
        break;
    case TDeleteAllResult::Done:
        ShowMessage(MaintenanceText::MsgDeleteAllDone + QLatin1Char('\n') + BackupWhere + QLatin1Char('\n')
                        + QDir::toNativeSeparators(outcome.backupPath),
                    mtOk);
        break;
    }
    edtConfirm->setFocus();
}
