/*
 * Turns the period and shift records into title and key pairs for FillKeyedComboBox, so a box
 * shows titles while its callers work with keys. The shift list is read without regard to the
 * period chosen.
 */
#include "schedule/ui/PeriodShiftChooser.h"

#include "app/ui/UGeneral.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

void FillWorkPeriodCombo(TDM &dm, QComboBox *period)
{
    QVector<QPair<QString, int>> items;
    for (const TWorkPeriod &p : ListWorkPeriods(dm))
        items.push_back({p.Title, p.WorkingTimeID});
    FillKeyedComboBox(period, items);
}

void FillWorkShiftCombo(TDM &dm, QComboBox *shift)
{
    QVector<QPair<QString, int>> items;
    for (const TWorkShift &s : ListWorkShifts(dm))
        items.push_back({s.Title, s.WorkingShiftID});
    FillKeyedComboBox(shift, items);
}

void FillPeriodShiftCombos(TDM &dm, QComboBox *period, QComboBox *shift)
{
    FillWorkPeriodCombo(dm, period);
    FillWorkShiftCombo(dm, shift);
}
