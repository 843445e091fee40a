#pragma once
// The period and shift drop-downs of every window that records or reports by period and
// shift: each item is the title and carries the ID (ComboKey / SetComboKey), in ID order, no
// item chosen afterwards. The lists come from the schedule's own look-ups.
class QComboBox;
class TDM;

void FillWorkPeriodCombo(TDM &dm, QComboBox *period);
void FillWorkShiftCombo(TDM &dm, QComboBox *shift);
void FillPeriodShiftCombos(TDM &dm, QComboBox *period, QComboBox *shift);
