#include "prints/core/AllPrints.h"

#include "attendance/core/AttendancePrint.h"
#include "attendance/core/DailyReportPrint.h"
#include "finance/core/FinancePrints.h"
#include "insurance/core/InsurancePrint.h"
#include "leave/core/LeavePrints.h"
#include "payroll/core/PayslipPrints.h"
#include "personnel/core/PhoneBookPrint.h"
#include "schedule/core/HolyDayPrint.h"

void RegisterAllPrints()
{
    AttendancePrint::RegisterPrints();
    DailyReportPrint::RegisterPrints();
    FinancePrints::RegisterPrints();
    HolyDayPrint::RegisterPrints();
    InsurancePrint::RegisterPrints();
    LeavePrints::RegisterPrints();
    PayslipPrints::RegisterPrints();
    PhoneBookPrint::RegisterPrints();
}
