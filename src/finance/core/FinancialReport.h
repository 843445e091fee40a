#pragma once
// The financial report: financial records with their employee and kind (outer joins: a record
// whose employee or kind is gone lists with empty names), filtered by registration date, sheet
// number, employee and kind; its grid columns and print.
#include "app/core/Check.h"
#include "app/core/DataModule.h"
#include "reports/engine/core/ReportColumns.h"
#include "reports/engine/core/ReportData.h"
#include "reports/engine/core/ReportTemplate.h"

#include <memory>

struct TFinancialReportFilter {
    bool byDate = false;
    int fromInt = 0, toInt = 0;          // yyyymmdd, inclusive
    bool bySheet = false;
    QString fromSheet, toSheet;          // as typed; inclusive
    bool byPerson = false;
    qint64 personalCode = 0;             // 0: none chosen
    bool byKind = false;
    int kindId = 0;                      // 0: none chosen
};

namespace FinancialReportData {
inline const QString Dataset = QStringLiteral("frxDBDataset1");
inline const QString ReportName = QStringLiteral("Finansial");
} // namespace FinancialReportData

struct TFinancialReport {
    TCheck check;                            // a filter that cannot be applied (nothing searched)
    std::shared_ptr<rpt::MemoryDataset> rows;
};

// Refuses sheet numbers that are no whole numbers, the employee filter without an employee and
// the kind filter without a kind (fields "FromSheet", "ToSheet", "PersonalCode", "FinancialTypeID").
TFinancialReport FinancialReport(TDM &dm, const TFinancialReportFilter &filter);
rpt::GridColumns FinancialReportColumns();
rpt::ReportTemplate FinancialReportTemplate();

// Registers rptFinansial with the report engine's registry: "from", "to" (registration dates,
// this month by default), "fromsheet", "tosheet", "person", "kind" (FinancialType_tbl ID), each
// off when not given. An empty result is refused as the window refuses it.
namespace FinancialReportPrint {
void RegisterPrints();
} // namespace FinancialReportPrint
