#include "attendance/ui/AttendanceUi.h"

#include "app/ui/BaseWindows.h"
#include "calendar/ui/SolarDateEdit.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QToolButton>

QIcon AttendanceSvgIcon(const QString &path)
{
    QIcon icon;
    QSvgRenderer renderer(path);
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        if (renderer.isValid()) {
            QPainter painter(&pixmap);
            renderer.render(&painter);
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

namespace {

class CalendarHider : public QObject {
public:
    CalendarHider(QWidget *panel, SolarDateEdit *a, SolarDateEdit *b) : QObject(panel), m_a(a), m_b(b) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            for (SolarDateEdit *d : {m_a.data(), m_b.data()})
                if (d)
                    d->hideCalendar();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<SolarDateEdit> m_a, m_b;
};

} // namespace

QFrame *NewAttendancePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

QToolButton *NewAttendanceToolButton(const QString &name, const QString &svg, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(AttendanceSvgIcon(svg));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setStyleSheet(BaseLook::flatButtonStyle());
    return button;
}

void HideCalendarOnClick(QWidget *panel, SolarDateEdit *date, SolarDateEdit *otherDate)
{
    panel->installEventFilter(new CalendarHider(panel, date, otherDate));
}
