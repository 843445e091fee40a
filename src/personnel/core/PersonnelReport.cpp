/*
 * Builds the employee prints: two lists, a card for one employee or for many, and two work
 * contracts. PersonnelReport turns a filter into one parameterised query and copies the result
 * into a memory dataset, adding computed monthly amounts; the templates refer to that dataset's
 * fields by name, so the two sides must agree on dataset and field names. PersonnelRow narrows the
 * result to one employee for the single card. RegisterPrints ties it together: for each print it
 * registers a template builder and a data function that reads named arguments into the same
 * filter, runs the report and refuses a bad value.
 */
#include "personnel/core/PersonnelReport.h"

#include "app/core/InputRules.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/core/PrintRegistry.h"
#include "reports/engine/core/ReportBuilders.h"

#include <QStringList>
#include <limits>

namespace {

const QString kCodeCaption = QStringLiteral("کد کارمند از");
const QString kListTitle = QStringLiteral("((لیست کارمندان))");

// Builds the expression by which a template reads an employee field. It carries the dataset name
// that PersonnelReport gives its rows, so templates and data meet only through that name and the
// field's spelling.
QString f(const char *field)
{
    return rpt::fieldExpr(PersonnelReportData::Dataset, QLatin1String(field));
}

// Like f(), but reads the settings dataset instead of the employee rows; the contracts take the
// employer's name and address from it.
QString setting(const QString &name)
{
    return rpt::fieldExpr(rpt::kSettingsDataset, name);
}

// Adds one condition and its two values together, which keeps the positional placeholders in step
// with the list of values. The column name goes into the SQL text itself, so it has to be a fixed
// name from the code, while the dates are bound. Both ends are included, and a person whose date
// companion is NULL drops out as soon as the range is active.
void addRange(QStringList &where, QVariantList &params, const TPersonnelDateRange &range, const char *column)
{
    if (!range.active)
        return;
    where << QStringLiteral("%1 BETWEEN ? AND ?").arg(QLatin1String(column));
    params << range.fromInt << range.toInt;
}

// The card: caption and value pairs two a row, right to left, in one data band per employee.
rpt::Band cardBand(const rpt::PageSetup &page, bool newPage)
{
    // The position in this list decides both the place on the card and the number format below, so
    // inserting or moving a pair can shift the amounts out of the formatted range. Even positions
    // go in the right half, odd ones in the left half of the same row.
    const QVector<QPair<QString, QString>> pairs = {
        {QStringLiteral("کد کارمند :"), f("PersonalCode")},
        {QStringLiteral("تاریخ استخدام :"), f("DatePickerStart")},
        {QStringLiteral("نام ونام خانوادگی :"), f("Name") + QStringLiteral(" ") + f("LastName")},
        {QStringLiteral("شماره شناسنامه :"), f("NumberSh")},
        {QStringLiteral("نام پدر :"), f("FatherName")},
        {QStringLiteral("جنسیت :"), f("Sex")},
        {QStringLiteral("کد ملی :"), f("NationalCode")},
        {QStringLiteral("محل تولد :"), f("Place")},
        {QStringLiteral("تاریخ تولد :"), f("BirthDate")},
        {QStringLiteral("وضعیت تاهل :"), f("Married")},
        {QStringLiteral("مدرک تحصیلی :"), f("Education")},
        {QStringLiteral("تلفن منزل :"), f("HomeTell")},
        {QStringLiteral("موبایل :"), f("Tell")},
        {QStringLiteral("نام بانک :"), f("Bank")},
        {QStringLiteral("آدرس :"), f("Address")},
        {QStringLiteral("شماره حساب :"), f("AccountNumber")},
        {QStringLiteral(" شماره کارت :"), f("CartBank")},
        {QStringLiteral("سمت :"), f("Post")},
        {QStringLiteral("شماره بیمه :"), f("EnsuranceNum")},
        {QStringLiteral("نوع بیمه :"), f("Insurance")},
        {QStringLiteral("حق اولاد :"), f("RightOfChildren")},
        {QStringLiteral("واحد سازمانی :"), f("Unit")},
        {QStringLiteral("نوع استخدامی :"), f("EmploymentType")},
        {QStringLiteral("سایر اضافات :"), f("Additions")},
        {QStringLiteral("پایه حقوق :"), f("BaseSalary")},
        {QStringLiteral("پایه سنوات :"), f("BaseYears")},
        {QStringLiteral("حق مسکن :"), f("RightOfHome")},
        {QStringLiteral("حق بیمه :"), f("RightOfInsurance")},
        {QStringLiteral("پاداش :"), f("ProductionReward")},
        {QStringLiteral("خواروبار :"), f("Beans")},
        {QStringLiteral("کسر مساعده :"), f("Help")},
        {QStringLiteral("سایر کسورات :"), f("Other")},
        {QStringLiteral("توضیحات :"), f("Description")},
    };
    // Lengths are in millimetres. The two halves follow the width of the page's body, while the
    // caption width and row height are fixed, so a narrower page takes its loss entirely from the
    // values.
    const double w = page.bodyWidth(), half = w / 2, captionW = 32, rowH = 7;
    rpt::Band b;
    b.kind = rpt::BandKind::MasterData;
    b.name = QStringLiteral("MasterData1");
    b.dataset = PersonnelReportData::Dataset;
    b.startNewPage = newPage;
    for (int i = 0; i < pairs.size(); ++i) {
        // Right edge of the pair's half. With a body 200 wide, pair 0 has its caption at 168 to
        // 200 and its value at 102 to 168; pair 1 has its caption at 68 to 100 and its value at 2
        // to 68. The 2 left free keeps a value off the neighbouring half.
        const double right = w - (i % 2) * half;
        const double top = 3 + (i / 2) * rowH;
        b.objects << rpt::textObject(QString(), QRectF(right - captionW, top, captionW, rowH), pairs[i].first,
                                     rpt::HAlign::Start, true);
        rpt::ReportObject value = rpt::textObject(QStringLiteral("MemoCard%1").arg(i),
                                                  QRectF(right - half + 2, top, half - captionW - 2, rowH),
                                                  pairs[i].second, rpt::HAlign::Start);
        value.autoDirection = true;
        // Positions 23 to 31 are the run of amounts from Additions to Other; the rest print as
        // they are stored. The bounds are positions in the list above and must move with it.
        value.format = i >= 23 && i <= 31 ? QStringLiteral("n0") : QString();
        b.objects << value;
    }
    // Adding one before halving gives a last unpaired entry its own row: 33 pairs make 17 rows, so
    // the height is 3 + 17 * 7 + 4 = 126. The rows end at 122 and the box runs from 1 to 125
    // around them.
    const double height = 3 + ((pairs.size() + 1) / 2) * rowH + 4;
    rpt::ReportObject box;
    box.kind = rpt::ObjectKind::Box;
    box.geometry = QRectF(0, 1, w, height - 2);
    box.frame = rpt::FrameStyle{true, true, true, true, 0.3, QColor(Qt::black)};
    // The box goes in front of the texts in the object list, although it is made after them
    // because it needs the final height.
    b.objects.prepend(box);
    b.heightMm = height;
    return b;
}

// Common shell of the cards and contracts: page, font and the header and footer bands. It leaves
// exactly two bands, header first, and the callers insert their data band at index 1 so that it
// lands between them. The name is given without its "rpt" prefix, which is added here.
rpt::ReportTemplate framed(const QString &name, const QString &title, const rpt::PageSetup &page)
{
    rpt::ReportTemplate t;
    t.name = QStringLiteral("rpt") + name;
    t.page = page;
    t.defaultFont.sizePt = 10;
    t.bands << rpt::framePageHeader(page, title, 9) << rpt::framePageFooter(page, 9);
    return t;
}

// A run of paragraphs in one data band per employee; each paragraph grows to hold its lines.
rpt::Band letterBand(const rpt::PageSetup &page, const QStringList &paragraphs, const QStringList &signatures)
{
    // Heights here are the starting layout, before any paragraph grows: the first paragraph starts
    // at 2 and each takes a step of 7.5, so its 7 high box leaves half a millimetre to the next.
    const double w = page.bodyWidth();
    rpt::Band b;
    b.kind = rpt::BandKind::MasterData;
    b.name = QStringLiteral("MasterData1");
    b.dataset = PersonnelReportData::Dataset;
    // Every employee's letter begins on a new page, so one run can print contracts for a whole
    // filtered result.
    b.startNewPage = true;
    double y = 2;
    for (int i = 0; i < paragraphs.size(); ++i) {
        rpt::ReportObject p = rpt::textObject(QStringLiteral("MemoClause%1").arg(i + 1), QRectF(0, y, w, 7),
                                              paragraphs[i], rpt::HAlign::Start);
        p.wordWrap = true;
        p.stretch = true;
        b.objects << p;
        y += 7.5;
    }
    // Space between the last paragraph and the signatures. For the six paragraphs of the short
    // contract, y goes from 47 to 57 and the band becomes 69 high; for the 21 of the labour
    // contract, y goes from 159.5 to 169.5 and the band becomes 181.5 high.
    y += 10;
    // The signatures share the width equally and run from right to left. With two, the first
    // starts at w / 2 and fills the right half, the second starts at 0 and fills the left half. An
    // empty list skips the loop, so the division by the size is never reached with zero.
    for (int i = 0; i < signatures.size(); ++i)
        b.objects << rpt::textObject(QStringLiteral("MemoSign%1").arg(i + 1),
                                     QRectF(w - (i + 1) * w / signatures.size(), y, w / signatures.size(), 8),
                                     signatures[i], rpt::HAlign::Center, true);
    b.heightMm = y + 12;
    return b;
}

// The name passed to framed() is the one PersonnelPrintName returns for this print, written out a
// second time; the registered name and the template's name agree only while both spellings are the
// same.
rpt::ReportTemplate contractTemplate()
{
    const rpt::PageSetup page = rpt::pageOf(QStringLiteral("Letter"), false, 15);
    rpt::ReportTemplate t = framed(QStringLiteral("PersonalContract"), QStringLiteral("قرارداد کار موقت"), page);
    const QStringList paragraphs = {
        QStringLiteral("این قرارداد میان ") + setting(QStringLiteral("نام شرکت"))
            + QStringLiteral(" به نشانی ") + setting(QStringLiteral("آدرس"))
            + QStringLiteral(" که از این پس کارفرما نامیده می‌شود و آقای / خانم ") + f("Name") + QStringLiteral(" ")
            + f("LastName") + QStringLiteral(" فرزند ") + f("FatherName") + QStringLiteral(" به شماره شناسنامه ")
            + f("NumberSh") + QStringLiteral(" و کد ملی ") + f("NationalCode")
            + QStringLiteral(" که از این پس کارگر نامیده می‌شود، بسته شد."),
        QStringLiteral("موضوع قرارداد: انجام کار در سمت ") + f("Post") + QStringLiteral(" در واحد ") + f("Unit")
            + QStringLiteral(" به صورت موقت."),
        QStringLiteral("مدت قرارداد: از تاریخ ") + f("DatePickerStart") + QStringLiteral(" تا تاریخ ")
            + f("DatePickerEnd") + QStringLiteral("."),
        QStringLiteral("مزد: حقوق پایه ماهانه ") + f("BaseSalary")
            + QStringLiteral(" ریال، به اضافه مزایایی که قانون کار و مقررات کارگاه تعیین می‌کند."),
        QStringLiteral("ساعت کار، مرخصی، بیمه و دیگر حقوق کارگر بر پایه قانون کار و مقررات تامین اجتماعی است."),
        QStringLiteral("این قرارداد در دو نسخه نوشته شد؛ هر نسخه حکم واحد دارد و یک نسخه نزد کارگر می‌ماند."),
    };
    // Index 1 puts the letter after the page header and before the page footer that framed() made.
    t.bands.insert(1, letterBand(page, paragraphs, {QStringLiteral("امضاء کارفرما"), QStringLiteral("امضاء کارگر")}));
    return t;
}

// Besides columns of the table, this contract uses JobGroup30, YearsOld30, YearsNew30, TotalMozd30
// and MonthlyTotal, which exist only in the rows built by PersonnelReport. The template therefore
// can't be fed from a plain query of PersonalInfo_tbl.
rpt::ReportTemplate labourContractTemplate()
{
    const rpt::PageSetup page = rpt::pageOf(QStringLiteral("Letter"), false, 12);
    rpt::ReportTemplate t = framed(QStringLiteral("PersonalContractNew"), QString(), page);
    // A dotted gap for the details that no field supplies here, such as military service, skills,
    // the length of the contract and the working hours.
    const QString blank = QStringLiteral(" ........................ ");
    // Wage items print in pairs, the stored daily amount and then its 30 day companion, as the
    // caption of clause 8 says (daily / monthly).
    const auto money = [](const char *field) { return f(field); };
    const QStringList paragraphs = {
        QStringLiteral("1) مشخصات کارفرما") + QStringLiteral(" : ") + setting(QStringLiteral("نام شرکت"))
            + QStringLiteral(" - ") + setting(QStringLiteral("آدرس")),
        QStringLiteral("مشخصات کارگر") + QStringLiteral(" : ") + f("Name") + QStringLiteral(" ") + f("LastName")
            + QStringLiteral(" - نام پدر: ") + f("FatherName") + QStringLiteral(" - تاریخ تولد: ") + f("BirthDate")
            + QStringLiteral(" - محل تولد: ") + f("Place") + QStringLiteral(" - شماره شناسنامه: ") + f("NumberSh")
            + QStringLiteral(" - کد ملی: ") + f("NationalCode") + QStringLiteral(" - وضعیت تاهل: ") + f("Married")
            + QStringLiteral(" - تعداد فرزند: ") + f("NumChild") + QStringLiteral(" - مدرک تحصیلی: ") + f("Education")
            + QStringLiteral(" - کد پرسنلی: ") + f("PersonalCode") + QStringLiteral(" - تلفن منزل: ") + f("HomeTell")
            + QStringLiteral(" - موبایل: ") + f("Tell") + QStringLiteral(" - آدرس: ") + f("Address")
            + QStringLiteral(" - وضعیت نظام وظیفه:") + blank + QStringLiteral("- مهارت:") + blank
            + QStringLiteral("- تلفن محل کار:") + blank,
        QStringLiteral("2) نوع قرار داد ") + QStringLiteral(" : ") + f("EmploymentType"),
        QStringLiteral("3) نوع کار") + QStringLiteral(" : ") + f("Post") + QStringLiteral(" - ") + f("Unit")
            + QStringLiteral(" - ") + f("ServisPlace"),
        QStringLiteral("5) تاریخ انعقاد قرار داد") + QStringLiteral(" : ") + f("DatePickerStart")
            + QStringLiteral(" - ") + f("DatePickerEnd"),
        QStringLiteral("6) مدت قرار داد :") + blank,
        QStringLiteral("7) ساعت کار :") + blank,
        QStringLiteral("8) مزد مبنا ماهانه :") + QStringLiteral("   (روزانه / ماهانه)"),
        QStringLiteral("مزد گروه (شغل):") + QStringLiteral(" ") + money("JobGroup") + QStringLiteral(" / ")
            + money("JobGroup30"),
        QStringLiteral("مزد سنوات (گذشته):") + QStringLiteral(" ") + money("YearsOld") + QStringLiteral(" / ")
            + money("YearsOld30"),
        QStringLiteral("مزد سنوات (جدید):") + QStringLiteral(" ") + money("YearsNew") + QStringLiteral(" / ")
            + money("YearsNew30"),
        QStringLiteral("9) جمع مزد مبنا:") + QStringLiteral(" ") + money("TotalMozd") + QStringLiteral(" / ")
            + money("TotalMozd30"),
        QStringLiteral("10 ) مزایا (ماهانه) :"),
        QStringLiteral("كمك هزينه مسكن:") + QStringLiteral(" ") + money("RightOfHome") + QStringLiteral("   ")
            + QStringLiteral("خواربار:") + QStringLiteral(" ") + money("Beans") + QStringLiteral("   ")
            + QStringLiteral("عائله مندي (اولاد):") + QStringLiteral(" ") + money("RightOfChildren"),
        QStringLiteral("بن كارگـري:") + QStringLiteral(" ") + money("Bon") + QStringLiteral("   ")
            + QStringLiteral("سایر مزایا:") + QStringLiteral(" ") + money("Other"),
        QStringLiteral("جمع كل مزد و مزاياي ماهانه") + QStringLiteral(" : ") + money("MonthlyTotal"),
        QStringLiteral("11) کارگر بیمه تامین اجتماعی است و حق بیمه سهم کارگر از مزد او کسر می‌شود."),
        QStringLiteral("12) مزد هر ماه تا پایان همان ماه به حساب کارگر واریز می‌شود."),
        QStringLiteral("13) مرخصی، اضافه کار، عیدی و پاداش و حق سنوات بر پایه قانون کار پرداخت می‌شود."),
        QStringLiteral("14) در پایان کار، حق سنوات کارگر بر پایه قانون کار به او پرداخت می‌شود."),
        QStringLiteral("15) این قرارداد در چهار نسخه تنظیم شد که یک نسخه نزد کارگر، یک نسخه نزد کارفرما، "
                       "یک نسخه نزد اداره کار و یک نسخه نزد تشکل کارگری کارگاه می‌ماند."),
    };
    t.bands.insert(1, letterBand(page, paragraphs,
                                 {QStringLiteral("امضاء و  مهر کارفرما  :"), QStringLiteral("امضاء و اثر انگشت كارگر:")}));
    // Its twenty-one clauses and the signatures on one page.
    t.defaultFont.sizePt = 9;
    return t;
}

} // namespace

