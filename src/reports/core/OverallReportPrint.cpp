/*
 * Gathers the data of the overall report print, one employee at a time, and registers that print
 * with its parameters. The data function selects the employees, validates and runs the report for
 * them in turn, and copies the rows of a run into one memory dataset before it goes on to the next
 * employee. The report state in the data module is cleared once the loop is done.
 */
#include "reports/core/OverallReport.h"

#include "personnel/core/PersonnelReport.h"
#include "reports/engine/core/PrintRegistry.h"

namespace OverallReportPrint {

namespace {

rpt::PrintData overallData(TDM &dm, const rpt::PrintArguments &a)
{
    const int person = a.person();
    const rpt::PrintArguments::PeriodShift ps = a.periodShift();
    const TSolarRange days = a.range(rpt::ThisMonth());
    // The employees with their own period and shift.
    TPersonnelReportFilter who;
    // A person of 0 or less leaves the code filter off, so the range set on the next line then
    // selects nobody in particular.
    who.byCode = person > 0;
    who.fromCode = who.toCode = QString::number(person);
    const auto people = PersonnelReport(dm, who).rows;
    std::shared_ptr<rpt::MemoryDataset> out;
    for (int r = 0; people && r < people->rowCount(); ++r) {
        TOverallReportInput in;
        in.personalCode = people->value(r, QStringLiteral("PersonalCode")).toLongLong();
        in.workingTimeId = ps.given ? ps.period : people->value(r, QStringLiteral("WorkingTimeID")).toInt();
        in.workingShiftId = ps.given ? ps.shift : people->value(r, QStringLiteral("WorkingShiftID")).toInt();
        in.fromInt = days.from.number();
        in.toInt = days.to.number();
        const TCheck check = ValidationOverallReport(in);
        if (!check.passed()) {
            // One employee asked for must have a period and shift; of everyone, those without
            // are left out.
            if (person > 0)
                throw rpt::PrintRefusal{rpt::PrintRefusal::NothingToPrint, check.message};
            continue;
        }
        RunOverallReport(dm, in);
        const auto row = OverallReportRows(dm);
        // The first result fixes the field names. Later rows are appended by position, so they
        // need the same fields in the same order.
        if (!out)
            out = std::make_shared<rpt::MemoryDataset>(OverallReportData::Dataset, row->fieldNames());
        for (int i = 0; i < row->rowCount(); ++i) {
            QVector<QVariant> values;
            for (const QString &field : row->fieldNames())
                values << row->value(i, field);
            out->appendRow(values);
        }
    }
    ClearOverallReport(dm);
    // Still null only when no employee passed validation; a run that gave no rows has already
    // created the dataset.
    if (!out)
        out = OverallReportRows(dm);   // no row, the window's empty print
    return rpt::PrintData{{out}, {}, {}};
}

} // namespace

void RegisterPrints()
{
    QVector<rpt::PrintParameter> parameters{rpt::PersonParameter(QStringLiteral("everyone, one row an employee"))};
    for (rpt::PrintParameter p : rpt::PeriodShiftParameters()) {
        p.byDefault = QStringLiteral("each employee's own");
        parameters << p;
    }
    parameters << rpt::MonthParameters(QStringLiteral("the totals"));
    rpt::RegisterPrint({QStringLiteral("rpt") + OverallReportData::ReportName, QStringLiteral("گزارش کلی کارمندان"),
                        &OverallReportTemplate, parameters, &overallData});
}

} // namespace OverallReportPrint
