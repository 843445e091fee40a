#pragma once
// The application-wide hint balloon. A TNorvastelHint makes itself the application's tooltip
// provider: while it is Active every tooltip is drawn by its TGraphicHintWindow (an icon
// strip on the side the text starts from, then the text). The last component created is the
// one in force (ssHint); deactivating it gives the ordinary tooltips back.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QCursor;
class QTimer;
class TGraphicHintWindow;

class TNorvastelHint : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor TickPlaceColor READ tickPlaceColor WRITE setTickPlaceColor)
    Q_PROPERTY(QColor TextPlaceColor READ textPlaceColor WRITE setTextPlaceColor)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(bool RightToLeft READ rightToLeft WRITE setRightToLeft)
    Q_PROPERTY(bool AutoRightToLeft READ autoRightToLeft WRITE setAutoRightToLeft)

public:
    explicit TNorvastelHint(QObject *parent = nullptr);
    ~TNorvastelHint() override;

    QColor tickPlaceColor() const { return m_tickColor; }
    void setTickPlaceColor(const QColor &color) { m_tickColor = color; }
    QColor textPlaceColor() const { return m_textColor; }
    void setTextPlaceColor(const QColor &color) { m_textColor = color; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    bool active() const { return m_active; }
    void setActive(bool active);
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rtl) { m_rightToLeft = rtl; }
    bool autoRightToLeft() const { return m_autoRightToLeft; }
    void setAutoRightToLeft(bool on) { m_autoRightToLeft = on; }

    // Tahoma 8 points where the machine has it, otherwise the program's own font.
    static QFont defaultFont();

    // The balloon this component shows (created on first use), for checks and for hiding.
    TGraphicHintWindow *balloon();
    // Shows the balloon for `widget` at the global mouse position `globalPos`.
    void showHint(QWidget *widget, const QPoint &globalPos, const QString &text);
    void hideHint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_tickColor;
    QColor m_textColor;
    QFont m_font;
    bool m_active = true;
    bool m_rightToLeft = false;
    bool m_autoRightToLeft = true;

    TGraphicHintWindow *m_balloon = nullptr;
    QPointer<QWidget> m_hinted;
    QString m_shownText;
    QTimer *m_hideTimer;
};

// The component in force: the last one created that still exists, or nullptr.
extern TNorvastelHint *ssHint;

class TGraphicHintWindow : public QWidget {
    Q_OBJECT
public:
    // Draws with the component in force; raises RostivalError when no TNorvastelHint exists.
    explicit TGraphicHintWindow(QWidget *parent = nullptr);
    // Draws with `owner`'s colours and font.
    explicit TGraphicHintWindow(TNorvastelHint *owner, QWidget *parent = nullptr);

    // Widest line before the text wraps.
    static constexpr int MaxTextWidth = 400;
    // The rectangle `text` needs in the owner's font, word-wrapped at `maxWidth`; the
    // balloon adds 20 pixels of width and 4 of height to it.
    QSize textSize(const QString &text, int maxWidth = MaxTextWidth) const;
    // Shows `text` in `rect` without taking the focus.
    void activateHint(const QRect &rect, const QString &text, bool rightToLeft);

    QString text() const { return m_text; }
    bool isRightToLeft() const { return m_rtl; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TNorvastelHint *m_owner;
    QString m_text;
    bool m_rtl = false;
};

// Where the balloon of size `textSize` + (20, 4) goes: below the cursor (its visible height
// plus 2), 3 pixels right of the mouse left to right or ending 10 pixels left of it right to
// left, then moved up and left into `desktop` but never past its left edge.
QRect HintBalloonGeometry(QPoint mouse, QSize textSize, int cursorHeight, bool rightToLeft,
                          QRect desktop);

// How far a cursor's picture reaches below its hot spot (down to the last drawn line of a
// picture cursor); the platform's standard cursors count as 20 pixels.
int CursorVisibleHeight(const QCursor &cursor);