// RegisterPrints walks this list, so a print that is not in it has no registration, even when the
// switches below know it.
QVector<TPersonnelPrint> PersonnelPrints()
{
    return {TPersonnelPrint::List1, TPersonnelPrint::List2, TPersonnelPrint::Card,
            TPersonnelPrint::Cards, TPersonnelPrint::Contract, TPersonnelPrint::LabourContract};
}

// The stable name of a print, used with the prefix "rpt" both for its template and for its
// registration. It is an identifier, not a caption, so changing one also changes the name under
// which the print is registered.
QString PersonnelPrintName(TPersonnelPrint print)
{
    switch (print) {
    case TPersonnelPrint::List1: return QStringLiteral("PersonalInfo1");
    case TPersonnelPrint::List2: return QStringLiteral("PersonalInfo2");
    case TPersonnelPrint::Card: return QStringLiteral("PersonalList");
    case TPersonnelPrint::Cards: return QStringLiteral("PersonalGroupList");
    case TPersonnelPrint::Contract: return QStringLiteral("PersonalContract");
    case TPersonnelPrint::LabourContract: return QStringLiteral("PersonalContractNew");
    }
    // Reached only by a value outside the enumeration. Having no default case in the switch lets a
    // compiler point out a newly added print that was forgotten here.
    return {};
}

