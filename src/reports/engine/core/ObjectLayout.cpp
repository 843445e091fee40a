/*
 * Turns a template object into positioned page items in two steps. The first lays the text out for
 * the cell's inner width and settles its font, direction and clipping; the second moves those
 * lines to the page and adds frame, fill or picture.
 */
#include "reports/engine/core/ObjectLayout.h"

#include <QRegularExpression>
#include <cmath>

namespace rpt {

// Accepts Latin, Persian and Arabic-Indic digits in groups joined by single separators, with
// optional sign, parentheses and percent sign. "-15,000" and "1402/05/01" match, while "12 000"
// fails on its space. Texts of 64 characters or more are turned down before the pattern runs.
bool isNumberText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^[-+\x{2212}]?\(?[0-9\x{06F0}-\x{06F9}\x{0660}-\x{0669}]+([,.:/\x{066B}\x{066C}][0-9\x{06F0}-\x{06F9}\x{0660}-\x{0669}]+)*\)?%?[-\x{2212}]?$)"));
    return !text.isEmpty() && text.size() < 64 && re.match(text).hasMatch();
}

// Half the size, but at least 4 points: 10 gives 5, while 6 gives 4.
double shrinkFloor(double sizePt)
{
    return std::max(4.0, sizePt * 0.5);
}

bool contentIsRightToLeft(const QString &text, bool fallback)
{
    // Digits have no strong direction, so without this test a plain number would fall through the
    // loop to the fallback.
    if (isNumberText(text))
        return false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL: return false;
        case QChar::DirR: case QChar::DirAL: return true;
        default: break;
        }
    }
    return fallback;
}

FontStyle resolvedFont(const ReportTemplate &t, const FontStyle &own)
{
    FontStyle f = own;
    if (f.family.isEmpty())
        f.family = t.defaultFont.family.isEmpty() ? kDefaultFontFamily : t.defaultFont.family;
    if (f.sizePt <= 0)
        f.sizePt = t.defaultFont.sizePt > 0 ? t.defaultFont.sizePt : 10;
    return f;
}

FittedText fitObjectText(const QString &text, const ReportObject &o, const FontStyle &font, double innerWidth)
{
    FittedText out;
    out.font = font;
    out.rightToLeft = o.autoDirection ? contentIsRightToLeft(text, o.rightToLeft) : o.rightToLeft;
    if (text.isEmpty())
        return out;
    // Alignment follows the object's own side, whatever direction its content reads in.
    const Qt::Alignment alignment = absoluteAlignment(o.hAlign, o.rightToLeft);
    const double width = std::max(0.0, innerWidth);
    if (isNumberText(text)) {
        out.runs = layoutText(text, font, width, out.rightToLeft, alignment, false);
        const double natural = out.runs.isEmpty() ? 0 : out.runs.first().rect.width();
        if (natural > width + 0.01 && natural > 0) {
            // A number 30 mm wide in a 20 mm cell at 9 points gives 9 * 20 / 30 * 0.98 = 5.88, cut
            // to 5.8. The floor of 4.5 does not apply there.
            FontStyle smaller = font;
            // A little under the exact ratio: the font's pixel size is rounded.
            smaller.sizePt = std::max(shrinkFloor(font.sizePt), std::floor(font.sizePt * width / natural * 0.98 * 10) / 10);
            out.runs = layoutText(text, smaller, width, out.rightToLeft, alignment, false);
            out.font = smaller;
        }
    } else {
        out.runs = layoutText(text, font, width, out.rightToLeft, alignment, o.wordWrap);
    }
    // Catches a number still too wide at its smallest size and a word wider than the cell. The
    // 0.01 mm absorbs rounding.
    for (const TextRun &run : out.runs)
        if (run.rect.width() > width + 0.01)
            out.clip = true;
    return out;
}

QVector<PageItem> objectItems(const ReportObject &o, const QRectF &r, const FittedText &text, const QImage &image)
{
    QVector<PageItem> out;
    PageItem item;
    item.name = o.name;
    item.rect = r;
    item.frame = o.frame;
    item.fill = o.fill;
    switch (o.kind) {
    case ObjectKind::Text: {
        item.type = PageItem::Text;
        item.font = text.font;
        item.color = o.textColor;
        item.rightToLeft = text.rightToLeft;
        item.clip = text.clip;
        const double textHeight = text.contentHeight() - 2 * kTextPadYMm;
        const double room = r.height() - 2 * kTextPadYMm;
        double top = kTextPadYMm;
        if (o.vAlign == VAlign::Center)
            top += (room - textHeight) / 2;
        else if (o.vAlign == VAlign::Bottom)
            top += room - textHeight;
        // Text taller than its room would get a negative offset when centred or set at the bottom;
        // it starts at the top padding instead, so its first lines show.
        top = std::max(top, kTextPadYMm);
        // The first line is kept even if it is too tall for the object; only later lines are
        // dropped.
        for (int k = 0; k < text.runs.size(); ++k) {
            TextRun run = text.runs.at(k);
            run.rect.translate(r.left() + kTextPadXMm, r.top() + top);
            // A fixed-size object shows the lines it has room for.
            if (k > 0 && run.rect.bottom() > r.bottom() + 0.01)
                break;
            item.lines.push_back(run);
        }
        break;
    }
    case ObjectKind::Picture: {
        item.type = PageItem::Picture;
        item.image = image;
        if (!image.isNull() && o.keepAspect && image.width() > 0 && image.height() > 0) {
            // Only the image's proportions count: 40 by 20 pixels in a 20 by 20 mm box gives 20 by
            // 10 mm, centred.
            const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            item.rect = QRectF(QPointF(r.center().x() - fitted.width() / 2, r.center().y() - fitted.height() / 2), fitted);
            // The frame stays around the object's own box.
            if (o.frame.any() || o.fill.isValid()) {
                PageItem box;
                box.type = PageItem::Box;
                box.rect = r;
                box.frame = o.frame;
                box.fill = o.fill;
                // The box goes in ahead of the picture so that its fill lies underneath. Frame and
                // fill are then taken off the picture, or they would be drawn a second time around
                // the smaller rectangle.
                out.push_back(box);
                item.frame = FrameStyle();
                item.fill = QColor();
            }
        }
        break;
    }
    case ObjectKind::Line:
        item.type = PageItem::Line;
        item.color = o.textColor;
        item.lineWidthMm = o.lineWidthMm;
        break;
    case ObjectKind::Box:
        item.type = PageItem::Box;
        break;
    }
    out.push_back(item);
    return out;
}

} // namespace rpt
