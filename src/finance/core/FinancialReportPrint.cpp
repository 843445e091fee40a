/*
 * Registers the financial report as a print that can be run from named arguments. The callback
 * translates the arguments into a report filter, runs FinancialReport and passes on its rows, or
 * throws a PrintRefusal carrying the message of a failed check. RegisterPrints has to run before
 * the print can be found in the registry.
 */
#include "finance/core/FinancialReport.h"

#include "reports/engine/core/PrintRegistry.h"

#include <limits>

namespace FinancialReportPrint {

void RegisterPrints()
{
    QVector<rpt::PrintParameter> parameters = rpt::MonthParameters(QStringLiteral("the registration dates"));
    parameters << rpt::PrintParameter{QStringLiteral("fromsheet"), QStringLiteral("first sheet number"),
                                      QStringLiteral("every sheet")}
               << rpt::PrintParameter{QStringLiteral("tosheet"), QStringLiteral("last sheet number"),
                                      QStringLiteral("every sheet")}
               << rpt::PersonParameter()
               << rpt::PrintParameter{QStringLiteral("kind"), QStringLiteral("ID of one financial kind"),
                                      QStringLiteral("every kind")};
    rpt::RegisterPrint(
        {QStringLiteral("rpt") + FinancialReportData::ReportName, QStringLiteral("گزارش کارکرد مالی کارمندان"),
         &FinancialReportTemplate, parameters, [](TDM &dm, const rpt::PrintArguments &a) {
             TFinancialReportFilter f;
             const TSolarRange days = a.range(rpt::ThisMonth());
             f.byDate = true;
             f.fromInt = days.from.number();
             f.toInt = days.to.number();
             // One given end is enough to switch the filter on, and the other end falls back to
             // its default: fromsheet 50 alone searches 50 to 2147483647, tosheet 20 alone
             // searches 1 to 20.
             f.bySheet = a.has(QStringLiteral("fromsheet")) || a.has(QStringLiteral("tosheet"));
             f.fromSheet = a.text(QStringLiteral("fromsheet"), QStringLiteral("1"));
             f.toSheet = a.text(QStringLiteral("tosheet"), QString::number(std::numeric_limits<int>::max()));
             f.personalCode = a.person();
             // Deriving the switch from the value means FinancialReport's refusal for a missing
             // employee cannot arise here; the kind below works the same way.
             f.byPerson = f.personalCode > 0;
             f.kindId = int(a.number(QStringLiteral("kind"), 0, 1, std::numeric_limits<int>::max()));
             f.byKind = f.kindId > 0;
             const TFinancialReport r = FinancialReport(dm, f);
             // Must come before the rows are used, because a refused report has none.
             if (!r.check.passed())
                 throw rpt::PrintRefusal{rpt::PrintRefusal::BadValue, r.check.message};
             return rpt::PrintData{{rpt::RequireRows(r.rows)}, {}, {}};
         }});
}

} // namespace FinancialReportPrint
