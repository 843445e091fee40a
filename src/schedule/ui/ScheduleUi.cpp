#include "schedule/ui/ScheduleUi.h"

#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QWidget>

void SetComboKey(QComboBox *combo, int key)
{
    combo->setCurrentIndex(key == 0 ? -1 : combo->findData(key, Qt::UserRole));
}

int ComboKeyOrZero(const QComboBox *combo)
{
    const int key = ComboKey(combo);
    return key < 0 ? 0 : key;
}

void FocusControl(QWidget *window, const QString &name)
{
    if (name.isEmpty())
        return;
    if (auto *control = window->findChild<QWidget *>(name))
        control->setFocus(Qt::OtherFocusReason);
}

TShowWindow ModalShow()
{
    return [](QDialog *window) { window->exec(); };
}

QString TodaySolar()
{
    return Date_CurrentDate(dbSolar);
}

void MakeRoomForCalendar(QWidget *window, SolarDateEdit *dateEdit)
{
    if (window->layout())
        window->layout()->activate();
    const int fieldBottom = dateEdit->mapTo(window, QPoint(0, dateEdit->height())).y();
    const int needed = fieldBottom + dateEdit->calendar()->sizeHint().height() + 6;
    if (window->height() < needed)
        window->resize(window->width(), needed);
}
