/*
 * Lays a report template out into pages of positioned items. Texts are first compiled into
 * segments, literals and bracketed expressions; the Renderer sorts the bands into sections, walks
 * the rows of each section's dataset, builds a band for the current row and places it at a cursor
 * that moves down the page. Page breaks go through newPage, which prints the footers of the old
 * page before the headers of the next. Report holds the template, datasets and field texts, and
 * Report::prepare repeats the layout while a printed page count is still changing. The current
 * row, cursor and page list are shared by nearly all steps.
 */
#include "reports/engine/core/Report.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/ObjectLayout.h"

#include "calendar/core/SolarDate.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace rpt {

namespace {

// Tolerance in millimetres for comparing positions, so that rounding in sums of heights does not
// push a band that just fits to another page.
constexpr double kEps = 0.001;

// ---- Expressions -------------------------------------------------------------------------

struct Segment {
    // Literal uses text; Field and Sum use dataset and field; Count uses dataset alone. The other
    // kinds carry no data of their own.
    enum Kind { Literal, Field, Line, Page, TotalPages, Date, Time, Sum, Count };
    Kind kind = Literal;
    QString text;      // literal text
    QString dataset;   // lower-case
    QString field;
};

// Reads a reference such as <Days."Hours"> into dataset "days" and field "Hours". The angle
// brackets are optional, the dot and the quotes are not. The dataset is lower-cased to match the
// keys of the dataset table. The outputs stay untouched when the text does not match.
bool parseFieldRef(QString ref, QString *dataset, QString *field)
{
    static const QRegularExpression re(QStringLiteral(R"re(^\s*<?\s*([^."<>]+?)\s*\.\s*"([^"]+)"\s*>?\s*$)re"));
    const QRegularExpressionMatch m = re.match(ref);
    if (!m.hasMatch())
        return false;
    *dataset = m.captured(1).toLower();
    *field = m.captured(2);
    return true;
}

// Tries the fixed words first, then SUM and COUNT, then a plain field reference. On false the
// segment may be partly filled, so the caller must drop it.
bool parseInner(const QString &inner, Segment *seg)
{
    const QString t = inner.trimmed();
    if (t.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) { seg->kind = Segment::Line; return true; }
    if (t.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) { seg->kind = Segment::Page; return true; }
    if (t.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) { seg->kind = Segment::TotalPages; return true; }
    if (t.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) { seg->kind = Segment::Date; return true; }
    if (t.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) { seg->kind = Segment::Time; return true; }
    static const QRegularExpression call(QStringLiteral(R"(^(SUM|COUNT)\s*\((.*)\)$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = call.match(t);
    if (m.hasMatch()) {
        QString args = m.captured(2);
        // The first argument only: a later one (a band name) changes nothing here.
        int depth = 0;
        for (int i = 0; i < args.size(); ++i) {
            // depth is 1 inside quotes, so a comma in a field name does not end the argument:
            // SUM(<Days."Hours, net">,Band1) keeps <Days."Hours, net">.
            const QChar c = args.at(i);
            if (c == QLatin1Char('"'))
                depth ^= 1;
            else if (c == QLatin1Char(',') && depth == 0) {
                args.truncate(i);
                break;
            }
        }
        if (m.captured(1).compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
            seg->kind = Segment::Sum;
            return parseFieldRef(args, &seg->dataset, &seg->field);
        }
        seg->kind = Segment::Count;
        // COUNT takes a dataset, not a field, so both COUNT(Days) and COUNT(<Days>) give "days".
        seg->dataset = args.trimmed().remove(QLatin1Char('<')).remove(QLatin1Char('>')).toLower();
        return !seg->dataset.isEmpty();
    }
    if (parseFieldRef(t, &seg->dataset, &seg->field)) {
        seg->kind = Segment::Field;
        return true;
    }
    return false;
}

// Splits text into literal parts and bracketed expressions. Brackets that hold nothing we
// know stay as they are.
QVector<Segment> compileText(const QString &text)
{
    // "Page [Page#] of [x]" becomes the literal "Page ", a Page segment and the literal " of [x]".
    // Unknown brackets are added to the running literal, so neighbouring plain text stays in one
    // segment.
    QVector<Segment> out;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            literal += text.mid(i);
            break;
        }
        const int close = text.indexOf(QLatin1Char(']'), open + 1);
        // An opening bracket without a closing one makes the rest of the text literal.
        if (close < 0) {
            literal += text.mid(i);
            break;
        }
        Segment seg;
        if (parseInner(text.mid(open + 1, close - open - 1), &seg)) {
            literal += text.mid(i, open - i);
            if (!literal.isEmpty()) {
                out.push_back({Segment::Literal, literal, {}, {}});
                literal.clear();
            }
            out.push_back(seg);
        } else {
            literal += text.mid(i, close + 1 - i);
        }
        i = close + 1;
    }
    if (!literal.isEmpty())
        out.push_back({Segment::Literal, literal, {}, {}});
    return out;
}

// Prints a number without needless decimals: 7.0 gives "7", and 2.5 goes through "2.500000" to
// "2.5". The 1e15 bound keeps the cast to qint64 in range; larger whole values lose their zeros
// and point in the trimming below.
QString numberText(double d)
{
    if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(qint64(d));
    QString s = QString::number(d, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// Running sums of one field over a dataset's rows: prefix[i] is the sum of rows 0..i-1, in
// whole numbers while every value is one (amounts are 64-bit), else in floating point.
struct FieldSums {
    // One fractional value in the field clears this, and then sums over whole rows also come from
    // the floating-point list.
    bool integral = true;
    QVector<qint64> whole;
    QVector<double> real;
    // For values 5, 7, 9 the prefix list is 0, 5, 12, 21, so rows 1 to 2 give 21 - 5 = 16. The
    // list has one entry more than there are rows, hence the last row is size - 2. An empty range
    // gives zero.
    QVariant between(int from, int to) const   // rows from..to inclusive
    {
        from = std::max(from, 0);
        to = std::min(to, int(whole.size()) - 2);
        if (to < from)
            return integral ? QVariant(qint64(0)) : QVariant(0.0);
        if (integral)
            return QVariant(whole.at(to + 1) - whole.at(from));
        return QVariant(real.at(to + 1) - real.at(from));
    }
};

// The number a field holds, when it holds one.
bool numericValue(const QVariant &v, qint64 *whole, double *real, bool *isWhole)
{
    if (!v.isValid() || v.isNull())
        return false;
    // Integer types are read as 64-bit whole numbers and do not pass through double, which would
    // lose digits in large amounts.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        *whole = v.toLongLong();
        *real = double(*whole);
        *isWhole = true;
        return true;
    // QVariant would try to read bytes as a number, so binary data is turned away here.
    case QMetaType::QByteArray:
        return false;
    default: break;
    }
    // Text is tried as a whole number first for the same reason: long amounts held as text keep
    // their digits.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) {
            *whole = n;
            *real = double(n);
            *isWhole = true;
            return true;
        }
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text such as "nan" can convert successfully, and one such value would spoil each prefix sum
    // after it. Below, a double counts as whole up to 9e15, just under 2^53, beyond which doubles
    // skip whole numbers.
    if (!ok || !std::isfinite(d))
        return false;
    *real = d;
    *isWhole = d == std::floor(d) && std::fabs(d) < 9e15;
    *whole = *isWhole ? qint64(d) : 0;
    return true;
}

