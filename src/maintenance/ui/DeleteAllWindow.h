#pragma once
// The Delete all window: the first account's password, a confirm button (Enter presses it)
// and a progress bar shown only while the twenty tables are emptied. For administrators
// only; the dashboard checks that before opening it.
#include "app/core/DataModule.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class AppHome;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrmDeleteAll : public QDialog {
    Q_OBJECT
public:
    TfrmDeleteAll(TDM &dm, const AppHome &home, QWidget *parent = nullptr);

    QLineEdit *edtConfirm = nullptr;
    QPushButton *btnOk = nullptr;
    QProgressBar *prgDelete = nullptr;

    // The time the backup before deleting is named after; the clock unless a test sets it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // "تایید": checks the password, backs up, empties the tables.
    void Confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM &m_dm;
    const AppHome &m_home;
};
