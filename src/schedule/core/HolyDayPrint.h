#pragma once
// The print of the holiday calendar: a list template with the common frame (logo, company
// name, title, print date, time and page number, footer text), a line under the title with the
// shift's title and ordinary hours, and one row per holiday (row number, date, description).
#include "reports/engine/core/Report.h"

class TDM;
class TQuery;

namespace HolyDayPrint {

inline const QString TemplateName = QStringLiteral("rptHolyDay");
inline const QString Dataset = QStringLiteral("frxDBDataset1");
// Objects the window fills before printing.
inline const QString ShiftTitleField = QStringLiteral("MemoShiftTitle");
inline const QString FromHourField = QStringLiteral("MemoFromHour");
inline const QString ToHourField = QStringLiteral("MemoToHour");
inline const QString DateField = QStringLiteral("MemoDate");

// The template the window holds (letter-size page, portrait).
rpt::ReportTemplate Template();

// The report of the rows of `holidays` (an open query over AHoliDay), with the settings
// dataset, the shift's title and hours and today's solar date filled in.
rpt::Report MakeReport(TDM &dm, TQuery &holidays, const QString &shiftTitle, const QString &fromHour,
                       const QString &toHour);

// Registers the print with the report engine's registry: "period" and "shift" (WorkingTimeID
// and WorkingShiftID, 1 by default).
void RegisterPrints();

} // namespace HolyDayPrint
