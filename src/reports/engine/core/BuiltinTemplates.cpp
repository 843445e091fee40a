/*
 * Supplies report templates from two sources, the print registry and the XML resources, and builds
 * list templates in code. A registered print wins over a resource of the same name, both on lookup
 * and on installation. A list template is put together from a page header, a column header, a data
 * band, an optional total band and a page footer, measured in millimetres across the body width.
 * Installation walks the merged name list and writes the templates the report folder does not have
 * yet.
 */
#include "reports/engine/core/BuiltinTemplates.h"

#include "app/core/Home.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/core/PrintRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace rpt {

namespace {

const QString kResourceDir = QStringLiteral(":/reports/templates");

// Both arguments are filled in by one call, so a percent sign inside the name is not taken for
// another placeholder.
QString settingsField(const QString &name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(kSettingsDataset, name);
}

// A size of 0 leaves the choice to the template's default font. Wrapping starts switched off;
// callers whose cells may need several lines turn it on afterwards.
ReportObject text(const QString &name, const QRectF &geometry, const QString &content, HAlign align,
                  double sizePt = 0, bool bold = false)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = content;
    o.hAlign = align;
    o.font.sizePt = sizePt;
    o.font.bold = bold;
    o.wordWrap = false;
    return o;
}

FrameStyle allSides(double width = 0.2)
{
    return FrameStyle{true, true, true, true, width, QColor(Qt::black)};
}

} // namespace

