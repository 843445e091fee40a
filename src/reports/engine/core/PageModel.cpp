#include "reports/engine/core/PageModel.h"
#include "reports/engine/core/Units.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace rpt {

namespace {

// The faces a thread has made, by style: a report uses a handful, so a short list compared by
// value is quicker than building a key text for every cell.
struct FontEntry {
    FontStyle style;
    QFont font;
};

QFont makeLayoutFont(const FontStyle &style)
{
    QFont f(style.family);
    // Glyphs the Arabic face lacks (Latin letters, '/', parentheses) come from its Latin
    // sibling rather than from whatever the system would pick.
    if (style.family != kLatinFallbackFamily)
        f.setFamilies({style.family, kLatinFallbackFamily});
    f.setPixelSize(std::max(1, int(std::lround(style.sizePt * kMmPerInch / kPointsPerInch * kUnitsPerMm))));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferAntialias));
    f.setKerning(true);
    return f;
}

std::vector<FontEntry> &threadFonts()
{
    thread_local std::vector<FontEntry> fonts;
    return fonts;
}

// Index of the style among the thread's faces (stable for the thread's life).
int fontIndex(const FontStyle &style)
{
    std::vector<FontEntry> &fonts = threadFonts();
    thread_local size_t last = 0;
    if (last < fonts.size() && fonts[last].style == style)
        return int(last);
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].style == style)
            return int(last = i);
    fonts.push_back({style, makeLayoutFont(style)});
    return int(last = fonts.size() - 1);
}

QFont fontAt(int index)
{
    return threadFonts()[size_t(index)].font;
}


QTextOption lineOption(bool rightToLeft, bool wrap)
{
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Words break only at word boundaries: a word wider than its cell is clipped, never cut.
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    option.setUseDesignMetrics(true);
    return option;
}

// ---- Brackets in right-to-left text ----------------------------------------------------------

enum class Strong { None, L, R };

Strong strongOf(QChar c)
{
    switch (c.direction()) {
    case QChar::DirL: return Strong::L;
    // Numbers count as right-to-left for the brackets around them (as the bidi rules say).
    case QChar::DirR: case QChar::DirAL: case QChar::DirEN: case QChar::DirAN: return Strong::R;
    default: return Strong::None;
    }
}

bool isOpening(QChar c) { return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'); }
bool isClosing(QChar c) { return c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'); }
QChar partnerOf(QChar c)
{
    switch (c.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    default: return QChar();
    }
}

// The positions of the brackets that are drawn mirrored: those the bidi rules resolve to
// right-to-left (bracket pairs by their content and what precedes them, lone brackets by
// their neighbours; the embedding direction when undecided).
QVector<int> mirroredBrackets(const QString &text, bool rightToLeft)
{
    QVector<int> out;
    const Strong embedding = rightToLeft ? Strong::R : Strong::L;
    auto before = [&](int i) {
        for (int k = i - 1; k >= 0; --k)
            if (Strong s = strongOf(text.at(k)); s != Strong::None)
                return s;
        return embedding;
    };
    auto after = [&](int i) {
        for (int k = i + 1; k < text.size(); ++k)
            if (Strong s = strongOf(text.at(k)); s != Strong::None)
                return s;
        return embedding;
    };
    QVector<Strong> resolved(text.size(), Strong::None);
    QVector<QPair<QChar, int>> open;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isOpening(c)) {
            open.push_back({partnerOf(c), i});
        } else if (isClosing(c)) {
            int match = int(open.size()) - 1;
            while (match >= 0 && open.at(match).first != c)
                --match;
            if (match < 0)
                continue;
            const int o = open.at(match).second;
            open.resize(match);
            bool hasEmbedding = false, hasOpposite = false;
            for (int k = o + 1; k < i; ++k) {
                const Strong s = strongOf(text.at(k));
                hasEmbedding = hasEmbedding || s == embedding;
                hasOpposite = hasOpposite || (s != Strong::None && s != embedding);
            }
            Strong dir = Strong::None;
            if (hasEmbedding)
                dir = embedding;
            else if (hasOpposite)
                dir = before(o) != embedding ? before(o) : embedding;
            if (dir != Strong::None)
                resolved[o] = resolved[i] = dir;
        }
    }
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isOpening(c) && !isClosing(c))
            continue;
        Strong dir = resolved.at(i);
        if (dir == Strong::None) {
            const Strong b = before(i), a = after(i);
            dir = a == b ? a : embedding;
        }
        if (dir == Strong::R)
            out << i;
    }
    return out;
}

