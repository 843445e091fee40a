#pragma once
// The first start of a new database, which has no account yet: the window that creates the
// administrator (user name, full name, password typed twice) with its rights rows. Cancelling
// it ends the program, as nobody could log in.
#include "app/core/DataModule.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmFirstAdministrator : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFirstAdministrator(TDM &dm, QWidget *parent = nullptr);

    QLineEdit *edtUser = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtPass = nullptr;
    QLineEdit *edtPassRepeat = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // Validates (user name, password, the repeat matching), creates the account and closes
    // the window. False with a warning and the focus on the box at fault.
    bool createAdministrator();
    // UsersID of the account created, 0 before.
    int createdUser() const { return m_created; }

    static QString passwordsDifferMessage();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDM &m_dm;
    int m_created = 0;
};
