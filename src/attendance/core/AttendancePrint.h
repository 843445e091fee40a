#pragma once
// The print of the attendance list: the common frame (logo, company name, title, print date,
// time and page number, footer text) over one line per listed row, on a landscape A4 page.
#include "reports/engine/core/ReportTemplate.h"

namespace AttendancePrint {

// The report's name: the user's copy is Report/rptAttendance.
inline const QString ReportName = QStringLiteral("Attendance");
inline const QString Dataset = QStringLiteral("frxDBDataset1");

rpt::ReportTemplate Template();

// Registers the print with the report engine's registry: "from" and "to" (this solar month by
// default), "person", "period" and "shift" (everyone, every one by default) and "status"
// (0, 1 or 2; every status by default), as the list window's filter.
void RegisterPrints();

} // namespace AttendancePrint