// Mirrored brackets in their own face (same shapes), for the PDF's text (see writePdf).
void markMirroredBrackets(QTextLayout &layout, const QString &text, bool rightToLeft)
{
    const QVector<int> mirrored = mirroredBrackets(text, rightToLeft);
    if (mirrored.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{kMirroredBracketFamily});
    QList<QTextLayout::FormatRange> ranges;
    for (int i : mirrored)
        ranges.append({i, 1, format});
    layout.setFormats(ranges);
}

// One line laid out as it is painted: its own text, direction and the width found when the
// paragraph was broken into lines.
// The line sits on the baseline of the object's own face, as its height was measured.
void layoutRun(QTextLayout &layout, const TextRun &run, bool rightToLeft)
{
    layout.setTextOption(lineOption(rightToLeft, false));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(run.rect.width() * kUnitsPerMm);
        const double faceAscent = QFontMetricsF(layout.font()).ascent();
        line.setPosition(QPointF(0, std::max(0.0, faceAscent - line.ascent())));
    }
    layout.endLayout();
}

// The glyphs of one painted line, relative to the line's top-left corner in layout units.
QList<QGlyphRun> lineGlyphs(const QFont &font, const TextRun &run, bool rightToLeft)
{
    QTextLayout layout(run.text, font);
    markMirroredBrackets(layout, run.text, rightToLeft);
    layoutRun(layout, run, rightToLeft);
    return layout.glyphRuns();
}

// Lines shaped once per distinct text, face, direction and width for all the pages a painter
// goes through: a long list repeats its headers, footers, names and dates on every page, and
// shaping is most of the cost of painting them.
class GlyphCache {
public:
    const QList<QGlyphRun> &glyphs(int font, const TextRun &run, bool rightToLeft)
    {
        Key key{font, run.text, qint64(std::llround(run.rect.width() * kUnitsPerMm * 64)), rightToLeft};
        auto it = m_lines.find(key);
        if (it == m_lines.end()) {
            if (m_lines.size() >= kMaxLines)
                m_lines.clear();
            it = m_lines.insert(key, lineGlyphs(fontAt(font), run, rightToLeft));
        }
        return *it;
    }

private:
    struct Key {
        int font;
        QString text;
        qint64 width; // 1/64 of a layout unit
        bool rightToLeft;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed) noexcept
    {
        return qHashMulti(seed, k.font, k.text, k.width, k.rightToLeft);
    }
    static constexpr qsizetype kMaxLines = 100000;
    QHash<Key, QList<QGlyphRun>> m_lines;
};

// ---- Text a PDF reader extracts ----------------------------------------------------------------

