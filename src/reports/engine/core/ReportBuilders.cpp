/*
 * Builds pieces of a report template in code and fits them into bands that already exist. The
 * functions that take a ReportTemplate change it in place, place objects in millimetres and grow
 * the band they add to, so later additions land below or around earlier ones. A missing target
 * band means no change and no message to the caller.
 */
#include "reports/engine/core/ReportBuilders.h"

namespace rpt {

ReportObject textObject(const QString &name, const QRectF &geometry, const QString &content, HAlign align,
                        bool bold, double sizePt)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = content;
    o.hAlign = align;
    o.font.bold = bold;
    o.font.sizePt = sizePt;
    o.wordWrap = false;
    return o;
}

QString fieldExpr(const QString &dataset, const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(dataset, field);
}

void addInfoBand(ReportTemplate &t, const QVector<InfoLine> &lines, const QString &heading)
{
    // The lines go under the frame's title in the page header, so they head every page.
    Band *header = nullptr;
    for (Band &b : t.bands)
        if (b.kind == BandKind::PageHeader && !header)
            header = &b;
    if (!header)
        return;
    const double w = t.page.bodyWidth();
    const double rowH = 6.5, captionW = 42, half = w / 2;
    // Starts 1 mm below the band's present height, so a second call stacks its lines under the
    // first.
    double y = header->heightMm + 1;
    if (!heading.isEmpty()) {
        header->objects << textObject(QStringLiteral("MemoHeading"), QRectF(0, y, w, rowH), heading, HAlign::Center, true);
        y += rowH;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const InfoLine &l = lines.at(i);
        const double right = w - (i % 2) * half;
        const double top = y + (i / 2) * rowH;
        header->objects << textObject(QString(), QRectF(right - captionW, top, captionW, rowH), l.caption, HAlign::Start, true);
        const double unitW = l.unit.isEmpty() ? 0 : 14;
        // Without a unit the value fills its half less a 2 mm gap: 95 - 42 - 2 = 51 mm. With one,
        // value and unit take 24 + 14 = 38 mm.
        const double valueW = l.unit.isEmpty() ? half - captionW - 2 : 24;
        header->objects << textObject(l.name, QRectF(right - captionW - valueW, top, valueW, rowH), l.value,
                                      HAlign::Start);
        if (!l.unit.isEmpty())
            header->objects << textObject(QString(), QRectF(right - captionW - valueW - unitW, top, unitW, rowH), l.unit,
                                          HAlign::Start);
    }
    // Rounds the row count up, so three lines take two rows, or 13 mm.
    header->heightMm = y + ((lines.size() + 1) / 2) * rowH + 2;
}

QVector<ListColumn> listColumns(const QString &dataset, const GridColumns &columns, const QVector<double> &widths)
{
    QVector<ListColumn> list;
    for (int i = 0; i < columns.size(); ++i) {
        ListColumn c;
        c.caption = columns[i].caption;
        c.expression = fieldExpr(dataset, columns[i].field);
        c.widthMm = i < widths.size() ? widths[i] : 25;
        list << c;
    }
    return list;
}

void addListHeading(ReportTemplate &t, const QString &heading)
{
    Band *header = t.findBand(QStringLiteral("ColumnHeader1"));
    if (!header)
        return;
    // The heading sits on top of the column captions in the same band.
    const double shift = 8;
    // The captions must move before the heading is prepended, or the heading would shift with
    // them.
    for (ReportObject &o : header->objects)
        o.geometry.translate(0, shift);
    header->heightMm += shift;
    header->objects.prepend(textObject(QStringLiteral("MemoListHeading"), QRectF(0, 0.5, t.page.bodyWidth(), 7),
                                       heading, HAlign::Start, true));
}

void appendList(ReportTemplate &t, const ReportTemplate &list, const QString &heading, const QString &suffix)
{
    // Steps back over trailing page footers only; a footer followed by another band is not passed.
    int at = t.bands.size();
    while (at > 0 && t.bands[at - 1].kind == BandKind::PageFooter)
        --at;
    QVector<Band> added;
    for (const Band &b : list.bands) {
        if (b.kind != BandKind::ColumnHeader && b.kind != BandKind::MasterData && b.kind != BandKind::DataFooter)
            continue;
        Band copy = b;
        // Without the suffix, a name found in both templates would resolve to the first match in
        // findBand and findObject.
        copy.name += suffix;
        for (ReportObject &o : copy.objects)
            if (!o.name.isEmpty())
                o.name += suffix;
        added << copy;
    }
    // The heading is dropped when the first copied band is not a column header, as it has no band
    // to sit in.
    if (!heading.isEmpty() && !added.isEmpty() && added.first().kind == BandKind::ColumnHeader) {
        Band &header = added.first();
        for (ReportObject &o : header.objects)
            o.geometry.translate(0, 10);
        header.heightMm += 10;
        header.objects.prepend(textObject(QStringLiteral("MemoListHeading") + suffix,
                                          QRectF(0, 2.5, t.page.bodyWidth(), 7), heading, HAlign::Start, true));
    }
    for (int i = 0; i < added.size(); ++i)
        t.bands.insert(at + i, added[i]);
}

} // namespace rpt