QString PersonnelPrintMenuText(TPersonnelPrint print)
{
    switch (print) {
    case TPersonnelPrint::List1: return QStringLiteral("چاپ لیست - نمونه اول");
    case TPersonnelPrint::List2: return QStringLiteral("چاپ لیست - نمونه دوم");
    case TPersonnelPrint::Card: return QStringLiteral("چاپ انتخابی کارمندان");
    case TPersonnelPrint::Cards: return QStringLiteral("چاپ گروهی کارمندان");
    case TPersonnelPrint::Contract: return QStringLiteral("چاپ قرارداد نمونه");
    case TPersonnelPrint::LabourContract: return QStringLiteral("چاپ قرار داد بر اساس قانون کار");
    }
    return {};
}

QString PersonnelDesignMenuText(TPersonnelPrint print)
{
    switch (print) {
    case TPersonnelPrint::List1: return QStringLiteral("طراحی چاپ لیست - نمونه اول");
    case TPersonnelPrint::List2: return QStringLiteral("طراحی چاپ لیست - نمونه دوم");
    case TPersonnelPrint::Card: return QStringLiteral("طراحی چاپ انتخابی کارمندان");
    case TPersonnelPrint::Cards: return QStringLiteral("طراحی چاپ گروهی کارمندان");
    case TPersonnelPrint::Contract: return QStringLiteral("طراحی چاپ قرارداد نمونه");
    case TPersonnelPrint::LabourContract: return QStringLiteral("طراحی چاپ قرار داد بر اساس قانون کار");
    }
    return {};
}