// What a glyph of `face` reads as, given what the PDF writer found for it in the face's own
// character map: Arabic presentation forms as their letters (a lam-alef as two), and in the
// mirrored-bracket face the ")" shape as "(" and so on.
QString readingOf(const QString &found, bool mirroredFace)
{
    QString out;
    for (const QChar c : found) {
        const ushort u = c.unicode();
        if (mirroredFace && (isOpening(c) || isClosing(c))) {
            out += c == QLatin1Char('(') ? QLatin1Char(')') : c == QLatin1Char(')') ? QLatin1Char('(')
                 : c == QLatin1Char('[') ? QLatin1Char(']') : c == QLatin1Char(']') ? QLatin1Char('[')
                 : c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('{');
        } else if ((u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF)) {
            QString letters = QString(c).normalized(QString::NormalizationForm_KC);
            // A ligature (lam-alef) stands for two letters. Readers built on poppler reverse
            // the letters of a right-to-left glyph with the rest of its word, so they are
            // written in display order to come out in reading order.
            if (letters.size() > 1 && letters.isRightToLeft())
                std::reverse(letters.begin(), letters.end());
            out += letters;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray hexOf(const QString &text)
{
    QByteArray out = "<";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + ">";
}

QString textOfHex(const QByteArray &token)   // "<0644>" -> text
{
    const QByteArray hex = token.mid(1, token.size() - 2);
    QString out;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(ushort(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

// A ToUnicode map with every destination read through readingOf.
QByteArray mendToUnicode(const QByteArray &cmap, bool mirroredFace)
{
    QByteArray out;
    bool inRange = false, inChar = false;
    for (const QByteArray &line : cmap.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.endsWith("beginbfrange")) inRange = true;
        else if (t.endsWith("beginbfchar")) inChar = true;
        else if (t == "endbfrange") inRange = false;
        else if (t == "endbfchar") inChar = false;
        if ((!inRange && !inChar) || !t.startsWith('<')) {
            out += line + '\n';
            continue;
        }
        QList<QByteArray> tokens;
        for (int i = 0; i < t.size();) {
            if (t.at(i) == '<') {
                const int end = t.indexOf('>', i);
                if (end < 0)
                    break;
                tokens << t.mid(i, end - i + 1);
                i = end + 1;
            } else {
                ++i;
            }
        }
        if (inChar && tokens.size() == 2) {
            out += tokens.at(0) + ' ' + hexOf(readingOf(textOfHex(tokens.at(1)), mirroredFace)) + '\n';
        } else if (inRange && tokens.size() >= 3) {
            const uint first = tokens.at(0).mid(1, tokens.at(0).size() - 2).toUInt(nullptr, 16);
            const uint last = tokens.at(1).mid(1, tokens.at(1).size() - 2).toUInt(nullptr, 16);
            QByteArray dst = "[";
            if (t.contains('[')) {
                for (int k = 2; k < tokens.size(); ++k)
                    dst += hexOf(readingOf(textOfHex(tokens.at(k)), mirroredFace)) + ' ';
            } else {
                // <first> <last> <start>: consecutive characters from start.
                const QString start = textOfHex(tokens.at(2));
                for (uint k = 0; k <= last - first && !start.isEmpty(); ++k) {
                    QString c = start;
                    c.back() = QChar(ushort(c.back().unicode() + k));
                    dst += hexOf(readingOf(c, mirroredFace)) + ' ';
                }
            }
            out += tokens.at(0) + ' ' + tokens.at(1) + ' ' + dst + "]\n";
        } else {
            out += line + '\n';
        }
    }
    out.chop(1);   // the split added no newline after the last line
    return out;
}

// Rewrites the ToUnicode maps Qt's PDF writer leaves as plain streams, so extracted text reads
// as letters rather than presentation forms and mirrored brackets read the right way round,
// and moves the cross-reference table along. False, with the file as it was, when the file
// is not laid out as expected.
bool mendPdfText(QByteArray &pdf)
{
    struct Change { qsizetype at, length; QByteArray with; };
    QVector<Change> changes;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression font(QStringLiteral(
        R"(/Subtype /Type0\s*/BaseFont /([^\s/]+)[^>]*?/ToUnicode (\d+) 0 R)"));
    for (auto it = font.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool mirroredFace = m.captured(1).contains(QString(kMirroredBracketFamily).remove(QLatin1Char(' ')));
        const QByteArray head = "\n" + m.captured(2).toLatin1() + " 0 obj\n<< /Length ";
        const qsizetype at = pdf.indexOf(head);
        if (at < 0)
            return false;
        const qsizetype lengthAt = at + head.size();
        const qsizetype lengthEnd = pdf.indexOf(' ', lengthAt);
        const QByteArray afterLength = " >>\nstream\n";
        if (lengthEnd < 0 || pdf.mid(lengthEnd, afterLength.size()) != afterLength)
            return false;
        bool ok = false;
        const qsizetype length = pdf.mid(lengthAt, lengthEnd - lengthAt).toLongLong(&ok);
        const qsizetype bodyAt = lengthEnd + afterLength.size();
        if (!ok || bodyAt + length > pdf.size())
            return false;
        const QByteArray body = mendToUnicode(pdf.mid(bodyAt, length), mirroredFace);
        changes.push_back({lengthAt, bodyAt + length - lengthAt,
                           QByteArray::number(body.size()) + afterLength + body});
    }
    if (changes.isEmpty())
        return true;
    std::sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) { return a.at < b.at; });
    auto shifted = [&](qsizetype offset) {
        qsizetype by = 0;
        for (const Change &c : changes)
            if (c.at < offset)
                by += c.with.size() - c.length;
        return offset + by;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype from = 0;
    for (const Change &c : changes) {
        out += pdf.mid(from, c.at - from);
        out += c.with;
        from = c.at + c.length;
    }
    out += pdf.mid(from);

    // The table: "xref\n0 N\n" and N entries of 20 bytes; then "startxref\nOFFSET".
    const qsizetype xref = out.lastIndexOf("\nxref\n");
    if (xref < 0)
        return false;
    qsizetype line = out.indexOf('\n', xref + 6) + 1;
    const QList<QByteArray> range = out.mid(xref + 6, line - xref - 7).trimmed().split(' ');
    const int count = range.size() == 2 ? range.at(1).toInt() : 0;
    for (int i = 0; i < count; ++i, line += 20) {
        if (line + 20 > out.size() || out.at(line + 17) != 'n')
            continue;
        const qsizetype offset = out.mid(line, 10).toLongLong();
        out.replace(line, 10, QByteArray::number(shifted(offset)).rightJustified(10, '0'));
    }
    const qsizetype start = out.lastIndexOf("startxref\n");
    if (start < 0)
        return false;
    const qsizetype numberAt = start + 10;
    qsizetype numberEnd = numberAt;
    while (numberEnd < out.size() && std::isdigit(uchar(out.at(numberEnd))))
        ++numberEnd;
    out.replace(numberAt, numberEnd - numberAt, QByteArray::number(xref + 1));
    pdf = out;
    return true;
}

} // namespace

QList<QGlyphRun> paintedGlyphs(const PageItem &item, int line)
{
    if (item.type != PageItem::Text || line < 0 || line >= item.lines.size())
        return {};
    const TextRun &run = item.lines.at(line);
    QList<QGlyphRun> glyphs = lineGlyphs(layoutFont(item.font), run, item.rightToLeft);
    for (QGlyphRun &g : glyphs) {
        QVector<QPointF> positions = g.positions();
        for (QPointF &pos : positions)
            pos = QPointF(run.rect.x() + pos.x() / kUnitsPerMm, run.rect.y() + pos.y() / kUnitsPerMm);
        g.setPositions(positions);
    }
    return glyphs;
}

QString PageItem::plainText() const
{
    QStringList parts;
    for (const TextRun &r : lines)
        parts << r.text;
    return parts.join(QLatin1Char('\n'));
}

QStringList PreparedReport::texts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size())
        return out;
    for (const PageItem &item : pages.at(page).items)
        if (item.type == PageItem::Text)
            out << item.plainText();
    return out;
}

QFont layoutFont(const FontStyle &style)
{
    return fontAt(fontIndex(style));
}

namespace {

QVector<TextRun> layoutTextOnce(const QString &text, const QFont &font, double widthMm, bool rightToLeft,
                                Qt::Alignment alignment, bool wrap)
{
    QVector<TextRun> runs;
    const double width = std::max(0.0, widthMm) * kUnitsPerMm;
    // Every line is at least as high as a line of the object's own face (the Arabic face is
    // taller than its Latin sibling): lines of digits and Persian lines measure alike.
    const double faceHeight = QFontMetricsF(font).height();
    double y = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        QTextLayout layout(paragraph, font);
        markMirroredBrackets(layout, paragraph, rightToLeft);
        layout.setTextOption(lineOption(rightToLeft, wrap));
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            QString lineText = paragraph.mid(line.textStart(), line.textLength());
            // Spaces at the break belong to no line; the joiner controls stay.
            while (!lineText.isEmpty() && lineText.back() == QLatin1Char(' '))
                lineText.chop(1);
            const double natural = line.naturalTextWidth();
            double x = 0;
            if (alignment & Qt::AlignRight)
                x = width - natural;
            else if (alignment & Qt::AlignHCenter)
                x = (width - natural) / 2;
            const double h = std::max(line.height(), faceHeight);
            runs.push_back({lineText, QRectF(x / kUnitsPerMm, y / kUnitsPerMm, natural / kUnitsPerMm, h / kUnitsPerMm)});
            y += h;
        }
        layout.endLayout();
        if (paragraph.isEmpty()) {
            // An empty paragraph still takes a line.
            const double h = faceHeight;
            runs.push_back({QString(), QRectF(0, y / kUnitsPerMm, 0, h / kUnitsPerMm)});
            y += h;
        }
    }
    return runs;
}

} // namespace

