/*
 * Replaces the application's tooltips with a self-drawn balloon. The component in force watches
 * the whole application through an event filter: a tooltip event yields a text, which is measured,
 * placed near the mouse and handed to the balloon window to paint, and leaving, clicking, typing,
 * scrolling or a timer hides it again. Components share a list and the ssHint pointer; older ones
 * keep their filters installed but stay passive until they are last again. The window reads
 * colours and font from its owner whenever it measures or paints, so the owner must outlive it.
 */
#include "app/ui/HintBalloon.h"

#include "app/ui/BaseWindows.h"
#include "common/Errors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

TNorvastelHint *ssHint = nullptr;

namespace {

const int StripWidth = 18;
// Leaves 2 pixels between the 18-pixel strip and the text. ExtraWidth must stay equal to it, and
// ExtraHeight to the 4 taken off in paintEvent, or the text gets a different room from the one
// textSize measured.
const int TextOffset = 20;   // from the strip side
const int ExtraWidth = 20;
const int ExtraHeight = 4;
const int StandardCursorHeight = 20;

// Every live component in creation order; the last one is in force.
QList<TNorvastelHint *> &liveComponents()
{
    static QList<TNorvastelHint *> list;
    return list;
}

TNorvastelHint *requireComponent()
{
    if (!ssHint)
        throw RostivalError(QStringLiteral("You had to use this hint class with 'TNorvastelHint' component."));
    return ssHint;
}

// The balloon paints plain text, so markup is reduced first; otherwise its tags would show.
QString plainText(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The tooltip `widget` would show at `pos`: an item's own tooltip on a view's viewport,
// otherwise the widget's.
QString hintTextFor(QWidget *widget, const QPoint &pos)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(widget->parentWidget());
        view && view->viewport() == widget) {
        const QModelIndex index = view->indexAt(pos);
        return index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
    }
    return widget->toolTip();
}

} // namespace

// ---------------------------------------------------------------------------------------

QRect HintBalloonGeometry(QPoint mouse, QSize textSize, int cursorHeight, bool rightToLeft,
                          QRect desktop)
{
    // For a 100 x 16 text at mouse (1900, 500), cursor height 20, on a 1920 x 1080 desktop: w =
    // 120, h = 20, top = 522; left to right, left = 1903 would end at 2023, so it moves to 1800.
    const int w = textSize.width() + ExtraWidth;
    const int h = textSize.height() + ExtraHeight;
    int top = mouse.y() + cursorHeight + 2;
    // Right to left the balloon's right edge (exclusive) is 10 pixels left of the mouse.
    int left = rightToLeft ? mouse.x() - 10 - w : mouse.x() + 3;

    const int desktopBottom = desktop.y() + desktop.height(); // exclusive edges
    const int desktopRight = desktop.x() + desktop.width();
    if (top + h > desktopBottom)
        top = desktopBottom - h;
    if (left + w > desktopRight)
        left = desktopRight - w;
    // Comes after the right-edge step, so a balloon wider than the desktop starts at its left
    // edge.
    if (left < desktop.x())
        left = desktop.x();
    return QRect(left, top, w, h);
}

int CursorVisibleHeight(const QCursor &cursor)
{
    if (cursor.shape() != Qt::BitmapCursor)
        return StandardCursorHeight;
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return StandardCursorHeight;
    // Scans upwards, so the first row with a pixel that is not fully transparent is the lowest
    // drawn one. With that row at 20 and the hot spot at y = 4 the result is 20 + 1 - 4 = 17; a
    // fully transparent picture gives 0.
    int lastRow = -1;
    for (int y = image.height() - 1; y >= 0 && lastRow < 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                lastRow = y;
                break;
            }
        }
    }
    if (lastRow < 0)
        return 0;
    return qMax(0, lastRow + 1 - cursor.hotSpot().y());
}

// ---------------------------------------------------------------------------------------

TNorvastelHint::TNorvastelHint(QObject *parent)
    : QObject(parent)
    , m_tickColor(192, 192, 192)
    , m_textColor(Qt::white)
    , m_font(defaultFont())
{
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &TNorvastelHint::hideHint);

    liveComponents().append(this);
    ssHint = this;
    if (qApp)
        qApp->installEventFilter(this);
}

// Hands ssHint back to the newest remaining component. The balloon has no parent widget to delete
// it, so that happens here.
TNorvastelHint::~TNorvastelHint()
{
    if (qApp)
        qApp->removeEventFilter(this);
    liveComponents().removeAll(this);
    if (ssHint == this)
        ssHint = liveComponents().isEmpty() ? nullptr : liveComponents().last();
    delete m_balloon;
}

QFont TNorvastelHint::defaultFont()
{
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        return QFont(QStringLiteral("Tahoma"), 8);
    return QApplication::font();
}

void TNorvastelHint::setActive(bool active)
{
    m_active = active;
    if (!active)
        hideHint();
}

TGraphicHintWindow *TNorvastelHint::balloon()
{
    if (!m_balloon)
        m_balloon = new TGraphicHintWindow(this);
    return m_balloon;
}

