/*
 * Builds the report template of the social-security list, turns a computed list into the rows and
 * heading it shows, and registers the print. Template and data meet by name alone: columns refer
 * to Dataset and its field names, and the heading text box bears the name under which the heading
 * text is supplied. When the print runs, its arguments become a list request, the list is computed
 * afresh, and its workers and heading are handed to the engine.
 */
#include "insurance/core/InsurancePrint.h"
#include "reports/engine/core/PrintRegistry.h"

#include <limits>
#include "insurance/core/InsuranceTexts.h"

#include "common/NumberText.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/ReportData.h"

namespace InsurancePrint {

namespace {

// Builds the expression for a field of the current row: DSW_ID1 becomes [frxDBDataset1."DSW_ID1"].
QString f(const char *field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(Dataset, QLatin1String(field));
}

// Builds the expression for a column's total, used as the last member of a ListColumn.
QString sum(const char *field)
{
    return QStringLiteral("[SUM(%1.\"%2\")]").arg(Dataset, QLatin1String(field));
}

} // namespace

rpt::ReportTemplate Template()
{
    rpt::FrameOptions options;
    options.name = QStringLiteral("rpt") + ReportName;
    options.title = rpt::frameTitle(InsuranceText::WindowTitle);
    options.page = rpt::pageOf(QStringLiteral("A4"), true, 10);
    options.dataset = Dataset;
    options.fontSizePt = 8;
    options.totalCaption = QStringLiteral(": جمع کل");
    const QString n0 = QStringLiteral("n0");
    // A money column shows the row's value and its total from the same field name, so the two
    // cannot drift apart. The width is 24 unless one is given.
    auto amount = [&](const QString &caption, const char *field, double width = 24) {
        return rpt::ListColumn{caption, f(field), width, rpt::HAlign::Center, n0, sum(field)};
    };
    QVector<rpt::ListColumn> columns;
    // Names and codes carry neither a number format nor a total. FullName is no column of the
    // dBase file; WorkersDataset adds it. The widths add up to 262, which matters when a column is
    // added or widened.
    columns << rpt::ListColumn{QStringLiteral("شماره بیمه"), f("DSW_ID1"), 18, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{QStringLiteral("نام و نام خانوادگی"), f("FullName"), 42, rpt::HAlign::Start, {}, {}}
            << rpt::ListColumn{QStringLiteral("کد ملی"), f("PER_NATCOD"), 20, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{QStringLiteral("کد شغل"), f("DSW_JOB"), 13, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{QStringLiteral("روز"), f("DSW_DD"), 9, rpt::HAlign::Center, {}, sum("DSW_DD")}
            << amount(QStringLiteral("دستمزد روزانه"), "DSW_ROOZ", 20)
            << amount(QStringLiteral("پایه سنوات روزانه"), "DSW_INC", 18)
            << amount(QStringLiteral("دستمزد ماهانه"), "DSW_MAH")
            << amount(QStringLiteral("مزایای مشمول"), "DSW_MAZ")
            << amount(QStringLiteral("دستمزد و مزایای مشمول"), "DSW_MASH", 26)
            << amount(QStringLiteral("جمع کل دستمزد"), "DSW_TOTL", 26)
            << amount(QStringLiteral("سهم بیمه کارگر"), "DSW_BIME", 22);
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);

    // Column heads on two lines: the long captions wrap rather than being cut.
    if (rpt::Band *header = t.findBand(QStringLiteral("ColumnHeader1"))) {
        // The objects and their band get the same height, so the wrapped captions stay inside the
        // band.
        for (rpt::ReportObject &o : header->objects) {
            o.geometry.setHeight(12);
            o.wordWrap = true;
        }
        header->heightMm = 12;
    }
    // The month, the workshop and the shares under the title.
    if (rpt::Band *page = t.findBand(QStringLiteral("PageHeader1"))) {
        const double w = t.page.bodyWidth();
        rpt::ReportObject heading;
        heading.kind = rpt::ObjectKind::Text;
        // This name must be HeadingField, since the print data supplies the heading text under it.
        heading.name = HeadingField;
        // The box is inset by 40 on both sides, so its width is the body width less 80: a body of
        // 277 gives 197.
        heading.geometry = QRectF(40, 16.5, w - 80, 5);
        heading.hAlign = rpt::HAlign::Center;
        heading.font.sizePt = 8;
        page->objects << heading;
    }
    return t;
}

// Field names are the worker columns in table order with FullName last, and the rows are built in
// the same order. A change to one must be made to the other, or values end up under the wrong
// names.
rpt::DatasetPtr WorkersDataset(const TInsuranceList &list)
{
    QStringList fields;
    for (const TInsuranceField &field : WorkerFields())
        fields << field.dbf.name;
    fields << QStringLiteral("FullName");
    auto rows = std::make_shared<rpt::MemoryDataset>(Dataset, fields);
    const int first = FieldIndex(WorkerFields(), QStringLiteral("DSW_FNAME"));
    const int last = FieldIndex(WorkerFields(), QStringLiteral("DSW_LNAME"));
    for (const TInsuranceRecord &w : list.workers) {
        QVector<QVariant> row = w.values;
        // Trimming removes the joining blank when one of the two names is empty.
        row << (w.values.value(first).toString() + QLatin1Char(' ') + w.values.value(last).toString()).trimmed();
        rows->appendRow(row);
    }
    return rows;
}

// Workshop name and code come from the settings, the two shares from the computed workshop record.
// For a month without payslips that record has no values, so the shares read as 0 while the name
// and code still show.
QString Heading(const TInsuranceList &list)
{
    const auto value = [&](const char *field) {
        return list.workshop.value(WorkshopFields(), QString::fromLatin1(field)).toLongLong();
    };
    return QStringLiteral("کارگاه %1 (کد %2) — ماه %3/%4 — سهم بیمه کارفرما: %5 — بیمه بیکاری: %6 ریال")
        .arg(list.settings.workshopName, list.settings.workshopCode)
        .arg(list.request.year)
        .arg(list.request.month, 2, 10, QLatin1Char('0'))
        .arg(FormatMoney(value("DSK_TKOSO")), FormatMoney(value("DSK_BIC")));
}

void RegisterPrints()
{
    rpt::RegisterPrint(
        {QStringLiteral("rpt") + ReportName, InsuranceText::WindowTitle, &Template,
         {{QStringLiteral("year"), QStringLiteral("solar year of the list"), QStringLiteral("this year")},
          {QStringLiteral("month"), QStringLiteral("solar month of the list, 1 to 12"), QStringLiteral("this month")},
          {QStringLiteral("period"), QStringLiteral("WorkingTimeID of one work period"), QStringLiteral("every period")},
          {QStringLiteral("shift"), QStringLiteral("WorkingShiftID of one shift"), QStringLiteral("every shift")}},
         [](TDM &dm, const rpt::PrintArguments &a) {
             // Today's date is taken when the print runs, not at registration, so the defaults
             // follow the calendar in a program left open.
             const TSolarDay today = rpt::Today();
             TInsuranceListRequest request;
             request.year = int(a.number(QStringLiteral("year"), today.year(), TSolarDay::FirstYear, TSolarDay::LastYear));
             request.month = int(a.number(QStringLiteral("month"), today.month(), 1, 12));
             // The default of 0 is the request's own value for no restriction, and the same holds
             // for the shift below.
             request.workingTimeId = a.number(QStringLiteral("period"), 0, 1, std::numeric_limits<qint64>::max());
             request.workingShiftId = a.number(QStringLiteral("shift"), 0, 1, std::numeric_limits<qint64>::max());
             // skipIncomplete keeps its default of false. The rows would be the same with true,
             // since incomplete workers get no record in either case.
             const TInsuranceList list = ComputeInsuranceList(dm, request);
             return rpt::PrintData{{WorkersDataset(list)}, {{HeadingField, Heading(list)}}, {}};
         }});
}

} // namespace InsurancePrint
