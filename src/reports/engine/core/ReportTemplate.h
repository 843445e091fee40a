#pragma once
// The report template: a page with bands holding text, picture, line and box objects. Plain
// value types (copyable, comparable) so an editor can keep whole snapshots for undo, and an
// XML form that reads back to an equal template.
#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

namespace rpt {

// The family every text object uses unless it names another: one font in every PDF.
inline const QString kDefaultFontFamily = QStringLiteral("Noto Sans Arabic");
// Where characters missing from a family are taken from (the Arabic faces have no Latin
// letters, no '/' and no parentheses).
inline const QString kLatinFallbackFamily = QStringLiteral("Noto Sans");
// The face of brackets drawn mirrored in right-to-left text. The same shapes as the Latin
// face, kept apart so the PDF can say that the ")" shape there reads as "(" (see writePdf).
inline const QString kMirroredBracketFamily = QStringLiteral("Noto Sans Display");

// Horizontal alignment relative to the text direction: Start is the right edge of a
// right-to-left object. absoluteAlignment() turns it into a page side.
enum class HAlign { Start, End, Center };
enum class VAlign { Top, Center, Bottom };

struct FontStyle {
    QString family;          // empty: the report's default family
    double sizePt = 0;       // 0: the report's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontStyle &) const = default;
};

// Lines around an object (none by default). Sides are absolute page sides.
struct FrameStyle {
    bool left = false, top = false, right = false, bottom = false;
    double widthMm = 0.2;
    QColor color = QColor(Qt::black);
    bool any() const { return left || top || right || bottom; }
    bool operator==(const FrameStyle &) const = default;
};

enum class ObjectKind { Text, Picture, Line, Box };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;            // named objects can be filled by the program before printing
    QRectF geometry;         // millimetres from the band's top-left corner
    FrameStyle frame;
    QColor fill;             // invalid: no fill

    // Text: literal text with expressions in brackets.
    QString text;
    FontStyle font;
    QColor textColor = QColor(Qt::black);
    HAlign hAlign = HAlign::Start;
    VAlign vAlign = VAlign::Center;
    bool rightToLeft = true; // the object's side for start / end alignment
    // The paragraph direction follows the content (first strong letter; numbers left to
    // right) instead of rightToLeft. Written as rtl="auto".
    bool autoDirection = false;
    bool wordWrap = true;
    bool stretch = false;    // grows downward to hold all its lines, growing the band
    QString format;          // "", "n0" or "n2": numbers with thousands separators

    // Picture: a field expression giving image bytes ([Dataset."Field"]) or embedded bytes.
    QString pictureField;
    QByteArray pictureData;
    bool keepAspect = true;

    // Line: from the top-left to the bottom-right corner of the geometry (a zero width or
    // height gives a vertical or horizontal line). Box: the frame and fill only.
    double lineWidthMm = 0.2;

    bool operator==(const ReportObject &) const = default;
};

enum class BandKind {
    ReportTitle,    // once, at the top of the first page (under the page header)
    PageHeader,     // top of every page
    ColumnHeader,   // before the next master data's first row, repeated on each page
    GroupHeader,    // when its condition changes in the next master data
    MasterData,     // once per row of its dataset (once when it has none)
    GroupFooter,    // after the last row of a group of the preceding master data
    DataFooter,     // after the last row of the preceding master data
    ReportSummary,  // after everything
    PageFooter,     // bottom of every page
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double heightMm = 10;
    QString dataset;         // MasterData: the dataset it walks
    QString condition;       // GroupHeader: expression whose change starts a group
    bool repeatOnNewPage = true;   // ColumnHeader / GroupHeader: printed again on a new page
    bool startNewPage = false;     // MasterData: every row after the first starts a page
    QVector<ReportObject> objects;
    bool operator==(const Band &) const = default;
};

enum class PageFrame { None, Single, Double };

struct PageSetup {
    QString paper = QStringLiteral("A4");   // A4, A5, Letter or Custom
    double widthMm = 210, heightMm = 297;   // portrait size (short side first)
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    PageFrame frame = PageFrame::None;      // lines around the printable area

    // Size as printed (landscape swaps the sides).
    double pageWidth() const { return landscape ? heightMm : widthMm; }
    double pageHeight() const { return landscape ? widthMm : heightMm; }
    double bodyWidth() const { return pageWidth() - marginLeft - marginRight; }
    double bodyHeight() const { return pageHeight() - marginTop - marginBottom; }
    // Sets the paper by name and its portrait size; false for an unknown name.
    bool setPaper(const QString &name);
    bool operator==(const PageSetup &) const = default;
};

struct ReportTemplate {
    QString name;
    // The print's own title, for windows that show the report (the preview's caption) when no
    // MemoTitle object on its first page names it; "((" and "))" are left out when shown.
    QString title;
    PageSetup page;
    FontStyle defaultFont{kDefaultFontFamily, 10, false, false, false};
    QVector<Band> bands;

    bool isEmpty() const { return bands.isEmpty(); }
    Band *findBand(const QString &name);
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    bool operator==(const ReportTemplate &) const = default;
};

// Turns a direction-relative alignment into a page side (Qt::AlignLeft / AlignRight /
// AlignHCenter). The only place where start and end become left and right.
Qt::Alignment absoluteAlignment(HAlign align, bool rightToLeft);

QString bandKindName(BandKind kind);
bool bandKindFromName(const QString &name, BandKind *kind);

// XML form. fromXml returns false with a message for text that is no template.
QByteArray templateToXml(const ReportTemplate &t);
// The sane ranges every template is held to (refused when read, saved or printed).
namespace limits {
constexpr double kMinPageSideMm = 20, kMaxPageSideMm = 1500;
constexpr double kMaxPositionMm = 1500;     // |x|, |y| of an object
constexpr double kMaxObjectSizeMm = 1500;   // width, height of an object
constexpr double kMinFontPt = 2, kMaxFontPt = 144;
constexpr double kMaxLineWidthMm = 10;
constexpr int kMaxPages = 10000;            // a render stops past this many pages
} // namespace limits
// Checks sizes, positions, fonts and the room the page header and footer leave; false with a
// message naming the object and the attribute.
bool validateTemplate(const ReportTemplate &t, QString *error = nullptr);
// The template on another page: objects keep their place across the width, scaled to the
// new printable width (a list set to landscape fills the wider page).
ReportTemplate withPage(const ReportTemplate &t, const PageSetup &page);
// False with a message when an object reaches past the printable width of the page.
bool fitsPageWidth(const ReportTemplate &t, QString *error = nullptr);
bool templateFromXml(const QByteArray &xml, ReportTemplate *t, QString *error = nullptr);
bool loadTemplateFile(const QString &path, ReportTemplate *t, QString *error = nullptr);
bool saveTemplateFile(const QString &path, const ReportTemplate &t, QString *error = nullptr);

} // namespace rpt
