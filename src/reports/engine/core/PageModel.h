#pragma once
// A prepared report: pages of positioned items in millimetres. The preview, the printer, PDF
// and PNG all paint this one model, so line breaks and positions never differ between them.
#include "reports/engine/core/ReportTemplate.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QHash>
#include <QVector>
#include <memory>

class QPainter;
class QDataStream;

namespace rpt {

// Text is laid out and painted in units of 1/100 mm with unhinted fonts sized in those units,
// so glyph advances do not depend on the device.
constexpr double kUnitsPerMm = 100.0;
constexpr double kTextPadXMm = 0.8;
constexpr double kTextPadYMm = 0.2;

// One laid-out line: its text and its box on the page (the text fills the box exactly).
struct TextRun {
    QString text;
    QRectF rect;
    bool operator==(const TextRun &) const = default;
};

struct PageItem {
    enum Type { Text, Line, Box, Picture };
    Type type = Box;
    QString name;            // the template object's name, when it had one
    QRectF rect;             // millimetres on the page
    FrameStyle frame;
    QColor fill;
    QColor color = QColor(Qt::black);   // text or line colour
    double lineWidthMm = 0.2;
    // Text.
    FontStyle font;           // fully resolved (family and size set)
    bool rightToLeft = true;
    bool clip = false;        // painted inside rect only (a line is wider than its cell)
    QVector<TextRun> lines;
    // Picture, drawn inside rect (aspect already applied to rect).
    QImage image;

    QString plainText() const;   // the lines joined with newlines
};

struct Page {
    double widthMm = 210;
    double heightMm = 297;
    QVector<PageItem> items;
};

// A place the preview's outline leads to: a group of a data band, and the page it starts on.
struct OutlineEntry {
    QString text;
    int page = 0;     // 0-based
    int level = 0;    // 0 for the outermost group
    bool operator==(const OutlineEntry &) const = default;
};

struct PreparedReport {
    QString name;
    QString title;            // the report's own title (its MemoTitle text without the parentheses)
    QVector<OutlineEntry> outline;
    QVector<Page> pages;
    QString error;            // why there are no pages (a layout stopped at the page limit)

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    // Every text item on a page, for tests and search.
    QStringList texts(int page) const;
};

// Font in layout units for a resolved font style.
QFont layoutFont(const FontStyle &style);

// Lays out `text` in a box `widthMm` wide: paragraphs split at newlines, each laid out in the
// given direction (a right-to-left paragraph stays right-to-left even when it starts with
// digits or Latin letters). Line rects are relative to the box's top-left corner with the
// horizontal position for `alignment` (absolute: Qt::AlignLeft, AlignRight or AlignHCenter).
QVector<TextRun> layoutText(const QString &text, const FontStyle &font, double widthMm, bool rightToLeft,
                            Qt::Alignment alignment, bool wrap);

struct LayoutKey;
size_t qHash(const LayoutKey &key, size_t seed) noexcept;

// While one lives on a thread, layoutText lays out each distinct text (with its face, width,
// direction and alignment) once and hands out copies after that: a list repeats its names,
// dates and headers on every row and page. The first one made on a thread holds the texts
// until it goes; ones made inside it share them.
class LayoutMemo {
public:
    LayoutMemo();
    ~LayoutMemo();
    LayoutMemo(const LayoutMemo &) = delete;
    LayoutMemo &operator=(const LayoutMemo &) = delete;

    using Texts = QHash<LayoutKey, QVector<TextRun>>;
    static Texts *&current();

private:
    std::unique_ptr<Texts> m_texts;
};

// The glyphs painted for line `line` of a text item, positions in millimetres on the page
// (glyph order and shaping exactly as painted).
QList<QGlyphRun> paintedGlyphs(const PageItem &item, int line);

// Paints one page with the painter's coordinates in millimetres (the caller scales the device).
void paintPage(QPainter &painter, const Page &page);

// Output devices. Each returns false with a message on failure.
bool writePdf(const PreparedReport &report, const QString &path, QString *error = nullptr,
              int resolution = 1200);
QImage renderPage(const Page &page, double dpi);
// Writes page-001.png, page-002.png, ... into `dir` (created when missing).
bool writePngs(const PreparedReport &report, const QString &dir, double dpi, QStringList *written = nullptr,
               QString *error = nullptr);

// A prepared report saved as a file and opened again without its data.
bool savePrepared(const PreparedReport &report, const QString &path, QString *error = nullptr);
bool loadPrepared(const QString &path, PreparedReport *report, QString *error = nullptr);

} // namespace rpt
