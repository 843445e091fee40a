/*
 * Turns report templates into XML and back, checks their measurements against limits and refits
 * them to another page. Loading runs from the file through templateFromXml into Reader, which
 * parses the elements and then hands the whole template to checkTemplate; the caller's template
 * changes only if both succeed. validateTemplate applies the same checks to a template built in
 * code, without line numbers. Saving does no such check. Writer and Reader share attribute names,
 * and an attribute left out means the field keeps its starting value, so a change on one side
 * needs its match on the other.
 */
#include "reports/engine/core/ReportTemplate.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <functional>

namespace rpt {

namespace {

struct PaperSize { const char *name; double w, h; };
// Upright sizes in millimetres, width first. Landscape is a separate flag on PageSetup, so no size
// is listed turned.
constexpr PaperSize kPapers[] = {
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"Letter", 215.9, 279.4},
};

// One table serves both directions, bandKindName and bandKindFromName. The strings are the band
// types in the XML, so renaming one makes existing files fail with an unknown band type.
const QList<QPair<BandKind, QString>> &bandNames()
{
    static const QList<QPair<BandKind, QString>> names = {
        {BandKind::ReportTitle, QStringLiteral("ReportTitle")},
        {BandKind::PageHeader, QStringLiteral("PageHeader")},
        {BandKind::ColumnHeader, QStringLiteral("ColumnHeader")},
        {BandKind::GroupHeader, QStringLiteral("GroupHeader")},
        {BandKind::MasterData, QStringLiteral("MasterData")},
        {BandKind::GroupFooter, QStringLiteral("GroupFooter")},
        {BandKind::DataFooter, QStringLiteral("DataFooter")},
        {BandKind::ReportSummary, QStringLiteral("ReportSummary")},
        {BandKind::PageFooter, QStringLiteral("PageFooter")},
    };
    return names;
}

// Writes the fewest digits that read back as the same double, so 215.9 stays "215.9" and repeated
// saves do not drift.
QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
// Opaque colours become #rrggbb and others #aarrggbb; QColor reads both forms back. An invalid
// colour gives an empty string.
QString colorText(const QColor &c)
{
    if (!c.isValid())
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// The switch has no default label, which lets a compiler warn when a new enumerator lacks its
// text. The return after it is reached only by a value outside the enum. The other text functions
// here follow the same pattern.
QString alignText(HAlign a)
{
    switch (a) {
    case HAlign::Start: return QStringLiteral("start");
    case HAlign::End: return QStringLiteral("end");
    case HAlign::Center: return QStringLiteral("center");
    }
    return {};
}

QString valignText(VAlign a)
{
    switch (a) {
    case VAlign::Top: return QStringLiteral("top");
    case VAlign::Center: return QStringLiteral("center");
    case VAlign::Bottom: return QStringLiteral("bottom");
    }
    return {};
}

// The result is both the XML tag of an object and its name in messages, so it must match the tags
// that readObject accepts.
QString kindText(ObjectKind k)
{
    switch (k) {
    case ObjectKind::Text: return QStringLiteral("text");
    case ObjectKind::Picture: return QStringLiteral("picture");
    case ObjectKind::Line: return QStringLiteral("line");
    case ObjectKind::Box: return QStringLiteral("box");
    }
    return {};
}

QString frameText(PageFrame f)
{
    switch (f) {
    case PageFrame::None: return QStringLiteral("none");
    case PageFrame::Single: return QStringLiteral("single");
    case PageFrame::Double: return QStringLiteral("double");
    }
    return {};
}

// Writes only what is set: an empty family, a size of 0 and false flags are left out. A font with
// nothing set gives an empty font element, which readFont accepts.
void writeFont(QXmlStreamWriter &w, const FontStyle &f)
{
    w.writeStartElement(QStringLiteral("font"));
    if (!f.family.isEmpty())
        w.writeAttribute(QStringLiteral("family"), f.family);
    if (f.sizePt > 0)
        w.writeAttribute(QStringLiteral("size"), num(f.sizePt));
    if (f.bold)
        w.writeAttribute(QStringLiteral("bold"), boolText(true));
    if (f.italic)
        w.writeAttribute(QStringLiteral("italic"), boolText(true));
    if (f.underline)
        w.writeAttribute(QStringLiteral("underline"), boolText(true));
    w.writeEndElement();
}

void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    w.writeStartElement(kindText(o.kind));
    if (!o.name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("x"), num(o.geometry.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.geometry.y()));
    w.writeAttribute(QStringLiteral("width"), num(o.geometry.width()));
    w.writeAttribute(QStringLiteral("height"), num(o.geometry.height()));
    // An invalid colour stands for no fill and is not written.
    if (o.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
    // Attributes have to be finished before the first child element, because QXmlStreamWriter can
    // add them only directly after the start tag. New attributes belong here, above the font,
    // frame, content and data elements.
    switch (o.kind) {
    case ObjectKind::Text:
        w.writeAttribute(QStringLiteral("align"), alignText(o.hAlign));
        w.writeAttribute(QStringLiteral("valign"), valignText(o.vAlign));
        // Automatic direction takes precedence over the fixed one; the value of rightToLeft is
        // then not stored, and the reader sets it to true.
        w.writeAttribute(QStringLiteral("rtl"), o.autoDirection ? QStringLiteral("auto") : boolText(o.rightToLeft));
        w.writeAttribute(QStringLiteral("wrap"), boolText(o.wordWrap));
        w.writeAttribute(QStringLiteral("stretch"), boolText(o.stretch));
        if (!o.format.isEmpty())
            w.writeAttribute(QStringLiteral("format"), o.format);
        if (o.textColor != QColor(Qt::black))
            w.writeAttribute(QStringLiteral("color"), colorText(o.textColor));
        break;
    case ObjectKind::Picture:
        if (!o.pictureField.isEmpty())
            w.writeAttribute(QStringLiteral("field"), o.pictureField);
        w.writeAttribute(QStringLiteral("keep-aspect"), boolText(o.keepAspect));
        break;
    case ObjectKind::Line:
        w.writeAttribute(QStringLiteral("line-width"), num(o.lineWidthMm));
        if (o.textColor != QColor(Qt::black))
            w.writeAttribute(QStringLiteral("color"), colorText(o.textColor));
        break;
    case ObjectKind::Box:
        break;
    }
    if (o.kind == ObjectKind::Text && o.font != FontStyle())
        writeFont(w, o.font);
    // The sides are packed as letters: a frame with only left and bottom gives "lb". readObject
    // looks for each letter by itself, so their order does not matter there.
    if (o.frame != FrameStyle()) {
        w.writeStartElement(QStringLiteral("frame"));
        QString sides;
        if (o.frame.left) sides += QLatin1Char('l');
        if (o.frame.top) sides += QLatin1Char('t');
        if (o.frame.right) sides += QLatin1Char('r');
        if (o.frame.bottom) sides += QLatin1Char('b');
        w.writeAttribute(QStringLiteral("sides"), sides);
        w.writeAttribute(QStringLiteral("width"), num(o.frame.widthMm));
        w.writeAttribute(QStringLiteral("color"), colorText(o.frame.color));
        w.writeEndElement();
    }
    if (o.kind == ObjectKind::Text)
        w.writeTextElement(QStringLiteral("content"), o.text);
    // Picture bytes cannot stand in XML as they are, so they are stored as Base64 text.
    if (o.kind == ObjectKind::Picture && !o.pictureData.isEmpty())
        w.writeTextElement(QStringLiteral("data"), QString::fromLatin1(o.pictureData.toBase64()));
    w.writeEndElement();
}

// Used in messages: a named band reads as band "MasterData1", an unnamed one as band MasterData.
QString bandLabel(const Band &b)
{
    return b.name.isEmpty() ? QStringLiteral("band %1").arg(bandKindName(b.kind))
                            : QStringLiteral("band \"%1\"").arg(b.name);
}

QString objectLabel(const ReportObject &o)
{
    return o.name.isEmpty() ? kindText(o.kind) : QStringLiteral("%1 \"%2\"").arg(kindText(o.kind), o.name);
}

// A number as a message shows it: "100000", "0.5", "inf".
QString shown(double v)
{
    // Fixed notation would print a huge value with hundreds of digits, so such values, infinities
    // and NaN use the short general form.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return QString::number(v);
    QString s = QString::number(v, 'f', 3);
    // Zeros go before the point does. 100000 becomes "100000.000", then "100000.", then "100000";
    // the point stops the loop before it can eat zeros of the whole part.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

using LineOf = std::function<int(int band, int object)>;

// Every range check of a template; `lineOf` (when given) names the file line of a band or an
// object (band -1: object -1 the page, else the report font).
bool checkTemplate(const ReportTemplate &t, QString *error, const LineOf &lineOf)
{
    // Returns false in each case, so a check can report and leave in one statement. A line of 0
    // means unknown, and the message then goes out without a line prefix.
    auto fail = [&](int band, int object, const QString &what) {
        if (error) {
            const int line = lineOf ? lineOf(band, object) : 0;
            *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what;
        }
        return false;
    };
    // NaN compares false with both bounds, so without the isfinite test it would count as inside
    // the range.
    auto outside = [](double v, double lo, double hi) { return !std::isfinite(v) || v < lo || v > hi; };
    auto range = [](const char *attribute, double v, double lo, double hi, const char *unit) {
        return QStringLiteral("%1 %2 is outside %3 to %4 %5")
            .arg(QLatin1String(attribute), shown(v), shown(lo), shown(hi), QLatin1String(unit));
    };
    using namespace limits;
    const PageSetup &p = t.page;
    if (outside(p.widthMm, kMinPageSideMm, kMaxPageSideMm))
        return fail(-1, -1, QStringLiteral("page: ") + range("width", p.widthMm, kMinPageSideMm, kMaxPageSideMm, "mm"));
    if (outside(p.heightMm, kMinPageSideMm, kMaxPageSideMm))
        return fail(-1, -1, QStringLiteral("page: ") + range("height", p.heightMm, kMinPageSideMm, kMaxPageSideMm, "mm"));
    const struct { const char *name; double value; } margins[] = {
        {"margin-left", p.marginLeft}, {"margin-top", p.marginTop},
        {"margin-right", p.marginRight}, {"margin-bottom", p.marginBottom}};
    for (const auto &m : margins)
        if (outside(m.value, 0, kMaxPageSideMm))
            return fail(-1, -1, QStringLiteral("page: ") + range(m.name, m.value, 0, kMaxPageSideMm, "mm"));
    // Each margin can pass its own check while a pair uses up the page: 110 mm left and right
    // leave nothing of an upright 210 mm sheet. The checks below also divide up the body height
    // and need it positive.
    if (p.bodyWidth() <= 0 || p.bodyHeight() <= 0)
        return fail(-1, -1, QStringLiteral("page: the page has no room inside its margins"));
    auto checkFont = [&](const FontStyle &f, int band, int object, const QString &label) {
        // Size 0 means the size is not set, so it passes although it may lie below the minimum.
        if (f.sizePt != 0 && outside(f.sizePt, kMinFontPt, kMaxFontPt))
            return fail(band, object, label + QStringLiteral(": font ") + range("size", f.sizePt, kMinFontPt, kMaxFontPt, "pt"));
        return true;
    };
    if (!checkFont(t.defaultFont, -1, 0, QStringLiteral("report font")))
        return false;

    const double body = p.bodyHeight();
    // Page headers and page footers add up over their bands, while column headers and data bands
    // count only by the tallest one. Other band kinds do not enter the sum.
    double fixedTop = 0, fixedBottom = 0, columnHeader = 0, tallestData = 0;
    for (int bi = 0; bi < t.bands.size(); ++bi) {
        const Band &b = t.bands.at(bi);
        const QString label = bandLabel(b);
        // No band may be taller than the page body, whatever its kind.
        if (outside(b.heightMm, 0, body))
            return fail(bi, -1, label + QStringLiteral(": ") + range("height", b.heightMm, 0, body, "mm"));
        switch (b.kind) {
        case BandKind::PageHeader: fixedTop += b.heightMm; break;
        case BandKind::PageFooter: fixedBottom += b.heightMm; break;
        case BandKind::ColumnHeader: columnHeader = std::max(columnHeader, b.heightMm); break;
        case BandKind::MasterData: tallestData = std::max(tallestData, b.heightMm); break;
        default: break;
        }
        for (int oi = 0; oi < b.objects.size(); ++oi) {
            const ReportObject &o = b.objects.at(oi);
            const QString olabel = label + QStringLiteral(": ") + objectLabel(o);
            const QRectF &g = o.geometry;
            // These bounds only keep the numbers within reason, and negative positions are
            // allowed. Whether an object stays within the body width of the page is the question
            // of fitsPageWidth.
            if (outside(g.x(), -kMaxPositionMm, kMaxPositionMm))
                return fail(bi, oi, olabel + QStringLiteral(": ") + range("x", g.x(), -kMaxPositionMm, kMaxPositionMm, "mm"));
            if (outside(g.y(), -kMaxPositionMm, kMaxPositionMm))
                return fail(bi, oi, olabel + QStringLiteral(": ") + range("y", g.y(), -kMaxPositionMm, kMaxPositionMm, "mm"));
            if (outside(g.width(), 0, kMaxObjectSizeMm))
                return fail(bi, oi, olabel + QStringLiteral(": ") + range("width", g.width(), 0, kMaxObjectSizeMm, "mm"));
            if (outside(g.height(), 0, kMaxObjectSizeMm))
                return fail(bi, oi, olabel + QStringLiteral(": ") + range("height", g.height(), 0, kMaxObjectSizeMm, "mm"));
            if (outside(o.lineWidthMm, 0, kMaxLineWidthMm))
                return fail(bi, oi, olabel + QStringLiteral(": ") + range("line-width", o.lineWidthMm, 0, kMaxLineWidthMm, "mm"));
            if (outside(o.frame.widthMm, 0, kMaxLineWidthMm))
                return fail(bi, oi, olabel + QStringLiteral(": frame ") + range("width", o.frame.widthMm, 0, kMaxLineWidthMm, "mm"));
            if (!checkFont(o.font, bi, oi, olabel))
                return false;
        }
    }
    // Rows need room between the page header (with a repeated column header) and the footer.
    const double room = body - fixedTop - fixedBottom - columnHeader;
    // At least 1 mm must remain even without a data band. With a 277 mm body, a 30 mm page header,
    // a 10 mm footer and an 8 mm column header, 229 mm remain, so a 7 mm row fits.
    const double needed = std::max(1.0, tallestData);
    if (room < needed) {
        // The shortage comes from several bands together, so the message names no single line and
        // bypasses fail.
        if (error)
            *error = QStringLiteral("the page header and footer leave no room for data: %1 mm of %2 mm are left, "
                                    "a row needs %3 mm")
                         .arg(num(std::round(room * 10) / 10), num(body), num(needed));
        return false;
    }
    return true;
}

// Parses one XML text from front to back; an instance serves a single read. The methods return
// false on the first problem, each caller passes that straight up, and error then holds the
// message. Each method starts with the parser on a start tag and leaves it past that element's
// end.
class Reader {
public:
    explicit Reader(const QByteArray &xml) : r(xml) {}
    QXmlStreamReader r;
    QString error;

    // The object being read, for messages: band "MasterData1": text "Memo3": ...
    QString context;
    QString where() const { return context.isEmpty() ? QString() : context + QStringLiteral(": "); }
    // Where each band and object started (validateTemplate names the line).
    QVector<int> bandLines;
    // Runs in step with the template: objectLines[band][object] matches the same indexes in bands
    // and objects, and bandLines matches bands. checkTemplate's indexes are looked up in them.
    QVector<QVector<int>> objectLines;
    int pageLine = 0, fontLine = 0;

    // Keeps the first message, so a later failure on the way out cannot hide the cause. The line
    // is the parser's current one.
    bool fail(const QString &message)
    {
        if (error.isEmpty())
            error = QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(message);
        return false;
    }
    QString attr(const char *name) const { return r.attributes().value(QLatin1String(name)).toString(); }
    bool has(const char *name) const { return r.attributes().hasAttribute(QLatin1String(name)); }
    bool number(const char *name, double *out)
    {
        if (!has(name))
            return true;
        bool ok = false;
        const double v = attr(name).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return fail(QStringLiteral("%1attribute %2 is not a number (\"%3\")")
                            .arg(where(), QLatin1String(name), attr(name)));
        *out = v;
        return true;
    }
    // Accepts exactly true, false, 1 and 0, in lower case. As with number, a missing attribute
    // changes nothing.
    bool flag(const char *name, bool *out)
    {
        if (!has(name))
            return true;
        const QString v = attr(name);
        if (v == QLatin1String("true") || v == QLatin1String("1"))
            *out = true;
        else if (v == QLatin1String("false") || v == QLatin1String("0"))
            *out = false;
        else
            return fail(QStringLiteral("attribute %1 is not true or false").arg(QLatin1String(name)));
        return true;
    }
    bool color(const char *name, QColor *out)
    {
        if (!has(name))
            return true;
        // QColor takes colour names such as "red" as well as the # forms that colorText writes.
        QColor c(attr(name));
        if (!c.isValid())
            return fail(QStringLiteral("attribute %1 is not a colour").arg(QLatin1String(name)));
        *out = c;
        return true;
    }

    bool readFont(FontStyle *f)
    {
        if (has("family"))
            f->family = attr("family");
        if (!number("size", &f->sizePt) || !flag("bold", &f->bold) || !flag("italic", &f->italic)
            || !flag("underline", &f->underline))
            return false;
        // Moves past the closing tag. Otherwise the caller's loop would meet this element's end
        // and take it for the end of its own. Attributes must be read before this, as they belong
        // to the current start tag.
        r.skipCurrentElement();
        return true;
    }

    // Reads attributes first and children after, because moving to a child replaces
    // r.attributes().
    bool readObject(ReportObject *o)
    {
        const auto tag = r.name();
        if (tag == QLatin1String("text"))
            o->kind = ObjectKind::Text;
        else if (tag == QLatin1String("picture"))
            o->kind = ObjectKind::Picture;
        else if (tag == QLatin1String("line"))
            o->kind = ObjectKind::Line;
        else if (tag == QLatin1String("box"))
            o->kind = ObjectKind::Box;
        else
            return fail(QStringLiteral("unknown object <%1>").arg(tag.toString()));
        o->name = attr("name");
        // The label needs the kind and name set above. The band's context is put back only on
        // success; after a failure the reading stops and the message is already built.
        const QString bandContext = context;
        context = bandContext + QStringLiteral(": ") + objectLabel(*o);
        double x = 0, y = 0, w = 0, h = 0;
        if (!number("x", &x) || !number("y", &y) || !number("width", &w) || !number("height", &h))
            return false;
        o->geometry = QRectF(x, y, w, h);
        if (!color("fill", &o->fill))
            return false;
        if (has("align")) {
            const QString a = attr("align");
            if (a == QLatin1String("start")) o->hAlign = HAlign::Start;
            else if (a == QLatin1String("end")) o->hAlign = HAlign::End;
            else if (a == QLatin1String("center")) o->hAlign = HAlign::Center;
            else return fail(QStringLiteral("align must be start, end or center"));
        }
        if (has("valign")) {
            const QString a = attr("valign");
            if (a == QLatin1String("top")) o->vAlign = VAlign::Top;
            else if (a == QLatin1String("center")) o->vAlign = VAlign::Center;
            else if (a == QLatin1String("bottom")) o->vAlign = VAlign::Bottom;
            else return fail(QStringLiteral("valign must be top, center or bottom"));
        }
        // "auto" has to be tested first, because flag would refuse it as neither true nor false.
        if (attr("rtl") == QLatin1String("auto")) {
            o->autoDirection = true;
            o->rightToLeft = true;
        } else if (!flag("rtl", &o->rightToLeft)) {
            return false;
        }
        // These are read for each kind of object, so an attribute that means nothing to the kind,
        // such as keep-aspect on a text, is accepted and stored.
        if (!flag("wrap", &o->wordWrap) || !flag("stretch", &o->stretch)
            || !flag("keep-aspect", &o->keepAspect) || !number("line-width", &o->lineWidthMm)
            || !color("color", &o->textColor))
            return false;
        o->format = attr("format");
        o->pictureField = attr("field");
        // The loop ends at the object's own end tag, which works only if each branch consumes its
        // child completely: readElementText does so for content and data, skipCurrentElement for
        // the font and frame.
        while (r.readNextStartElement()) {
            const auto child = r.name();
            if (child == QLatin1String("font")) {
                if (!readFont(&o->font))
                    return false;
            } else if (child == QLatin1String("frame")) {
                // The frame element replaces all four sides: "lb" turns left and bottom on, top
                // and right off. A missing sides attribute turns them all off.
                const QString sides = attr("sides");
                o->frame.left = sides.contains(QLatin1Char('l'));
                o->frame.top = sides.contains(QLatin1Char('t'));
                o->frame.right = sides.contains(QLatin1Char('r'));
                o->frame.bottom = sides.contains(QLatin1Char('b'));
                if (!number("width", &o->frame.widthMm) || !color("color", &o->frame.color))
                    return false;
                r.skipCurrentElement();
            } else if (child == QLatin1String("content")) {
                o->text = r.readElementText();
            } else if (child == QLatin1String("data")) {
                // fromBase64 by default skips characters outside its alphabet, so line breaks
                // within the data do no harm.
                o->pictureData = QByteArray::fromBase64(r.readElementText().toLatin1());
            } else {
                return fail(QStringLiteral("unknown element <%1>").arg(child.toString()));
            }
        }
        context = bandContext;
        return true;
    }

    bool readBand(Band *b)
    {
        // The kind must be known before the context is set, since the label of an unnamed band is
        // made from it.
        if (!bandKindFromName(attr("type"), &b->kind))
            return fail(QStringLiteral("unknown band type \"%1\"").arg(attr("type")));
        b->name = attr("name");
        context = bandLabel(*b);
        b->dataset = attr("dataset");
        b->condition = attr("condition");
        if (!number("height", &b->heightMm) || !flag("repeat", &b->repeatOnNewPage)
            || !flag("new-page", &b->startNewPage))
            return false;
        while (r.readNextStartElement()) {
            ReportObject o;
            // Noted before readObject moves the parser on to the object's children. last() relies
            // on read having added an empty list for this band.
            objectLines.last().push_back(int(r.lineNumber()));
            if (!readObject(&o))
                return false;
            b->objects.push_back(o);
        }
        context.clear();
        return true;
    }

    bool readPage(PageSetup *p)
    {
        // The paper comes first and sets both sides; an explicit width or height then overrides
        // it. Paper "A4" with width 200 gives 200 by 297 mm. "Custom" has no table entry and
        // leaves the size to those attributes.
        if (has("paper")) {
            const QString paper = attr("paper");
            if (paper != QLatin1String("Custom") && !p->setPaper(paper))
                return fail(QStringLiteral("unknown paper \"%1\"").arg(paper));
            p->paper = paper;
        }
        if (!number("width", &p->widthMm) || !number("height", &p->heightMm))
            return false;
        if (has("orientation")) {
            const QString o = attr("orientation");
            if (o == QLatin1String("landscape")) p->landscape = true;
            else if (o == QLatin1String("portrait")) p->landscape = false;
            else return fail(QStringLiteral("orientation must be portrait or landscape"));
        }
        if (!number("margin-left", &p->marginLeft) || !number("margin-top", &p->marginTop)
            || !number("margin-right", &p->marginRight) || !number("margin-bottom", &p->marginBottom))
            return false;
        if (has("frame")) {
            const QString f = attr("frame");
            if (f == QLatin1String("none")) p->frame = PageFrame::None;
            else if (f == QLatin1String("single")) p->frame = PageFrame::Single;
            else if (f == QLatin1String("double")) p->frame = PageFrame::Double;
            else return fail(QStringLiteral("frame must be none, single or double"));
        }
        // Sizes and margins are checked with the whole template (checkTemplate).
        r.skipCurrentElement();
        return true;
    }

    bool read(ReportTemplate *t)
    {
        if (!r.readNextStartElement() || r.name() != QLatin1String("report"))
            return fail(QStringLiteral("not a report template"));
        t->name = attr("name");
        t->title = attr("title");
        // Page, font and bands may come in any order, and bands keep the order of the file. A
        // second page or font element is read over the first.
        while (r.readNextStartElement()) {
            const auto tag = r.name();
            if (tag == QLatin1String("page")) {
                pageLine = int(r.lineNumber());
                context = QStringLiteral("page");
                if (!readPage(&t->page))
                    return false;
                context.clear();
            } else if (tag == QLatin1String("font")) {
                fontLine = int(r.lineNumber());
                context = QStringLiteral("report font");
                if (!readFont(&t->defaultFont))
                    return false;
                context.clear();
            } else if (tag == QLatin1String("band")) {
                Band b;
                // Both line lists grow before readBand runs, because it appends the object lines
                // to the newest entry.
                bandLines.push_back(int(r.lineNumber()));
                objectLines.push_back({});
                if (!readBand(&b))
                    return false;
                t->bands.push_back(b);
            } else {
                return fail(QStringLiteral("unknown element <%1>").arg(tag.toString()));
            }
        }
        // readNextStartElement also returns false on a syntax error, so the loops above end as if
        // their elements had closed. This check tells broken or cut-off XML from a finished
        // template.
        if (r.hasError())
            return fail(r.errorString());
        QString problem;
        // Turns checkTemplate's indexes into lines: (-1, -1) is the page, (-1, 0) the report font,
        // (2, -1) the third band and (2, 0) its first object. A page or font missing from the XML
        // gives 0, hence no line in the message.
        const auto lineOf = [this](int band, int object) {
            if (band < 0)
                return object < 0 ? pageLine : fontLine;
            if (band >= bandLines.size())
                return 0;
            if (object < 0 || object >= objectLines.at(band).size())
                return bandLines.at(band);
            return objectLines.at(band).at(object);
        };
        if (!checkTemplate(*t, &problem, lineOf)) {
            // Assigned directly because the message already carries its line; fail would add the
            // parser's position, which is now at the end of the report.
            error = problem;
            return false;
        }
        return true;
    }
};

} // namespace

// Matches without regard to case and stores the table's spelling. Margins and orientation stay as
// they are, and an unknown name changes nothing.
bool PageSetup::setPaper(const QString &name)
{
    for (const PaperSize &p : kPapers) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            paper = QLatin1String(p.name);
            widthMm = p.w;
            heightMm = p.h;
            return true;
        }
    }
    return false;
}

