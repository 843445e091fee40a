/*
 * Puts a modal confirm-or-cancel question on screen and hands back the answer as a form mode. A
 * caller takes the shared dialog from instance() and calls ask(), which notes the active window,
 * blocks in exec() and then returns m_outcome. showEvent() runs inside that exec(): it resets the
 * outcome, places the dialog and sets the focus. The button handlers store the answer and close
 * the dialog, and Enter and Esc go through the same handlers by clicking the buttons.
 */
#include "app/ui/DialogDelete.h"
#include "app/ui/RostivalApplication.h"

#include "app/ui/BaseWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Null until instance() first runs; the constructor does not set it, so a dialog built directly
// stays separate from the shared one.
TfrmDialogDelete *frmDialogDelete = nullptr;

TfrmDialogDelete *TfrmDialogDelete::instance()
{
    // Created without a parent, so no window deletes the shared dialog when it is itself
    // destroyed.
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
    setWindowTitle(ProgramNameFa);
    setModal(true);
    setFixedSize(550, 200);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The message dialog's look: a coloured strip with the picture, the text under it, the
    // button bar at the bottom.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlStatus"));
    strip->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the gradient to the strip; a bare background rule would also reach
    // the picture label inside it.
    strip->setStyleSheet(QStringLiteral("#pnlStatus { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
                             .arg(BaseLook::bandEnd().name(), BaseLook::bandStart().name()));
    // The picture's 44 pixels plus the layout's margins of 8 above and 8 below, 60 in all.
    strip->setFixedHeight(44 + 16);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 8, 0, 8);
    auto *picture = new QLabel(strip);
    picture->setObjectName(QStringLiteral("imgQuestion"));
    picture->setPixmap(BasePixmap(QStringLiteral("question-delete"), 44));
    picture->setFixedSize(44, 44);
    stripLayout->addWidget(picture, 0, Qt::AlignCenter);
    root->addWidget(strip);

    lblQuestion = new QLabel(DefaultDeleteQuestion, this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignCenter);
    lblQuestion->setContentsMargins(20, 6, 20, 6);
    QFont f = lblQuestion->font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    lblQuestion->setFont(f);
    // Stretch 1 gives the question all the height that the strip and the button bar leave over.
    root->addWidget(lblQuestion, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    bar->setAttribute(Qt::WA_StyledBackground);
    const QColor a = BaseLook::accent();
    // The first arg() call fills %1 and %2 together; each later one fills the lowest number left,
    // so red, green and blue land in %3, %4 and %5 wherever these occur.
    bar->setStyleSheet(
        QStringLiteral("#pnlButtons { background: %1; border-top: 1px solid %2; }"
                       "QPushButton { border: 1px solid transparent; border-radius: 8px; background: transparent; }"
                       "QPushButton:hover { background: rgba(%3,%4,%5,30); border-color: rgba(%3,%4,%5,70); }"
                       "QPushButton:pressed { background: rgba(%3,%4,%5,60); }"
                       "QPushButton:focus { border-color: rgba(%3,%4,%5,110); }")
            .arg(BaseLook::barBackground().name(), BaseLook::barBorder().name())
            .arg(a.red()).arg(a.green()).arg(a.blue()));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 4, 14, 4);

    // The buttons must be children of the bar, because the bar's style sheet gives them their
    // look.
    auto makeButton = [bar](const QString &name, const QString &icon) {
        auto *b = new QPushButton(bar);
        b->setObjectName(name);
        b->setIcon(BaseIcon(icon));
        b->setIconSize(QSize(26, 26));
        b->setFixedSize(40, 40);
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

    // The answer is stored before accept(), so a slot on the dialog's accepted or finished signal
    // already reads the new outcome.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        m_outcome = fmDelete;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_outcome = fmCancel;
        reject();
    });
}

// The result travels through m_outcome; the return code of exec() is not used.
TFormMode TfrmDialogDelete::ask(const QString &question)
{
    lblQuestion->setText(question);
    // The window that asks; the question sits over it.
    m_over = QApplication::activeWindow();
    // The active window has to be noted before this call, since afterwards the dialog itself is
    // the active one.
    exec();
    // Forgotten again, so a later showing that does not come through ask() is not centred over an
    // old window.
    m_over = nullptr;
    return m_outcome;
}

void TfrmDialogDelete::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Clicking the button matters: a plain accept() would close the dialog with the fmCancel
        // that showEvent() set.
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
    // Centred over the window that asks, kept on its screen; over the screen without one.
    QWidget *over = m_over && m_over != this && m_over->isVisible() ? m_over.data() : nullptr;
    // Without a usable asking window the primary screen is taken; that can be null too, and then
    // the position is not clamped.
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QPoint centre = over ? over->frameGeometry().center()
                               : (screen ? screen->availableGeometry().center() : QPoint(width() / 2, height() / 2));
    QRect place(QPoint(0, 0), frameGeometry().size());
    place.moveCenter(centre);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Example: on an area from 0 to 1919, a frame 550 wide centred at 1900 would start at 1626
        // and is pulled back to 1919 - 550 = 1369. The inner qMax keeps the upper limit from
        // falling below the lower one when the frame is larger than the area, which qBound does
        // not allow.
        place.moveLeft(qBound(area.left(), place.left(), qMax(area.left(), area.right() - place.width())));
        place.moveTop(qBound(area.top(), place.top(), qMax(area.top(), area.bottom() - place.height())));
    }
    move(place.topLeft());
    // Space therefore presses cancel at first, while Enter still confirms through keyPressEvent().
    btnCancel->setFocus();
    QDialog::showEvent(event);
}