void TNorvastelHint::showHint(QWidget *widget, const QPoint &globalPos, const QString &text)
{
    const bool rtl = m_autoRightToLeft ? widget->layoutDirection() == Qt::RightToLeft : m_rightToLeft;
    TGraphicHintWindow *b = balloon();
    const QString shown = plainText(text);

    QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QCursor *override = QGuiApplication::overrideCursor();
    const int cursorHeight = CursorVisibleHeight(override ? *override : widget->cursor());

    const QRect r = HintBalloonGeometry(globalPos, b->textSize(shown), cursorHeight, rtl, desktop);
    b->activateHint(r, shown, rtl);
    m_hinted = widget;
    // Kept as given, not as plain text, because eventFilter compares it with the raw tooltip. The
    // timer below counts the plain text: 150 characters give 10000 + 40 * 50 = 12000 ms.
    m_shownText = text;
    // As long as an ordinary tooltip stays: ten seconds, longer for long texts.
    m_hideTimer->start(10000 + 40 * qMax(0, int(shown.size()) - 100));
}

void TNorvastelHint::hideHint()
{
    m_hideTimer->stop();
    m_hinted = nullptr;
    m_shownText.clear();
    if (m_balloon)
        m_balloon->hide();
}

// Only the tooltip case consumes its event; the other cases at most hide the balloon and let the
// event through.
bool TNorvastelHint::eventFilter(QObject *watched, QEvent *event)
{
    if (this != ssHint || !m_active)
        return false;

    const bool shown = m_balloon && m_balloon->isVisible();
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = hintTextFor(widget, help->pos());
        if (text.isEmpty())
            return false; // the parent may have one
        // Repeated tooltip events for the same widget and text leave the balloon and its running
        // timer alone; another item of the same view with a different text shows it anew.
        if (!(shown && m_hinted == widget && m_shownText == text))
            showHint(widget, help->globalPos(), text);
        QToolTip::hideText();
        return true;
    }
    case QEvent::Leave:
        if (shown && watched == m_hinted)
            hideHint();
        break;
    case QEvent::MouseMove:
        // m_hinted turns null when its widget is destroyed. The test uses global coordinates
        // because the move may be delivered to another object.
        if (shown && m_hinted) {
            const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            const QRect area(m_hinted->mapToGlobal(QPoint(0, 0)), m_hinted->size());
            if (!area.contains(global))
                hideHint();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        if (shown)
            hideHint();
        break;
    case QEvent::Hide:
        if (shown && m_hinted && watched == m_hinted->window())
            hideHint();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------

TGraphicHintWindow::TGraphicHintWindow(QWidget *parent)
    : TGraphicHintWindow(requireComponent(), parent)
{
}

// Input passes through the window, so a balloon under the mouse does not take the pointer from the
// hinted widget. With WA_OpaquePaintEvent Qt does not clear the background, so paintEvent has to
// cover the whole rectangle.
TGraphicHintWindow::TGraphicHintWindow(TNorvastelHint *owner, QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowTransparentForInput)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("GraphicHintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QSize TGraphicHintWindow::textSize(const QString &text, int maxWidth) const
{
    const QFontMetrics fm(m_owner->font());
    return fm.boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
        .size();
}

// The geometry is set before show() so that the window appears in place. update() is needed
// because a balloon already visible in the same rectangle would not repaint for a new text.
void TGraphicHintWindow::activateHint(const QRect &rect, const QString &text, bool rightToLeft)
{
    m_text = text;
    m_rtl = rightToLeft;
    setGeometry(rect);
    show();
    raise();
    update();
}

void TGraphicHintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const QRect strip = m_rtl ? QRect(r.width() - StripWidth, 0, StripWidth, r.height())
                              : QRect(0, 0, StripWidth, r.height());
    p.fillRect(r, m_owner->textPlaceColor());
    p.fillRect(strip, m_owner->tickPlaceColor());

    const int pic = 14;
    const QPixmap picture = BasePixmap(m_rtl ? QStringLiteral("RightSide") : QStringLiteral("LeftSide"), pic);
    // Keeps the picture beside the first line of a tall balloon: height 20 gives (20 - 14) / 2 =
    // 3, while height 60 counts as 22 and gives 4.
    const int picY = qMax(1, (qMin(r.height(), 22) - pic) / 2);
    p.drawPixmap(strip.x() + (StripWidth - pic) / 2, picY, picture);

    p.setFont(m_owner->font());
    p.setPen(Qt::black);
    p.setLayoutDirection(m_rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const QRect textRect = m_rtl ? QRect(0, 2, r.width() - TextOffset, r.height() - 4)
                                 : QRect(TextOffset, 2, r.width() - TextOffset, r.height() - 4);
    // Without AlignAbsolute Qt would mirror left and right under a right-to-left layout direction,
    // and the text would sit at the wrong edge.
    p.drawText(textRect, Qt::TextWordWrap | Qt::AlignTop | Qt::AlignAbsolute
                                      | (m_rtl ? Qt::AlignRight : Qt::AlignLeft),
               m_text);

    p.setPen(QColor(0x8A, 0x94, 0x9A));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
