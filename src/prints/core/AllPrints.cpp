/*
 * Gives the program a single call that has each listed subsystem register its own prints. The
 * function keeps no state and only forwards, in alphabetical order of the namespaces. A new
 * subsystem needs both its header and its call here; otherwise this function leaves its prints
 * unregistered.
 */
#include "prints/core/AllPrints.h"

#include "attendance/core/AttendancePrint.h"
#include "attendance/core/AttendanceReport.h"
#include "attendance/core/DailyReportPrint.h"
#include "finance/core/FinancePrints.h"
#include "finance/core/FinancialReport.h"
#include "insurance/core/InsurancePrint.h"
#include "leave/core/AbsenceReports.h"
#include "leave/core/LeavePrints.h"
#include "payroll/core/PayslipPrints.h"
#include "personnel/core/PersonnelReport.h"
#include "personnel/core/PhoneBookPrint.h"
#include "reports/core/OverallReport.h"
#include "schedule/core/HolyDayPrint.h"

void RegisterAllPrints()
{
    AbsenceReportPrints::RegisterPrints();
    AttendancePrint::RegisterPrints();
    AttendanceReportPrint::RegisterPrints();
    DailyReportPrint::RegisterPrints();
    FinancePrints::RegisterPrints();
    FinancialReportPrint::RegisterPrints();
    HolyDayPrint::RegisterPrints();
    InsurancePrint::RegisterPrints();
    LeavePrints::RegisterPrints();
    OverallReportPrint::RegisterPrints();
    PayslipPrints::RegisterPrints();
    PersonnelReportPrints::RegisterPrints();
    PhoneBookPrint::RegisterPrints();
}