// Collects the conditions in `where` and their values in `params`, always in the same order, then
// runs the query once. The active filters are joined with AND; with none active the whole table is
// returned. When a code box fails its check, the function returns before any query with the
// failure in `check` and no rows filled in, so callers must look at `check` first.
TPersonnelReport PersonnelReport(TDM &dm, const TPersonnelReportFilter &filter)
{
    TPersonnelReport result;
    QStringList where;
    QVariantList params;
    // Compares for equality, not for a part of the text. The flag alone decides: an active filter
    // with an empty value looks for rows whose column is empty text, it does not switch itself
    // off.
    const auto equal = [&](bool active, const char *column, const QString &value) {
        if (!active)
            return;
        where << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        params << value;
    };
    // One text is tried against both columns, so it is bound twice. The brackets keep the OR
    // together once other conditions follow: with a unit as well, the clause reads (Name = ? OR
    // LastName = ?) AND Unit = ?, with the values name, name, unit.
    if (filter.byName) {
        where << QStringLiteral("(Name = ? OR LastName = ?)");
        params << filter.name << filter.name;
    }
    equal(filter.byNationalCode, "NationalCode", filter.nationalCode);
    equal(filter.byMobile, "Tell", filter.mobile);
    equal(filter.byEmploymentType, "EmploymentType", filter.employmentType);
    equal(filter.byPost, "Post", filter.post);
    equal(filter.byUnit, "Unit", filter.unit);
    // The second box is checked only when the first has passed, so the first failure is the one
    // reported. Both share a caption and are told apart by the names FromCode and ToCode. A start
    // above the end is not rejected here; BETWEEN then simply matches nobody.
    if (filter.byCode) {
        qint64 from = 0, to = 0;
        result.check = CheckWholeNumberBox(filter.fromCode, kCodeCaption, QStringLiteral("FromCode"), &from, true);
        if (result.check.passed())
            result.check = CheckWholeNumberBox(filter.toCode, kCodeCaption, QStringLiteral("ToCode"), &to, true);
        if (!result.check.passed())
            return result;
        where << QStringLiteral("PersonalCode BETWEEN ? AND ?");
        params << from << to;
    }
    addRange(where, params, filter.hired, "intDatePickerStart");
    addRange(where, params, filter.contractEnd, "intDatePickerEnd");
    // The last three ranges test the end dates of the documents, not their issue dates, so they
    // find papers that run out within the period.
    addRange(where, params, filter.healthCard, "intEndDateHealthCard");
    addRange(where, params, filter.noWrong, "intEndDateNoWrong");
    addRange(where, params, filter.noAddiction, "intEndDateNoAddiction");

    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT * FROM PersonalInfo_tbl")
             + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
             + QStringLiteral(" ORDER BY PersonalCode"));
    // Placeholders are filled by position, so the values have to be bound in the order in which
    // the conditions were added.
    for (const QVariant &p : params)
        q.addBindValue(p);
    q.open();
    QStringList fields = q.fieldNames();
    // These names and the computed values appended to each row below must stay in the same order,
    // since a row is matched to the fields only by position.
    const QStringList extra = {QStringLiteral("JobGroup30"), QStringLiteral("YearsOld30"), QStringLiteral("YearsNew30"),
                               QStringLiteral("TotalMozd30"), QStringLiteral("MonthlyTotal")};
    fields << extra;
    auto rows = std::make_shared<rpt::MemoryDataset>(PersonnelReportData::Dataset, fields);
    // Query rows count from 1 here, while the rows of the memory dataset count from 0.
    for (int r = 1; r <= q.recordCount(); ++r) {
        QVector<QVariant> values;
        for (int c = 0; c < q.fieldNames().size(); ++c)
            values << q.valueAt(r, c);
        // Reads an amount as a 64-bit number, with a NULL column giving 0. The width matters for
        // the products: a daily 100,000,000 times 30 is 3,000,000,000, which no longer fits a
        // 32-bit int.
        const auto num = [&](const char *field) { return q.valueAt(r, q.fieldIndex(QLatin1String(field))).toLongLong(); };
        // Thirty days of the daily total. The other items of MonthlyTotal are added once because
        // they are monthly already: a TotalMozd of 3,000,000 gives 90,000,000, and with 9,000,000
        // for housing and 11,000,000 for Beans the total is 110,000,000.
        const qint64 monthlyBase = num("TotalMozd") * 30;
        values << num("JobGroup") * 30 << num("YearsOld") * 30 << num("YearsNew") * 30 << monthlyBase
               << monthlyBase + num("RightOfHome") + num("Beans") + num("RightOfChildren") + num("Bon") + num("Other");
        rows->appendRow(values);
    }
    result.rows = rows;
    return result;
}