struct LayoutKey {
    int font;
    QString text;
    double widthMm;
    bool rightToLeft;
    int alignment;
    bool wrap;
    bool operator==(const LayoutKey &) const = default;
};

size_t qHash(const LayoutKey &k, size_t seed) noexcept
{
    return qHashMulti(seed, k.font, k.text, k.widthMm, k.rightToLeft, k.alignment, k.wrap);
}

QVector<TextRun> layoutText(const QString &text, const FontStyle &fontStyle, double widthMm, bool rightToLeft,
                            Qt::Alignment alignment, bool wrap)
{
    const int font = fontIndex(fontStyle);
    LayoutMemo::Texts *memo = LayoutMemo::current();
    if (!memo)
        return layoutTextOnce(text, fontAt(font), widthMm, rightToLeft, alignment, wrap);
    LayoutKey key{font, text, widthMm, rightToLeft, int(alignment), wrap};
    const auto it = memo->constFind(key);
    if (it != memo->constEnd())
        return *it;
    if (memo->size() >= 50000)
        memo->clear();
    QVector<TextRun> runs = layoutTextOnce(text, fontAt(font), widthMm, rightToLeft, alignment, wrap);
    memo->insert(std::move(key), runs);
    return runs;
}

LayoutMemo::Texts *&LayoutMemo::current()
{
    thread_local Texts *texts = nullptr;
    return texts;
}

