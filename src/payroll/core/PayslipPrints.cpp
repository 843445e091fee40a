/*
 * Builds the report templates for the payslip list and gathers the rows that fill them. Template
 * picks a builder by kind: the two lists come from the engine's list builder and are then adjusted
 * object by object, while the payslips are laid out by hand in millimetres as one band per row.
 * The field texts name the dataset, so rows must be added under that same name to be found.
 * ListDataset supplies them both to MakeReport and to the prints that RegisterPrints hands to the
 * registry.
 */
#include "payroll/core/PayslipPrints.h"

#include "app/core/DataModule.h"
#include "calendar/core/SolarDate.h"
#include "payroll/core/PayrollTexts.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/PrintRegistry.h"
#include "payroll/core/Fasical.h"

#include <climits>
#include <limits>

#include <cmath>

using namespace PayrollText;

namespace PayslipPrints {

namespace {

// Writes a field reference in the form the templates use: f("Name") gives [frxDBDataset1."Name"].
// The field name must match a column of the payslip query.
QString f(const char *field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(Dataset, QLatin1String(field));
}

// The same reference inside a SUM, for the total row: sum("TotalPrice") gives
// [SUM(frxDBDataset1."TotalPrice")].
QString sum(const char *field)
{
    return QStringLiteral("[SUM(%1.\"%2\")]").arg(Dataset, QLatin1String(field));
}

rpt::FrameStyle allSides(double width = 0.2)
{
    return rpt::FrameStyle{true, true, true, true, width, QColor(Qt::black)};
}

// Common start for the text objects made here. Word wrap is off, so a text that may need several
// lines must turn it on again, as the payslip's note does.
rpt::ReportObject textObject(const QString &name, const QRectF &geometry, const QString &content,
                             rpt::HAlign align = rpt::HAlign::Start, bool bold = false)
{
    rpt::ReportObject o;
    o.kind = rpt::ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = content;
    o.hAlign = align;
    o.font.bold = bold;
    o.wordWrap = false;
    return o;
}

// A caption written with its colon first (": کد ملی"): laid out left to right, so the colon
// stands at the left of the words, where a right-to-left reader expects it.
rpt::ReportObject colonCaption(const QRectF &geometry, const QString &caption)
{
    rpt::ReportObject o = textObject(QString(), geometry, caption, rpt::HAlign::End, true);
    // Direction and alignment belong together: End is the right edge only while the text runs left
    // to right. Changing one without the other moves the caption to the wrong side of its cell.
    o.rightToLeft = false;
    o.hAlign = rpt::HAlign::End; // the right edge of a left-to-right text
    return o;
}

// The landscape letter page of the two lists.
rpt::PageSetup listPage()
{
    return rpt::pageOf(QStringLiteral("Letter"), true, 10);
}

// Column heads of two lines: long captions ("مانده قابل پرداخت") wrap instead of being cut.
void tallColumnHeads(rpt::ReportTemplate &t, double heightMm)
{
    // The captions and their band get the same height, since the captions are drawn inside it. A
    // template without this band is left as it is.
    rpt::Band *header = t.findBand(QStringLiteral("ColumnHeader1"));
    if (!header)
        return;
    for (rpt::ReportObject &o : header->objects)
        o.geometry.setHeight(heightMm);
    header->heightMm = heightMm;
}

// Appends "(تومان)" beside the total row's caption.
void addCurrencyToTotals(rpt::ReportTemplate &t)
{
    rpt::Band *footer = t.findBand(QStringLiteral("Footer1"));
    rpt::ReportObject *caption = t.findObject(QStringLiteral("TotalCaption"));
    if (!footer || !caption)
        return;
    // The caption keeps the right part of its cell; the unit takes the left part.
    const QRectF cell = caption->geometry;
    // The unit takes 22 mm, or half of a cell narrower than 44 mm. A 100 mm cell is split into 22
    // and 78, a 30 mm cell into 15 and 15.
    const double unitW = std::min(22.0, cell.width() / 2);
    caption->geometry = QRectF(cell.x() + unitW, cell.y(), cell.width() - unitW, cell.height());
    // The first side is off here and the third is off for the unit below, so neither draws the
    // edge they share and the two read as one cell.
    caption->frame = rpt::FrameStyle{false, true, true, true, 0.2, QColor(Qt::black)};
    // Placed from the copied cell, because the caption's own geometry has already been narrowed
    // and moved to the right.
    rpt::ReportObject unit = textObject(QStringLiteral("TotalUnit"), QRectF(cell.x(), cell.y(), unitW, cell.height()),
                                        RptToman, rpt::HAlign::Center, true);
    unit.frame = rpt::FrameStyle{true, true, false, true, 0.2, QColor(Qt::black)};
    footer->objects << unit;
}

rpt::ReportTemplate maliTemplate()
{
    rpt::FrameOptions options;
    options.name = QStringLiteral("rptFasicalMali");
    options.title = RptTitleMali;
    options.page = listPage();
    options.dataset = Dataset;
    options.totalCaption = RptGrandTotal;
    const QString n0 = QStringLiteral("n0");
    QVector<rpt::ListColumn> columns;
    // The last two parts of a column are its number format and its total. Both stay empty for
    // codes, names and dates, which have nothing to add up.
    columns << rpt::ListColumn{ColPersonalCode, f("PersonalCode"), 20, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{RptNameLastName, f("Name") + QLatin1Char(' ') + f("LastName"), 55,
                               rpt::HAlign::Start, {}, {}}
            << rpt::ListColumn{ColStartDate, f("StartDate"), 24, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{ColFinishDate, f("FinishDate"), 24, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{RptSumPositive, f("PositivePrice"), 34, rpt::HAlign::Center, n0, sum("PositivePrice")}
            << rpt::ListColumn{RptSumNegative, f("NegativePrice"), 34, rpt::HAlign::Center, n0, sum("NegativePrice")}
            << rpt::ListColumn{RptSumTotal, f("TotalPrice"), 34, rpt::HAlign::Center, n0, sum("TotalPrice")};
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    // Both adjustments look up objects by name in the finished template, so they have to follow
    // buildListTemplate.
    tallColumnHeads(t, 15);
    addCurrencyToTotals(t);
    return t;
}

rpt::ReportTemplate dastMozdTemplate()
{
    rpt::FrameOptions options;
    options.name = QStringLiteral("rptFasicalDastMozdList");
    options.title = RptTitleDastMozd;
    options.page = listPage();
    options.dataset = Dataset;
    options.totalCaption = RptGrandTotal;
    options.fontSizePt = 8;
    const QString n0 = QStringLiteral("n0");
    // Makes a money column whose total sums the very field it prints, so the column and its total
    // cannot come from different fields.
    auto amount = [&](const QString &caption, const char *field) {
        return rpt::ListColumn{caption, f(field), 20, rpt::HAlign::Center, n0, sum(field)};
    };
    // Amounts, not the daily rates: a wage list whose base-pay column showed the daily figure
    // would not add up to the sums beside it.
    QVector<rpt::ListColumn> columns;
    columns << rpt::ListColumn{ColPersonalCode, f("PersonalCode"), 14, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{RptNameLastName, f("Name") + QLatin1Char(' ') + f("LastName"), 36,
                               rpt::HAlign::Start, {}, {}}
            // earnings
            << amount(RptBaseSalary, "TotalBaseSalary")
            << amount(LineHome, "HomeSallery")
            << amount(ColGrocery, "Grocery")
            << amount(LineChild, "ChildSallery")
            << amount(ColBaseYears, "TotalBaseYears")
            << amount(LineEzafekar, "PriceEzafekar")
            << amount(RptReward, "TotalReward")
            << amount(LineOtherAdd, "OtherAdd")
            // deductions
            << amount(RptInsurance, "TotalBimeSallery")
            << amount(LineGhayBat, "PriceGhayBat")
            << amount(LineOtherFraction, "OtherFraction")
            << amount(RptPayable, "TotalPrice");
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    tallColumnHeads(t, 15);
    addCurrencyToTotals(t);

    // Two group heads over the column heads: earnings over the eight columns after the name,
    // deductions over the next three.
    rpt::Band *header = t.findBand(QStringLiteral("ColumnHeader1"));
    // The captions move down by 7 mm and the band grows by as much, from 15 to 22 mm. That frees a
    // strip at the top for the group heads.
    const double groupH = 7;
    for (rpt::ReportObject &o : header->objects)
        o.geometry.translate(0, groupH);
    header->heightMm += groupH;
    // Measures a group head from the finished column heads, not from the widths requested above.
    // As the columns run right to left, the first one gives the right edge and the last one the
    // left edge: over three columns of 20 mm, span(11, 13) is 60 mm wide.
    auto span = [&](int firstColumn, int lastColumn) {
        // Header<i> objects: i counts from the row-number column (0) right to left.
        const rpt::ReportObject *a = t.findObject(QStringLiteral("Header%1").arg(firstColumn));
        const rpt::ReportObject *b = t.findObject(QStringLiteral("Header%1").arg(lastColumn));
        return QRectF(b->geometry.x(), 0, a->geometry.right() - b->geometry.x(), groupH);
    };
    // Column 0 is the row number, 1 the personnel code and 2 the name. The earnings are therefore
    // 3 to 10, the deductions 11 to 13, and the payable amount in column 14 has no group head.
    // Adding or moving a column above means changing these numbers as well.
    rpt::ReportObject earnings = textObject(QStringLiteral("GroupEarnings"), span(3, 10), ColPositivePrice,
                                            rpt::HAlign::Center, true);
    rpt::ReportObject deductions = textObject(QStringLiteral("GroupDeductions"), span(11, 13), RptDeductions,
                                              rpt::HAlign::Center, true);
    // The frame and fill are set before the heads are appended, because the band receives copies
    // and later changes to these two objects would not reach it.
    for (rpt::ReportObject *g : {&earnings, &deductions}) {
        g->frame = allSides();
        g->fill = QColor(0xd4, 0xdd, 0xe6);
    }
    header->objects << earnings << deductions;
    return t;
}

// One block of the payslip: a title row and caption / value lines.
struct BlockLine {
    // The optional parts come in the order amount, emphasis, unit. A line that needs just a unit
    // must still spell out the two flags before it, as the leave days do.
    BlockLine(QString c, QString v, bool a = false, bool e = false, QString u = {})
        : caption(std::move(c)), value(std::move(v)), amount(a), emphasis(e), unit(std::move(u)) {}
    QString caption;
    QString value;
    // Gives the value the n0 number format; without it the format stays empty, as for codes, dates
    // and durations.
    bool amount;
    bool emphasis;   // the block's sum at its bottom
    QString unit;    // a word after the value ("روز")
};

// Draws a block downwards from the top of the band: an 8 mm title, one row of lineH for each line,
// then a box around them. captionShare is the part of the width the captions take at the right.
// With a width of 60 and a share of 0.55 they get 33 mm, which leaves 27 mm at the left for the
// values.
void addBlock(rpt::Band &band, double x, double width, const QString &name, const QString &title,
              const QVector<BlockLine> &lines, double lineH, double captionShare = 0.55)
{
    const double titleH = 8;
    rpt::ReportObject head = textObject(name + QStringLiteral("Title"), QRectF(x, 0, width, titleH), title,
                                        rpt::HAlign::Center, true);
    head.frame = allSides(0.3);
    head.fill = QColor(0xd4, 0xdd, 0xe6);
    band.objects << head;
    const double captionW = width * captionShare;
    double y = titleH;
    int i = 0;
    for (const BlockLine &line : lines) {
        ++i;
        const QRectF row(x, y, width, lineH);
        // One millimetre is taken off the width so that the caption ends just inside the block's
        // right frame.
        rpt::ReportObject cap = colonCaption(QRectF(x + width - captionW, y, captionW - 1, lineH), line.caption);
        cap.font.bold = line.emphasis;
        band.objects << cap;
        const double valueW = width - captionW;
        if (!line.unit.isEmpty()) {
            band.objects << textObject(QString(), QRectF(x + 1, y, 8, lineH), line.unit, rpt::HAlign::Center);
        }
        // A unit occupies the 8 mm from x + 1, so the value beside it begins at x + 9 instead of x
        // + 1. In a 27 mm value area that leaves 18 mm with a unit and 26 without. The names count
        // from 1, as in PersonnelValue1, so a line inserted in the middle renames those after it.
        rpt::ReportObject value = textObject(QStringLiteral("%1Value%2").arg(name).arg(i),
                                             QRectF(x + (line.unit.isEmpty() ? 1 : 9), y,
                                                    valueW - (line.unit.isEmpty() ? 1 : 9), lineH),
                                             line.value, rpt::HAlign::Center, line.emphasis);
        value.format = line.amount ? QStringLiteral("n0") : QString();
        band.objects << value;
        rpt::ReportObject rule;
        rule.kind = rpt::ObjectKind::Line;
        rule.geometry = QRectF(row.x(), row.bottom(), width, 0);
        rule.lineWidthMm = line.emphasis ? 0.3 : 0.1;
        band.objects << rule;
        y += lineH;
    }
    // The box comes after the loop because its height is the y reached there: eight lines of 6.2
    // mm under the title give 57.6 mm.
    rpt::ReportObject box;
    box.kind = rpt::ObjectKind::Box;
    box.geometry = QRectF(x, 0, width, y);
    box.frame = allSides(0.3);
    band.objects << box;
}

// The four blocks side by side, right to left: personnel details, work figures, payments,
// deductions with the net and the note under them.
rpt::Band payslipBand(double bodyWidth, bool newPagePerRow)
{
    // The band repeats for each row of the dataset, so one row becomes one payslip. newPagePerRow
    // puts each of them on its own page.
    rpt::Band band;
    band.kind = rpt::BandKind::MasterData;
    band.name = QStringLiteral("MasterData1");
    band.dataset = Dataset;
    band.startNewPage = newPagePerRow;

    // The personnel block is the widest (account and card numbers), the work block the
    // narrowest (short figures).
    const double gap = 2;
    const double inner = bodyWidth - 3 * gap;
    const double wPersonnel = inner * 0.29, wWork = inner * 0.25, wPayments = inner * 0.23;
    // Takes what the other three leave, so the blocks and gaps fill the body whatever the shares
    // are. A body of 200 mm leaves 194 for the blocks: 56.26, 48.5, 44.62 and 44.62 mm, starting
    // at 143.74, 93.24, 46.62 and 0.
    const double w = inner - wPersonnel - wWork - wPayments;   // deductions
    const double lineH = 6.2;
    const double xPersonnel = bodyWidth - wPersonnel;
    const double xWork = xPersonnel - gap - wWork;
    const double xPayments = xWork - gap - wPayments;
    const double xDeductions = 0;

    // The smaller caption share leaves 58 percent of the block to the values, which include long
    // account and card numbers.
    addBlock(band, xPersonnel, wPersonnel, QStringLiteral("Personnel"), FishPersonnel,
             {{FishCode, f("PersonalCode")}, {FishName, f("LastName")}, {FishNationalCode, f("NationalCode")},
              {FishInsuranceNum, f("EnsuranceNum")}, {FishUnit, f("Unit")}, {FishPost, f("Post")},
              {FishAccount, f("AccountNumber")}, {FishCard, f("CartBank")}},
             lineH, 0.42);
    addBlock(band, xWork, wWork, QStringLiteral("Work"), FishWork,
             {{FishLeaveDays, f("DayLeaveRafte"), false, false, Day}, {FishLeaveHours, f("HourLeaveRafte")},
              {FishMissionDays, f("MissionDay")}, {FishMissionHours, f("MissionHour")},
              {FishAbsenceDays, f("GhayBat")}, {FishOvertime, f("Ezafekar")}, {FishDeficit, f("KasreKar")}},
             lineH, 0.64);
    // The range the payslip pays, under the personnel and work blocks.
    rpt::ReportObject range = textObject(QStringLiteral("MemoRange"), QRectF(xWork, 8 + 8 * lineH + 3,
                                                                             bodyWidth - xWork, 7),
                                         FishRange.arg(f("StartDate"), f("FinishDate")), rpt::HAlign::Center, true);
    // The box's position counts on the eight personnel lines, the longer of the two blocks above
    // it: 8 + 49.6 + 3 puts it at 60.6 mm, and it ends at 67.6. A ninth personnel line needs a
    // larger count there.
    range.frame = allSides(0.3);
    band.objects << range;
    // Amounts, not the daily rates, so the lines are what the sums were made of.
    addBlock(band, xPayments, wPayments, QStringLiteral("Payments"), FishPayments,
             {{FishBaseSallery, f("TotalBaseSalary"), true}, {FishBaseYears, f("TotalBaseYears"), true},
              {FishChild, f("ChildSallery"), true}, {FishHome, f("HomeSallery"), true},
              {FishGrocery, f("Grocery"), true}, {FishReward, f("TotalReward"), true},
              {FishOtherAdd, f("OtherAdd"), true}, {FishMissionHourPrice, f("PriceMissionHour"), true},
              {FishMissionDayPrice, f("PriceMissionDay"), true}, {FishOvertimePrice, f("PriceEzafekar"), true},
              {FishHolidayOvertimePrice, f("PriceEzafekarHoliday"), true},
              {FishPositive, f("PositivePrice"), true, true}},
             lineH);
    addBlock(band, xDeductions, w, QStringLiteral("Deductions"), FishDeductions,
             {{FishInsurance, f("TotalBimeSallery"), true}, {FishMosaede, f("MosaedeFraction"), true},
              {FishOtherFraction, f("OtherFraction"), true}, {FishVam, f("Vam"), true},
              {FishDeficitPrice, f("PriceKasreKar"), true}, {FishAbsencePrice, f("PriceGhayBat"), true},
              {FishNegative, f("NegativePrice"), true, true}},
             lineH);

    // Under the deductions: the net (its caption, then the amount in toman), then the note.
    const double y = 8 + 7 * lineH + 3;
    // Here y counts on the seven deduction lines: 8 + 43.4 + 3 = 54.4 mm. The net's box is 15 mm
    // high and the note starts 2 mm under it, at 71.4. Another deduction line needs the 7 raised,
    // or the block would run into the net.
    rpt::ReportObject netCaption = textObject(QStringLiteral("MemoNetCaption"), QRectF(0, y, w, 7), FishNet,
                                              rpt::HAlign::Center, true);
    rpt::ReportObject net = textObject(QStringLiteral("MemoNet"), QRectF(w * 0.35, y + 7, w * 0.65, 8), f("TotalPrice"),
                                       rpt::HAlign::Center, true);
    net.format = QStringLiteral("n0");
    net.font.sizePt = 10;
    rpt::ReportObject unit = textObject(QString(), QRectF(0, y + 7, w * 0.35, 8), RptToman, rpt::HAlign::Center);
    rpt::ReportObject netBox;
    netBox.kind = rpt::ObjectKind::Box;
    netBox.geometry = QRectF(0, y, w, 15);
    netBox.frame = allSides(0.4);
    netBox.fill = QColor(0xee, 0xf2, 0xf5);
    rpt::ReportObject note = textObject(QStringLiteral("MemoUnderText"), QRectF(0, y + 17, w, 6), f("UnderText"),
                                        rpt::HAlign::Start);
    // The note is free text, so it may wrap and grow beyond its 6 mm.
    note.wordWrap = true;
    note.stretch = true;
    band.objects << netBox << netCaption << net << unit << note;
    // The payments, with twelve lines, are the tallest block: 82.4 mm, and 4 mm of space make
    // 86.4. The 12 has to follow when a payment line is added.
    band.heightMm = 8 + 12 * lineH + 4;
    return band;
}

rpt::ReportTemplate payslipTemplate(bool group)
{
    rpt::ReportTemplate t;
    t.name = group ? QStringLiteral("rptFasicalGroupFish") : QStringLiteral("rptFasicalFish");
    t.page.paper = QStringLiteral("Custom");
    if (group) {
        // 220 × 170 mm lying on its long side.
        t.page.widthMm = 170;
        t.page.heightMm = 220;
        t.page.landscape = true;
    } else {
        t.page.widthMm = 220;
        t.page.heightMm = 279.4;
        t.page.landscape = false;
    }
    t.page.marginLeft = t.page.marginRight = t.page.marginTop = t.page.marginBottom = 10;
    t.defaultFont.sizePt = 8.5;
    // Read after the paper size, direction and margins are set, since the body width follows from
    // them and the whole band is laid out from it.
    const double w = t.page.bodyWidth();
    rpt::Band header = rpt::framePageHeader(t.page, RptTitleFish, 9);
    t.bands << header << payslipBand(w, group) << rpt::framePageFooter(t.page, 9);
    return t;
}

} // namespace

// The names carry no "rpt"; RegisterPrints puts it in front. A value outside the enum gives an
// empty name.
QString ReportName(Kind kind)
{
    switch (kind) {
    case Kind::Mali: return QStringLiteral("FasicalMali");
    case Kind::DastMozdList: return QStringLiteral("FasicalDastMozdList");
    case Kind::Fish: return QStringLiteral("FasicalFish");
    case Kind::GroupFish: return QStringLiteral("FasicalGroupFish");
    }
    return {};
}

rpt::ReportTemplate Template(Kind kind)
{
    switch (kind) {
    case Kind::Mali: return maliTemplate();
    case Kind::DastMozdList: return dastMozdTemplate();
    case Kind::Fish: return payslipTemplate(false);
    case Kind::GroupFish: return payslipTemplate(true);
    }
    return {};
}

// recNo counts from 1 and matters just for the single payslip; the other kinds pass the whole list
// on. A number outside the list gives a dataset that knows its fields but has no row.
rpt::DatasetPtr ListDataset(Kind kind, TQuery &list, int recNo)
{
    if (kind != Kind::Fish)
        return rpt::datasetFromQuery(Dataset, list);
    auto one = std::make_shared<rpt::MemoryDataset>(Dataset, list.fieldNames());
    if (recNo >= 1 && recNo <= list.recordCount()) {
        QVector<QVariant> row;
        // Values are copied in the order of fieldNames, the order the dataset was created with, so
        // each one lands under its own field.
        for (int c = 0; c < list.fieldNames().size(); ++c)
            row << list.valueAt(recNo, c);
        one->appendRow(row);
    }
    return one;
}

rpt::Report MakeReport(TDM &dm, Kind kind, const rpt::ReportTemplate &t, TQuery &list, int recNo)
{
    rpt::Report report(t);
    report.addDataset(ListDataset(kind, list, recNo));
    report.addDataset(rpt::settingsDataset(dm));
    report.setField(DateField, Date_CurrentDate(dbSolar));
    return report;
}

namespace {

// The list window's search with the print's parameters; the FiscalID of a single payslip
// picks its row (the latest when not given).
rpt::PrintData payslipData(TDM &dm, Kind kind, const rpt::PrintArguments &a)
{
    TFasicalFilter filter;
    if (a.has(QStringLiteral("person"))) {
        filter.byPerson = true;
        filter.personalCode = a.number(QStringLiteral("person"), 0, 1, INT_MAX);
    }
    if (a.has(QStringLiteral("from")) || a.has(QStringLiteral("to"))) {
        // The widest range, handed to range as the fallback for an end that was not given. It
        // closes on day 29 of month 12, which exists in each solar year, while day 30 comes in
        // leap years alone. Both results are dereferenced at once, so the numbers must name real
        // days.
        const TSolarRange all{*TSolarDay::fromNumber(TSolarDay::FirstYear * 10000 + 101),
                              *TSolarDay::fromNumber(TSolarDay::LastYear * 10000 + 1229)};
        const TSolarRange r = a.range(all);
        filter.byDate = true;
        filter.fromInt = r.from.number();
        filter.toInt = r.to.number();
    }
    TQuery q(dm);
    PrepareFasicalList(q, filter);
    q.open();
    // The last row of the search stands for the latest payslip when no id is given.
    int recNo = q.recordCount();
    // An empty search refuses the single payslip, which has no row to show. The other kinds go on
    // with an empty list.
    if (kind == Kind::Fish) {
        if (q.isEmpty())
            throw rpt::PrintRefusal{rpt::PrintRefusal::NothingToPrint, MsgNothingToPrint};
        if (a.has(QStringLiteral("id"))) {
            // The id is searched among the rows the filter let through, so the id of another
            // person's payslip is refused when "person" is given too. recNo is set to 0 first, a
            // number no row has: the loop stops at the first match, and a 0 left over means none
            // was found.
            const qint64 id = a.number(QStringLiteral("id"), 0, 1, std::numeric_limits<qint64>::max());
            recNo = 0;
            for (int r = 1; r <= q.recordCount() && !recNo; ++r)
                if (q.valueAt(r, q.fieldIndex(QStringLiteral("FiscalID"))).toLongLong() == id)
                    recNo = r;
            if (!recNo)
                throw rpt::PrintRefusal{rpt::PrintRefusal::NothingToPrint,
                                        QStringLiteral("No listed payslip has the FiscalID %1").arg(id)};
        }
    }
    return rpt::PrintData{{ListDataset(kind, q, recNo)}, {}, {}};
}

} // namespace

void RegisterPrints()
{
    const QVector<rpt::PrintParameter> filter{
        {QStringLiteral("person"), QStringLiteral("the payslips of one personnel code"), QStringLiteral("everyone")},
        {QStringLiteral("from"), QStringLiteral("first day of the payslips' range"), QStringLiteral("every payslip")},
        {QStringLiteral("to"), QStringLiteral("last day of the payslips' range"), QStringLiteral("every payslip")},
    };
    const struct { Kind kind; QString title; } prints[] = {
        {Kind::Mali, rpt::PlainTitle(RptTitleMali)},
        {Kind::DastMozdList, rpt::PlainTitle(RptTitleDastMozd)},
        {Kind::Fish, rpt::PlainTitle(RptTitleFish)},
        {Kind::GroupFish, rpt::PlainTitle(RptTitleFish) + QStringLiteral(" گروهی")},
    };
    for (const auto &p : prints) {
        // Copied for each print, so that "id" is added for the single payslip without reaching the
        // others.
        QVector<rpt::PrintParameter> parameters = filter;
        if (p.kind == Kind::Fish)
            parameters << rpt::PrintParameter{QStringLiteral("id"), QStringLiteral("the FiscalID of the payslip"),
                                              QStringLiteral("the latest payslip listed")};
        // The registry calls the two functions after this loop has ended, so they capture the kind
        // by value. The registered names, such as rptFasicalMali, equal the names the builders
        // give their templates.
        const Kind kind = p.kind;
        rpt::RegisterPrint({QStringLiteral("rpt") + ReportName(kind), p.title, [kind] { return Template(kind); },
                            parameters,
                            [kind](TDM &dm, const rpt::PrintArguments &a) { return payslipData(dm, kind, a); }});
    }
}

} // namespace PayslipPrints
