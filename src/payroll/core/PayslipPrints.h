#pragma once
// The four prints of the payslip list, each a template built into the program that the
// designer may change (user files Report/rptFasicalMali, rptFasicalDastMozdList,
// rptFasicalFish, rptFasicalGroupFish): the financial summary and the wage list over all
// listed rows, the payslip of the selected row, and a run of payslips, one page per row.
// All read the list as frxDBDataset1 and the settings as frxDBSetting.
#include "reports/engine/core/Report.h"

class TDM;
class TQuery;

namespace PayslipPrints {

enum class Kind { Mali, DastMozdList, Fish, GroupFish };
inline const QString Dataset = QStringLiteral("frxDBDataset1");
inline const QString DateField = QStringLiteral("MemoDate");

// The report's name: its user file is Report/rpt<name>.
QString ReportName(Kind kind);
// The template built into the program.
rpt::ReportTemplate Template(Kind kind);

// The rows a print reads: every row of the list, or for the single payslip only row `recNo`.
rpt::DatasetPtr ListDataset(Kind kind, TQuery &list, int recNo);

// The report of template `t` over `list` (standing on row `recNo` for the single payslip),
// the settings and today's solar date in MemoDate.
rpt::Report MakeReport(TDM &dm, Kind kind, const rpt::ReportTemplate &t, TQuery &list, int recNo);

// Registers the four prints with the report engine's registry. Parameters as the list window's
// filter: "person", "from" and "to" (every payslip by default); the single payslip also takes
// "id" (a FiscalID of the list, the latest by default).
void RegisterPrints();

} // namespace PayslipPrints