// Copies a single row, counted from 0, into a new dataset with the same name and fields, so a
// template reads it exactly as it reads the full result. A row out of range gives a dataset that
// has the fields but no rows.
std::shared_ptr<rpt::MemoryDataset> PersonnelRow(const rpt::MemoryDataset &rows, int row)
{
    auto one = std::make_shared<rpt::MemoryDataset>(rows.name(), rows.fieldNames());
    if (row < 0 || row >= rows.rowCount())
        return one;
    QVector<QVariant> values;
    for (const QString &field : rows.fieldNames())
        values << rows.value(row, field);
    one->appendRow(values);
    return one;
}

rpt::GridColumns PersonnelReportColumns()
{
    // Fields and captions are matched by position, 47 of each. A column added to one list needs
    // its partner at the same place in the other.
    const char *fields[] = {
        "PersonalCode", "Name", "LastName", "Tell", "Address", "Education", "EnsuranceNum", "FatherName",
        "BirthDate", "NationalCode", "NumberSh", "Place", "NumChild", "PepoleOfDependent", "Schooling", "Insurance",
        "HomeTell", "DatePickerStart", "DatePickerEnd", "Post", "AccountNumber", "Bank", "ShabaNumber", "ServisPlace",
        "ContractNumber", "CartBank", "BaseSalary", "BaseYears", "RightOfChildren", "RightOfHome", "RightOfInsurance",
        "Loan", "ProductionReward", "Beans", "Help", "Other", "Additions", "NumberHealthCard", "DateHealthCard",
        "EndDateHealthCard", "NumberNoWrong", "DateNoWrong", "EndDateNoWrong", "NumberNoAddiction", "DateNoAddiction",
        "EndDateNoAddiction", "Description"};
    const QStringList captions = {
        QStringLiteral("کد پرسنلی"), QStringLiteral("نام"), QStringLiteral("نام خانوادگی"), QStringLiteral("موبایل"),
        QStringLiteral("آدرس"), QStringLiteral("تحصیلات"), QStringLiteral("شماره بیمه"), QStringLiteral("نام پدر"),
        QStringLiteral("تاریخ تولد"), QStringLiteral("کد ملی"), QStringLiteral("شماره شناسنامه"),
        QStringLiteral("محل صدور"), QStringLiteral("تعداد فرزند"), QStringLiteral("افراد تحت تکفل"),
        QStringLiteral("رشته تحصیلی"), QStringLiteral("نوع بیمه"), QStringLiteral("تلفن منزل"),
        QStringLiteral("تاریخ شروع استخدام"), QStringLiteral("تاریخ پایان استخدام"), QStringLiteral("پست"),
        QStringLiteral("شماره حساب"), QStringLiteral("بانک"), QStringLiteral("شماره شبا"), QStringLiteral("محل خدمت"),
        QStringLiteral("شماره قرارداد"), QStringLiteral("شماره کارت"), QStringLiteral("حقوق پایه"),
        QStringLiteral("پایه سنوات"), QStringLiteral("حق اولاد"), QStringLiteral("حق مسکن"), QStringLiteral("حق بیمه"),
        QStringLiteral("وام"), QStringLiteral("پاداش تولید"), QStringLiteral("خواروبار"), QStringLiteral("کسر مساعده"),
        QStringLiteral("سایر کسورات"), QStringLiteral("سایر اضافات"), QStringLiteral("شماره نامه کارت بهداشت"),
        QStringLiteral("تاریخ کارت بهداشت"), QStringLiteral("تاریخ اعتبار کارت بهداشت"),
        QStringLiteral("شماره نامه  سوء پیشینه"), QStringLiteral("تاریخ نامه  سوء پیشینه"),
        QStringLiteral("تاریخ اعتبار نامه سوء پیشینه"), QStringLiteral("شماره نامه عدم اعتیاد"),
        QStringLiteral("تاریخ نامه عدم اعتیاد"), QStringLiteral("تاریخ اعتبار نامه عدم اعتیاد"),
        QStringLiteral("توضیحات")};
    rpt::GridColumns columns;
    // The loop runs by the number of captions: one caption too many would read past the end of the
    // field array, and one field too many would be left without a column.
    for (int i = 0; i < captions.size(); ++i)
        columns << rpt::GridColumn{QLatin1String(fields[i]), captions[i]};
    return columns;
}

