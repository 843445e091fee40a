/*
 * Draws an analog clock for a time supplied by its owner; the widget has no timer, so the hands
 * move only when setTime() is called. A changed second schedules a repaint and emits timeChanged,
 * and paintEvent() draws the whole face again from m_time.
 */
#include "program/AnalogClock.h"

#include <QPainter>
#include <QPainterPath>

TAnalogClock::TAnalogClock(QWidget *parent) : QWidget(parent), m_time(0, 0, 0)
{
    // A clock face reads the same in either direction.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TAnalogClock::setTime(const QTime &time)
{
    // Whole seconds only: the face has no finer hand.
    const QTime shown(time.hour(), time.minute(), time.second());
    // Several calls within one second cause one repaint and one signal. The clock starts at
    // 00:00:00, so a first call with midnight emits nothing.
    if (shown == m_time)
        return;
    m_time = shown;
    update();
    Q_EMIT timeChanged(m_time);
}

void TAnalogClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    // Puts the origin at the centre and makes the shorter side 200 units long. A 300 by 100 widget
    // gets scale 0.5, and the face, radius 94 plus half of its 6-unit pen, reaches 97 of the 100
    // units available.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / 200.0, side / 200.0);

    // Face
    QRadialGradient face(QPointF(-30, -30), 130);
    face.setColorAt(0, QColor(0xff, 0xff, 0xff));
    face.setColorAt(1, QColor(0xe3, 0xea, 0xf2));
    painter.setPen(QPen(QColor(0x2f, 0x4b, 0x6e), 6));
    painter.setBrush(face);
    painter.drawEllipse(QPointF(0, 0), 94, 94);

    // Marks: long for hours, short for minutes
    for (int i = 0; i < 60; ++i) {
        // Saving and restoring keeps the rotations from adding up, so mark i stands at exactly i *
        // 6 degrees.
        painter.save();
        painter.rotate(i * 6.0);
        if (i % 5 == 0) {
            painter.setPen(QPen(QColor(0x2f, 0x4b, 0x6e), 4, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -86), QPointF(0, -72));
        } else {
            painter.setPen(QPen(QColor(0x7a, 0x8c, 0xa3), 1.5));
            painter.drawLine(QPointF(0, -86), QPointF(0, -80));
        }
        painter.restore();
    }

    const double seconds = m_time.second();
    // The fractions carry upward so the slower hands creep between marks. At 15:30:00 minutes is
    // 30 and hours is 3.5, which puts the hour hand at 105 degrees and the minute hand at 180.
    const double minutes = m_time.minute() + seconds / 60.0;
    const double hours = (m_time.hour() % 12) + minutes / 60.0;

    auto hand = [&painter](double angle, double length, double width, const QColor &color) {
        painter.save();
        painter.rotate(angle);
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        // The y axis points down, so -length is towards twelve at angle 0. The 12 units on the
        // other side form a short tail behind the centre.
        painter.drawLine(QPointF(0, 12), QPointF(0, -length));
        painter.restore();
    };
    // Drawn from slowest to fastest, so the thin second hand stays visible on top, and the red hub
    // then covers the crossing.
    hand(hours * 30.0, 48, 8, QColor(0x1f, 0x33, 0x4d));
    hand(minutes * 6.0, 70, 5, QColor(0x2f, 0x4b, 0x6e));
    hand(seconds * 6.0, 78, 2, QColor(0xd2, 0x3f, 0x31));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd2, 0x3f, 0x31));
    painter.drawEllipse(QPointF(0, 0), 5, 5);
}
