#pragma once
// The print of the social-security list: a template built into the program (A4 landscape,
// user file Report/rptInsuranceList for the designer), one line a worker record with the
// sums, and the month, the workshop and the employer's shares under the title.
#include "insurance/core/InsuranceList.h"
#include "reports/engine/core/Report.h"

namespace InsurancePrint {

inline const QString ReportName = QStringLiteral("InsuranceList");
inline const QString Dataset = QStringLiteral("frxDBDataset1");
inline const QString HeadingField = QStringLiteral("MemoInsuranceHeading");

rpt::ReportTemplate Template();
// The worker records as they will be written, one row each (every field by its name, and
// FullName).
rpt::DatasetPtr WorkersDataset(const TInsuranceList &list);
// The line under the title: workshop, month and the employer's and unemployment shares.
QString Heading(const TInsuranceList &list);

// Registers the print with the report engine's registry: "year" and "month" (this solar month
// by default), "period" and "shift" (every one by default), as the list window's filter.
void RegisterPrints();

} // namespace InsurancePrint
