#pragma once
// The login window: a borderless rounded window in the middle of the desktop with the user
// list, the chosen user's picture and the password box. It closes only after a successful
// login; closing it any other way (the close picture, Alt+F4) leaves blnLogin false, and the
// program then ends.
#include "app/core/DataModule.h"

#include <QDialog>
#include <QIcon>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(TDM &dm, QWidget *parent = nullptr);

    QLabel *Img1 = nullptr;
    QComboBox *cmbUserName = nullptr; // items carry the UsersID
    QLineEdit *edtPass = nullptr;
    QPushButton *btnLogin = nullptr;
    QLabel *lblMsg = nullptr;
    QToolButton *btnClose = nullptr;

    // True once a login succeeded.
    bool blnLogin = false;
    // The UsersID of the user who logged in, 0 before that.
    int loggedInUser() const { return m_user; }

    // What showing the window does: the user list filled (the first administrator chosen),
    // the password box empty and focused, no notice.
    void prepare();
    // Checks the chosen user's password: on success remembers the user and closes the window,
    // otherwise shows the notice, empties the password box and focuses the user list.
    bool tryLogin();

    // The notice of a failed login.
    static QString failedNotice();

    // Every way of closing switches the keyboard to the Persian layout.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showChosenPicture();

    TDM &m_dm;
    int m_user = 0;
    QIcon m_closeIcon;
    QIcon m_closeHoverIcon;
};
