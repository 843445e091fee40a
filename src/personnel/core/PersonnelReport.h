#pragma once
// The personnel report: employees selected by up to twelve criteria combined with AND (text
// criteria are exact: the name criterion matches the first or the last name), their grid
// columns, and the six prints (two lists, the card of one employee and of all, the temporary
// employment contract and the labour-law contract).
#include "app/core/Check.h"
#include "app/core/DataModule.h"
#include "reports/engine/core/ReportColumns.h"
#include "reports/engine/core/ReportData.h"
#include "reports/engine/core/ReportTemplate.h"

#include <memory>

struct TPersonnelDateRange {
    bool active = false;
    int fromInt = 0, toInt = 0;     // yyyymmdd, inclusive
};

struct TPersonnelReportFilter {
    bool byName = false;            QString name;
    bool byNationalCode = false;    QString nationalCode;
    bool byMobile = false;          QString mobile;
    bool byEmploymentType = false;  QString employmentType;
    bool byPost = false;            QString post;
    bool byUnit = false;            QString unit;
    bool byCode = false;            QString fromCode, toCode;   // as typed
    TPersonnelDateRange hired, contractEnd, healthCard, noWrong, noAddiction;
};

struct TPersonnelReport {
    TCheck check;                   // a code range that is not whole numbers (nothing searched)
    std::shared_ptr<rpt::MemoryDataset> rows;
};

namespace PersonnelReportData {
inline const QString Dataset = QStringLiteral("frxDBDataset1");
} // namespace PersonnelReportData

// The six layouts, in the order of the print menu.
enum class TPersonnelPrint { List1, List2, Card, Cards, Contract, LabourContract };
QString PersonnelPrintName(TPersonnelPrint print);        // "PersonalInfo1", ...
QString PersonnelPrintMenuText(TPersonnelPrint print);    // "چاپ لیست - نمونه اول", ...
QString PersonnelDesignMenuText(TPersonnelPrint print);   // "طراحی چاپ لیست - نمونه اول", ...
QVector<TPersonnelPrint> PersonnelPrints();

// The selection (all columns of the employees, plus the contract's monthly figures: JobGroup30,
// YearsOld30, YearsNew30, TotalMozd30 and MonthlyTotal).
TPersonnelReport PersonnelReport(TDM &dm, const TPersonnelReportFilter &filter);
// A dataset of only row `row` of `rows` (the card of the grid's current employee).
std::shared_ptr<rpt::MemoryDataset> PersonnelRow(const rpt::MemoryDataset &rows, int row);
rpt::GridColumns PersonnelReportColumns();
rpt::ReportTemplate PersonnelReportTemplate(TPersonnelPrint print);

// Registers the six layouts with the report engine's registry (rpt<PersonnelPrintName>), with
// the window's filters as parameters, none ticked by default (everyone): "name", "nationalcode",
// "mobile", "employment", "post", "unit", "fromcode", "tocode", and the date ranges "hiredfrom"/
// "hiredto", "contractendfrom"/"contractendto", "healthcardfrom"/"healthcardto",
// "norecordfrom"/"norecordto", "noaddictionfrom"/"noaddictionto" (one end alone leaves the other
// open). The single card takes "person" (the first employee of the result by default). An empty
// result is refused as the window refuses it.
namespace PersonnelReportPrints {
void RegisterPrints();
} // namespace PersonnelReportPrints
