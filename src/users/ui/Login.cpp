/*
 * Logs a user in through a frameless dialog that draws its own shape. Each show runs prepare,
 * which resets the login state, fills the user list and picks a user; changing the choice reloads
 * the picture. tryLogin asks LoginUser about the chosen key and, on success, sets blnLogin, m_user
 * and the session's user before accepting. Accepting and rejecting both end in done, which lets a
 * result through only when blnLogin is set, so that flag must be set first.
 */
#include "users/ui/Login.h"

#include "app/ui/BaseWindows.h"
#include "app/ui/UGeneral.h"
#include "platform/core/KeyboardLayout.h"
#include "users/core/Session.h"
#include "users/core/UserRecord.h"
#include "users/core/Users.h"
#include "users/ui/JpegPicture.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString ProductName = QStringLiteral("کیلمکس");
const QString LblUserName = QStringLiteral("نام کاربری :");
const QString LblPassword = QStringLiteral("رمز عبور :");
const QString BtnLogin = QStringLiteral("ورود");
const QString TipClose = QStringLiteral("بازگشت");
// Says only that the login failed; never which part was wrong, never what was typed.
const QString FailedNotice = QStringLiteral("ورود ناموفق بود؛ دوباره تلاش کنید");
const QString InactiveNotice = QStringLiteral("این حساب کاربری غیرفعال است؛ مدیر سیستم باید آن را فعال کند");

// Shared by paintEvent and resizeEvent: the drawn outline and the window mask must use the same
// radius, or the corners would be cut differently from the line.
const int CornerRadius = 20;
const QSize WindowSize(380, 420);
const int PictureSize = 104;
} // namespace

