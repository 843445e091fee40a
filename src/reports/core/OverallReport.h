#pragma once
// The overall report: for one employee, work period and shift over a date range, the totals of
// hourly and daily leave, hourly and daily missions, overtime and shortfall. The result is the
// one row of this session's scratch table tempRptKol (each connection has its own, so two users
// never see each other's result), which the window's grid and print show.
//
// Time totals are shown in full past 24 hours ("27:30"); a total with no record behind it is
// empty. Hourly records count by their date; of a daily record only its days inside the range
// count, so a leave across a month's end counts in both months.
#include "app/core/Check.h"
#include "app/core/DataModule.h"
#include "reports/engine/core/ReportColumns.h"
#include "reports/engine/core/ReportData.h"
#include "reports/engine/core/ReportTemplate.h"

#include <memory>

struct TOverallReportInput {
    qint64 personalCode = 0;    // 0: none chosen
    int workingTimeId = 0;
    int workingShiftId = 0;
    int fromInt = 0, toInt = 0; // yyyymmdd, inclusive
};

struct TOverallTotals {
    QString leaveHour;     // "HH:MM" or empty
    int leaveDay = 0;
    QString missionHour;
    int missionDay = 0;
    QString overtime;
    QString shortfall;
};

namespace OverallReportData {
inline const QString Dataset = QStringLiteral("frxDBDataset1");
inline const QString ReportName = QStringLiteral("Koli");
} // namespace OverallReportData

// The checks before a search: employee, period, shift (fields "PersonalCode", "WorkingTimeID",
// "WorkingShiftID").
TCheck ValidationOverallReport(const TOverallReportInput &input);

TOverallTotals ComputeOverallTotals(TDM &dm, const TOverallReportInput &input);
// Empties tempRptKol (the window does this each time it is shown).
void ClearOverallReport(TDM &dm);
// Computes the totals and makes them the one row of tempRptKol.
TOverallTotals RunOverallReport(TDM &dm, const TOverallReportInput &input);
// tempRptKol with the employee's names and the period's and shift's titles.
std::shared_ptr<rpt::MemoryDataset> OverallReportRows(TDM &dm);
rpt::GridColumns OverallReportColumns();
// Built-in template rptKoli.
rpt::ReportTemplate OverallReportTemplate();

// Registers rptKoli with the report engine's registry: "person" (everyone by default: one row
// an employee), "period" with "shift" (by default each employee's own), "from", "to" (this
// month). Each row is the window's search for that employee, through tempRptKol.
namespace OverallReportPrint {
void RegisterPrints();
} // namespace OverallReportPrint
