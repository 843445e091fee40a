#include "app/ui/DialogDelete.h"

#include "app/ui/BaseWindows.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmDialogDelete *frmDialogDelete = nullptr;

namespace {
const QString Question = QStringLiteral("آیا از حذف این مورد اطمینان دارید ؟");
} // namespace

TfrmDialogDelete *TfrmDialogDelete::instance()
{
    if (!frmDialogDelete)
        frmDialogDelete = new TfrmDialogDelete;
    return frmDialogDelete;
}

TfrmDialogDelete::TfrmDialogDelete(QWidget *parent)
    // A title but no title-bar buttons: the answer comes from the two buttons.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDialogDelete"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setFixedSize(440, 176);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(24, 18, 24, 18);
    bodyLayout->setSpacing(16);
    auto *picture = new QLabel(body);
    picture->setObjectName(QStringLiteral("imgQuestion"));
    picture->setPixmap(BasePixmap(QStringLiteral("question-delete"), 52));
    picture->setFixedSize(52, 52);
    bodyLayout->addWidget(picture, 0, Qt::AlignVCenter);
    lblQuestion = new QLabel(Question, body);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    QFont f = lblQuestion->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    lblQuestion->setFont(f);
    bodyLayout->addWidget(lblQuestion, 1);
    root->addWidget(body, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    bar->setAttribute(Qt::WA_StyledBackground);
    const QColor a = BaseLook::accent();
    bar->setStyleSheet(
        QStringLiteral("#pnlButtons { background: %1; border-top: 1px solid %2; }"
                       "QPushButton { border: 1px solid transparent; border-radius: 8px; background: transparent; }"
                       "QPushButton:hover { background: rgba(%3,%4,%5,30); border-color: rgba(%3,%4,%5,70); }"
                       "QPushButton:pressed { background: rgba(%3,%4,%5,60); }"
                       "QPushButton:focus { border-color: rgba(%3,%4,%5,110); }")
            .arg(BaseLook::barBackground().name(), BaseLook::barBorder().name())
            .arg(a.red()).arg(a.green()).arg(a.blue()));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 6, 14, 6);

    auto makeButton = [bar](const QString &name, const QString &icon) {
        auto *b = new QPushButton(bar);
        b->setObjectName(name);
        b->setIcon(BaseIcon(icon));
        b->setIconSize(QSize(32, 32));
        b->setFixedSize(48, 48);
        b->setFlat(true);
        // Enter is the dialog's own key (confirm), whichever button has the focus.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    btnOk = makeButton(QStringLiteral("btnOk"), QStringLiteral("ok"));
    btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("cancel"));
    barLayout->addWidget(btnOk);       // right
    barLayout->addStretch(1);
    barLayout->addWidget(btnCancel);   // left
    root->addWidget(bar);

    connect(btnOk, &QPushButton::clicked, this, [this] {
        m_outcome = fmDelete;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_outcome = fmCancel;
        reject();
    });
}

TFormMode TfrmDialogDelete::ask(TDeleteFormMode kind)
{
    DeleteFormMode = kind;
    exec();
    return m_outcome;
}

void TfrmDialogDelete::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnOk->click();
        return;
    case Qt::Key_Escape:
        btnCancel->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfrmDialogDelete::showEvent(QShowEvent *event)
{
    // A new showing starts undecided: anything but confirm counts as cancel.
    m_outcome = fmCancel;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    btnCancel->setFocus();
    QDialog::showEvent(event);
}