// ---- Compiled template -------------------------------------------------------------------

struct CompiledObject {
    // Points into the template that the renderer refers to, so that template must not change while
    // the renderer lives.
    const ReportObject *object = nullptr;
    QVector<Segment> segments;
    QVector<Segment> picture;      // picture field expression
    FontStyle font;                 // resolved
    // True when the text holds an expression, so its layout can differ from row to row and must
    // not be cached.
    bool dynamic = false;
    // Static texts are laid out once.
    bool cached = false;
    FittedText cachedText;
};

struct CompiledBand {
    const Band *band = nullptr;
    QVector<CompiledObject> objects;
    QVector<Segment> condition;
};

// One master band with the bands that belong to it, as indexes into the template's band list; -1
// means there is none. Because the headers run outermost first and the footers innermost first,
// footer i closes group level levels - 1 - i.
struct Section {
    int columnHeader = -1;
    QVector<int> groupHeaders;     // outermost first
    int master = -1;
    QVector<int> groupFooters;     // innermost first
    int dataFooter = -1;
};

// Thrown when a layout passes the page limit (a runaway template must not eat the machine).
struct PageLimitReached {};

// A data row remembered for the page it starts on, so page footers can sum the rows of their own
// page.
struct PlacedRow {
    QString dataset;
    int row;
};

// Which rows an expression such as SUM covers: the whole dataset, a range of one dataset, or the
// rows started on the current page.
enum class Scope { All, Rows, Page };

// What an expression is evaluated against. A dataset missing from rows is read at its first row,
// which is how one-row datasets such as settings work beside the master's.
struct Context {
    QHash<QString, int> rows;      // lower-case dataset -> current row
    int line = 0;
    Scope scope = Scope::All;
    QString scopeDataset;          // Rows: the dataset whose rows [from, to] count
    int from = 0, to = -1;
};

// A band laid out for one row: items with page x and band-relative y.
struct BandInstance {
    double height = 0;
    // Kept beside the grown height so that a cell repeated on a split row can be centred as in an
    // ungrown one.
    double designHeight = 0;   // the band's height in the template
    QVector<PageItem> items;
};

// Compiles the template once in the constructor; run() can then be called again with another page
// total. Compiled texts, cached layouts, prefix sums and decoded images carry over between runs,
// so a repeated pass costs less.
class Renderer {
public:
    Renderer(const Report &report, const QHash<QString, DatasetPtr> &datasets,
             const QHash<QString, QString> &fields, const QDateTime &now)
        : m_t(report.reportTemplate()), m_datasets(datasets), m_fields(fields), m_now(now)
    {
        compile();
    }

    bool usesTotalPages() const { return m_usesTotalPages; }

    // totalPages is what [TotalPages#] prints. The caller passes the count found by the previous
    // run.
    PreparedReport run(int totalPages)
    {
        m_totalPages = totalPages;
        m_pages.clear();
        m_pageRows.clear();
        m_outline.clear();
        m_active = nullptr;
        PreparedReport out;
        out.name = m_t.name;
        try {
            // A page is opened before the sections, so a report without data still has one page
            // with its titles, headers and footers.
            startPage();
            for (const Section &s : m_sections)
                renderSection(s);
            // Summaries get a fresh context: their sums cover whole datasets and their fields read
            // the first row.
            Context ctx;
            for (int b : m_summaries)
                placeBand(b, ctx);
            // Page breaks finish the pages before it; the last page has no break after it and gets
            // its footers here.
            finishPage();
        } catch (const PageLimitReached &) {
            // The partial layout is dropped, so a stopped report comes back without pages and with
            // the error set.
            m_pages.clear();
            m_pageRows.clear();
            out.error = QStringLiteral("the report would have more than %1 pages; it was stopped")
                            .arg(limits::kMaxPages);
            return out;
        }
        out.pages = std::move(m_pages);
        m_pages.clear();
        out.outline = m_outline;
        // The title is taken from what was printed, so field texts set by the caller are seen. The
        // template's own title is the fallback.
        out.title = titleOf(out);
        if (out.title.isEmpty())
            out.title = captionOf(m_t.title);
        return out;
    }

private:
    // -- set-up --

    void compile()
    {
        // Compiled bands keep the order of the template's bands, so one index serves both lists.
        m_bands.reserve(m_t.bands.size());
        for (const Band &band : m_t.bands) {
            CompiledBand cb;
            cb.band = &band;
            // A condition may be written bare, such as Days."Dept". Without the added brackets it
            // would compile to a literal with the same value on each row, and groups would not
            // change.
            if (!band.condition.isEmpty())
                cb.condition = compileText(band.condition.contains(QLatin1Char('['))
                                               ? band.condition
                                               : QLatin1Char('[') + band.condition + QLatin1Char(']'));
            for (const ReportObject &o : band.objects) {
                CompiledObject co;
                co.object = &o;
                // A text set through setField replaces the object's text as one literal, so
                // brackets inside it are printed and not evaluated.
                const auto override = m_fields.constFind(o.name.toLower());
                if (!o.name.isEmpty() && override != m_fields.constEnd())
                    co.segments = {{Segment::Literal, *override, {}, {}}};
                else
                    co.segments = compileText(o.text);
                for (const Segment &s : co.segments) {
                    if (s.kind != Segment::Literal)
                        co.dynamic = true;
                    if (s.kind == Segment::TotalPages)
                        m_usesTotalPages = true;
                }
                // A picture field may also be written without brackets and is wrapped like a
                // condition.
                if (o.kind == ObjectKind::Picture && !o.pictureField.isEmpty())
                    co.picture = compileText(o.pictureField.contains(QLatin1Char('['))
                                                 ? o.pictureField
                                                 : QLatin1Char('[') + o.pictureField + QLatin1Char(']'));
                co.font = resolvedFont(m_t, o.font);
                cb.objects.push_back(co);
            }
            m_bands.push_back(cb);
        }

        Section current;
        // Headers gathered without a master band are dropped, since nothing would print under
        // them.
        auto flush = [&] {
            if (current.master >= 0)
                m_sections.push_back(current);
            current = Section();
        };
        // Bands are read in template order. Once a section has its master, the next column header,
        // group header or master starts a new one. Header, master, footer, master thus gives two
        // sections, and the second has no column header.
        for (int i = 0; i < m_t.bands.size(); ++i) {
            switch (m_t.bands.at(i).kind) {
            case BandKind::ReportTitle: m_titles << i; break;
            case BandKind::PageHeader: m_pageHeaders << i; break;
            case BandKind::PageFooter: m_pageFooters << i; break;
            case BandKind::ReportSummary: m_summaries << i; break;
            case BandKind::ColumnHeader:
                if (current.master >= 0)
                    flush();
                current.columnHeader = i;
                break;
            case BandKind::GroupHeader:
                if (current.master >= 0)
                    flush();
                current.groupHeaders << i;
                break;
            case BandKind::MasterData:
                if (current.master >= 0)
                    flush();
                current.master = i;
                break;
            // Group footers count after a master; one placed before it, or after the data footer
            // that ended the section, is ignored.
            case BandKind::GroupFooter:
                if (current.master >= 0)
                    current.groupFooters << i;
                break;
            case BandKind::DataFooter:
                if (current.master >= 0) {
                    current.dataFooter = i;
                    flush();
                }
                break;
            }
        }
        // The last section may have no data footer to end it.
        flush();
    }

