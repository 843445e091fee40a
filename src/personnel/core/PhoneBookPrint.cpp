/*
 * Supplies the phone book as a printable list report: one function builds the layout, the other
 * registers it together with the code that fetches its rows. The registry holds the layout
 * function and a lambda that turns the print arguments into a query, opens it and wraps the rows
 * as a dataset. Layout and rows meet only through the shared dataset name, so both sides have to
 * use the same constant.
 */
#include "personnel/core/PhoneBookPrint.h"

#include "personnel/core/PersonnelTexts.h"
#include "personnel/core/PhoneBook.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/PrintRegistry.h"

#include <algorithm>

using namespace PersonnelText;

namespace PhoneBookPrint {

rpt::ReportTemplate Template()
{
    rpt::FrameOptions options;
    options.name = TemplateName;
    options.title = PhoneReportTitle;
    options.dataset = Dataset;
    QVector<rpt::ListColumn> columns;
    for (const auto &[field, caption] : PhoneReportColumns) {
        rpt::ListColumn column;
        column.caption = caption;
        // The expression ties a column to a field of the dataset: for the field Title it becomes
        // [frxDBDataset1."Title"].
        column.expression = QStringLiteral("[%1.\"%2\"]").arg(Dataset, field);
        column.widthMm = field == QLatin1String("Title") || field == QLatin1String("Email") ? 40 : 30;
        columns << column;
    }
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    // The phone book prints no footer line.
    t.bands.erase(std::remove_if(t.bands.begin(), t.bands.end(),
                                 [](const rpt::Band &b) { return b.kind == rpt::BandKind::PageFooter; }),
                  t.bands.end());
    return t;
}

void RegisterPrints()
{
    rpt::RegisterPrint(
        {TemplateName, PhoneReportTitle, &Template,
         {{QStringLiteral("name"), QStringLiteral("contacts whose name holds this text"), QStringLiteral("every contact")},
          {QStringLiteral("tell"), QStringLiteral("contacts whose telephone or mobile holds this text"),
           QStringLiteral("every contact")}},
         [](TDM &dm, const rpt::PrintArguments &a) {
             // Refused before a query is prepared, because the branches below would otherwise let
             // name win and silently drop tell.
             if (a.has(QStringLiteral("name")) && a.has(QStringLiteral("tell")))
                 throw rpt::PrintRefusal{rpt::PrintRefusal::BadValue,
                                         QStringLiteral("name and tell search one at a time, as the window does")};
             TQuery q(dm);
             if (a.has(QStringLiteral("name")))
                 PreparePhoneBookSearchByName(q, a.text(QStringLiteral("name")));
             else if (a.has(QStringLiteral("tell")))
                 PreparePhoneBookSearchByTell(q, a.text(QStringLiteral("tell")));
             else
                 PreparePhoneBookList(q);
             q.open();
             // The query is local to this call, so its rows are taken over while it is still open.
             // The name given here must be the one the column expressions carry.
             return rpt::PrintData{{rpt::datasetFromQuery(Dataset, q)}, {}, {}};
         }});
}

} // namespace PhoneBookPrint