// Case matters here, unlike in findObject, and the first of several equal names wins. The pointer
// refers into the band list, so adding or removing bands can invalidate it.
Band *ReportTemplate::findBand(const QString &n)
{
    for (Band &b : bands)
        if (b.name == n)
            return &b;
    return nullptr;
}

ReportObject *ReportTemplate::findObject(const QString &n)
{
    // Objects may be unnamed, so an empty name would otherwise return the first of those.
    if (n.isEmpty())
        return nullptr;
    for (Band &b : bands)
        for (ReportObject &o : b.objects)
            if (o.name.compare(n, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

const ReportObject *ReportTemplate::findObject(const QString &n) const
{
    return const_cast<ReportTemplate *>(this)->findObject(n);
}

// Start is the side where reading begins: right for right-to-left text, left otherwise, and End is
// the opposite. Only the horizontal part is returned.
Qt::Alignment absoluteAlignment(HAlign align, bool rightToLeft)
{
    switch (align) {
    case HAlign::Start: return rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    case HAlign::End: return rightToLeft ? Qt::AlignLeft : Qt::AlignRight;
    case HAlign::Center: return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

QString bandKindName(BandKind kind)
{
    for (const auto &p : bandNames())
        if (p.first == kind)
            return p.second;
    return {};
}

// The comparison is exact, including case. On failure the target keeps its former value.
bool bandKindFromName(const QString &name, BandKind *kind)
{
    for (const auto &p : bandNames()) {
        if (p.second == name) {
            *kind = p.first;
            return true;
        }
    }
    return false;
}

QByteArray templateToXml(const ReportTemplate &t)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), t.name);
    if (!t.title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), t.title);

    const PageSetup &p = t.page;
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paper"), p.paper);
    // The size is written even for a named paper, so one that differs from the table survives:
    // readPage applies it after the paper.
    w.writeAttribute(QStringLiteral("width"), num(p.widthMm));
    w.writeAttribute(QStringLiteral("height"), num(p.heightMm));
    w.writeAttribute(QStringLiteral("orientation"), p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("margin-left"), num(p.marginLeft));
    w.writeAttribute(QStringLiteral("margin-top"), num(p.marginTop));
    w.writeAttribute(QStringLiteral("margin-right"), num(p.marginRight));
    w.writeAttribute(QStringLiteral("margin-bottom"), num(p.marginBottom));
    w.writeAttribute(QStringLiteral("frame"), frameText(p.frame));
    w.writeEndElement();

    writeFont(w, t.defaultFont);

    for (const Band &b : t.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), bandKindName(b.kind));
        if (!b.name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), b.name);
        w.writeAttribute(QStringLiteral("height"), num(b.heightMm));
        if (!b.dataset.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        if (!b.condition.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        // Only the less usual values are written. For a band to read back alike, a new Band must
        // therefore start as repeating and without a new page.
        if (!b.repeatOnNewPage)
            w.writeAttribute(QStringLiteral("repeat"), boolText(false));
        if (b.startNewPage)
            w.writeAttribute(QStringLiteral("new-page"), boolText(true));
        for (const ReportObject &o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Passes an empty line lookup, so messages name the band and object but no line.
bool validateTemplate(const ReportTemplate &t, QString *error)
{
    return checkTemplate(t, error, {});
}

// Scales horizontally only: going from a 190 to a 138 mm body moves x from 95 to 69 mm. Vertical
// positions, heights and font sizes stay, and the result is not checked, so a lower page may leave
// too little room for data; validateTemplate tells.
ReportTemplate withPage(const ReportTemplate &t, const PageSetup &page)
{
    ReportTemplate out = t;
    out.page = page;
    const double from = t.page.bodyWidth();
    const double to = page.bodyWidth();
    // Keeps the division below away from a zero or negative width, and leaves the geometry
    // untouched when the widths differ by less than 0.01 mm.
    if (from <= 0 || to <= 0 || std::fabs(from - to) < 0.01)
        return out;
    const double f = to / from;
    for (Band &b : out.bands)
        for (ReportObject &o : b.objects)
            o.geometry = QRectF(o.geometry.x() * f, o.geometry.y(), o.geometry.width() * f, o.geometry.height());
    return out;
}

bool fitsPageWidth(const ReportTemplate &t, QString *error)
{
    const double width = t.page.bodyWidth();
    for (const Band &b : t.bands) {
        for (const ReportObject &o : b.objects) {
            // The 0.05 mm tolerance absorbs rounding such as scaling leaves behind: on a 190 mm
            // body a right edge at 190.04 passes and one at 190.06 does not. The first object
            // outside ends the search.
            if (o.geometry.left() < -0.05 || o.geometry.right() > width + 0.05) {
                if (error)
                    *error = QStringLiteral("%1: %2 reaches from %3 to %4 mm, the page is %5 mm wide inside its margins")
                                 .arg(bandLabel(b), objectLabel(o), num(std::round(o.geometry.left() * 10) / 10),
                                      num(std::round(o.geometry.right() * 10) / 10), num(width));
                return false;
            }
        }
    }
    return true;
}

bool templateFromXml(const QByteArray &xml, ReportTemplate *t, QString *error)
{
    Reader reader(xml);
    // Reading goes into a local template, so a failure halfway leaves the caller's one as it was.
    ReportTemplate result;
    result.page = PageSetup();
    if (!reader.read(&result)) {
        if (error)
            *error = reader.error;
        return false;
    }
    *t = result;
    return true;
}

bool loadTemplateFile(const QString &path, ReportTemplate *t, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A file that opens but does not parse reports through templateFromXml, with a line number
    // where one is known.
    return templateFromXml(f.readAll(), t, error);
}

bool saveTemplateFile(const QString &path, const ReportTemplate &t, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves
    // an existing file intact.
    QSaveFile f(path);
    // The order matters: each step runs only if the one before succeeded, and without commit the
    // written data would be discarded.
    if (!f.open(QIODevice::WriteOnly) || f.write(templateToXml(t)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace rpt
