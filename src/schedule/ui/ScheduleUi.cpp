/*
 * Computes the window height a date field's calendar needs and enlarges a shorter window.
 */
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"

#include <QLayout>
#include <QWidget>

void MakeRoomForCalendar(QWidget *window, SolarDateEdit *dateEdit)
{
    // Runs the pending layout first, since the field's position is not settled before the first
    // show.
    if (window->layout())
        window->layout()->activate();
    const int fieldBottom = dateEdit->mapTo(window, QPoint(0, dateEdit->height())).y();
    const int needed = fieldBottom + dateEdit->calendar()->sizeHint().height() + 6;
    if (window->height() < needed)
        window->resize(window->width(), needed);
}
