#pragma once
// The attendance report: every employee with his attendance rows (an employee without any row
// is listed once with empty times, before the dated rows), filtered by dates, employee and work
// period and shift, in date order; its grid columns and its print. And the overtime and
// shortfall totals the overall report takes from attendance.
#include "app/core/DataModule.h"
#include "reports/engine/core/ReportColumns.h"
#include "reports/engine/core/ReportData.h"
#include "reports/engine/core/ReportTemplate.h"

#include <memory>

struct TAttendanceReportFilter {
    bool byDate = false;
    int fromInt = 0, toInt = 0;       // yyyymmdd, inclusive
    bool byPerson = false;
    qint64 personalCode = 0;
    bool byPeriodShift = false;
    int workingTimeId = 0, workingShiftId = 0;
};

namespace AttendanceReportData {
inline const QString Dataset = QStringLiteral("frxDBDataset1");
inline const QString ReportName = QStringLiteral("PersonalAttendance");
} // namespace AttendanceReportData

std::shared_ptr<rpt::MemoryDataset> AttendanceReport(TDM &dm, const TAttendanceReportFilter &filter);
rpt::GridColumns AttendanceReportColumns();
// Built-in template rptPersonalAttendance.
rpt::ReportTemplate AttendanceReportTemplate();

// Overtime and shortfall of one employee, period and shift over a date range; `any` false
// when there is no attendance row in the range.
struct TAttendanceRangeTotals {
    bool any = false;
    qint64 overtimeMinutes = 0;
    qint64 shortfallMinutes = 0;
};
TAttendanceRangeTotals AttendanceTotalsInRange(TDM &dm, qint64 personalCode, int workingTimeId,
                                               int workingShiftId, int fromInt, int toInt);

// The texts beside the period and shift lists: the period's title and dates, the shift's title
// and hours (empty for a key that names no row).
QString AttendancePeriodText(TDM &dm, int workingTimeId);
QString AttendanceShiftText(TDM &dm, int workingShiftId);

// Registers rptPersonalAttendance with the report engine's registry: "from", "to" (this month
// by default), "person", "period" with "shift", each off when not given. An empty result is
// refused as the window refuses it.
namespace AttendanceReportPrint {
void RegisterPrints();
} // namespace AttendanceReportPrint