// Cutting four characters drops ".xml", so "a.xml" is listed as "a". The registry names are added
// behind the resource names, skipping duplicates, which is why the list is sorted again at the
// end.
QStringList builtinTemplateNames()
{
    QStringList names;
    for (const QString &file : QDir(kResourceDir).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    for (const PrintEntry &e : RegisteredPrints())
        if (!names.contains(e.name))
            names << e.name;
    names.sort();
    return names;
}

// The registry is asked first and builds the template anew on each call. When neither source knows
// the name, the result is false and the caller's template stays untouched; the error pointer may
// be null.
bool builtinTemplate(const QString &name, ReportTemplate *t, QString *error)
{
    if (const PrintEntry *e = FindPrint(name)) {
        *t = e->builtin();
        return true;
    }
    const QString path = kResourceDir + QLatin1Char('/') + name + QStringLiteral(".xml");
    if (!QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("no built-in template \"%1\"").arg(name);
        return false;
    }
    return loadTemplateFile(path, t, error);
}

PageSetup pageOf(const QString &paper, bool landscape, double marginMm)
{
    PageSetup p;
    p.setPaper(paper);
    p.landscape = landscape;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = marginMm;
    return p;
}

QString frameTitle(const QString &title)
{
    return kTitleOpen + title + kTitleClose;
}

// The centred texts keep 55 mm free at either side: on a body 190 mm wide they run from 55 to 135.
// That leaves room for the logo in the right 22 mm and the print details at the left, and it needs
// a body wider than 110 mm.
Band framePageHeader(const PageSetup &page, const QString &title, double fontSizePt)
{
    const double w = page.bodyWidth();
    Band b;
    b.kind = BandKind::PageHeader;
    b.name = QStringLiteral("PageHeader1");
    b.heightMm = 24;

    ReportObject logo;
    logo.kind = ObjectKind::Picture;
    logo.name = QStringLiteral("PictureLogo");
    logo.geometry = QRectF(w - 22, 0, 22, 20);
    logo.pictureField = settingsField(kLogoField);
    b.objects << logo;

    b.objects << text(QStringLiteral("MemoCompanyName"), QRectF(55, 0, w - 110, 8),
                      settingsField(kCompanyNameField), HAlign::Center, fontSizePt + 3, true);
    b.objects << text(QStringLiteral("MemoTitle"), QRectF(55, 9, w - 110, 8), title, HAlign::Center,
                      fontSizePt + 3, true);

    // Print date, time and page number at the left: caption, then value further left.
    const double captionW = 24, valueW = 24, rowH = 6;
    const struct { QString name, caption, value; } rows[] = {
        {QStringLiteral("MemoDate"), kPrintDateCaption, QStringLiteral("[Date]")},
        {QStringLiteral("MemoTime"), kPrintTimeCaption, QStringLiteral("[Time]")},
        {QStringLiteral("MemoPage"), kPageNumberCaption, QStringLiteral("[Page#]")},
    };
    double y = 0;
    // Values take 0 to 24 mm and captions 24 to 48, which ends before the centred texts at 55. The
    // three rows start at 0, 6 and 12 and end at 18, above the rule at 22.
    for (const auto &r : rows) {
        b.objects << text(QString(), QRectF(valueW, y, captionW, rowH), r.caption, HAlign::Start, fontSizePt);
        b.objects << text(r.name, QRectF(0, y, valueW, rowH), r.value, HAlign::Start, fontSizePt);
        y += rowH;
    }
    ReportObject rule;
    rule.kind = ObjectKind::Line;
    // A line is drawn from the rectangle's top-left to its bottom-right corner, so a height of 0
    // makes it horizontal.
    rule.geometry = QRectF(0, 22, w, 0);
    rule.lineWidthMm = 0.3;
    b.objects << rule;
    return b;
}

// The text starts at 2 mm, just under the rule, and is 7 mm high, which fills the 9 mm band
// exactly. Changing one of these heights means changing the others.
Band framePageFooter(const PageSetup &page, double fontSizePt)
{
    const double w = page.bodyWidth();
    Band b;
    b.kind = BandKind::PageFooter;
    b.name = QStringLiteral("PageFooter1");
    b.heightMm = 9;
    ReportObject rule;
    rule.kind = ObjectKind::Line;
    rule.geometry = QRectF(0, 1, w, 0);
    b.objects << rule;
    b.objects << text(QStringLiteral("MemoFooterText"), QRectF(0, 2, w, 7), settingsField(kFooterTextField),
                      HAlign::Center, fontSizePt);
    return b;
}

// Header, value and total cells of a column share the same left edge and width, and their names
// end in the same index. Index 0 is the row-number column, so the caller's first column has index
// 1.
ReportTemplate buildListTemplate(const FrameOptions &options, const QVector<ListColumn> &columns)
{
    ReportTemplate t;
    t.name = options.name;
    t.page = options.page;
    t.defaultFont.sizePt = options.fontSizePt;
    const double w = t.page.bodyWidth();

    QVector<ListColumn> all;
    ListColumn number;
    number.caption = kRowNumberCaption;
    number.expression = QStringLiteral("[Line#]");
    number.widthMm = 10;
    all << number << columns;
    double designed = 0;
    for (const ListColumn &c : all)
        designed += c.widthMm;
    // The row-number column is scaled with the rest: designed widths of 10, 20 and 50 on a 190 mm
    // body give 190 / 80 = 2.375. A designed sum of 0 falls back to 1 rather than dividing by it.
    const double scale = designed > 0 ? w / designed : 1;

    Band header;
    header.kind = BandKind::ColumnHeader;
    header.name = QStringLiteral("ColumnHeader1");
    header.heightMm = 8;
    Band data;
    data.kind = BandKind::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.dataset = options.dataset;
    data.heightMm = 7.5;
    Band footer;
    footer.kind = BandKind::DataFooter;
    footer.name = QStringLiteral("Footer1");
    footer.heightMm = 8;

    // Right to left: the first column ends at the right edge.
    double right = w;
    double firstTotal = -1;
    for (int i = 0; i < all.size(); ++i) {
        const ListColumn &c = all.at(i);
        // Edges on a tenth of a millimetre keep the file readable.
        const double nextRight = i + 1 == all.size() ? 0 : std::round((right - c.widthMm * scale) * 10) / 10;
        // The width comes from the two rounded edges, so neighbouring cells meet without a gap.
        // With widths 10, 20 and 50 on 190 mm the edges are 190, 166.3, 118.8 and 0, giving cells
        // of 23.7, 47.5 and 118.8. Pinning the last edge to 0 lets the final column absorb the
        // rounding.
        const double cw = std::round((right - nextRight) * 10) / 10;
        const QRectF cell(nextRight, 0, cw, 8);
        ReportObject caption = text(QStringLiteral("Header%1").arg(i), cell, c.caption, HAlign::Center, 0, true);
        caption.frame = allSides();
        caption.fill = QColor(0xe6, 0xe6, 0xe6);
        caption.wordWrap = true;
        caption.stretch = true;   // a two-line caption grows the header band
        header.objects << caption;

        ReportObject value = text(QStringLiteral("Memo%1").arg(i), QRectF(cell.x(), 0, cw, 7.5), c.expression, c.align);
        value.frame = allSides();
        value.wordWrap = true;
        value.stretch = true;
        value.autoDirection = true;   // "Acme Ltd." and "-15,000" print as typed
        value.format = c.format;
        data.objects << value;

        if (!c.total.isEmpty()) {
            ReportObject total = text(QStringLiteral("Total%1").arg(i), cell, c.total, c.align, 0, true);
            total.frame = allSides();
            total.format = c.format;
            total.autoDirection = true;
            footer.objects << total;
            // Keeps the right edge of the first column that has a total, before the edge moves on.
            // The total caption later spans from here to the right margin, over the columns that
            // come earlier in reading order.
            if (firstTotal < 0)
                firstTotal = right;
        }
        right = nextRight;
    }
    if (firstTotal >= 0 && !options.totalCaption.isEmpty()) {
        // The caption fills the row right of the first total column.
        ReportObject cap = text(QStringLiteral("TotalCaption"), QRectF(firstTotal, 0, w - firstTotal, 8),
                                options.totalCaption, HAlign::Start, 0, true);
        cap.frame = allSides();
        footer.objects << cap;
    }

    t.bands << framePageHeader(t.page, options.title, options.fontSizePt) << header << data;
    // The band is added only when some column has a total, so a list without totals gets no empty
    // row at its end.
    if (!footer.objects.isEmpty())
        t.bands << footer;
    t.bands << framePageFooter(t.page, options.fontSizePt);
    return t;
}

ReportTemplate sampleListTemplate()
{
    using namespace sample;
    FrameOptions options;
    options.name = QStringLiteral("rptSampleList");
    options.title = kTitle;
    options.totalCaption = kTotalCaption;
    const QString ds = options.dataset;
    // Builds a field expression on the list's dataset; with the default name, f("Price") gives
    // [frxDBDataset1."Price"].
    auto f = [&](const char *field) { return QStringLiteral("[%1.\"%2\"]").arg(ds, QLatin1String(field)); };
    QVector<ListColumn> columns;
    columns << ListColumn{kCodeCaption, f("PersonalCode"), 20, HAlign::Center, {}, {}}
            << ListColumn{kNameCaption, f("Name") + QLatin1Char(' ') + f("LastName"), 40, HAlign::Start, {}, {}}
            << ListColumn{kDateCaption, f("RegisterDate"), 22, HAlign::Center, {}, {}}
            << ListColumn{kAmountCaption, f("Price"), 25, HAlign::Center, QStringLiteral("n0"),
                          QStringLiteral("[SUM(%1.\"Price\")]").arg(ds)}
            << ListColumn{kDescriptionCaption, f("Description"), 50, HAlign::Start, {}, {}};
    return buildListTemplate(options, columns);
}

// Stops at the first failure and keeps the files written so far. A later call carries on from
// there, because existing files are skipped. The list of written files is appended to and holds
// only those this call created.
bool installDefaultTemplates(const QString &reportDir, QStringList *written, QString *error)
{
    if (!MakeOwnerOnlyFolder(reportDir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(reportDir);
        return false;
    }
    for (const QString &name : builtinTemplateNames()) {
        const QString target = QDir(reportDir).filePath(name);
        if (QFileInfo::exists(target))
            continue;
        QByteArray xml;
        if (const PrintEntry *e = FindPrint(name)) {
            xml = templateToXml(e->builtin());
        } else {
            QFile source(kResourceDir + QLatin1Char('/') + name + QStringLiteral(".xml"));
            if (!source.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = QStringLiteral("cannot read the built-in template %1").arg(name);
                return false;
            }
            xml = source.readAll();
        }
        // The content reaches its final name only on commit. A failed write therefore leaves no
        // partial file, which the next call would take for an existing template and skip.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(xml) < 0 || !out.commit()) {
            if (error)
                *error = QStringLiteral("cannot write %1: %2").arg(target, out.errorString());
            return false;
        }
        if (written)
            *written << target;
    }
    return true;
}

} // namespace rpt