    DatasetPtr dataset(const QString &lowerName) const { return m_datasets.value(lowerName); }

    // What a group header shows (its texts), else the value of its condition.
    QString outlineText(int bandIndex, const QString &conditionValue) const
    {
        // Evaluates with m_current, so the caller must already have moved it to the group's first
        // row.
        QStringList parts;
        for (const CompiledObject &co : m_bands.at(bandIndex).objects) {
            if (co.object->kind != ObjectKind::Text)
                continue;
            const QString text = evaluate(co.segments, m_current, co.object->format).simplified();
            if (!text.isEmpty())
                parts << text;
        }
        return parts.isEmpty() ? conditionValue : parts.join(QStringLiteral("  "));
    }

    // A printed title as a caption: without the brackets that frame it on paper.
    static QString captionOf(QString title)
    {
        // Brackets are removed wherever they stand, and line breaks become single blanks, so the
        // caption fits on one line.
        title = title.simplified();
        title.remove(QStringLiteral("((")).remove(QStringLiteral("))"));
        title.remove(QChar(0x00AB)).remove(QChar(0x00BB)); // « »
        return title.trimmed();
    }

    static QString titleOf(const PreparedReport &r)
    {
        if (r.pages.isEmpty())
            return {};
        for (const PageItem &item : r.pages.first().items) {
            // The first text item named MemoTitle decides, even when it is empty; the caller then
            // falls back to the template's title.
            if (item.type == PageItem::Text && item.name.compare(QLatin1String("MemoTitle"), Qt::CaseInsensitive) == 0)
                return captionOf(item.plainText());
        }
        return {};
    }

    // -- evaluation --

    QVariant fieldValue(const Segment &s, const Context &ctx) const
    {
        // An unknown dataset gives an invalid value, which formatValue prints as nothing, so a
        // template naming an absent dataset can still be laid out.
        const DatasetPtr ds = dataset(s.dataset);
        if (!ds)
            return {};
        return ds->value(ctx.rows.value(s.dataset, 0), s.field);
    }

    // The prefix sums of a field, computed once per report layout.
    const FieldSums &sums(const Segment &s) const
    {
        // The separator character keeps names from running together: dataset "ab" with field "c"
        // differs from "a" with "bc".
        const QString key = s.dataset + QChar(0x1F) + s.field.toLower();
        auto it = m_sums.find(key);
        if (it != m_sums.end())
            return *it;
        FieldSums f;
        const DatasetPtr ds = dataset(s.dataset);
        const int n = ds ? ds->rowCount() : 0;
        f.whole.resize(n + 1);
        f.real.resize(n + 1);
        f.whole[0] = 0;
        f.real[0] = 0;
        for (int r = 0; r < n; ++r) {
            qint64 w = 0;
            double d = 0;
            bool isWhole = true;
            // Nulls and values that are not numbers count as zero and do not switch the field to
            // floating point.
            if (!numericValue(ds->value(r, s.field), &w, &d, &isWhole)) {
                w = 0;
                d = 0;
            } else if (!isWhole) {
                f.integral = false;
            }
            f.whole[r + 1] = f.whole[r] + w;
            f.real[r + 1] = f.real[r] + d;
        }
        // The reference is good until another field's sums are inserted, because the hash may move
        // its values when it grows.
        return *m_sums.insert(key, f);
    }

    QVariant sum(const Segment &s, const Context &ctx) const
    {
        const DatasetPtr ds = dataset(s.dataset);
        if (!ds)
            return qint64(0);
        const FieldSums &f = sums(s);
        // Adds up single rows, as the rows on a page need not form one range. Both totals are kept
        // and the field's integral flag picks the one returned.
        if (ctx.scope == Scope::Page) {
            qint64 whole = 0;
            double real = 0;
            for (const PlacedRow &p : m_pageRows.value(m_pages.size() - 1)) {
                if (p.dataset != s.dataset)
                    continue;
                const QVariant v = f.between(p.row, p.row);
                whole += v.toLongLong();
                real += v.toDouble();
            }
            return f.integral ? QVariant(whole) : QVariant(real);
        }
        // The row range applies to its own dataset. A sum over a different dataset in the same
        // footer falls through to all of that dataset's rows.
        if (ctx.scope == Scope::Rows && ctx.scopeDataset == s.dataset)
            return f.between(ctx.from, ctx.to);
        return f.between(0, ds->rowCount() - 1);
    }

