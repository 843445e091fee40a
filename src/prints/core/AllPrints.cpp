#include "prints/core/AllPrints.h"

#include "finance/core/FinancePrints.h"
#include "insurance/core/InsurancePrint.h"
#include "leave/core/LeavePrints.h"
#include "payroll/core/PayslipPrints.h"

void RegisterAllPrints()
{
    FinancePrints::RegisterPrints();
    InsurancePrint::RegisterPrints();
    LeavePrints::RegisterPrints();
    PayslipPrints::RegisterPrints();
}