// Makes a fresh template for a print. The options prepared first serve only the two lists; the
// cards and contracts set up their own page through framed().
rpt::ReportTemplate PersonnelReportTemplate(TPersonnelPrint print)
{
    rpt::FrameOptions options;
    options.name = QStringLiteral("rpt") + PersonnelPrintName(print);
    options.title = kListTitle;
    options.page = rpt::pageOf(QStringLiteral("Letter"), true);
    options.fontSizePt = 8;
    switch (print) {
    case TPersonnelPrint::List1:
        return rpt::buildListTemplate(options, {
            {QStringLiteral("کد کارمند"), f("PersonalCode"), 16, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("نام ونام خانوادگی"), f("Name") + QStringLiteral(" ") + f("LastName"), 34, rpt::HAlign::Start, {}, {}},
            {QStringLiteral("شماره شناسنامه"), f("NumberSh"), 20, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("کد ملی"), f("NationalCode"), 22, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("مدرک تحصیلی"), f("Education"), 22, rpt::HAlign::Start, {}, {}},
            {QStringLiteral("موبایل"), f("Tell"), 24, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("تاریخ استخدام"), f("DatePickerStart"), 20, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("سمت"), f("Post"), 24, rpt::HAlign::Start, {}, {}},
            {QStringLiteral("واحد سازمانی"), f("Unit"), 24, rpt::HAlign::Start, {}, {}}});
    case TPersonnelPrint::List2:
        return rpt::buildListTemplate(options, {
            {QStringLiteral("کد کارمند"), f("PersonalCode"), 16, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("نام ونام خانوادگی"), f("Name") + QStringLiteral(" ") + f("LastName"), 34, rpt::HAlign::Start, {}, {}},
            {QStringLiteral("نام پدر"), f("FatherName"), 20, rpt::HAlign::Start, {}, {}},
            {QStringLiteral("کد ملی"), f("NationalCode"), 22, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("تاریخ تولد"), f("BirthDate"), 20, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("موبایل"), f("Tell"), 24, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("محل تولد"), f("Place"), 20, rpt::HAlign::Start, {}, {}},
            {QStringLiteral("شماره بیمه"), f("EnsuranceNum"), 22, rpt::HAlign::Center, {}, {}},
            {QStringLiteral("شماره حساب"), f("AccountNumber"), 26, rpt::HAlign::Center, {}, {}}});
    case TPersonnelPrint::Card:
    case TPersonnelPrint::Cards: {
        // The width is settled before anything is laid out, because the header, the footer and the
        // card all take their measures from this page object.
        const rpt::PageSetup page = print == TPersonnelPrint::Card ? [] {
            rpt::PageSetup p = rpt::pageOf(QStringLiteral("Letter"), false);
            p.widthMm = 215;   // the single card's page is 215 x 279.4 mm
            return p;
        }() : rpt::pageOf(QStringLiteral("Letter"), false);
        rpt::ReportTemplate t = framed(PersonnelPrintName(print), kListTitle, page);
        t.bands.insert(1, cardBand(page, false));
        return t;
    }
    case TPersonnelPrint::Contract:
        return contractTemplate();
    case TPersonnelPrint::LabourContract:
        return labourContractTemplate();
    }
    return {};
}