    // The format is applied to fields and sums; line numbers, page numbers and counts print as
    // plain digits.
    QString evaluate(const QVector<Segment> &segments, const Context &ctx, const QString &format) const
    {
        QString out;
        for (const Segment &s : segments) {
            switch (s.kind) {
            case Segment::Literal: out += s.text; break;
            case Segment::Field: out += formatValue(fieldValue(s, ctx), format); break;
            case Segment::Line: out += QString::number(ctx.line); break;
            // The current page is the last in the list, so the list's size is its number counted
            // from 1.
            case Segment::Page: out += QString::number(m_pages.size()); break;
            case Segment::TotalPages: out += QString::number(m_totalPages); break;
            // m_now is fixed when the renderer is made, so pages and repeated passes show the same
            // date and time.
            case Segment::Date:
                out += Date_GregorianToSolar(m_now.date().toString(QStringLiteral("yyyy/MM/dd")));
                break;
            case Segment::Time: out += m_now.time().toString(QStringLiteral("HH:mm")); break;
            case Segment::Sum: out += formatValue(sum(s, ctx), format); break;
            case Segment::Count: {
                const DatasetPtr ds = dataset(s.dataset);
                int n = ds ? ds->rowCount() : 0;
                // The range includes both ends: rows 4 to 6 count as 3, and the empty range 0 to
                // -1 counts as 0.
                if (ctx.scope == Scope::Rows && ctx.scopeDataset == s.dataset)
                    n = ctx.to - ctx.from + 1;
                out += QString::number(n);
                break;
            }
            }
        }
        return out;
    }

    QImage pictureFor(const CompiledObject &co, const Context &ctx)
    {
        // The picture stored in the template is the default. A field holding bytes replaces it,
        // even with empty bytes, which then print no picture; a value of another type leaves the
        // default.
        QByteArray bytes = co.object->pictureData;
        if (!co.picture.isEmpty() && co.picture.first().kind == Segment::Field) {
            const QVariant v = fieldValue(co.picture.first(), ctx);
            if (v.typeId() == QMetaType::QByteArray)
                bytes = v.toByteArray();
        }
        if (bytes.isEmpty())
            return {};
        // Keyed by the bytes themselves, so a logo repeated on many rows is decoded once. Bytes
        // that cannot be decoded are remembered as a null image as well.
        auto it = m_images.constFind(bytes);
        if (it != m_images.constEnd())
            return *it;
        QImage image = QImage::fromData(bytes);
        // Bounds the memory held when each row has its own picture. Beyond 64, pictures are still
        // decoded but not kept.
        if (m_images.size() < 64)
            m_images.insert(bytes, image);
        return image;
    }

    // -- band layout --

