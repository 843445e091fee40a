#include "reports/engine/core/ReportTemplate.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace rpt {

namespace {

struct PaperSize { const char *name; double w, h; };
constexpr PaperSize kPapers[] = {
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"Letter", 215.9, 279.4},
};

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

QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString colorText(const QColor &c)
{
    if (!c.isValid())
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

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
    if (o.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
    switch (o.kind) {
    case ObjectKind::Text:
        w.writeAttribute(QStringLiteral("align"), alignText(o.hAlign));
        w.writeAttribute(QStringLiteral("valign"), valignText(o.vAlign));
        w.writeAttribute(QStringLiteral("rtl"), boolText(o.rightToLeft));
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
    if (o.kind == ObjectKind::Picture && !o.pictureData.isEmpty())
        w.writeTextElement(QStringLiteral("data"), QString::fromLatin1(o.pictureData.toBase64()));
    w.writeEndElement();
}

class Reader {
public:
    explicit Reader(const QByteArray &xml) : r(xml) {}
    QXmlStreamReader r;
    QString error;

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
        if (!ok)
            return fail(QStringLiteral("attribute %1 is not a number").arg(QLatin1String(name)));
        *out = v;
        return true;
    }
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
        r.skipCurrentElement();
        return true;
    }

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
        if (!flag("rtl", &o->rightToLeft) || !flag("wrap", &o->wordWrap) || !flag("stretch", &o->stretch)
            || !flag("keep-aspect", &o->keepAspect) || !number("line-width", &o->lineWidthMm)
            || !color("color", &o->textColor))
            return false;
        o->format = attr("format");
        o->pictureField = attr("field");
        while (r.readNextStartElement()) {
            const auto child = r.name();
            if (child == QLatin1String("font")) {
                if (!readFont(&o->font))
                    return false;
            } else if (child == QLatin1String("frame")) {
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
                o->pictureData = QByteArray::fromBase64(r.readElementText().toLatin1());
            } else {
                return fail(QStringLiteral("unknown element <%1>").arg(child.toString()));
            }
        }
        return true;
    }

    bool readBand(Band *b)
    {
        if (!bandKindFromName(attr("type"), &b->kind))
            return fail(QStringLiteral("unknown band type \"%1\"").arg(attr("type")));
        b->name = attr("name");
        b->dataset = attr("dataset");
        b->condition = attr("condition");
        if (!number("height", &b->heightMm) || !flag("repeat", &b->repeatOnNewPage)
            || !flag("new-page", &b->startNewPage))
            return false;
        while (r.readNextStartElement()) {
            ReportObject o;
            if (!readObject(&o))
                return false;
            b->objects.push_back(o);
        }
        return true;
    }

    bool readPage(PageSetup *p)
    {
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
        if (p->widthMm <= 0 || p->heightMm <= 0 || p->bodyWidth() <= 0 || p->bodyHeight() <= 0)
            return fail(QStringLiteral("the page has no room inside its margins"));
        r.skipCurrentElement();
        return true;
    }

    bool read(ReportTemplate *t)
    {
        if (!r.readNextStartElement() || r.name() != QLatin1String("report"))
            return fail(QStringLiteral("not a report template"));
        t->name = attr("name");
        while (r.readNextStartElement()) {
            const auto tag = r.name();
            if (tag == QLatin1String("page")) {
                if (!readPage(&t->page))
                    return false;
            } else if (tag == QLatin1String("font")) {
                if (!readFont(&t->defaultFont))
                    return false;
            } else if (tag == QLatin1String("band")) {
                Band b;
                if (!readBand(&b))
                    return false;
                t->bands.push_back(b);
            } else {
                return fail(QStringLiteral("unknown element <%1>").arg(tag.toString()));
            }
        }
        if (r.hasError())
            return fail(r.errorString());
        return true;
    }
};

} // namespace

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

Band *ReportTemplate::findBand(const QString &n)
{
    for (Band &b : bands)
        if (b.name == n)
            return &b;
    return nullptr;
}

ReportObject *ReportTemplate::findObject(const QString &n)
{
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

    const PageSetup &p = t.page;
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paper"), p.paper);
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

bool templateFromXml(const QByteArray &xml, ReportTemplate *t, QString *error)
{
    Reader reader(xml);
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
    return templateFromXml(f.readAll(), t, error);
}

bool saveTemplateFile(const QString &path, const ReportTemplate &t, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(templateToXml(t)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace rpt
