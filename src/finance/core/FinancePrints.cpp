/*
 * Builds the two finance list prints and offers each by two routes that share one template
 * function. The Report functions take a query the caller has open and go through listReport, which
 * adds the settings and the print date. The registry route opens its own query inside a lambda and
 * hands back the list rows alone. Both routes name their rows ListDataset, the same name the
 * template and its column expressions carry, so a change of that name has to reach them together.
 */
#include "finance/core/FinancePrints.h"

#include "app/core/DataModule.h"
#include "calendar/core/SolarDate.h"
#include "finance/core/FinanceTexts.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/PrintRegistry.h"
#include "finance/core/FinancialRecords.h"
#include "finance/core/Warnings.h"

#include <climits>

using namespace FinanceText;

namespace FinancePrints {

namespace {

// Turns a column name into a bracketed expression: field("Price") gives [frxDBDataset1."Price"].
// The name is inserted unescaped, so it must not contain a double quote itself.
QString field(const char *name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(ListDataset, QLatin1String(name));
}

rpt::Report listReport(TDM &dm, const rpt::ReportTemplate &t, TQuery &list)
{
    rpt::Report report(t);
    report.addDataset(rpt::datasetFromQuery(ListDataset, list));
    report.addDataset(rpt::settingsDataset(dm));
    // Set on the report rather than in the template, so the date is that of the call that makes
    // the print.
    report.setField(QStringLiteral("MemoDate"), Date_CurrentDate(dbSolar));
    return report;
}

} // namespace

// These names serve both as the template's own name and as the key given to RegisterPrint, which
// keeps layout and registration in step.
QString RecordsTemplateName() { return QStringLiteral("rptFinancialInfo"); }
QString WarningsTemplateName() { return QStringLiteral("rptWarning"); }

rpt::ReportTemplate RecordsTemplate()
{
    rpt::FrameOptions options;
    options.name = RecordsTemplateName();
    options.title = RptRecordsTitle;
    options.page = rpt::pageOf(QStringLiteral("A4"), false);
    options.dataset = ListDataset;
    using rpt::HAlign;
    // The field names must match the columns OpenFinancialInfoList returns. The full name joins
    // two expressions with a literal space inside one column, and Price alone carries a number
    // format. The widths add up to 176, worth rechecking when one of them grows.
    const QVector<rpt::ListColumn> columns{
        {RptEmployeeCode, field("PersonalCode"), 16, HAlign::Center, {}, {}},
        {RptFullName, field("Name") + QLatin1Char(' ') + field("LastName"), 34, HAlign::Start, {}, {}},
        {LblFinancialType, field("FinancialTypeName"), 26, HAlign::Center, {}, {}},
        {ColSheetNumber, field("SheetNumber"), 16, HAlign::Center, {}, {}},
        {RptDate, field("RegisterDate"), 20, HAlign::Center, {}, {}},
        {ColPrice, field("Price"), 24, HAlign::Center, QStringLiteral("n0"), {}},
        {ColDescription, field("Description"), 40, HAlign::Start, {}, {}},
    };
    return rpt::buildListTemplate(options, columns);
}

rpt::ReportTemplate WarningsTemplate()
{
    rpt::FrameOptions options;
    options.name = WarningsTemplateName();
    options.title = RptWarningsTitle;
    // Supplies the landscape flag and the margin; the paper name and both sizes are assigned over
    // its result, so those lines must stay after this one.
    options.page = rpt::pageOf(QStringLiteral("Custom"), true, 10);
    options.page.paper = QStringLiteral("Custom");
    options.page.widthMm = 200;      // landscape: 215.9 wide, 200 high
    options.page.heightMm = 215.9;
    options.dataset = ListDataset;
    using rpt::HAlign;
    // Unlike the records list, the name arrives here as the single field PersonalName.
    const QVector<rpt::ListColumn> columns{
        {RptEmployeeCode, field("PersonalCode"), 18, HAlign::Center, {}, {}},
        {RptFullName, field("PersonalName"), 40, HAlign::Start, {}, {}},
        {RptDate, field("Date"), 22, HAlign::Center, {}, {}},
        {ColDescription, field("Desc"), 80, HAlign::Start, {}, {}},
    };
    return rpt::buildListTemplate(options, columns);
}

rpt::Report RecordsReport(TDM &dm, TQuery &list)
{
    return listReport(dm, RecordsTemplate(), list);
}

rpt::Report WarningsReport(TDM &dm, TQuery &list)
{
    return listReport(dm, WarningsTemplate(), list);
}

void RegisterPrints()
{
    // The template is passed as a function, not as a built object.
    rpt::RegisterPrint({RecordsTemplateName(), rpt::PlainTitle(RptRecordsTitle), &RecordsTemplate,
                        {{QStringLiteral("person"), QStringLiteral("the records of one personnel code"),
                          QStringLiteral("everyone")}},
                        [](TDM &dm, const rpt::PrintArguments &a) {
                            TQuery q(dm);
                            // With no person given the default 0 goes to the query, meaning
                            // everyone. The INT_MAX bound keeps the value within what the cast to
                            // int can hold.
                            OpenFinancialInfoList(q, int(a.number(QStringLiteral("person"), 0, 1, INT_MAX)));
                            return rpt::PrintData{{rpt::datasetFromQuery(ListDataset, q)}, {}, {}};
                        }});
    rpt::RegisterPrint({WarningsTemplateName(), rpt::PlainTitle(RptWarningsTitle), &WarningsTemplate, {},
                        [](TDM &dm, const rpt::PrintArguments &) {
                            TQuery q(dm);
                            OpenWarningList(q);
                            return rpt::PrintData{{rpt::datasetFromQuery(ListDataset, q)}, {}, {}};
                        }});
}

} // namespace FinancePrints