    BandInstance build(int bandIndex, const Context &ctx)
    {
        // Lays a band out in four steps: fit the texts, push objects down below grown ones, find
        // the band's height, and make the items. It does not touch the page or the cursor, so it
        // can also be called just to measure a row.
        CompiledBand &cb = m_bands[bandIndex];
        const double h0 = cb.band->heightMm;
        const double left = m_t.page.marginLeft;

        // growth is how much taller the object becomes and shift is how far it moves down, both
        // measured against the template's geometry in r.
        struct Work {
            CompiledObject *co;
            QRectF r;
            FittedText fitted;
            double content = 0;
            double growth = 0;
            double shift = 0;
        };
        QVector<Work> work;
        work.reserve(cb.objects.size());
        for (CompiledObject &co : cb.objects) {
            Work w{&co, co.object->geometry, {}, 0, 0, 0};
            if (co.object->kind == ObjectKind::Text) {
                const double innerWidth = w.r.width() - 2 * kTextPadXMm;
                // Static text gives the same layout on each row, so it is fitted once and reused,
                // in later passes too.
                if (!co.dynamic && co.cached) {
                    w.fitted = co.cachedText;
                } else {
                    const QString text = evaluate(co.segments, ctx, co.object->format);
                    w.fitted = fitObjectText(text, *co.object, co.font, innerWidth);
                    if (!co.dynamic) {
                        co.cached = true;
                        co.cachedText = w.fitted;
                    }
                }
                w.content = w.fitted.contentHeight();
                // Captions that wrap grow their column header, as cells grow a data row
                // (column headers of older files have wrapping captions without stretch).
                const bool grows = co.object->stretch
                    || (cb.band->kind == BandKind::ColumnHeader && co.object->wordWrap);
                // Text 14 mm high in a 6 mm object gives a growth of 8. Shorter text does not
                // shrink the object.
                if (grows && w.content > w.r.height())
                    w.growth = w.content - w.r.height();
            }
            work.push_back(w);
        }

        // Objects below a grown object move down with it (in top order, so chains add up).
        QVector<int> order(work.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorting by top means the shift of an object above is already final when a lower one
        // looks at it. Stable sorting keeps template order among equal tops.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return work[a].r.top() < work[b].r.top(); });
        bool anyGrowth = false;
        for (const Work &w : work)
            anyGrowth = anyGrowth || w.growth > kEps;
        if (anyGrowth) {
            for (int oi = 0; oi < order.size(); ++oi) {
                Work &o = work[order[oi]];
                for (int si = 0; si < oi; ++si) {
                    const Work &s = work[order[si]];
                    if (s.growth + s.shift <= kEps && s.shift <= kEps)
                        continue;
                    // Both tests use template positions: the object must start at or under the
                    // other's bottom and share some width with it. Cells beside a grown cell
                    // therefore stay where they are.
                    const bool below = o.r.top() >= s.r.bottom() - kEps && s.r.top() < o.r.top();
                    const bool overlap = o.r.left() < s.r.right() - kEps && o.r.right() > s.r.left() + kEps;
                    // Taking the maximum means two grown cells side by side push by the larger
                    // one, not by their sum. Down a column it adds up: a growth of 8 followed by
                    // one of 3 shifts the third object by 11.
                    if (below && overlap)
                        o.shift = std::max(o.shift, s.shift + s.growth);
                }
            }
        }
        // Starts at the template's height, so a band does not get shorter. Objects that neither
        // grew nor moved are left out, so one drawn past the band's edge does not stretch it.
        double height = h0;
        for (const Work &w : work)
            if (w.growth > kEps || w.shift > kEps)
                height = std::max(height, w.r.bottom() + w.shift + w.growth);

        BandInstance inst;
        inst.height = height;
        inst.designHeight = h0;
        inst.items.reserve(work.size());
        for (Work &w : work) {
            const ReportObject &o = *w.co->object;
            // x becomes a page position here; y stays relative to the band until output() places
            // it.
            QRectF r = w.r.translated(left, w.shift);
            r.setHeight(w.r.height() + w.growth);
            // Objects that reach the band's bottom follow it when the band grows.
            const bool anchored = w.r.bottom() >= h0 - 0.05 && height > h0 + kEps;
            if (anchored) {
                // A flat line at the bottom moves with the edge: in a band grown from 6 to 14 mm
                // it goes from 6 to 14. Boxes and cells keep their top and stretch down, so the
                // borders of a row stay level.
                if (o.kind == ObjectKind::Line && w.r.height() <= kEps)
                    r.moveTop(r.top() + (height - h0));
                else
                    r.setBottom(height);
            }
            const QImage image = o.kind == ObjectKind::Picture ? pictureFor(*w.co, ctx) : QImage();
            inst.items += objectItems(o, r, w.fitted, image);
        }
        return inst;
    }

    // -- pages --

    double bottomLimit() const
    {
        // The footers' template heights are reserved on each page, and finishPage later prints the
        // footers from this same height.
        double footers = 0;
        for (int b : m_pageFooters)
            footers += m_t.bands.at(b).heightMm;
        return m_t.page.pageHeight() - m_t.page.marginBottom - footers;
    }

    // Room for content on a page that holds only its headers.
    double freshRoom() const
    {
        // Adds up what startPage would print above the content, and the two must stay in step.
        // Titles are left out because they appear on the first page only.
        double top = m_t.page.marginTop;
        for (int b : m_pageHeaders)
            top += headerHeight(b);
        if (m_active && m_active->columnHeader >= 0 && m_t.bands.at(m_active->columnHeader).repeatOnNewPage)
            top += headerHeight(m_active->columnHeader);
        if (m_active)
            for (int g : m_active->groupHeaders)
                if (m_t.bands.at(g).repeatOnNewPage)
                    top += headerHeight(g);
        return bottomLimit() - top;
    }

    // Prints the slice from..to of a laid-out band at the cursor and moves the cursor down by the
    // slice's height. forced marks a slice that had to cut through a line because not even one
    // fitted.
    void output(const BandInstance &inst, double from, double to, bool forced)
    {
        Page &page = m_pages.last();
        // Turns band positions into page positions: the slice's start lands on the cursor.
        const double dy = m_y - from;
        const bool whole = from <= kEps && to >= inst.height - kEps;
        for (const PageItem &src : inst.items) {
            const double top = src.rect.top();
            const double bottom = src.rect.bottom();
            if (!whole) {
                if (src.type == PageItem::Line && src.rect.height() <= kEps) {
                    // A flat line belongs to one slice. At a cut it goes to the part below, except
                    // at the band's very bottom, where no part follows.
                    const bool inside = top >= from - kEps && (top < to - kEps || to >= inst.height - kEps);
                    if (!inside)
                        continue;
                } else if (bottom <= from + kEps || top >= to - kEps) {
                    continue;
                }
                // A picture is printed in the slice that holds it completely, unless the cut was
                // forced.
                if (src.type == PageItem::Picture && !forced && (top < from - kEps || bottom > to + kEps))
                    continue;
            }
            PageItem item = src;
            if (!whole) {
                if (item.type != PageItem::Line || item.rect.height() > kEps) {
                    // Frames and backgrounds are clipped to the slice, so each part of a split row
                    // has a box of its own. Pictures keep their full rectangle.
                    const double t = std::max(top, from);
                    const double b = std::min(bottom, to);
                    if (item.type != PageItem::Picture)
                        item.rect = QRectF(item.rect.left(), t, item.rect.width(), b - t);
                }
                if (item.type == PageItem::Text) {
                    QVector<TextRun> kept;
                    for (const TextRun &run : src.lines) {
                        // Normally a text line must lie fully inside the slice. In a forced slice
                        // its top decides, so a line too tall for the page is still printed once.
                        const bool in = forced ? (run.rect.top() >= from - kEps && run.rect.top() < to - kEps)
                                               : (run.rect.top() >= from - kEps && run.rect.bottom() <= to + kEps);
                        if (in)
                            kept.push_back(run);
                    }
                    // A one-line cell of a row split over pages (its number, its amounts) shows
                    // at the top of every part, as in an unsplit row, not only where its
                    // centre happened to fall. Such a cell covers the whole part; an object that
                    // only reaches across the cut (a signature at a letter's foot) shows once,
                    // in the part that holds its line.
                    if (src.lines.size() == 1 && top <= from + kEps && bottom >= to - kEps
                        && (kept.isEmpty() || top < from - kEps)) {
                        TextRun run = src.lines.first();
                        // Centres the line in the template's row height and not in the whole
                        // slice: with a 6 mm row and a 4 mm line it starts 1 mm below the slice's
                        // top, or at the text padding if that is more.
                        const double room = std::min(inst.designHeight, to - from);
                        const double lineTop = from + std::max(kTextPadYMm, (room - run.rect.height()) / 2);
                        if (lineTop + run.rect.height() <= to + kEps || forced) {
                            run.rect.moveTop(lineTop);
                            kept = {run};
                        }
                    }
                    item.lines = kept;
                }
            }
            item.rect.translate(0, dy);
            for (TextRun &run : item.lines)
                run.rect.translate(0, dy);
            page.items.push_back(item);
        }
        m_y += to - from;
    }

    bool contentWithin(const BandInstance &inst, double from, double to) const
    {
        // Tells whether a slice would show something readable, meaning a complete text line or a
        // complete picture. Boxes and rules do not count.
        for (const PageItem &item : inst.items) {
            if (item.type == PageItem::Picture && !item.image.isNull() && item.rect.top() >= from - kEps
                && item.rect.bottom() <= to + kEps)
                return true;
            if (item.type == PageItem::Text)
                for (const TextRun &run : item.lines)
                    if (run.rect.top() >= from - kEps && run.rect.bottom() <= to + kEps)
                        return true;
        }
        return false;
    }

    bool contentFrom(const BandInstance &inst, double y) const
    {
        // Tells whether text or a picture still starts at or below y. Empty frames do not count,
        // so they do not cause another page.
        for (const PageItem &item : inst.items) {
            if (item.type == PageItem::Picture && !item.image.isNull() && item.rect.top() >= y - kEps)
                return true;
            if (item.type == PageItem::Text)
                for (const TextRun &run : item.lines)
                    if (run.rect.top() >= y - kEps)
                        return true;
        }
        return false;
    }

    // The lowest place at or above from + room where no text line or picture is cut.
    double findCut(const BandInstance &inst, double from, double room) const
    {
        double cut = from + room;
        if (cut >= inst.height - kEps)
            return inst.height;
        // Moving the cut up for one line may put it through another in the next column, so the
        // search repeats. With a cut at 20, a line from 17 to 22 moves it to 17, and a neighbour
        // from 14 to 18 then moves it to 14. The cut only moves up, so the loop ends.
        bool changed = true;
        while (changed) {
            changed = false;
            for (const PageItem &item : inst.items) {
                if (item.type == PageItem::Text) {
                    for (const TextRun &run : item.lines) {
                        if (run.rect.top() < cut - kEps && run.rect.bottom() > cut + kEps) {
                            cut = run.rect.top();
                            changed = true;
                        }
                    }
                } else if (item.type == PageItem::Picture && !item.image.isNull()) {
                    // A picture that starts at the slice's top does not pull the cut back, as that
                    // would leave an empty slice. A text line may do so, and the caller then takes
                    // it as nothing fitting.
                    if (item.rect.top() < cut - kEps && item.rect.bottom() > cut + kEps && item.rect.top() > from + kEps) {
                        cut = item.rect.top();
                        changed = true;
                    }
                }
            }
        }
        return cut;
    }

    // Places a band at the cursor: on this page when it fits, else on the next page, and split
    // across pages at line boundaries when it is taller than a page. Returns the page it starts on.
    // A data row (`counted`) is counted in the page sums of the page it starts on.
    int placeBand(int bandIndex, const Context &ctx, const PlacedRow *counted = nullptr)
    {
        const BandInstance inst = build(bandIndex, ctx);
        const BandKind kind = m_t.bands.at(bandIndex).kind;
        // Remembers the printed height so that later room estimates use it instead of the
        // template's.
        if (kind == BandKind::ColumnHeader || kind == BandKind::GroupHeader)
            m_measured.insert(bandIndex, inst.height);
        auto count = [&] {
            if (counted)
                m_pageRows.last().push_back(*counted);
        };
        if (inst.height <= m_bottom - m_y + kEps) {
            output(inst, 0, inst.height, false);
            m_pageHasBody = true;
            count();
            return int(m_pages.size()) - 1;
        }
        // Moving on helps only when this page already has content and the band fits under the
        // headers of a fresh one. A taller band starts splitting right here.
        if (m_pageHasBody && inst.height <= freshRoom() + kEps) {
            newPage();
            // Tested again because the headers just printed may have come out taller than
            // estimated; the band is then split below.
            if (inst.height <= m_bottom - m_y + kEps) {
                output(inst, 0, inst.height, false);
                m_pageHasBody = true;
                count();
                return int(m_pages.size()) - 1;
            }
        }
        int startPage = -1;
        double from = 0;
        // Each turn prints one slice. With no line in the way, a 100 mm band with 60 mm left
        // prints 60 here and 40 on the next page, provided a fresh page has less than 100.
        while (from < inst.height - kEps) {
            const double room = m_bottom - m_y;
            double cut = room > kEps ? findCut(inst, from, room) : from;
            bool forced = false;
            // A cut pulled back to just above the first line leaves a sliver of frame edges:
            // count that as nothing fitting.
            if (cut < from + room - kEps && cut - from < 1.0 && !contentWithin(inst, from, cut))
                cut = from;
            if (cut <= from + kEps) {
                // A new page clears m_pageHasBody, so if nothing fits there either, the next turn
                // takes the forced cut.
                if (m_pageHasBody) {
                    newPage();
                    continue;
                }
                // Not even one line fits on an empty page: cut it rather than loop.
                cut = std::min(inst.height, from + std::max(room, 1.0));
                // The forced cut above is at least 1 mm deep or reaches the band's end, so each
                // turn makes progress even when headers and footers leave no room.
                forced = true;
            }
            output(inst, from, cut, forced);
            m_pageHasBody = true;
            // The row is counted once, on the page of its first printed slice, however many pages
            // it covers.
            if (startPage < 0) {
                startPage = int(m_pages.size()) - 1;
                count();
            }
            from = cut;
            // After a line cut at a page's foot, nothing more of it is printed: the rest of
            // the band only continues when text or a picture is still to come.
            if (forced && !contentFrom(inst, from))
                break;
            if (from < inst.height - kEps)
                newPage();
        }
        // Reached without a printed slice just when the band has practically no height.
        if (startPage < 0)
            startPage = int(m_pages.size()) - 1;
        return startPage;
    }

    // Bands printed at a fixed place (headers, footers): never moved or split.
    void placeFixed(int bandIndex, const Context &ctx)
    {
        // Leaves m_pageHasBody alone, so a page with nothing but headers still counts as empty for
        // placeBand.
        const BandInstance inst = build(bandIndex, ctx);
        m_measured.insert(bandIndex, inst.height);
        output(inst, 0, inst.height, false);
    }

    // A header's height as it last printed (captions may have grown it).
    double headerHeight(int bandIndex) const
    {
        // Before the header has been printed, the template's height serves as the estimate.
        return m_measured.value(bandIndex, m_t.bands.at(bandIndex).heightMm);
    }

    void startPage()
    {
        // Checked before the page is added, so the limit itself can still be reached. The
        // exception is caught in run().
        if (m_pages.size() >= limits::kMaxPages)
            throw PageLimitReached();
        Page page;
        page.widthMm = m_t.page.pageWidth();
        page.heightMm = m_t.page.pageHeight();
        m_pages.push_back(page);
        m_pageRows.push_back({});
        m_pageHasBody = false;
        m_y = m_t.page.marginTop;
        m_bottom = bottomLimit();

        // The frame goes in as the page's first items, ahead of the bands. A double frame adds a
        // thinner box 1 mm inside.
        if (m_t.page.frame != PageFrame::None) {
            const QRectF body(m_t.page.marginLeft, m_t.page.marginTop, m_t.page.bodyWidth(), m_t.page.bodyHeight());
            PageItem box;
            box.type = PageItem::Box;
            box.rect = body;
            box.frame = FrameStyle{true, true, true, true, 0.3, QColor(Qt::black)};
            m_pages.last().items.push_back(box);
            if (m_t.page.frame == PageFrame::Double) {
                box.rect = body.adjusted(1, 1, -1, -1);
                box.frame.widthMm = 0.2;
                m_pages.last().items.push_back(box);
            }
        }

        // Repeated headers are evaluated with the row current at the break, so a group header on
        // the next page shows the group it continues.
        const Context pageCtx = m_current;
        if (m_pages.size() == 1)
            for (int b : m_titles)
                placeFixed(b, pageCtx);
        for (int b : m_pageHeaders)
            placeFixed(b, pageCtx);
        // m_active is still null while a section's column header is first placed, so a page break
        // at that moment does not print the header twice.
        if (m_active) {
            if (m_active->columnHeader >= 0 && m_t.bands.at(m_active->columnHeader).repeatOnNewPage)
                placeFixed(m_active->columnHeader, pageCtx);
            for (int g : m_active->groupHeaders)
                if (m_t.bands.at(g).repeatOnNewPage && m_groupsOpen)
                    placeFixed(g, pageCtx);
        }
    }

    // Moves the cursor to the reserved strip and prints the footers there. The page scope makes
    // their sums cover the rows started on this page.
    void finishPage()
    {
        Context ctx = m_current;
        ctx.scope = Scope::Page;
        m_y = bottomLimit();
        for (int b : m_pageFooters)
            placeFixed(b, ctx);
    }

    void newPage()
    {
        // The footers must come first: page number and page sums refer to the last page in the
        // list, which startPage replaces with a new one.
        finishPage();
        startPage();
    }

    // -- data sections --

    // The last row of a group goes to the next page with the footers that close after it
    // when they would not fit under it: a footer never stands alone at the top of a page.
    void keepWithClosingFooters(const Section &s, const QString &dsName, int row, int rows,
                                const QVector<QString> &values)
    {
        const int levels = int(s.groupHeaders.size());
        int closesFrom = levels;   // the outermost group level that ends after this row
        // After the last row each open group ends, and the data footer follows as well.
        if (row + 1 >= rows) {
            closesFrom = 0;
        } else if (levels > 0) {
            // Looks one row ahead. The outermost level whose value changes closes with the levels
            // inside it: with three levels and a change at level 1, the footers of levels 2 and 1
            // are counted.
            Context probe = m_current;
            probe.rows.insert(dsName, row + 1);
            for (int level = 0; level < levels; ++level) {
                if (evaluate(m_bands.at(s.groupHeaders.at(level)).condition, probe, QString()) != values.value(level)) {
                    closesFrom = level;
                    break;
                }
            }
        }
        double footers = 0;
        for (int level = levels - 1; level >= closesFrom; --level) {
            const int footer = levels - 1 - level;
            if (footer < s.groupFooters.size())
                footers += m_t.bands.at(s.groupFooters.at(footer)).heightMm;
        }
        if (row + 1 >= rows && s.dataFooter >= 0)
            footers += m_t.bands.at(s.dataFooter).heightMm;
        // Without closing footers there is nothing to keep together, and on a page without content
        // a break would gain nothing.
        if (footers <= kEps || !m_pageHasBody)
            return;
        const double room = m_bottom - m_y;
        const double rowHeight = build(s.master, m_current).height;
        // Breaks only when the row alone fits, the row with its footers does not, and a fresh page
        // holds both. With 12 mm left, a 6 mm row and 8 mm of footers need 14 and move on
        // together.
        if (rowHeight <= room + kEps && rowHeight + footers > room + kEps && rowHeight + footers <= freshRoom() + kEps)
            newPage();
    }

    void renderSection(const Section &s)
    {
        const Band &master = *m_bands.at(s.master).band;
        const QString dsName = master.dataset.toLower();
        const DatasetPtr ds = dsName.isEmpty() ? nullptr : dataset(dsName);
        // A master band without a dataset prints once, as for a letter. A dataset that was not
        // supplied has no rows.
        const int rows = dsName.isEmpty() ? 1 : (ds ? ds->rowCount() : 0);

        m_current = Context();
        m_groupsOpen = false;
        if (s.columnHeader >= 0) {
            // A column header never stays alone at the foot of a page.
            const double together = headerHeight(s.columnHeader) + master.heightMm;
            if (m_pageHasBody && rows > 0 && together > m_bottom - m_y + kEps && together <= freshRoom() + kEps)
                newPage();
            placeBand(s.columnHeader, m_current);
        }
        // Set after the column header is placed; from here on new pages repeat this section's
        // headers.
        m_active = &s;

        const int levels = int(s.groupHeaders.size());
        QVector<QString> groupValue(levels);
        QVector<int> groupStart(levels, 0);
        int line = 0;

        auto closeGroups = [&](int fromLevel, int lastRow) {
            // Innermost first; footer i belongs to level levels-1-i.
            for (int level = levels - 1; level >= fromLevel; --level) {
                const int footer = levels - 1 - level;
                if (footer >= s.groupFooters.size())
                    continue;
                // The footer's fields read the group's last row and its sums run from the group's
                // first row to that one, although the loop may already be looking at the next row.
                Context ctx = m_current;
                ctx.rows.insert(dsName, lastRow);
                ctx.scope = Scope::Rows;
                ctx.scopeDataset = dsName;
                ctx.from = groupStart[level];
                ctx.to = lastRow;
                placeBand(s.groupFooters.at(footer), ctx);
            }
        };

        for (int row = 0; row < rows; ++row) {
            Context probe = m_current;
            probe.rows.insert(dsName, row);
            // changed is the outermost level whose value differs from the previous row; levels
            // means none. Row 0 opens all levels.
            int changed = row == 0 ? 0 : levels;
            QVector<QString> values(levels);
            for (int level = 0; level < levels; ++level) {
                values[level] = evaluate(m_bands.at(s.groupHeaders.at(level)).condition, probe, QString());
                if (row > 0 && changed == levels && values[level] != groupValue[level])
                    changed = level;
            }
            // The old groups close before m_current and groupStart move on, because the footers
            // still need them. Groups are marked closed first, so a page break between these
            // footers does not repeat the header of an ended group.
            if (row > 0 && changed < levels) {
                m_groupsOpen = false;
                closeGroups(changed, row - 1);
            }
            if (master.startNewPage && row > 0 && m_pageHasBody) {
                // The break is evaluated with the previous row, so the footer of the page being
                // left shows data already printed on it.
                m_current.rows.insert(dsName, row - 1);
                newPage();
            }
            m_current.rows.insert(dsName, row);
            if (changed < levels) {
                // Inner levels reopen even when their own value is unchanged: the same shift under
                // another department is a new group.
                for (int level = changed; level < levels; ++level) {
                    groupValue[level] = values[level];
                    groupStart[level] = row;
                    const int page = placeBand(s.groupHeaders.at(level), m_current);
                    m_outline.push_back({outlineText(s.groupHeaders.at(level), values[level]), page, level});
                }
                // Marked open after the last header is placed, so a page break among the headers
                // does not repeat those already printed.
                m_groupsOpen = true;
                // Line numbers restart with a change at any level; without groups they run through
                // the whole dataset.
                line = 0;
            }
            m_current.line = ++line;
            // Must come before the row is placed and after m_current is complete, since it builds
            // the row to measure it.
            keepWithClosingFooters(s, dsName, row, rows, values);
            const PlacedRow placed{dsName, row};
            placeBand(s.master, m_current, &placed);
        }
        if (rows > 0)
            closeGroups(0, rows - 1);
        // Cleared before the data footer, so a footer that moves to a new page does not bring the
        // column and group headers along.
        m_groupsOpen = false;
        m_active = nullptr;
        if (s.dataFooter >= 0) {
            // Printed for an empty dataset too: the range is then 0 to -1, which gives zero sums
            // and a zero count.
            Context ctx = m_current;
            ctx.scope = Scope::Rows;
            ctx.scopeDataset = dsName;
            ctx.from = 0;
            ctx.to = rows - 1;
            placeBand(s.dataFooter, ctx);
        }
    }

    // The template, datasets and field texts are held by reference, so the report must outlive the
    // renderer.
    const ReportTemplate &m_t;
    const QHash<QString, DatasetPtr> &m_datasets;
    const QHash<QString, QString> &m_fields;
    QDateTime m_now;

    QVector<CompiledBand> m_bands;
    QVector<int> m_titles, m_pageHeaders, m_pageFooters, m_summaries;
    QVector<Section> m_sections;
    bool m_usesTotalPages = false;
    QHash<QByteArray, QImage> m_images;
    mutable QHash<QString, FieldSums> m_sums;    // dataset + field -> prefix sums
    QHash<int, double> m_measured;               // header band -> height as last printed
    QVector<OutlineEntry> m_outline;

    int m_totalPages = 0;
    QVector<Page> m_pages;
    // Runs parallel to m_pages: the list at index i holds the data rows that start on page i.
    QVector<QVector<PlacedRow>> m_pageRows;
    // m_y is where the next band goes, and m_bottom is the lowest position content may reach on
    // this page.
    double m_y = 0;
    double m_bottom = 0;
    // False while a page holds only its fixed bands. placeBand relies on it to avoid breaking an
    // empty page again and again.
    bool m_pageHasBody = false;
    const Section *m_active = nullptr;
    bool m_groupsOpen = false;
    // The row and line now being printed. Headers and footers caused by a page break read it too,
    // so it must be up to date before a band is placed.
    Context m_current;
};

} // namespace