LayoutMemo::LayoutMemo()
{
    if (!current()) {
        m_texts = std::make_unique<Texts>();
        current() = m_texts.get();
    }
}

LayoutMemo::~LayoutMemo()
{
    if (m_texts)
        current() = nullptr;
}

namespace {

// Frame edges waiting to be stroked together: one path per pen rather than one per edge.
class FrameLines {
public:
    void add(QPainter &p, const QRectF &r, const FrameStyle &f)
    {
        if (!f.any())
            return;
        if (f.color != m_color || f.widthMm != m_width) {
            flush(p);
            m_color = f.color;
            m_width = f.widthMm;
        }
        if (f.left)
            m_lines.push_back(QLineF(r.topLeft(), r.bottomLeft()));
        if (f.right)
            m_lines.push_back(QLineF(r.topRight(), r.bottomRight()));
        if (f.top)
            m_lines.push_back(QLineF(r.topLeft(), r.topRight()));
        if (f.bottom)
            m_lines.push_back(QLineF(r.bottomLeft(), r.bottomRight()));
    }
    void flush(QPainter &p)
    {
        if (m_lines.isEmpty())
            return;
        QPen pen(m_color, m_width);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawLines(m_lines);
        m_lines.clear();
    }

private:
    QVector<QLineF> m_lines;
    QColor m_color;
    double m_width = -1;
};

// Glyphs waiting to be painted together: runs of one face, flags and colour are joined into
// one run with page positions, so a page's text takes a few text objects in a PDF rather
// than one (with its own graphics state) per cell. Runs that draw lines of their own
// (underline, strike-out) are kept apart, since those lines span their run.
class GlyphBatch {
public:
    void add(const QPointF &origin, const QGlyphRun &run, const QColor &color)
    {
        const QGlyphRun::GlyphRunFlags flags = run.flags();
        if (flags & (QGlyphRun::Underline | QGlyphRun::Overline | QGlyphRun::StrikeOut)) {
            m_alone.push_back({origin, run, color});
            return;
        }
        const QRawFont font = run.rawFont();
        Group *group = nullptr;
        for (Group &g : m_groups)
            if (g.color == color && g.flags == flags && g.font == font) {
                group = &g;
                break;
            }
        if (!group) {
            m_groups.push_back({font, flags, color, {}, {}});
            group = &m_groups.back();
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        group->indexes += indexes;
        for (const QPointF &pos : positions)
            group->positions.push_back(origin + pos);
    }

    // Paints what is waiting with the painter in layout units.
    void flush(QPainter &p)
    {
        for (const Group &g : std::as_const(m_groups)) {
            QGlyphRun run;
            run.setRawFont(g.font);
            run.setFlags(g.flags);
            run.setGlyphIndexes(g.indexes);
            run.setPositions(g.positions);
            p.setPen(g.color);
            p.drawGlyphRun(QPointF(), run);
        }
        for (const Alone &a : std::as_const(m_alone)) {
            p.setPen(a.color);
            p.drawGlyphRun(a.origin, a.run);
        }
        m_groups.clear();
        m_alone.clear();
    }
    bool isEmpty() const { return m_groups.isEmpty() && m_alone.isEmpty(); }

private:
    struct Group {
        QRawFont font;
        QGlyphRun::GlyphRunFlags flags;
        QColor color;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    struct Alone {
        QPointF origin;
        QGlyphRun run;
        QColor color;
    };
    QList<Group> m_groups;
    QList<Alone> m_alone;
};

void paintPageWith(QPainter &p, const Page &page, GlyphCache &cache)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QTransform pageTransform = p.worldTransform();
    const QTransform textTransform = QTransform::fromScale(1.0 / kUnitsPerMm, 1.0 / kUnitsPerMm) * pageTransform;
    FrameLines frames;
    GlyphBatch text;
    // Text and edges wait until something could cover them: a fill, a picture, a line.
    auto flush = [&] {
        if (!text.isEmpty()) {
            p.setWorldTransform(textTransform);
            text.flush(p);
            p.setWorldTransform(pageTransform);
        }
        frames.flush(p);
    };
    for (const PageItem &item : page.items) {
        if (item.fill.isValid()) {
            flush();
            p.fillRect(item.rect, item.fill);
        }
        switch (item.type) {
        case PageItem::Line: {
            flush();
            QPen pen(item.color, item.lineWidthMm);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            p.drawLine(QLineF(item.rect.topLeft(), item.rect.bottomRight()));
            break;
        }
        case PageItem::Picture:
            flush();
            if (!item.image.isNull())
                p.drawImage(item.rect, item.image);
            break;
        case PageItem::Text: {
            if (item.lines.isEmpty())
                break;
            const int font = fontIndex(item.font);
            if (item.clip) {
                // A clipped cell is painted alone, inside its own clip.
                GlyphBatch clipped;
                for (const TextRun &run : item.lines)
                    if (!run.text.isEmpty())
                        for (const QGlyphRun &glyphs : cache.glyphs(font, run, item.rightToLeft))
                            clipped.add(QPointF(run.rect.x() * kUnitsPerMm, run.rect.y() * kUnitsPerMm), glyphs,
                                        item.color);
                p.save();
                p.setClipRect(item.rect, Qt::IntersectClip);
                p.setWorldTransform(textTransform);
                clipped.flush(p);
                p.restore();
                break;
            }
            for (const TextRun &run : item.lines)
                if (!run.text.isEmpty())
                    for (const QGlyphRun &glyphs : cache.glyphs(font, run, item.rightToLeft))
                        text.add(QPointF(run.rect.x() * kUnitsPerMm, run.rect.y() * kUnitsPerMm), glyphs, item.color);
            break;
        }
        case PageItem::Box:
            break;
        }
        frames.add(p, item.rect, item.frame);
    }
    flush();
    p.restore();
}

} // namespace

void paintPage(QPainter &p, const Page &page)
{
    GlyphCache cache;
    paintPageWith(p, page, cache);
}

bool writePdf(const PreparedReport &report, const QString &path, QString *error, int resolution)
{
    if (report.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("the report has no pages");
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setCreator(QStringLiteral("Rostival"));
    writer.setTitle(report.title.isEmpty() ? report.name : report.title);
    auto layoutFor = [](const Page &page) {
        const bool landscape = page.widthMm > page.heightMm;
        const QSizeF portrait(std::min(page.widthMm, page.heightMm), std::max(page.widthMm, page.heightMm));
        return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };
    writer.setPageLayout(layoutFor(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const double scale = resolution / kMmPerInch;
    GlyphCache glyphs;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutFor(report.pages.at(i)));
            writer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        paintPageWith(painter, report.pages.at(i), glyphs);
        painter.restore();
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // The text a reader copies or searches: letters, not presentation forms, and brackets
    // the right way round.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1 back").arg(path);
        return false;
    }
    QByteArray pdf = file.readAll();
    file.close();
    if (mendPdfText(pdf)) {
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return QFile::exists(path);
}

QImage renderPage(const Page &page, double dpi)
{
    const int w = std::max(1, int(std::lround(mmToPixels(page.widthMm, dpi))));
    const int h = std::max(1, int(std::lround(mmToPixels(page.heightMm, dpi))));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dpm = int(std::lround(dpi / kMmPerInch * 1000));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    painter.scale(dpi / kMmPerInch, dpi / kMmPerInch);
    paintPage(painter, page);
    painter.end();
    return image;
}

bool writePngs(const PreparedReport &report, const QString &dir, double dpi, QStringList *written, QString *error)
{
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    for (int i = 0; i < report.pages.size(); ++i) {
        const QString file = QDir(dir).filePath(QStringLiteral("page-%1.png").arg(i + 1, 3, 10, QLatin1Char('0')));
        if (!renderPage(report.pages.at(i), dpi).save(file, "PNG")) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        if (written)
            *written << file;
    }
    return true;
}

// Prepared report files: a tag, a version, then the pages.
namespace {
constexpr quint32 kPreparedMagic = 0x52505250; // "RPRP"
constexpr quint16 kPreparedVersion = 2;   // 2: clip flag of text items, title and outline

void put(QDataStream &s, const FontStyle &f) { s << f.family << f.sizePt << f.bold << f.italic << f.underline; }
void get(QDataStream &s, FontStyle &f) { s >> f.family >> f.sizePt >> f.bold >> f.italic >> f.underline; }
void put(QDataStream &s, const FrameStyle &f) { s << f.left << f.top << f.right << f.bottom << f.widthMm << f.color; }
void get(QDataStream &s, FrameStyle &f) { s >> f.left >> f.top >> f.right >> f.bottom >> f.widthMm >> f.color; }
} // namespace

bool savePrepared(const PreparedReport &report, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    s << kPreparedMagic << kPreparedVersion << report.name << report.title << qint32(report.outline.size());
    for (const OutlineEntry &e : report.outline)
        s << e.text << qint32(e.page) << qint32(e.level);
    s << qint32(report.pages.size());
    for (const Page &page : report.pages) {
        s << page.widthMm << page.heightMm << qint32(page.items.size());
        for (const PageItem &item : page.items) {
            s << qint32(item.type) << item.name << item.rect;
            put(s, item.frame);
            s << item.fill << item.color << item.lineWidthMm;
            put(s, item.font);
            s << item.rightToLeft << item.clip << qint32(item.lines.size());
            for (const TextRun &run : item.lines)
                s << run.text << run.rect;
            s << item.image;
        }
    }
    if (s.status() != QDataStream::Ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool loadPrepared(const QString &path, PreparedReport *report, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    s >> magic >> version;
    if (magic != kPreparedMagic || version < 1 || version > kPreparedVersion) {
        if (error)
            *error = QStringLiteral("%1 is not a prepared report").arg(path);
        return false;
    }
    PreparedReport result;
    qint32 pageCount = 0;
    s >> result.name;
    if (version >= 2) {
        qint32 entries = 0;
        s >> result.title >> entries;
        for (qint32 i = 0; i < entries && s.status() == QDataStream::Ok; ++i) {
            OutlineEntry e;
            qint32 page = 0, level = 0;
            s >> e.text >> page >> level;
            e.page = page;
            e.level = level;
            result.outline.push_back(e);
        }
    }
    s >> pageCount;
    for (qint32 i = 0; i < pageCount && s.status() == QDataStream::Ok; ++i) {
        Page page;
        qint32 itemCount = 0;
        s >> page.widthMm >> page.heightMm >> itemCount;
        for (qint32 j = 0; j < itemCount && s.status() == QDataStream::Ok; ++j) {
            PageItem item;
            qint32 type = 0, lineCount = 0;
            s >> type >> item.name >> item.rect;
            item.type = PageItem::Type(type);
            get(s, item.frame);
            s >> item.fill >> item.color >> item.lineWidthMm;
            get(s, item.font);
            s >> item.rightToLeft;
            if (version >= 2)
                s >> item.clip;
            s >> lineCount;
            for (qint32 k = 0; k < lineCount && s.status() == QDataStream::Ok; ++k) {
                TextRun run;
                s >> run.text >> run.rect;
                item.lines.push_back(run);
            }
            s >> item.image;
            page.items.push_back(item);
        }
        result.pages.push_back(page);
    }
    if (s.status() != QDataStream::Ok) {
        if (error)
            *error = QStringLiteral("%1 is damaged").arg(path);
        return false;
    }
    *report = result;
    return true;
}

} // namespace rpt
