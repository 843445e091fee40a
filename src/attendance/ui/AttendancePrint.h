#pragma once
// The print of the attendance list: the common frame (logo, company name, title, print date,
// time and page number, footer text) over one line per listed row, on a landscape A4 page.
#include "reports/engine/core/ReportTemplate.h"

namespace AttendancePrint {

// The report's name: the user's copy is Report/rptAttendance.
inline const QString ReportName = QStringLiteral("Attendance");
inline const QString Dataset = QStringLiteral("frxDBDataset1");

rpt::ReportTemplate Template();

} // namespace AttendancePrint