QStringList templateDatasets(const ReportTemplate &t)
{
    // Collects the names used by bands, group conditions, texts and picture fields, including
    // those inside SUM and COUNT. They come back in lower case without duplicates, sorted because
    // a set has no fixed order.
    QSet<QString> names;
    auto scan = [&](const QString &text) {
        for (const Segment &s : compileText(text))
            if (!s.dataset.isEmpty())
                names.insert(s.dataset);
    };
    for (const Band &b : t.bands) {
        if (!b.dataset.isEmpty())
            names.insert(b.dataset.toLower());
        if (!b.condition.isEmpty())
            scan(b.condition.contains(QLatin1Char('[')) ? b.condition : QLatin1Char('[') + b.condition + QLatin1Char(']'));
        for (const ReportObject &o : b.objects) {
            scan(o.text);
            if (!o.pictureField.isEmpty())
                scan(o.pictureField.contains(QLatin1Char('[')) ? o.pictureField
                                                               : QLatin1Char('[') + o.pictureField + QLatin1Char(']'));
        }
    }
    QStringList out(names.begin(), names.end());
    out.sort();
    return out;
}

// Null and binary values print as nothing, not as 0. The formats n0 and n2 group thousands, also
// for numbers held as text; other format names have no effect, and text that is not a number
// passes through unchanged.
QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QByteArray)
        return {};
    if (format == QLatin1String("n0") || format == QLatin1String("n2")) {
        qint64 whole = 0;
        double real = 0;
        bool isWhole = false;
        // The digits below come from the absolute value, formed as -(whole + 1) + 1 in unsigned
        // arithmetic, because negating the lowest 64-bit number directly would overflow.
        if (numericValue(value, &whole, &real, &isWhole) && isWhole
            && (type != QMetaType::Double || std::fabs(real) < 9e15)) {
            // Whole amounts are grouped from their 64-bit value: no rounding through double.
            QString digits = QString::number(whole < 0 ? -(whole + 1) + 1ULL : quint64(whole));
            // Commas go in from the right: 1234567 becomes 1234,567 and then 1,234,567. The minus
            // sign is added afterwards so that it is not counted as a digit.
            for (int i = int(digits.size()) - 3; i > 0; i -= 3)
                digits.insert(i, QLatin1Char(','));
            if (whole < 0)
                digits.prepend(QLatin1Char('-'));
            if (format == QLatin1String("n2"))
                digits += QStringLiteral(".00");
            return digits;
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok) {
            // A fixed locale keeps the separators the same on each machine: 1234.5 with n2 gives
            // 1,234.50.
            static const QLocale grouping(QLocale::English, QLocale::UnitedStates);
            return grouping.toString(d, 'f', format == QLatin1String("n2") ? 2 : 0);
        }
    }
    if (type == QMetaType::Double || type == QMetaType::Float)
        return numberText(value.toDouble());
    if (type == QMetaType::LongLong || type == QMetaType::Int)
        return QString::number(value.toLongLong());
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

