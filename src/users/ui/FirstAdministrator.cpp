/*
 * Builds the window that makes the first account and turns its four boxes into one call of
 * CreateAdministrator. The constructor lays out caption band, form and button bar. The create
 * button, and Enter in the last box, both lead to createAdministrator, which checks the account
 * boxes, then the repeated password, and only then writes. The new key is kept in m_created before
 * the dialog is accepted, so a caller can read it through createdUser once the dialog has
 * returned.
 */
#include "users/ui/FirstAdministrator.h"

#include "app/ui/BaseWindows.h"
#include "app/ui/Ports.h"
#include "app/ui/WindowHelpers.h"
#include "users/core/AccountCheck.h"
#include "users/core/Users.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ProductName = QStringLiteral("کیلمکس");
const QString LblUserName = QStringLiteral("نام کاربری :");
const QString LblPassword = QStringLiteral("رمز عبور :");
const QString FullName = QStringLiteral("نام و نام خانوادگی");

const QString Title = QStringLiteral("تعریف مدیر سیستم");
const QString Intro = QStringLiteral(
    "هنوز هیچ کاربری در برنامه تعریف نشده است.\n"
    "برای شروع، حساب مدیر سیستم را تعریف نمایید؛ سپس با همین حساب وارد برنامه شوید.");
const QString LblRepeat = QStringLiteral("تکرار رمز عبور :");
const QString BtnCreate = QStringLiteral("ثبت مدیر سیستم");
const QString BtnExit = QStringLiteral("خروج");
const QString MsgPasswordsDiffer = QStringLiteral("رمز عبور و تکرار آن یکسان نیست");
} // namespace

// Every widget gets a parent in the Qt object tree, so nothing here is deleted by hand. The root
// layout has no margins, which lets the caption band and the button bar reach the window's edges;
// the form keeps its own margins inside content.
TfrmFirstAdministrator::TfrmFirstAdministrator(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmFirstAdministrator"));
    setWindowTitle(ProductName + QStringLiteral(" - ") + Title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *band = new TPictureBand(this);
    band->setCaption(Title);
    root->addWidget(band);

    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(22, 16, 22, 12);
    layout->setSpacing(12);
    auto *intro = new QLabel(Intro, content);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    // AlignLeading follows the layout direction, so the labels stand at the right in this
    // right-to-left window.
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    // The object name set here is also how a failed check can name its box; see the repeat check
    // in createAdministrator.
    auto makeEdit = [content](const char *name) {
        auto *edit = new QLineEdit(content);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(240);
        edit->setMinimumHeight(28);
        return edit;
    };
    edtUser = makeEdit("edtUser");
    edtName = makeEdit("edtName");
    edtPass = makeEdit("edtPass");
    edtPass->setEchoMode(QLineEdit::Password);
    edtPassRepeat = makeEdit("edtPassRepeat");
    edtPassRepeat->setEchoMode(QLineEdit::Password);
    form->addRow(LblUserName, edtUser);
    form->addRow(FullName + QStringLiteral(" :"), edtName);
    form->addRow(LblPassword, edtPass);
    form->addRow(LblRepeat, edtPassRepeat);
    layout->addLayout(form);
    // The stretch of 1 gives spare height to the form; band and button bar keep theirs.
    root->addWidget(content, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    // Needed for a plain QWidget to paint the background and top line from the style sheet. The
    // #pnlButtons selector keeps both off the buttons inside the bar.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#pnlButtons { background: %1; border-top: 1px solid %2; }")
                           .arg(BaseLook::barBackground().name(), BaseLook::barBorder().name()));
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(16, 10, 16, 10);
    btnOk = new QPushButton(BaseIcon(QStringLiteral("ok")), BtnCreate, bar);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // With autoDefault on, a focused button would take Enter as a click; off, the key reaches
    // keyPressEvent, which moves the focus on.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(BaseIcon(QStringLiteral("back")), BtnExit, bar);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOk);
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    root->addWidget(bar);

    connect(btnOk, &QPushButton::clicked, this, [this] { createAdministrator(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtUser->setFocus(Qt::OtherFocusReason);
}

QString TfrmFirstAdministrator::passwordsDifferMessage()
{
    return MsgPasswordsDiffer;
}

// Returns true only after the account is written and the dialog accepted. Both failure paths
// return before CreateAdministrator, so m_created stays 0 and the window stays open.
bool TfrmFirstAdministrator::createAdministrator()
{
    if (const TCheck account = CheckAccountBoxes(edtUser->text(), edtPass->text()); !account.passed()) {
        // The pairs tie the names User and Pass to their boxes, whose object names differ
        // (edtUser, edtPass).
        ShowCheck(this, account, {{QStringLiteral("User"), edtUser}, {QStringLiteral("Pass"), edtPass}});
        return false;
    }
    if (edtPassRepeat->text() != edtPass->text()) {
        edtPassRepeat->clear();
        // No pairs are needed here, because the failure carries the box's own object name. Only
        // the repeat was emptied, so the first password need not be typed again.
        ShowCheck(this, TCheck::fail(MsgPasswordsDiffer, edtPassRepeat->objectName()));
        return false;
    }
    // Both names lose blanks at their ends, so "  admin " is stored as "admin"; the password goes
    // on exactly as typed, blanks included.
    m_created = CreateAdministrator(m_dm, edtUser->text().trimmed(), edtName->text().trimmed(), edtPass->text());
    edtPass->clear();
    edtPassRepeat->clear();
    accept();
    return true;
}

// Enter and Esc are handled without QDialog, whose own handling would press a default button or
// reject the dialog.
void TfrmFirstAdministrator::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on through the boxes; in the last one it creates the account.
        if (focusWidget() == edtPassRepeat)
            createAdministrator();
        else
            focusNextChild();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Leaving goes only through the exit button or closing the window.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