// The frameless flag removes the title bar, so the window brings its own close button, its own
// Alt+F4 action and its own outline.
TfrmLogin::TfrmLogin(TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(ProductName);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setFixedSize(WindowSize);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(28, 12, 28, 22);
    root->setSpacing(8);

    // The close picture sits in the top corner at the end side (left in a right-to-left window).
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    m_closeIcon = BaseIcon(QStringLiteral("cancel"));
    // The hover icon is built from the Disabled pixmaps of the normal icon, added as ordinary
    // ones. The button can then look grey while it stays enabled and clickable.
    QIcon grey;
    for (int size : {16, 24, 32})
        grey.addPixmap(m_closeIcon.pixmap(QSize(size, size), QIcon::Disabled));
    m_closeHoverIcon = grey;
    btnClose->setIcon(m_closeIcon);
    btnClose->setIconSize(QSize(24, 24));
    btnClose->setAutoRaise(true);
    btnClose->setToolTip(TipClose);
    btnClose->setCursor(Qt::PointingHandCursor);
    // Keeps the focus in the login boxes when the close picture is clicked or Tab is pressed.
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    btnClose->installEventFilter(this);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(btnClose);
    root->addLayout(top);

    auto *lblProduct = new QLabel(ProductName, this);
    lblProduct->setObjectName(QStringLiteral("lblProductName"));
    QFont productFont = lblProduct->font();
    // The size is relative to the window's font: 10 points become 22.
    productFont.setPointSizeF(productFont.pointSizeF() * 2.2);
    productFont.setBold(true);
    lblProduct->setFont(productFont);
    lblProduct->setAlignment(Qt::AlignCenter);
    root->addWidget(lblProduct);

    Img1 = new QLabel(this);
    Img1->setObjectName(QStringLiteral("Img1"));
    Img1->setFixedSize(PictureSize, PictureSize);
    Img1->setAlignment(Qt::AlignCenter);
    Img1->setStyleSheet(QStringLiteral("#Img1 { background: rgba(255,255,255,150); border: 1px solid #c9d6dd; border-radius: 10px; }"));
    root->addWidget(Img1, 0, Qt::AlignHCenter);
    root->addSpacing(6);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    auto *lblUser = new QLabel(LblUserName, this);
    lblUser->setObjectName(QStringLiteral("lblUserName"));
    cmbUserName = new QComboBox(this);
    cmbUserName->setObjectName(QStringLiteral("cmbUserName"));
    cmbUserName->setMinimumHeight(30);
    lblUser->setBuddy(cmbUserName);
    auto *lblPass = new QLabel(LblPassword, this);
    lblPass->setObjectName(QStringLiteral("lblPass"));
    edtPass = new QLineEdit(this);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setEchoMode(QLineEdit::Password);
    edtPass->setMinimumHeight(30);
    lblPass->setBuddy(edtPass);
    form->addWidget(lblUser, 0, 0);
    form->addWidget(cmbUserName, 0, 1);
    form->addWidget(lblPass, 1, 0);
    form->addWidget(edtPass, 1, 1);
    form->setColumnStretch(1, 1);
    root->addLayout(form);
    root->addSpacing(6);

    btnLogin = new QPushButton(BtnLogin, this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setAutoDefault(false);
    btnLogin->setMinimumHeight(34);
    btnLogin->setCursor(Qt::PointingHandCursor);
    // Hover and pressed colours are derived from the accent, lighter by 15 percent and darker by a
    // factor of 1.2, so they follow it when it changes.
    const QColor accent = BaseLook::accent();
    btnLogin->setStyleSheet(QStringLiteral(
        "#btnLogin { background: %1; color: white; border: none; border-radius: 8px; font-weight: bold; }"
        "#btnLogin:hover { background: %2; }"
        "#btnLogin:pressed { background: %3; }")
                                .arg(accent.name(), accent.lighter(115).name(), accent.darker(120).name()));
    connect(btnLogin, &QPushButton::clicked, this, [this] { tryLogin(); });
    root->addWidget(btnLogin);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    // Keeps the line's room while the label is empty.
    lblMsg->setMinimumHeight(24);
    lblMsg->setStyleSheet(QStringLiteral("#lblMsg { color: #b3261e; }"));
    root->addWidget(lblMsg);
    root->addStretch(1);

    // Alt+F4 closes the window even where no window manager offers it.
    auto *closeKey = new QAction(this);
    closeKey->setObjectName(QStringLiteral("actClose"));
    closeKey->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    closeKey->setShortcutContext(Qt::WindowShortcut);
    connect(closeKey, &QAction::triggered, this, &QDialog::reject);
    addAction(closeKey);

    connect(cmbUserName, &QComboBox::currentIndexChanged, this, [this] { showChosenPicture(); });
}

QString TfrmLogin::failedNotice()
{
    return FailedNotice;
}

// Brings the window back to its starting state, so a user or notice from an earlier show does not
// linger.
void TfrmLogin::prepare()
{
    blnLogin = false;
    m_user = 0;
    lblMsg->clear();
    edtPass->clear();

    // Clearing, adding the first item and choosing the index each change the current index. With
    // signals on, each change would load a user record; blocked, the picture is loaded once, by
    // the call below.
    cmbUserName->blockSignals(true);
    cmbUserName->clear();
    // Stays -1 until an administrator turns up. With a list of clerk, administrator, administrator
    // it becomes 1 and the third entry no longer changes it.
    int firstAdministrator = -1;
    for (const UserListEntry &user : ListUsers(m_dm)) {
        cmbUserName->addItem(user.userName, user.usersId);
        if (firstAdministrator < 0 && user.userType == kUserTypeAdministrator)
            firstAdministrator = cmbUserName->count() - 1;
    }
    // Without an administrator the first user is chosen; an empty list gets -1, no choice.
    cmbUserName->setCurrentIndex(firstAdministrator >= 0 ? firstAdministrator : (cmbUserName->count() ? 0 : -1));
    cmbUserName->blockSignals(false);
    showChosenPicture();
    edtPass->setFocus(Qt::OtherFocusReason);
}

// Reads the chosen user's record afresh on each call. No choice or no record gives empty bytes,
// which clear the picture.
void TfrmLogin::showChosenPicture()
{
    const int usersId = ComboKey(cmbUserName);
    const std::optional<UserRecord> user = usersId > 0 ? LoadUserRecord(m_dm, usersId) : std::nullopt;
    ShowJpegPicture(Img1, user ? user->image : QByteArray());
}

bool TfrmLogin::tryLogin()
{
    blnLogin = false;
    const int usersId = ComboKey(cmbUserName);
    // With no user chosen LoginUser is not asked at all; the attempt counts as refused and shows
    // the general notice.
    const TLoginResult result = usersId > 0 ? LoginUser(m_dm, usersId, edtPass->text()) : TLoginResult::Refused;
    if (result != TLoginResult::Ok) {
        lblMsg->setText(result == TLoginResult::Inactive ? InactiveNotice : FailedNotice);
        edtPass->clear();
        cmbUserName->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The flag comes before accept, because done would otherwise turn the accepted result into
    // Rejected.
    blnLogin = true;
    m_user = usersId;
    SetLoggedInUserID(usersId);
    lblMsg->clear();
    edtPass->clear();
    accept();
    return true;
}

// accept, reject and closing the window all arrive here, which makes it the one place for the
// keyboard switch. While blnLogin is false the result is Rejected, whatever was passed in.
void TfrmLogin::done(int result)
{
    ActivatePersianKeyboardLayout();
    QDialog::done(blnLogin ? result : int(QDialog::Rejected));
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    prepare();
    // Centred on the desktop, whatever the parent.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // For a frameless window geometry is the whole window. On a free area of 1920 x 1040
        // starting at 0,0 the 380 x 420 window goes to 770,310; the free area leaves out the
        // taskbar.
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    activateWindow();
}

void TfrmLogin::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter anywhere in the window logs in.
        tryLogin();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Esc does not end the program; the close picture and Alt+F4 do.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Paints from back to front: the gradient, the coloured band, then the outline, so the line stays
// visible over the band.
void TfrmLogin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // window.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient background(frame.topLeft(), frame.bottomLeft());
    background.setColorAt(0.0, QColor(0xE8, 0xF1, 0xF4));
    background.setColorAt(1.0, QColor(0xFF, 0xFF, 0xFF));
    QPainterPath path;
    path.addRoundedRect(frame, CornerRadius, CornerRadius);
    painter.fillPath(path, background);
    // A band of the program's colour behind the product name.
    painter.save();
    // Without the clip the 6-pixel band would fill the square corners outside the rounded shape.
    painter.setClipPath(path);
    QLinearGradient band(frame.topLeft(), frame.topRight());
    // The start colour sits at the right, where a right-to-left window begins.
    band.setColorAt(0.0, BaseLook::bandEnd());
    band.setColorAt(1.0, BaseLook::bandStart());
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 6), band);
    painter.restore();
    painter.setPen(QPen(BaseLook::barBorder(), 1));
    painter.drawPath(path);
}

// Cuts the window itself to the rounded shape, since painting alone would leave its corners as
// part of the window. The mask consists of whole pixels, hence the conversion to an integer
// polygon.
void TfrmLogin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Only watches the button: the event goes on to QDialog's filter, so clicks and hovering still
// work as usual.
bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnClose) {
        // The close picture is drawn greyed while the mouse is over it.
        if (event->type() == QEvent::Enter)
            btnClose->setIcon(m_closeHoverIcon);
        else if (event->type() == QEvent::Leave)
            btnClose->setIcon(m_closeIcon);
    }
    return QDialog::eventFilter(watched, event);
}