// On failure the report is left with an empty template instead of the previous one, so an old
// layout is not printed by mistake. Datasets and field texts are kept.
bool Report::loadFile(const QString &path, QString *error)
{
    ReportTemplate t;
    if (!loadTemplateFile(path, &t, error)) {
        m_template = ReportTemplate();
        return false;
    }
    m_template = t;
    return true;
}

bool Report::loadBuiltin(const QString &name, QString *error)
{
    ReportTemplate t;
    if (!builtinTemplate(name, &t, error)) {
        m_template = ReportTemplate();
        return false;
    }
    m_template = t;
    return true;
}

// Names are matched without regard to case, and a second dataset of the same name replaces the
// first. A null pointer is ignored.
void Report::addDataset(DatasetPtr dataset)
{
    if (dataset)
        m_datasets.insert(dataset->name().toLower(), std::move(dataset));
}

DatasetPtr Report::dataset(const QString &name) const
{
    return m_datasets.value(name.toLower());
}

// The object must exist in the current template, so the template has to be loaded before its
// fields are set. The name is stored in lower case, which is how the renderer looks it up.
bool Report::setField(const QString &name, const QString &text)
{
    if (!m_template.findObject(name))
        return false;
    m_fields.insert(name.toLower(), text);
    return true;
}

PreparedReport Report::prepare(QString *error) const
{
    // The time is taken once, so a layout repeated around midnight still shows one date.
    const QDateTime now = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    const LayoutMemo memo; // every pass lays out the same texts
    Renderer renderer(*this, m_datasets, m_fields, now);
    // The first run has no total yet and would print 0 for it; its purpose is then to find the
    // page count.
    PreparedReport out = renderer.run(0);
    // The page count shows on the pages: lay out again until it is stable (twice in practice).
    for (int pass = 0; renderer.usesTotalPages() && pass < 3; ++pass) {
        // If the first run gives 9 pages and printing "9" makes it 10, the next run uses 10 and
        // stops once it gives 10 again. At most three runs follow the first.
        const int total = out.pageCount();
        out = renderer.run(total);
        if (out.pageCount() == total)
            break;
    }
    // Written on success too, which clears a message left from an earlier call.
    if (error)
        *error = out.error;
    return out;
}

} // namespace rpt
