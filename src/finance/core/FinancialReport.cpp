/*
 * Turns a filter into one query over the financial records and describes how the result looks in a
 * grid and in print. Each filter that is switched on adds a condition and its values, and the
 * first one that cannot be applied ends the search before a query is made. The grid columns and
 * the print template find their data by column name, so the names in the SELECT, the grid list and
 * the template must be changed together.
 */
#include "finance/core/FinancialReport.h"

#include "app/core/InputRules.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/ReportBuilders.h"

#include <QStringList>

namespace {
const QString kSheetCaption = QStringLiteral("شماره برگه از");
const QString kKindCaption = QStringLiteral("نوع کارکرد مالی");
} // namespace

// On a refusal, check holds the reason and rows stays a null pointer, so callers must look at
// check before they touch rows.
TFinancialReport FinancialReport(TDM &dm, const TFinancialReportFilter &filter)
{
    TFinancialReport result;
    // The two lists grow side by side: the values in params must follow the order of the question
    // marks in where.
    QStringList where;
    QVariantList params;
    if (filter.byDate) {
        where << QStringLiteral("F.intRegisterDate BETWEEN ? AND ?");
        params << filter.fromInt << filter.toInt;
    }
    if (filter.bySheet) {
        qint64 from = 0, to = 0;
        // The second box is read only when the first one passed, so the message concerns the first
        // bad box. Both share one caption, and the field name tells them apart.
        result.check = CheckWholeNumberBox(filter.fromSheet, kSheetCaption, QStringLiteral("FromSheet"), &from, true);
        if (result.check.passed())
            result.check = CheckWholeNumberBox(filter.toSheet, kSheetCaption, QStringLiteral("ToSheet"), &to, true);
        if (!result.check.passed())
            return result;
        where << QStringLiteral("F.SheetNumber BETWEEN ? AND ?");
        params << from << to;
    }
    if (filter.byPerson) {
        // A filter that is on without a choice is refused; searching for code 0 would look like an
        // employee without records.
        if (filter.personalCode <= 0) {
            result.check = TCheck::fail(QStringLiteral("لطفا نام کارمند را انتخاب نمایید"), QStringLiteral("PersonalCode"));
            return result;
        }
        where << QStringLiteral("F.PersonalCode = ?");
        params << filter.personalCode;
    }
    if (filter.byKind) {
        if (filter.kindId <= 0) {
            result.check = TCheck::fail(InputText::required(kKindCaption), QStringLiteral("FinancialTypeID"));
            return result;
        }
        where << QStringLiteral("F.FinancialTypeID = ?");
        params << filter.kindId;
    }
    TQuery q(dm);
    // With the date and employee filters on, the condition reads F.intRegisterDate BETWEEN ? AND ?
    // AND F.PersonalCode = ?, with three values bound. With no filter the WHERE is left out and
    // all records are listed. Sorting uses the numeric date, and the sheet number orders records
    // of the same day.
    q.setSql(QStringLiteral("SELECT F.PersonalCode, P.Name, P.LastName, F.SheetNumber, F.RegisterDate, "
                            "F.FinancialTypeID, T.Title, F.Price, F.Description FROM FinancialInfo_tbl F "
                            "LEFT JOIN PersonalInfo_tbl P ON P.PersonalCode = F.PersonalCode "
                            "LEFT JOIN FinancialType_tbl T ON T.ID = F.FinancialTypeID")
             + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
             + QStringLiteral(" ORDER BY F.intRegisterDate, F.SheetNumber"));
    for (const QVariant &p : params)
        q.addBindValue(p);
    q.open();
    // The dataset gets the same name that the template's field expressions use; with a different
    // one the print would not find its fields.
    result.rows = rpt::datasetFromQuery(FinancialReportData::Dataset, q);
    return result;
}

rpt::GridColumns FinancialReportColumns()
{
    // The keys are the column names of the report query. FinancialTypeID is selected too but has
    // no grid column; its title is shown instead.
    return {{QStringLiteral("PersonalCode"), QStringLiteral("کد کارمند")},
            {QStringLiteral("Name"), QStringLiteral("نام")},
            {QStringLiteral("LastName"), QStringLiteral("نام خانوادگی")},
            {QStringLiteral("SheetNumber"), QStringLiteral("شماره برگه")},
            {QStringLiteral("RegisterDate"), QStringLiteral("تاریخ ثبت")},
            {QStringLiteral("Title"), QStringLiteral("نوع کارکرد مالی")},
            {QStringLiteral("Price"), QStringLiteral("مبلغ")},
            {QStringLiteral("Description"), QStringLiteral("توضیحات")}};
}

rpt::ReportTemplate FinancialReportTemplate()
{
    const QString ds = FinancialReportData::Dataset;
    const auto f = [&](const char *field) { return rpt::fieldExpr(ds, QLatin1String(field)); };
    rpt::FrameOptions options;
    // Gives rptFinansial, built from the same constant as the name under which the print is
    // registered.
    options.name = QStringLiteral("rpt") + FinancialReportData::ReportName;
    options.title = QStringLiteral("((گزارش لیست اطلاعات مالی))");
    options.page = rpt::pageOf(QStringLiteral("Letter"), false);
    // The print carries fewer columns than the grid: of the employee only LastName appears. The
    // amount is the one column with a number format.
    QVector<rpt::ListColumn> columns = {
        {QStringLiteral("شماره برگه"), f("SheetNumber"), 18, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("تاریخ ثبت"), f("RegisterDate"), 22, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("نام کارمند"), f("LastName"), 30, rpt::HAlign::Start, {}, {}},
        {QStringLiteral("نوع کارکرد"), f("Title"), 28, rpt::HAlign::Start, {}, {}},
        {QStringLiteral("مبلغ"), f("Price"), 24, rpt::HAlign::Center, QStringLiteral("n0"), {}},
        {QStringLiteral("توضیحات"), f("Description"), 50, rpt::HAlign::Start, {}, {}},
    };
    return rpt::buildListTemplate(options, columns);
}
