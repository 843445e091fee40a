#pragma once
// Small pieces the attendance windows share.
#include <QString>

class QFrame;
class QIcon;
class QToolButton;
class QWidget;
class SolarDateEdit;

// An icon from the SVG resource `svg`, sharp at the usual sizes.
QIcon AttendanceSvgIcon(const QString &svg);
// A framed panel named `name`.
QFrame *NewAttendancePanel(const QString &name, QWidget *parent);
// An icon-only tool button in the shared flat look, its picture from the SVG resource `svg`.
QToolButton *NewAttendanceToolButton(const QString &name, const QString &svg, const QString &toolTip,
                                     QWidget *parent);
// A mouse press on `panel` itself (not on its controls) hides the calendars of `dates`.
void HideCalendarOnClick(QWidget *panel, SolarDateEdit *date, SolarDateEdit *otherDate = nullptr);