namespace PersonnelReportPrints {

namespace {

// One row of the table below serves both directions: its name and meaning describe the parameter,
// and its two member pointers tell filterOf which flag and which value to set. A further text
// filter needs a row here and its condition in PersonnelReport.
struct TextFilter {
    const char *name;
    const char *meaning;
    bool TPersonnelReportFilter::*active;
    QString TPersonnelReportFilter::*value;
};
const TextFilter kTextFilters[] = {
    {"name", "first or last name, whole", &TPersonnelReportFilter::byName, &TPersonnelReportFilter::name},
    {"nationalcode", "national code", &TPersonnelReportFilter::byNationalCode, &TPersonnelReportFilter::nationalCode},
    {"mobile", "mobile number", &TPersonnelReportFilter::byMobile, &TPersonnelReportFilter::mobile},
    {"employment", "employment type, as listed", &TPersonnelReportFilter::byEmploymentType,
     &TPersonnelReportFilter::employmentType},
    {"post", "post", &TPersonnelReportFilter::byPost, &TPersonnelReportFilter::post},
    {"unit", "organisational unit, as listed", &TPersonnelReportFilter::byUnit, &TPersonnelReportFilter::unit},
};

// The prefix yields two parameter names by adding "from" and "to", so "hired" is given as
// hiredfrom and hiredto. The range it points to is the one PersonnelReport turns into a condition.
struct DateFilter {
    const char *prefix;
    const char *meaning;
    TPersonnelDateRange TPersonnelReportFilter::*range;
};
const DateFilter kDateFilters[] = {
    {"hired", "the hiring date", &TPersonnelReportFilter::hired},
    {"contractend", "the contract's end", &TPersonnelReportFilter::contractEnd},
    {"healthcard", "the health card's validity", &TPersonnelReportFilter::healthCard},
    {"norecord", "the no-criminal-record letter's validity", &TPersonnelReportFilter::noWrong},
    {"noaddiction", "the no-addiction letter's validity", &TPersonnelReportFilter::noAddiction},
};

// Describes the parameters shared by all the prints. The names of the code range are spelled out
// here and again in filterOf, so the two places must change together.
QVector<rpt::PrintParameter> filterParameters()
{
    const QString any = QStringLiteral("any");
    QVector<rpt::PrintParameter> out;
    for (const TextFilter &t : kTextFilters)
        out << rpt::PrintParameter{QString::fromLatin1(t.name), QString::fromLatin1(t.meaning), any};
    out << rpt::PrintParameter{QStringLiteral("fromcode"), QStringLiteral("first personnel code"), any}
        << rpt::PrintParameter{QStringLiteral("tocode"), QStringLiteral("last personnel code"), any};
    for (const DateFilter &d : kDateFilters)
        out << rpt::PrintParameter{QString::fromLatin1(d.prefix) + QStringLiteral("from"),
                                   QStringLiteral("first day of ") + QString::fromLatin1(d.meaning), any}
            << rpt::PrintParameter{QString::fromLatin1(d.prefix) + QStringLiteral("to"),
                                   QStringLiteral("last day of ") + QString::fromLatin1(d.meaning), any};
    return out;
}

// Turns the arguments of a print into the filter that PersonnelReport takes. Inside this function
// `f` is the filter and hides the field helper of the same name.
TPersonnelReportFilter filterOf(const rpt::PrintArguments &a)
{
    TPersonnelReportFilter f;
    for (const TextFilter &t : kTextFilters) {
        f.*t.active = a.has(QString::fromLatin1(t.name));
        f.*t.value = a.text(QString::fromLatin1(t.name));
    }
    // One end is enough to switch the code range on; the other is filled with 1 or with the
    // largest int. With only fromcode=100 the query asks for codes from 100 to 2147483647. The
    // codes stay text, because PersonnelReport checks them as it checks typed boxes.
    f.byCode = a.has(QStringLiteral("fromcode")) || a.has(QStringLiteral("tocode"));
    f.fromCode = a.text(QStringLiteral("fromcode"), QStringLiteral("1"));
    f.toCode = a.text(QStringLiteral("tocode"), QString::number(std::numeric_limits<int>::max()));
    // Widest range, used for an end that was not given. Days are numbers of the form year * 10000
    // + month * 100 + day, so year 1400 would give 14000101 and 14001229. Both results are
    // dereferenced without a test and so must be real days; day 29 of the twelfth month exists in
    // common and leap years alike.
    const TSolarRange always{*TSolarDay::fromNumber(TSolarDay::FirstYear * 10000 + 101),
                             *TSolarDay::fromNumber(TSolarDay::LastYear * 10000 + 1229)};
    for (const DateFilter &d : kDateFilters) {
        const QString from = QString::fromLatin1(d.prefix) + QStringLiteral("from");
        const QString to = QString::fromLatin1(d.prefix) + QStringLiteral("to");
        // With neither end given the range stays inactive. Activating it with the widest limits
        // would not be the same, since people without that date would then be left out.
        if (!a.has(from) && !a.has(to))
            continue;
        const TSolarRange r = a.range(always, from, to);
        f.*d.range = {true, r.from.number(), r.to.number()};
    }
    return f;
}

// Fetches the data of one print. The check comes before any use of the rows, because a failed
// check leaves them unfilled; its message is passed on as a refusal for a bad value.
rpt::PrintData layoutData(TDM &dm, TPersonnelPrint print, const rpt::PrintArguments &a)
{
    const TPersonnelReport r = PersonnelReport(dm, filterOf(a));
    if (!r.check.passed())
        throw rpt::PrintRefusal{rpt::PrintRefusal::BadValue, r.check.message};
    rpt::RequireRows(r.rows);
    if (print != TPersonnelPrint::Card)
        return rpt::PrintData{{r.rows}, {}, {}};
    // The card of one employee of the result: the one asked for, else the first.
    int row = 0;
    // A person of 0 means that none was asked for, and row 0 stands. Otherwise -1 marks "not found
    // yet" and the loop ends at the first match. The search covers only the filtered result, so a
    // person whom the other filters exclude is refused even though the table has them.
    if (const int person = a.person()) {
        row = -1;
        for (int i = 0; i < r.rows->rowCount() && row < 0; ++i)
            if (r.rows->value(i, QStringLiteral("PersonalCode")).toInt() == person)
                row = i;
        if (row < 0)
            rpt::RefuseNothingToPrint();
    }
    return rpt::PrintData{{PersonnelRow(*r.rows, row)}, {}, {}};
}

} // namespace

// Registers every print with the shared parameters; the single card also takes a person.
void RegisterPrints()
{
    for (TPersonnelPrint print : PersonnelPrints()) {
        QVector<rpt::PrintParameter> parameters = filterParameters();
        if (print == TPersonnelPrint::Card)
            parameters << rpt::PersonParameter(QStringLiteral("the first employee found"));
        // The two functions run after this loop has ended, so they capture `print` by value; a
        // reference to the loop variable would no longer be valid by then.
        rpt::RegisterPrint({QStringLiteral("rpt") + PersonnelPrintName(print), PersonnelPrintMenuText(print),
                            [print] { return PersonnelReportTemplate(print); }, parameters,
                            [print](TDM &dm, const rpt::PrintArguments &a) { return layoutData(dm, print, a); }});
    }
}

} // namespace PersonnelReportPrints
