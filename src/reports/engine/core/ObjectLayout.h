#pragma once
// How one template object becomes page items: the one routine the renderer prints with and
// the designer draws with, so what the designer shows is what prints.
//
//   FittedText fitted = fitObjectText(text, object, font, object.geometry.width() - 2 * kTextPadXMm);
//   QVector<PageItem> items = objectItems(object, rectOnPage, fitted, image);
#include "reports/engine/core/PageModel.h"
#include "reports/engine/core/ReportTemplate.h"

namespace rpt {

// A number, an amount, a date or a time: digits with their separators and a sign, no spaces.
// Such a text never wraps: it shrinks to fit its cell (down to shrinkFloor) and is clipped
// to its cell beyond that.
bool isNumberText(const QString &text);
double shrinkFloor(double sizePt);

// The paragraph direction of a text whose object leaves it to the content: numbers left to
// right (so "-15,000" keeps its sign where it was typed), otherwise the first strong letter,
// else `fallback`.
bool contentIsRightToLeft(const QString &text, bool fallback);

// The report's default family and size filled into an object's own font.
FontStyle resolvedFont(const ReportTemplate &t, const FontStyle &own);

// A text laid out for its cell.
struct FittedText {
    QVector<TextRun> runs;     // relative to the cell's inner top-left corner
    FontStyle font;            // the object's font, smaller for a shrunk number
    bool rightToLeft = true;
    bool clip = false;         // a line is wider than the cell: paint inside the cell only
    // Height of the lines with the object's vertical padding.
    double contentHeight() const { return (runs.isEmpty() ? 0 : runs.last().rect.bottom()) + 2 * kTextPadYMm; }
};

// Lays `text` (expressions already evaluated) out for text object `o` in `innerWidth` mm.
FittedText fitObjectText(const QString &text, const ReportObject &o, const FontStyle &font, double innerWidth);

// The page items of object `o` drawn in `rect` (page millimetres): its text lines (those
// with room), picture, line or box. A picture kept to its aspect inside a framed box gives the
// box and the picture.
QVector<PageItem> objectItems(const ReportObject &o, const QRectF &rect, const FittedText &text, const QImage &image);

} // namespace rpt
