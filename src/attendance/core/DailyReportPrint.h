#pragma once
// The two prints of the daily report: one person's evaluated days with the twelve totals
// under them (portrait A4), and the landscape list of arrival and exit times. Both read the
// days as frxDBDataset1 (every DailyStatusRow column, PersonalName and Explanation).
#include "attendance/core/DailyStatusEngine.h"
#include "reports/engine/core/Report.h"

namespace DailyReportPrint {

inline const QString Dataset = QStringLiteral("frxDBDataset1");
inline const QString ReportTemplateName = QStringLiteral("rptDayliNew");
inline const QString ListTemplateName = QStringLiteral("rptDayliNewList");

rpt::ReportTemplate Template();
rpt::ReportTemplate ListTemplate();

// The days of a run with the person's name on every row.
rpt::DatasetPtr DaysDataset(const QVector<DailyStatusRow> &rows, const QString &personalName);
// The summary objects of Template() (memoTotalDay ... memoLowTime) with the totals as the
// window's panel shows them: days as numbers, durations as "HH:MM".
QHash<QString, QString> SummaryFields(const DailyTotals &totals);

// Registers both prints with the report engine's registry: "person" (the first personnel code
// by default), "period" and "shift" (the person's own, else the first), "from" and "to" (the
// first day of this solar month and today by default).
void RegisterPrints();

} // namespace DailyReportPrint
