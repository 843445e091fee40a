#pragma once
// The prints of the financial records list and the warnings list, built into the program as
// report templates on the common list frame (logo, company name, title, print date, time and
// page number, the footer text). Each print reads the rows of its list as shown.
#include "reports/engine/core/Report.h"

class TDM;
class TQuery;

namespace FinancePrints {

inline const QString ListDataset = QStringLiteral("frxDBDataset1");

QString RecordsTemplateName();   // rptFinancialInfo
QString WarningsTemplateName();  // rptWarning

// A4: one line per record under "ردیف", code, name, type, sheet number, date, amount, text.
rpt::ReportTemplate RecordsTemplate();
// Landscape 200 × 215.9 mm, 10 mm margins: one line per warning.
rpt::ReportTemplate WarningsTemplate();

// The print of an open records list (OpenFinancialInfoList) / warnings list (OpenWarningList)
// with the settings and today's solar date in MemoDate.
rpt::Report RecordsReport(TDM &dm, TQuery &list);
rpt::Report WarningsReport(TDM &dm, TQuery &list);

// Registers the two prints with the report engine's registry (parameter "person": the records
// of one personnel code, everyone by default).
void RegisterPrints();

} // namespace FinancePrints
