#pragma once
// Small pieces the schedule windows share.
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

class QWidget;
class SolarDateEdit;

// Grows `window` (before it is shown) so the calendar of `dateEdit` opens under the field
// without being cut off by the window's edge.
void MakeRoomForCalendar(QWidget *window, SolarDateEdit *dateEdit);
