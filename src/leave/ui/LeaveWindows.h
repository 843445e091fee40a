#pragma once
// The named entry windows of leave and missions (the list windows make their own).
#include "leave/ui/AbsenceWindows.h"
#include "leave/ui/KindWindows.h"
