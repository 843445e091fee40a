/*
 * Shows a modal message with an optional picture and a single confirm button, in a dialog that
 * grows with its text. showMessage() fills the dialog through prepare(), which ends by letting
 * fitText() choose the height, and then blocks in exec(), where showEvent() centres the finished
 * size. The button, the keys and the title bar's close button all end in done(), which empties the
 * dialog before closing it. The shared instance thus starts each message without the previous
 * text, picture or height.
 */
#include "app/ui/DialogMessage.h"
#include "app/ui/RostivalApplication.h"

#include "app/ui/BaseWindows.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

// Filled by instance() on first use; the constructor leaves it alone.
TfrmDialogMessage *frmDialogMessage = nullptr;

namespace {
const QString OkCaption = QStringLiteral("تایید");
const int DialogWidth = 550;
// The least height as well as the usual one: fitText() only goes up from here, and clear() comes
// back to it.
const int DialogHeight = 200;
const int PictureSize = 44;
} // namespace

TfrmDialogMessage *TfrmDialogMessage::instance()
{
    if (!frmDialogMessage)
        frmDialogMessage = new TfrmDialogMessage;
    return frmDialogMessage;
}

TfrmDialogMessage::TfrmDialogMessage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDialogMessage"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(ProgramNameFa);
    setModal(true);
    setFixedSize(DialogWidth, DialogHeight);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Status strip: the two pictures share one cell, at most one of them is visible.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlStatus"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("#pnlStatus { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
                             .arg(BaseLook::bandEnd().name(), BaseLook::bandStart().name()));
    strip->setFixedHeight(PictureSize + 16);
    auto *stripLayout = new QGridLayout(strip);
    stripLayout->setContentsMargins(0, 8, 0, 8);
    m_warning = new QLabel(strip);
    m_warning->setObjectName(QStringLiteral("mtWarning"));
    m_warning->setPixmap(BasePixmap(QStringLiteral("warning"), PictureSize));
    m_ok = new QLabel(strip);
    m_ok->setObjectName(QStringLiteral("mtOk"));
    m_ok->setPixmap(BasePixmap(QStringLiteral("success"), PictureSize));
    // Both start hidden and prepare() shows the one that matches, so any other message type leaves
    // the strip without a picture.
    for (QLabel *pic : {m_warning, m_ok}) {
        pic->setFixedSize(PictureSize, PictureSize);
        stripLayout->addWidget(pic, 0, 0, Qt::AlignCenter);
        pic->hide();
    }
    root->addWidget(strip);

    // The text panel grows the dialog for long messages (an import's summary, a list of
    // missing columns) and scrolls only when even the grown dialog cannot hold it.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrMessage"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the label take the width of the viewport, which its word wrap needs, and become taller
    // than the viewport when the text is long.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    sPanel1 = new QLabel;
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setAlignment(Qt::AlignCenter);
    sPanel1->setWordWrap(true);
    // Characters such as < and & in a message appear as written and are not read as markup.
    sPanel1->setTextFormat(Qt::PlainText);
    sPanel1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sPanel1->setContentsMargins(20, 6, 20, 6);
    QFont f = sPanel1->font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    sPanel1->setFont(f);
    m_scroll->setWidget(sPanel1);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which switches the label's background filling on.
    sPanel1->setAutoFillBackground(false);
    root->addWidget(m_scroll, 1);

    auto *bar = new QWidget(this);
    // The bar and the strip are kept as members because fitText() adds their heights to that of
    // the text.
    m_bar = bar;
    m_strip = strip;
    bar->setObjectName(QStringLiteral("pnlButtons"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#pnlButtons { background: %1; border-top: 1px solid %2; }")
                           .arg(BaseLook::barBackground().name(), BaseLook::barBorder().name()));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 8, 14, 8);
    sSpeedButton1 = new QPushButton(BaseIcon(QStringLiteral("ok")), OkCaption, bar);
    sSpeedButton1->setObjectName(QStringLiteral("sSpeedButton1"));
    sSpeedButton1->setIconSize(QSize(20, 20));
    sSpeedButton1->setMinimumSize(110, 34);
    // Enter is handled by keyPressEvent(), so the button need not become the dialog's default.
    sSpeedButton1->setAutoDefault(false);
    sSpeedButton1->setCursor(Qt::PointingHandCursor);
    barLayout->addWidget(sSpeedButton1); // first in a right-to-left row: bottom right
    barLayout->addStretch(1);
    root->addWidget(bar);

    connect(sSpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
}

// Can be called without showing the dialog. The text has to be set before fitText(), which
// measures the label.
void TfrmDialogMessage::prepare(const QString &text, TMsgDlgType icon)
{
    sPanel1->setText(text);
    m_warning->setVisible(icon == mtWarning);
    m_ok->setVisible(icon == mtOk);
    fitText();
}

void TfrmDialogMessage::fitText()
{
    // The usual height for one or two lines; taller, up to most of the screen, for more.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Measured as if the vertical scroll bar were there, so the height is still enough for the
    // narrower, more wrapped text when it appears.
    const int textHeight = sPanel1->heightForWidth(DialogWidth - scrollBar);
    // Example with a bar of 50: a text of 40 gives 60 + 40 + 50 + 12 = 162, and the dialog stays
    // at 200; a text of 300 gives 422, and it grows to that.
    const int wanted = m_strip->minimumHeight() + textHeight + m_bar->sizeHint().height() + 12;
    // The limit used when there is no screen to ask.
    int most = 700;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        most = qMax(DialogHeight, screen->availableGeometry().height() * 4 / 5);
    // The upper limit is four fifths of the available height, 832 on 1040, and never under
    // DialogHeight, so the bounds stay in order on a very low screen. Beyond it the text scrolls.
    setFixedSize(DialogWidth, qBound(DialogHeight, wanted, most));
}

void TfrmDialogMessage::showMessage(const QString &text, TMsgDlgType icon)
{
    prepare(text, icon);
    // Returns once the dialog is closed; by then done() has already cleared the text.
    exec();
}

void TfrmDialogMessage::clear()
{
    sPanel1->clear();
    m_warning->hide();
    m_ok->hide();
    setFixedSize(DialogWidth, DialogHeight);
}

// accept() and reject() both come through here, which makes it the one place to clean up however
// the dialog is closed. Clearing first means that slots on the finished signal find the dialog
// empty.
void TfrmDialogMessage::done(int result)
{
    clear();
    QDialog::done(result);
}

void TfrmDialogMessage::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter and Esc differ only in the dialog's result code, which showMessage() does not pass
        // on.
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfrmDialogMessage::showEvent(QShowEvent *event)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Relies on the size fitText() has already set. On an area of 1920 by 1040 the centre is
        // (959, 519), so a dialog of 550 by 200 goes to (684, 419).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    sSpeedButton1->setFocus();
    QDialog::showEvent(event);
}
