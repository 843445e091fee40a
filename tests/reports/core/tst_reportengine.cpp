// The report engine: template file form, pagination, sums, page counts, text direction and
// alignment, named fields, and the PDF / PNG output.
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/core/Report.h"

#include "support/TestHome.h"

#include <QBuffer>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;

namespace {

// A 100 x 100 mm page, 10 mm margins, a 10 mm page header and footer: rows go from y = 20
// to y = 80 (60 mm of room).
constexpr double kTop = 20, kBottom = 80;

// The geometry is in millimetres, measured from the band's top-left corner inside the margins: x =
// 50 on a page with a 10 mm margin prints at 60. Everything not set here keeps its default, and
// tests change single fields on the returned copy.
ReportObject textObject(const QString &name, const QRectF &geometry, const QString &text)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = text;
    return o;
}

// The dataset is optional: a MasterData band without one is printed once, which the alignment and
// direction tests use to get a single line without any data.
Band band(BandKind kind, double height, QVector<ReportObject> objects = {}, const QString &dataset = {})
{
    Band b;
    b.kind = kind;
    b.heightMm = height;
    b.objects = objects;
    b.dataset = dataset;
    return b;
}

// Builds the page that most layout tests start from. Its body is 80 mm wide, 100 less two margins,
// which is why full-width objects have that width. The header object is called "Head" so that
// tests can count it or leave it out.
ReportTemplate smallPage()
{
    ReportTemplate t;
    t.name = QStringLiteral("test");
    t.page.paper = QStringLiteral("Custom");
    t.page.widthMm = 100;
    t.page.heightMm = 100;
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 10;
    t.bands << band(BandKind::PageHeader, 10, {textObject(QStringLiteral("Head"), QRectF(0, 0, 80, 10), QStringLiteral("[Page#]"))});
    return t;
}

// Appends the footer band last, after the test has added its own bands. At 10 mm high above a 10
// mm margin it occupies y = 80 to 90.
void addFooter(ReportTemplate &t, const QString &text = QStringLiteral("[Page#]/[TotalPages#]"))
{
    t.bands << band(BandKind::PageFooter, 10, {textObject(QStringLiteral("Foot"), QRectF(0, 0, 80, 10), text)});
}

// Makes the dataset "ds" with one row per value. Missing texts become empty strings, so tests that
// need only a row count can pass equal values and nothing else; "g" is left empty.
std::shared_ptr<MemoryDataset> numbers(const QVector<double> &values, const QVector<QString> &texts = {})
{
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("v"), QStringLiteral("t"),
                                                                                   QStringLiteral("g")});
    for (int i = 0; i < values.size(); ++i)
        ds->appendRow({values.at(i), i < texts.size() ? texts.at(i) : QString(), QString()});
    return ds;
}

// An item together with the zero-based index of the page it was found on.
struct Found {
    int page;
    PageItem item;
};

// Collects in page order and, within a page, in item order. A row split over pages puts a piece of
// the same name on each, so the result can be read as the printing order.
QVector<Found> itemsNamed(const PreparedReport &r, const QString &name)
{
    QVector<Found> out;
    for (int p = 0; p < r.pages.size(); ++p)
        for (const PageItem &item : r.pages.at(p).items)
            if (item.name == name)
                out.push_back({p, item});
    return out;
}

QString textOn(const PreparedReport &r, int page, const QString &name)
{
    for (const PageItem &item : r.pages.value(page).items)
        if (item.name == name)
            return item.plainText();
    return QStringLiteral("<none>");
}

// Persian words made of the letters, presentation forms folded, bidi controls dropped.
QString normalizedPdfText(const QString &text)
{
    // Folds presentation forms to plain letters and drops the direction controls, isolates
    // included. Spaces and non-joiners stay, so callers remove those themselves where they matter.
    QString out = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    out.remove(controls);
    return out;
}

QString reversed(const QString &s)
{
    QString r;
    for (int i = s.size() - 1; i >= 0; --i)
        r += s.at(i);
    return r;
}

// Returns the program's standard output. If it does not finish within two minutes, or cannot be
// started, the result is "<timeout>" and exitCode is not written, so a caller that begins with -1
// sees the failure.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return QStringLiteral("<timeout>");
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Most slots build a small template, prepare it with rows held in memory, and then examine the
// placed items, so pagination is checked without drawing. Only a few go on to write a PDF, draw an
// image or open a database. A slot ending in _data supplies the rows for the slot of the same
// name.
class TestReportEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void xmlRoundTrip();
    void xmlErrors_data();
    void xmlErrors();
    void bandMovesToNextPage_data();
    void bandMovesToNextPage();
    void bandTallerThanPage_data();
    void bandTallerThanPage();
    void lineTallerThanPage();
    void growingTextAcrossPageEnd_data();
    void growingTextAcrossPageEnd();
    void pageAndReportSums_data();
    void pageAndReportSums();
    void groups();
    void totalPages_data();
    void totalPages();
    void alignment_data();
    void alignment();
    void directionOfMixedText_data();
    void directionOfMixedText();
    void zeroWidthNonJoinerKept();
    void namedFields_data();
    void namedFields();
    void settingsDataset();
    void pdfHasOneFontAndThePersianWords();
    void pageImageMatchesReference();
    void preparedReportSavedAndReopened();
    void builtinTemplates();
};

void TestReportEngine::xmlRoundTrip()
{
    ReportTemplate t = sampleListTemplate();
    // Everything the format can hold, beyond what the sample uses.
    t.page.frame = PageFrame::Double;
    t.page.landscape = true;
    ReportObject box;
    box.kind = ObjectKind::Box;
    box.geometry = QRectF(1.5, 2.25, 30, 12.125);
    // The alpha of 128 checks that transparency is stored with the colour and not only red, green
    // and blue.
    box.fill = QColor(10, 20, 30, 128);
    box.frame = FrameStyle{true, false, true, false, 0.35, QColor(Qt::red)};
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = QStringLiteral("Embedded");
    pic.geometry = QRectF(0, 0, 10, 10);
    // The explicit length is needed because the data holds a zero byte, at which a plain string
    // would end after two bytes. Twelve counts four escaped bytes, seven characters and the
    // closing zero.
    pic.pictureData = QByteArray("\xff\xd8\x00\x01 binary", 12);
    pic.keepAspect = false;
    // Tenths have no exact binary form, so they try how numbers are written. The text holds
    // leading and trailing spaces, a line break, a non-joiner, markup characters and quotes, each
    // of which a careless XML writer or reader would lose or change.
    ReportObject txt = textObject(QStringLiteral("Multi"), QRectF(0.1, 0.2, 0.3, 0.4),
                                  QStringLiteral("  سطر اول\nدوم‌ها & <x> \"q\"  "));
    txt.hAlign = HAlign::End;
    txt.vAlign = VAlign::Bottom;
    txt.rightToLeft = false;
    txt.stretch = true;
    txt.font = FontStyle{QStringLiteral("Noto Naskh Arabic"), 11.5, true, true, true};
    txt.textColor = QColor(Qt::blue);
    txt.format = QStringLiteral("n2");
    Band group = band(BandKind::GroupHeader, 6, {box, pic, txt});
    group.condition = QStringLiteral("[ds.\"g\"]");
    group.repeatOnNewPage = false;
    t.bands.insert(1, group);
    t.bands << band(BandKind::ReportSummary, 4.2) << band(BandKind::ReportTitle, 3);
    // The index counts after the insertion at position 1 above; moving this line up would mark a
    // different band.
    t.bands[3].startNewPage = true;

    const QByteArray xml = templateToXml(t);
    ReportTemplate back;
    QString error;
    QVERIFY2(templateFromXml(xml, &back, &error), qPrintable(error));
    QVERIFY(back == t);
    // Writing the reloaded template must give the same bytes again, so loading and saving a file
    // without edits does not alter it.
    QCOMPARE(templateToXml(back), xml);

    // And through a file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rptTest"));
    QVERIFY(saveTemplateFile(path, t));
    ReportTemplate fromFile;
    QVERIFY(loadTemplateFile(path, &fromFile));
    QVERIFY(fromFile == t);
}

// Each row breaks one rule of the format and names a part of the message it must produce. Text
// that is no XML at all gets the same message as XML with a different root element.
void TestReportEngine::xmlErrors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a report") << QByteArray("<html/>") << "not a report template";
    QTest::newRow("no XML") << QByteArray("plain text") << "not a report template";
    QTest::newRow("band type") << QByteArray("<report><band type=\"Middle\"/></report>") << "unknown band type";
    QTest::newRow("number") << QByteArray("<report><band type=\"MasterData\" height=\"tall\"/></report>") << "not a number";
    QTest::newRow("object") << QByteArray("<report><band type=\"MasterData\"><circle/></band></report>") << "unknown object";
    QTest::newRow("paper") << QByteArray("<report><page paper=\"B9\"/></report>") << "unknown paper";
    // A5 is 148 mm wide, so two margins of 80 mm leave less than nothing: 148 - 160 = -12.
    QTest::newRow("margins") << QByteArray("<report><page paper=\"A5\" margin-left=\"80\" margin-right=\"80\"/></report>")
                             << "no room";
    // Alignment is stored as start, end or centre relative to the text direction, so a physical
    // side such as "left" is refused.
    QTest::newRow("align") << QByteArray("<report><band type=\"MasterData\"><text align=\"left\"/></band></report>")
                           << "align must be";
}

void TestReportEngine::xmlErrors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    // The target is filled beforehand to show that a failed parse leaves it as it was; an empty
    // one could not tell untouched from cleared.
    ReportTemplate t = sampleListTemplate();
    const ReportTemplate before = t;
    QString error;
    QVERIFY(!templateFromXml(xml, &t, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(t == before);

    // A report whose file cannot be read prints an empty page, not the old template.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("bad")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    // Report behaves differently from templateFromXml(): after a failed load its earlier template
    // is gone, which is why it is constructed with a filled one here.
    Report report(sampleListTemplate());
    QVERIFY(!report.loadFile(f.fileName()));
    QVERIFY(report.reportTemplate().isEmpty());
}

void TestReportEngine::bandMovesToNextPage_data()
{
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVector<QPointF>>("expected"); // (page, y) of each row

    // Three rows of 20 mm end at exactly y = 80, so a band that just touches the limit still
    // belongs to the page.
    QTest::newRow("three fit exactly") << 20.0 << 3 << QVector<QPointF>{{0, 20}, {0, 40}, {0, 60}};
    // The first two rows end at 45 and 70; the third would end at 95, past 80, and so starts the
    // next page at 20.
    QTest::newRow("third moves") << 25.0 << 3 << QVector<QPointF>{{0, 20}, {0, 45}, {1, 20}};
    QTest::newRow("each on its page") << 35.0 << 3 << QVector<QPointF>{{0, 20}, {1, 20}, {2, 20}};
    QTest::newRow("a whole page each") << 60.0 << 2 << QVector<QPointF>{{0, 20}, {1, 20}};
}

void TestReportEngine::bandMovesToNextPage()
{
    QFETCH(double, rowHeight);
    QFETCH(int, rows);
    QFETCH(QVector<QPointF>, expected);
    ReportTemplate t = smallPage();
    // The row prints its own line number, so the loop below can prove that no row is lost,
    // repeated or out of order, besides checking its place.
    ReportObject cell = textObject(QStringLiteral("Row"), QRectF(0, 0, 80, rowHeight), QStringLiteral("[Line#]"));
    cell.frame = FrameStyle{true, true, true, true};
    t.bands << band(BandKind::MasterData, rowHeight, {cell}, QStringLiteral("ds"));
    addFooter(t);
    Report report(t);
    report.addDataset(numbers(QVector<double>(rows, 1)));
    const PreparedReport r = report.prepare();

    const QVector<Found> found = itemsNamed(r, QStringLiteral("Row"));
    QCOMPARE(found.size(), rows);
    for (int i = 0; i < rows; ++i) {
        QCOMPARE(found.at(i).page, int(expected.at(i).x()));
        QCOMPARE(found.at(i).item.rect.top(), expected.at(i).y());
        QCOMPARE(found.at(i).item.rect.height(), rowHeight);
        QCOMPARE(found.at(i).item.plainText(), QString::number(i + 1));
    }
    // The last expected row decides the count, so a blank page after it would fail here.
    QCOMPARE(r.pageCount(), int(expected.last().x()) + 1);
    // Header and footer on every page.
    QCOMPARE(itemsNamed(r, QStringLiteral("Head")).size(), r.pageCount());
    QCOMPARE(itemsNamed(r, QStringLiteral("Foot")).size(), r.pageCount());
    // The footer stands at the same height on every page, even where the rows end far above it.
    for (const Found &f : itemsNamed(r, QStringLiteral("Foot")))
        QCOMPARE(f.item.rect.top(), kBottom);
}

void TestReportEngine::bandTallerThanPage_data()
{
    QTest::addColumn<double>("before");     // height of a row printed first (0: none)
    QTest::addColumn<int>("lines");         // paragraphs of the tall text
    QTest::addColumn<int>("firstPage");     // page the tall text starts on

    // Forty lines do not fit on an empty page either, so moving the row would gain nothing: it
    // starts right under the short row and is split there.
    QTest::newRow("after a short row, split from there") << 10.0 << 40 << 0;
    QTest::newRow("on an empty page") << 0.0 << 40 << 0;
    QTest::newRow("over three pages") << 0.0 << 75 << 0;
    // The first row ends at y = 65 and leaves 15 mm. Six lines need more than that but less than a
    // page, so the row is moved whole instead of being split.
    QTest::newRow("fits a page: moves whole") << 45.0 << 6 << 1;
}

void TestReportEngine::bandTallerThanPage()
{
    QFETCH(double, before);
    QFETCH(int, lines);
    QFETCH(int, firstPage);

    QStringList paragraphs;
    for (int i = 1; i <= lines; ++i)
        paragraphs << QStringLiteral("سطر شماره %1").arg(i);
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("t"), QStringLiteral("h")});
    // The leading row has an empty text and takes only the design height of the band; it serves to
    // use up room before the tall row.
    if (before > 0)
        ds->appendRow({QString(), 1});
    ds->appendRow({paragraphs.join(QLatin1Char('\n')), 2});

    ReportTemplate t = smallPage();
    ReportObject tall = textObject(QStringLiteral("Tall"), QRectF(0, 0, 80, 5), QStringLiteral("[ds.\"t\"]"));
    tall.stretch = true;
    tall.frame = FrameStyle{true, true, true, true};
    t.bands << band(BandKind::MasterData, std::max(before, 5.0), {tall}, QStringLiteral("ds"));
    if (before > 0) // the first row is only as high as `before`: the band's design height
        t.bands.last().heightMm = before;
    addFooter(t);
    Report report(t);
    report.addDataset(ds);
    const PreparedReport r = report.prepare();

    QVector<Found> pieces = itemsNamed(r, QStringLiteral("Tall"));
    // The leading row prints a "Tall" object too. It is removed so that the list holds only the
    // pieces of the long text.
    if (before > 0)
        pieces.removeFirst();
    QVERIFY(!pieces.isEmpty());
    QCOMPARE(pieces.first().page, firstPage);
    QStringList seen;
    const double lineHeight = pieces.first().item.lines.first().rect.height();
    for (int i = 0; i < pieces.size(); ++i) {
        const Found &piece = pieces.at(i);
        QVERIFY2(!piece.item.lines.isEmpty(), "a page with an empty piece");
        // The pieces must lie on consecutive pages; a page skipped in the middle of a split would
        // show here.
        if (i > 0)
            QCOMPARE(piece.page, pieces.at(i - 1).page + 1);
        for (const TextRun &run : piece.item.lines) {
            // The thousandth of a millimetre allows for rounding in the sums of floating-point
            // positions, here and in the checks below.
            QVERIFY(run.rect.top() >= kTop - 0.001);
            QVERIFY2(run.rect.bottom() <= kBottom + 0.001, "a line runs into the footer");
            seen << run.text;
        }
        QVERIFY(piece.item.rect.top() >= kTop - 0.001 && piece.item.rect.bottom() <= kBottom + 0.001);
        // Every page but the last is filled: the next line would not have fitted.
        if (i + 1 < pieces.size())
            QVERIFY(piece.item.lines.last().rect.bottom() + lineHeight > kBottom);
    }
    // Each paragraph is short enough for one line, so the lines gathered over all pages must equal
    // the input exactly: nothing cut, doubled or reordered at a page break.
    QCOMPARE(seen, paragraphs);
    QCOMPARE(r.pageCount(), pieces.last().page + 1); // no blank page after
    QCOMPARE(itemsNamed(r, QStringLiteral("Foot")).size(), r.pageCount());
}

void TestReportEngine::lineTallerThanPage()
{
    // One line higher than the room of a page cannot move anywhere: it is printed once, cut at
    // the page's foot, and layout ends (no endless run of pages).
    ReportTemplate t = smallPage();
    ReportObject huge = textObject(QStringLiteral("Huge"), QRectF(0, 0, 80, 5), QStringLiteral("[ds.\"t\"]"));
    huge.stretch = true;
    // 200 points are about 70.6 mm, more than the 60 mm between header and footer, so even one
    // line cannot fit.
    huge.font.sizePt = 200;
    t.bands << band(BandKind::MasterData, 5, {huge}, QStringLiteral("ds"));
    addFooter(t);
    Report report(t);
    // Two rows are used so that the second shows layout going on after an oversized line instead
    // of stopping there.
    report.addDataset(numbers({1, 2}, {QStringLiteral("ب"), QStringLiteral("پ")}));
    const PreparedReport r = report.prepare();
    QStringList printed;
    for (const Found &f : itemsNamed(r, QStringLiteral("Huge")))
        for (const TextRun &run : f.item.lines)
            printed << run.text;
    QCOMPARE(printed, (QStringList{QStringLiteral("ب"), QStringLiteral("پ")}));
    QCOMPARE(r.pageCount(), 2);   // one page for each
    QCOMPARE(itemsNamed(r, QStringLiteral("Foot")).size(), r.pageCount());
}

void TestReportEngine::growingTextAcrossPageEnd_data()
{
    QTest::addColumn<int>("longRow");       // the row with the long text (0-based)
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<double>("expectedTop");

    // Rows are 10 mm: six fit a page. A long text that grows its row to more than 10 mm in
    // row 5 no longer fits the 10 mm left and starts the next page.
    QTest::newRow("grows at the page end") << 5 << 1 << kTop;
    // Two rows of 10 mm come before it, so it starts at 20 + 20 = 40 and has room to grow on the
    // same page.
    QTest::newRow("grows mid page") << 2 << 0 << 40.0;
    QTest::newRow("grows on the first row") << 0 << 0 << kTop;
}

void TestReportEngine::growingTextAcrossPageEnd()
{
    QFETCH(int, longRow);
    QFETCH(int, expectedPage);
    QFETCH(double, expectedTop);
    const QString longText = QStringLiteral("این متن فارسی بلند است و در ستون باریک به چند سطر شکسته می‌شود تا ردیف بلندتر شود");
    QVector<QString> texts(8, QStringLiteral("کوتاه"));
    texts[longRow] = longText;
    ReportTemplate t = smallPage();
    // The two cells lie side by side, with the code from 50 to 80 and the text from 0 to 50. Only
    // the text may stretch; the code cell is there to show that its frame follows the height of
    // the row.
    ReportObject code = textObject(QStringLiteral("Code"), QRectF(50, 0, 30, 10), QStringLiteral("[Line#]"));
    code.frame = FrameStyle{true, true, true, true};
    ReportObject desc = textObject(QStringLiteral("Desc"), QRectF(0, 0, 50, 10), QStringLiteral("[ds.\"t\"]"));
    desc.frame = FrameStyle{true, true, true, true};
    desc.stretch = true;
    t.bands << band(BandKind::MasterData, 10, {code, desc}, QStringLiteral("ds"));
    addFooter(t);
    Report report(t);
    report.addDataset(numbers(QVector<double>(8, 1), texts));
    const PreparedReport r = report.prepare();

    const QVector<Found> descs = itemsNamed(r, QStringLiteral("Desc"));
    const QVector<Found> codes = itemsNamed(r, QStringLiteral("Code"));
    QCOMPARE(descs.size(), 8);
    const Found &grown = descs.at(longRow);
    QCOMPARE(grown.page, expectedPage);
    QCOMPARE(grown.item.rect.top(), expectedTop);
    QVERIFY2(grown.item.lines.size() >= 3, "the long text is not wrapped");
    // Wrapping puts line breaks where spaces were, so both are removed from the two sides before
    // they are compared.
    QCOMPARE(grown.item.plainText().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
             QString(longText).remove(QLatin1Char(' ')));
    QVERIFY(grown.item.rect.height() > 10);
    QVERIFY(grown.item.lines.last().rect.bottom() <= grown.item.rect.bottom() + 0.001);
    // The neighbour's frame grows with it; the next row follows right under it.
    QCOMPARE(codes.at(longRow).page, expectedPage);
    const QRectF neighbour = codes.at(longRow).item.rect;
    QCOMPARE(neighbour.top(), grown.item.rect.top());
    QCOMPARE(neighbour.height(), grown.item.rect.height());
    QCOMPARE(neighbour.left(), 60.0);
    QCOMPARE(neighbour.width(), 30.0);
    // The long row is at most number 5 of 8, so there is always a following row to look at.
    QCOMPARE(descs.at(longRow + 1).item.rect.top(), grown.item.rect.bottom());
}

void TestReportEngine::pageAndReportSums_data()
{
    QTest::addColumn<QVector<double>>("heights");  // millimetres of each row
    QTest::addColumn<QStringList>("pageSums");
    QTest::addColumn<QString>("total");

    // Values are 1, 2, 3, ... Room is 60 mm a page; the summary takes 10 mm.
    QTest::newRow("one page") << QVector<double>{10, 10, 10} << QStringList{"6"} << "6";
    // Five rows take 50 mm; the sixth, 30 mm high, does not fit the last 10. The pages add up to
    // 1+2+3+4+5 = 15 and 6, the report to 21.
    QTest::newRow("row 6 pushed over") << QVector<double>{10, 10, 10, 10, 10, 30} << QStringList{"15", "6"} << "21";
    // Two rows of 25 mm leave too little for the third, so page one has 1+2 = 3. Rows 3 to 6 take
    // 55 mm and sum to 18, which pushes row 7 over; the last page holds 7+8 = 15.
    QTest::newRow("rows 3 and 7 pushed") << QVector<double>{25, 25, 25, 10, 10, 10, 10, 25}
                                         << QStringList{"3", "18", "15"} << "36";
    // The rows fill nearly all of the 60 mm, so the 10 mm summary goes to a page without rows. The
    // sum for that page must be 0 and not the previous page's 6.
    QTest::newRow("summary pushed alone") << QVector<double>{20, 20, 20} << QStringList{"6", "0"} << "6";
}

void TestReportEngine::pageAndReportSums()
{
    QFETCH(QVector<double>, heights);
    QFETCH(QStringList, pageSums);
    QFETCH(QString, total);

    // A row gets its height from a stretching cell of tiny lines (a 1 pt font), so each row is
    // within a line (well under a millimetre) below the height asked for.
    ReportObject sized = textObject(QStringLiteral("Sized"), QRectF(40, 0, 40, 1), QStringLiteral("[ds.\"t\"]"));
    sized.stretch = true;
    sized.font.sizePt = 1;
    // Lays out a single dot to measure the real line height of the font, so the number of lines
    // needed is not tied to assumed font metrics.
    const double lineHeight = layoutText(QStringLiteral("."), FontStyle{kDefaultFontFamily, 1}, 40, true,
                                         Qt::AlignRight, true).first().rect.height();
    QVector<double> values;
    QVector<QString> texts;
    for (int i = 0; i < heights.size(); ++i) {
        values << i + 1;
        // Takes the cell's padding off at top and bottom and rounds down, so a row can come out
        // slightly lower than asked for but not higher. Rounding up could push a row to the next
        // page and change the expected sums.
        const int lines = int((heights.at(i) - 2 * kTextPadYMm) / lineHeight);
        texts << QStringList(lines, QStringLiteral(".")).join(QLatin1Char('\n'));
    }

    ReportTemplate t = smallPage();
    ReportObject value = textObject(QStringLiteral("Value"), QRectF(0, 0, 40, 10), QStringLiteral("[ds.\"v\"]"));
    t.bands << band(BandKind::MasterData, 10, {value, sized}, QStringLiteral("ds"));
    t.bands << band(BandKind::ReportSummary, 10,
                    {textObject(QStringLiteral("Total"), QRectF(0, 0, 40, 10), QStringLiteral("[SUM(ds.\"v\")]"))});
    // Naming the data band in the footer's expression gives the sum of the rows on that page,
    // while SUM in the summary band covers the whole report.
    t.bands << band(BandKind::PageFooter, 10,
                    {textObject(QStringLiteral("PageSum"), QRectF(0, 0, 40, 10),
                                QStringLiteral("[SUM(<ds.\"v\">,MasterData1)]"))});
    Report report(t);
    report.addDataset(numbers(values, texts));
    const PreparedReport r = report.prepare();

    const QVector<Found> rows = itemsNamed(r, QStringLiteral("Sized"));
    QCOMPARE(rows.size(), heights.size());
    // Confirms the heights first: if they were off, the page sums below would fail for a reason
    // that has nothing to do with summing.
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(rows.at(i).item.rect.height() <= heights.at(i) + 0.001
                     && rows.at(i).item.rect.height() > heights.at(i) - 1.0,
                 qPrintable(QStringLiteral("row %1 is %2 mm").arg(i).arg(rows.at(i).item.rect.height())));
    QCOMPARE(r.pageCount(), pageSums.size());
    for (int p = 0; p < pageSums.size(); ++p)
        QCOMPARE(textOn(r, p, QStringLiteral("PageSum")), pageSums.at(p));
    const QVector<Found> totals = itemsNamed(r, QStringLiteral("Total"));
    QCOMPARE(totals.size(), 1);
    // The total must be printed once, on the final page, even when it has to take that page alone.
    QCOMPARE(totals.first().page, r.pageCount() - 1);
    QCOMPARE(totals.first().item.plainText(), total);
}

void TestReportEngine::groups()
{
    // Rows grouped by "g": a header per group, a footer with the group's sum, line numbers
    // restarting in each group, and a list footer with the sum of all rows.
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("g"), QStringLiteral("v")});
    // The rows come already ordered by "g", with groups of two, one and three rows, so the group
    // of a single row is covered as well.
    const QVector<QPair<QString, int>> rows = {{"a", 1}, {"a", 2}, {"b", 10}, {"c", 100}, {"c", 200}, {"c", 300}};
    for (const auto &[g, v] : rows)
        ds->appendRow({g, v});
    ReportTemplate t = smallPage();
    Band header = band(BandKind::GroupHeader, 5, {textObject(QStringLiteral("G"), QRectF(0, 0, 80, 5), QStringLiteral("[ds.\"g\"]"))});
    header.condition = QStringLiteral("ds.\"g\"");
    t.bands << header
            << band(BandKind::MasterData, 5, {textObject(QStringLiteral("Row"), QRectF(0, 0, 80, 5), QStringLiteral("[Line#]:[ds.\"v\"]"))}, QStringLiteral("ds"))
            << band(BandKind::GroupFooter, 5, {textObject(QStringLiteral("GSum"), QRectF(0, 0, 80, 5), QStringLiteral("[SUM(ds.\"v\")] [COUNT(ds)]"))})
            << band(BandKind::DataFooter, 5, {textObject(QStringLiteral("All"), QRectF(0, 0, 80, 5), QStringLiteral("[SUM(ds.\"v\")] [COUNT(ds)]"))});
    // The same SUM and COUNT expressions stand in the group footer and the list footer; the band
    // decides the range. The last group gives 600 and 3, the whole list 3 + 10 + 600 = 613 and 6.
    Report report(t);
    report.addDataset(ds);
    const PreparedReport r = report.prepare();
    QStringList order;
    // Thirteen bands of 5 mm need 65 mm and a page has 60, so the list runs on to a second page.
    // The texts are gathered over all pages, and the page header is left out because it would come
    // in between.
    for (const Page &page : r.pages)
        for (const PageItem &item : page.items)
            if (item.name != QLatin1String("Head") && item.type == PageItem::Text)
                order << item.name + QLatin1Char('=') + item.plainText();
    QCOMPARE(order, (QStringList{"G=a", "Row=1:1", "Row=2:2", "GSum=3 2", "G=b", "Row=1:10", "GSum=10 1",
                                 "G=c", "Row=1:100", "Row=2:200", "Row=3:300", "GSum=600 3", "All=613 6"}));
}

void TestReportEngine::totalPages_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");

    QTest::newRow("A4 portrait") << "A4" << false << 210.0 << 297.0;
    QTest::newRow("A4 landscape") << "A4" << true << 297.0 << 210.0;
    QTest::newRow("A5 portrait") << "A5" << false << 148.0 << 210.0;
    QTest::newRow("A5 landscape") << "A5" << true << 210.0 << 148.0;
    QTest::newRow("Letter portrait") << "Letter" << false << 215.9 << 279.4;
    QTest::newRow("Letter landscape") << "Letter" << true << 279.4 << 215.9;
}

void TestReportEngine::totalPages()
{
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(double, width);
    QFETCH(double, height);

    const int rows = 100;
    ReportTemplate t;
    t.page = pageOf(paper, landscape, 10);
    t.bands << band(BandKind::PageHeader, 10)
            << band(BandKind::MasterData, 10, {textObject(QStringLiteral("Row"), QRectF(0, 0, 50, 10), QStringLiteral("[Line#]"))}, QStringLiteral("ds"))
            << band(BandKind::PageFooter, 10, {textObject(QStringLiteral("Foot"), QRectF(0, 0, 50, 10), QStringLiteral("[Page#]/[TotalPages#]"))});
    Report report(t);
    report.addDataset(numbers(QVector<double>(rows, 1)));
    const PreparedReport r = report.prepare();

    // The first 20 are the two margins, the second the header and footer bands. A4 portrait gives
    // (297 - 40) / 10 = 25 whole rows.
    const int perPage = int((height - 20 - 20) / 10);
    // Integer division rounded up. With 17 rows to a page, as on A4 landscape, (100 + 16) / 17
    // gives 6 pages.
    const int expectedPages = (rows + perPage - 1) / perPage;
    QCOMPARE(r.pageCount(), expectedPages);
    for (int p = 0; p < r.pageCount(); ++p) {
        QCOMPARE(r.pages.at(p).widthMm, width);
        QCOMPARE(r.pages.at(p).heightMm, height);
        // The total has to be right on the first page too, though it is known only once all rows
        // are placed.
        QCOMPARE(textOn(r, p, QStringLiteral("Foot")), QStringLiteral("%1/%2").arg(p + 1).arg(expectedPages));
    }
    const QVector<Found> rowItems = itemsNamed(r, QStringLiteral("Row"));
    QCOMPARE(rowItems.size(), rows);
    // Row index perPage is the first row of the second page. At most 25 rows fit any of these
    // papers, so 100 rows always reach a second one.
    QCOMPARE(rowItems.at(perPage).page, 1);
    QCOMPARE(rowItems.at(perPage).item.rect.top(), 20.0);
    QCOMPARE(rowItems.at(perPage - 1).item.rect.bottom(), 20.0 + perPage * 10);
}

void TestReportEngine::alignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");      // HAlign
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QString>("side");   // where the line sits: left, right, centre

    const QString persian = QStringLiteral("نام و نام خانوادگی");
    const QString digitsFirst = QStringLiteral("1403 سال");
    const QString latinFirst = QStringLiteral("Bank ملت");
    const QString joiner = QStringLiteral("می‌شود");
    const struct { const char *name; QString text; } texts[] = {
        {"Persian", persian}, {"digits first", digitsFirst}, {"Latin first", latinFirst}, {"non-joiner", joiner}};
    // The expected side depends only on alignment and direction and not on the text: a paragraph
    // that begins with digits or Latin letters must sit exactly where a purely Persian one does.
    // Start means right in a right-to-left object and left otherwise.
    for (const auto &t : texts) {
        QTest::addRow("%s start rtl", t.name) << t.text << int(HAlign::Start) << true << "right";
        QTest::addRow("%s end rtl", t.name) << t.text << int(HAlign::End) << true << "left";
        QTest::addRow("%s centre rtl", t.name) << t.text << int(HAlign::Center) << true << "centre";
        QTest::addRow("%s start ltr", t.name) << t.text << int(HAlign::Start) << false << "left";
        QTest::addRow("%s end ltr", t.name) << t.text << int(HAlign::End) << false << "right";
    }
}

void TestReportEngine::alignment()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(bool, rtl);
    QFETCH(QString, side);

    ReportTemplate t = smallPage();
    ReportObject o = textObject(QStringLiteral("T"), QRectF(10, 0, 60, 10), text);
    o.hAlign = HAlign(align);
    o.rightToLeft = rtl;
    t.bands << band(BandKind::MasterData, 10, {o});
    const PreparedReport r = Report(t).prepare();
    const QVector<Found> found = itemsNamed(r, QStringLiteral("T"));
    QCOMPARE(found.size(), 1);
    const PageItem &item = found.first().item;
    // The margin of 10 and the object's x of 10 put its left edge at 20; the 10 mm header below
    // the top margin puts its top at 20.
    QCOMPARE(item.rect, QRectF(20, 20, 60, 10));
    QCOMPARE(item.lines.size(), 1);
    const QRectF line = item.lines.first().rect;
    QCOMPARE(item.lines.first().text, text);
    // The line must be clearly narrower than the 60 mm object, otherwise left, right and centre
    // would be the same place and the checks below would prove nothing.
    QVERIFY(line.width() > 5 && line.width() < 60);
    // Text is kept off the edges by the horizontal padding, so a line touches these inner limits
    // and not 20 and 80. The centre, (20 + 80) / 2 = 50, is not affected.
    const double left = 20 + kTextPadXMm, right = 80 - kTextPadXMm;
    if (side == QLatin1String("right"))
        QVERIFY2(qAbs(line.right() - right) < 0.01, qPrintable(QString::number(line.right())));
    else if (side == QLatin1String("left"))
        QVERIFY2(qAbs(line.left() - left) < 0.01, qPrintable(QString::number(line.left())));
    else
        QVERIFY2(qAbs(line.center().x() - 50) < 0.01, qPrintable(QString::number(line.center().x())));
    // Vertically centred in the 10 mm row.
    QVERIFY(qAbs(line.center().y() - 25) < 0.01);
}

void TestReportEngine::directionOfMixedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");  // the logically first part
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<bool>("firstOnRight");

    // The number repeats one digit, so a single glyph is enough to recognise all of it among the
    // painted glyphs.
    QTest::newRow("digits first, right to left") << QStringLiteral("1111 سال") << QStringLiteral("1") << true << true;
    QTest::newRow("digits first, left to right") << QStringLiteral("1111 سال") << QStringLiteral("1") << false << false;
    QTest::newRow("Latin first, right to left") << QStringLiteral("Bank ملت") << QStringLiteral("Bank") << true << true;
    QTest::newRow("Latin first, left to right") << QStringLiteral("Bank ملت") << QStringLiteral("Bank") << false << false;
    // Here the tracked part is the number, which comes second in the paragraph. In a right-to-left
    // line it therefore lies to the left of the Persian word.
    QTest::newRow("Persian first, right to left") << QStringLiteral("سال 1111") << QStringLiteral("1") << true << false;
}

void TestReportEngine::directionOfMixedText()
{
    // The glyphs painted for the first part of the paragraph sit at its right end in a
    // right-to-left object even when that part is digits or Latin letters.
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(bool, rtl);
    QFETCH(bool, firstOnRight);

    ReportTemplate t = smallPage();
    ReportObject o = textObject(QStringLiteral("T"), QRectF(0, 0, 80, 10), text);
    o.rightToLeft = rtl;
    t.bands << band(BandKind::MasterData, 10, {o});
    const PreparedReport r = Report(t).prepare();
    const PageItem item = itemsNamed(r, QStringLiteral("T")).first().item;
    const QList<QGlyphRun> runs = paintedGlyphs(item, 0);
    QVERIFY(!runs.isEmpty());

    // Split the painted glyphs into those of `first` and the rest, by glyph index per font.
    double firstMin = 1e9, firstMax = -1e9, restMin = 1e9, restMax = -1e9;
    for (const QGlyphRun &run : runs) {
        // Glyph indexes have a meaning only within one font, so the tracked text is looked up
        // again in the font of each run.
        const QVector<quint32> firstGlyphs = run.rawFont().glyphIndexesForString(first);
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < indexes.size(); ++i) {
            const double x = positions.at(i).x();
            // A longer part, the Latin word, is recognised by being drawn in a face other than the
            // Arabic one. A single digit is recognised by its glyph index; index 0 is left out
            // because it marks a character the font does not have.
            const bool inFirst = first.size() > 1 ? run.rawFont().familyName() != QLatin1String("Noto Sans Arabic")
                                                  : firstGlyphs.contains(indexes.at(i)) && indexes.at(i) != 0;
            if (inFirst) {
                firstMin = std::min(firstMin, x);
                firstMax = std::max(firstMax, x);
            } else {
                restMin = std::min(restMin, x);
                restMax = std::max(restMax, x);
            }
        }
    }
    // The extremes still at their starting values would mean that one part was not found, and the
    // comparison below would then pass or fail by accident.
    QVERIFY2(firstMax > -1e9 && restMax > -1e9, "both parts were painted");
    // The two parts may not overlap: the leftmost glyph of one has to lie to the right of the
    // rightmost glyph of the other.
    if (firstOnRight)
        QVERIFY(firstMin > restMax);
    else
        QVERIFY(firstMax < restMin);
}

void TestReportEngine::zeroWidthNonJoinerKept()
{
    const QString with = QStringLiteral("می‌شود");   // mi, ZWNJ, shavad
    QString without = with;
    without.remove(QChar(0x200C));
    ReportTemplate t = smallPage();
    // Both spellings are printed by one band, one above the other, so they share font and size and
    // differ only in the non-joiner.
    t.bands << band(BandKind::MasterData, 10, {textObject(QStringLiteral("A"), QRectF(0, 0, 80, 5), with),
                                               textObject(QStringLiteral("B"), QRectF(0, 5, 80, 5), without)});
    const PreparedReport r = Report(t).prepare();
    const PageItem a = itemsNamed(r, QStringLiteral("A")).first().item;
    const PageItem b = itemsNamed(r, QStringLiteral("B")).first().item;
    QVERIFY(a.lines.first().text.contains(QChar(0x200C)));
    auto glyphs = [](const PageItem &item) {
        QVector<quint32> all;
        for (const QGlyphRun &run : paintedGlyphs(item, 0))
            all += run.glyphIndexes();
        return all;
    };
    // The non-joiner changes the shapes: "mi" stands apart instead of joining "shavad".
    QVERIFY(glyphs(a) != glyphs(b));
    // Glyph 0 is the missing-character box; the non-joiner must shape the letters without leaving
    // such a box on the page.
    QVERIFY(!glyphs(a).contains(0));
}

void TestReportEngine::namedFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("memoDate");
    QTest::addColumn<QString>("memoTotal");

    QTest::newRow("date set") << "MemoDate" << true << "1403/05/01" << "";
    QTest::newRow("name compares without case") << "memodate" << true << "1403/05/01" << "";
    // Only the field that was named changes: MemoDate keeps showing the print date.
    QTest::newRow("summary field") << "memoTotalDay" << true << "1402/01/01" << "1403/05/01";
    QTest::newRow("missing name skipped") << "memoNoSuch" << false << "1402/01/01" << "";
}

void TestReportEngine::namedFields()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, memoDate);
    QFETCH(QString, memoTotal);

    ReportTemplate t = smallPage();
    // One object has an expression and the other is empty, so the rows cover both replacing a
    // computed text and filling a blank one.
    t.bands << band(BandKind::ReportSummary, 10,
                    {textObject(QStringLiteral("MemoDate"), QRectF(0, 0, 40, 10), QStringLiteral("[Date]")),
                     textObject(QStringLiteral("memoTotalDay"), QRectF(40, 0, 40, 10), QString())});
    const ReportTemplate before = t;
    Report report(t);
    // A fixed print time makes [Date] give the same text on any day the test is run.
    report.setPrintTime(QDateTime(QDate(2023, 3, 21), QTime(9, 30)));   // 1402/01/01
    QCOMPARE(report.setField(name, QStringLiteral("1403/05/01")), accepted);
    const PreparedReport r = report.prepare();
    QCOMPARE(textOn(r, 0, QStringLiteral("MemoDate")), memoDate);
    QCOMPARE(textOn(r, 0, QStringLiteral("memoTotalDay")), memoTotal);
    // Printing changes no template.
    QVERIFY(report.reportTemplate() == before);
    // Preparing a second time must give the same texts, so the value that was set is neither used
    // up nor applied twice.
    QCOMPARE(report.prepare().texts(0), r.texts(0));
}

void TestReportEngine::settingsDataset()
{
    TestHome home;
    // Twice as wide as high, so that the check at the end can tell a scaled logo from a stretched
    // one.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(logo.save(&buffer, "JPEG"));
    home.dm().exec(QStringLiteral("UPDATE Setting SET CompanyName = ?, PrintText = ?, Logo = ?"),
                   {QStringLiteral("شرکت نمونه"), QStringLiteral("پایان"), jpeg});

    // The qualification is needed: inside this method the plain name would refer to the test
    // method itself.
    const auto ds = rpt::settingsDataset(home.dm());
    QCOMPARE(ds->name(), kSettingsDataset);
    QCOMPARE(ds->rowCount(), 1);
    QCOMPARE(ds->fieldNames().size(), int(kSettingsFieldNames.size()));
    QCOMPARE(ds->value(0, kCompanyNameField).toString(), QStringLiteral("شرکت نمونه"));

    // A copy of an open query, its position kept.
    home.dm().exec(QStringLiteral("INSERT INTO Setting (CompanyName) VALUES (?)"), {QStringLiteral("دوم")});
    TQuery query(home.dm());
    query.setSql(QStringLiteral("SELECT CompanyName, Logo FROM Setting ORDER BY SettingID"));
    query.open();
    // Record numbers count from 1, so this is the second record. The copy has to read both rows
    // and then put the query back here; the rows of the copy count from 0.
    query.moveTo(2);
    const auto copy = datasetFromQuery(QStringLiteral("q"), query);
    QCOMPARE(query.recNo(), 2);
    QCOMPARE(copy->rowCount(), 2);
    QCOMPARE(copy->fieldNames(), (QStringList{"CompanyName", "Logo"}));
    // The field is asked for in lower case on purpose, as names are compared without regard to
    // case.
    QCOMPARE(copy->value(1, QStringLiteral("companyname")).toString(), QStringLiteral("دوم"));
    QCOMPARE(copy->value(0, QStringLiteral("Logo")).toByteArray(), jpeg);
    // An unknown field gives an invalid value and not an error, so a caller can tell it from a
    // field that is present.
    QVERIFY(!copy->value(0, QStringLiteral("NoSuch")).isValid());

    // The frame of a built-in list shows them: name, footer text and the logo, on every page.
    Report report;
    QVERIFY(report.loadBuiltin(QStringLiteral("rptSampleList")));
    report.addDataset(ds);
    // The rows go in under the dataset name the built-in list uses, with a single field. Eighty of
    // them are enough to run past one page, so the frame can be checked on more than the first.
    auto rows = std::make_shared<MemoryDataset>(QStringLiteral("frxDBDataset1"), QStringList{QStringLiteral("Price")});
    for (int i = 0; i < 80; ++i)
        rows->appendRow({i});
    report.addDataset(rows);
    const PreparedReport r = report.prepare();
    QVERIFY(r.pageCount() >= 2);
    for (int p = 0; p < r.pageCount(); ++p) {
        QCOMPARE(textOn(r, p, QStringLiteral("MemoCompanyName")), QStringLiteral("شرکت نمونه"));
        QCOMPARE(textOn(r, p, QStringLiteral("MemoFooterText")), QStringLiteral("پایان"));
        bool pictured = false;
        for (const PageItem &item : r.pages.at(p).items)
            if (item.name == QLatin1String("PictureLogo") && !item.image.isNull()) {
                pictured = true;
                // Kept at its 2:1 shape inside the 22 x 20 mm box.
                QVERIFY(qAbs(item.rect.width() / item.rect.height() - 2.0) < 0.01);
            }
        QVERIFY(pictured);
    }
}

void TestReportEngine::pdfHasOneFontAndThePersianWords()
{
    const QStringList words = {QStringLiteral("گزارش"), QStringLiteral("کارمندان"), QStringLiteral("می‌شود"),
                               QStringLiteral("تاریخ"), QStringLiteral("پیام"), QStringLiteral("ژاله")};
    ReportTemplate t = smallPage();
    t.bands << band(BandKind::MasterData, 10,
                    {textObject(QStringLiteral("T"), QRectF(0, 0, 80, 10), QStringLiteral("[ds.\"t\"] [Line#]"))},
                    QStringLiteral("ds"));
    // The default footer text contains a slash, which the Arabic face lacks. It would bring a
    // second font into the file and break the count below.
    addFooter(t, QStringLiteral("[Page#] - [TotalPages#]"));
    Report report(t);
    QVector<QString> texts;
    // Six rows of 10 mm fill a page, so twelve make exactly two. Each row joins two neighbouring
    // words of the list, and so every word appears.
    for (int i = 0; i < 12; ++i)   // two pages
        texts << words.at(i % words.size()) + QLatin1Char(' ') + words.at((i + 1) % words.size());
    report.addDataset(numbers(QVector<double>(texts.size(), 1), texts));
    const PreparedReport r = report.prepare();
    QCOMPARE(r.pageCount(), 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    QVERIFY2(writePdf(r, pdf, &error), qPrintable(error));

    int code = -1;
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}, &code).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(code, 0);
    // pdffonts prints two heading lines before the fonts, so three lines in all mean a single
    // font.
    QVERIFY2(fonts.size() == 3, qPrintable(fonts.join(QLatin1Char('\n')))); // two heading lines and one font
    QVERIFY2(fonts.at(2).startsWith(QLatin1String("NotoSansArabic-Regular")), qPrintable(fonts.at(2)));
    QVERIFY2(fonts.at(2).contains(QLatin1String(" yes ")), "the font is embedded");

    // pdftotext gives the letters in presentation forms and reading order; fold them back.
    const QString extracted = normalizedPdfText(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &code));
    QCOMPARE(code, 0);
    for (const QString &word : words) {
        QString plain = word;
        plain.remove(QChar(0x200C)); // text extraction drops the zero-width joiner controls
        QString extractedPlain = extracted;
        extractedPlain.remove(QChar(0x200C));
        // The extraction may give a word in reading order or back to front, so either is accepted.
        QVERIFY2(extractedPlain.contains(plain) || extractedPlain.contains(reversed(plain)),
                 qPrintable(QStringLiteral("%1 not in the PDF text").arg(word)));
    }
    // The page numbers, spaces aside (the gaps around "-" are too narrow to count as spaces).
    const QString compact = QString(extracted).remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY(compact.contains(QLatin1String("1-2")) || compact.contains(QLatin1String("2-1")));
    // This one reads the same in both directions, so it needs no second spelling.
    QVERIFY(compact.contains(QLatin1String("2-2")));

    // Characters the Arabic face lacks ('/', parentheses, Latin letters) add its Latin
    // sibling, and brackets drawn mirrored the bracket face; nothing else.
    ReportTemplate mixed = smallPage();
    mixed.bands << band(BandKind::MasterData, 10,
                        {textObject(QStringLiteral("T"), QRectF(0, 0, 80, 10), QStringLiteral("((گزارش)) Bank 1403/05/01"))});
    const QString pdf2 = dir.filePath(QStringLiteral("mixed.pdf"));
    QVERIFY(writePdf(Report(mixed).prepare(), pdf2));
    QStringList names;
    // Skips the two heading lines and keeps the first column, the font name. The names are sorted
    // afterwards because the order in which a PDF lists its fonts does not matter here.
    for (const QString &line : run(QStringLiteral("pdffonts"), {pdf2}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2))
        names << line.section(QLatin1Char(' '), 0, 0);
    names.sort();
    // The mirrored brackets of the right-to-left title come from the bracket face.
    QCOMPARE(names, (QStringList{"NotoSans-Regular", "NotoSansArabic-Regular", "NotoSansDisplay-Regular"}));
}

void TestReportEngine::pageImageMatchesReference()
{
    // A small fixed page: Persian text, a framed box, a rule, a number. Rendered at 96 dpi and
    // compared with the reference image kept in the fixtures.
    ReportTemplate t;
    t.page.paper = QStringLiteral("Custom");
    t.page.widthMm = 100;
    t.page.heightMm = 40;
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 5;
    ReportObject title = textObject(QStringLiteral("Title"), QRectF(0, 0, 90, 10), QStringLiteral("گزارش نمونه کارمندان"));
    title.hAlign = HAlign::Center;
    title.font.bold = true;
    title.font.sizePt = 14;
    ReportObject cell = textObject(QStringLiteral("Cell"), QRectF(45, 12, 45, 8), QStringLiteral("نام: [ds.\"t\"]"));
    cell.frame = FrameStyle{true, true, true, true, 0.3, QColor(Qt::black)};
    cell.fill = QColor(0xe6, 0xe6, 0xe6);
    ReportObject num = textObject(QStringLiteral("Num"), QRectF(0, 12, 45, 8), QStringLiteral("[ds.\"v\"]"));
    num.format = QStringLiteral("n0");
    num.hAlign = HAlign::End;
    ReportObject rule;
    rule.kind = ObjectKind::Line;
    // A rule has a rectangle without height; its thickness comes from lineWidthMm.
    rule.geometry = QRectF(0, 25, 90, 0);
    rule.lineWidthMm = 0.5;
    // The band is 30 mm high, just what a 40 mm page leaves between its 5 mm margins, so
    // everything stays on one page.
    t.bands << band(BandKind::MasterData, 30, {title, cell, num, rule}, QStringLiteral("ds"));
    Report report(t);
    report.addDataset(numbers({1234567}, {QStringLiteral("زهرا کریمی")}));
    const PreparedReport r = report.prepare();
    QCOMPARE(r.pageCount(), 1);
    QCOMPARE(textOn(r, 0, QStringLiteral("Num")), QStringLiteral("1,234,567"));
    // Both images are brought to the same 32-bit format because the loop below reads their scan
    // lines as QRgb values.
    const QImage image = renderPage(r.pages.first(), 96).convertToFormat(QImage::Format_RGB32);

    const QString refPath = QStringLiteral(ROSTIVAL_FIXTURES "/reports/small-page.png");
    // With this variable set the new picture is stored before the reference is loaded, so such a
    // run records the reference instead of checking against an earlier one.
    if (qEnvironmentVariableIsSet("ROSTIVAL_UPDATE_REFERENCES"))
        QVERIFY(image.save(refPath));
    const QImage reference = QImage(refPath).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!reference.isNull(), "reference image missing");
    // Must come before the loop, which uses the width and height of the new image to index both.
    QCOMPARE(image.size(), reference.size());
    int differing = 0, inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(b[x]) < 128)
                ++inked;
            // Only a clear change in grey, more than 64 of 255 steps, counts as different, so
            // slight variations in the smoothing of edges are ignored.
            if (qAbs(qGray(a[x]) - qGray(b[x])) > 64)
                ++differing;
        }
    }
    QVERIFY(inked > 500); // the reference shows something
    // Half a percent of the pixels may differ. At 96 dpi the page is about 378 by 151 pixels,
    // which allows roughly 285.
    QVERIFY2(differing <= image.width() * image.height() / 200,
             qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

void TestReportEngine::preparedReportSavedAndReopened()
{
    Report report;
    QVERIFY(report.loadBuiltin(QStringLiteral("rptSampleList")));
    QImage logo(30, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    logo.save(&buffer, "PNG");
    // Only the logo and the company name are supplied and no list rows at all, yet the report
    // still yields a page with both pictures and text to save.
    auto settings = std::make_shared<MemoryDataset>(kSettingsDataset, QStringList{kLogoField, kCompanyNameField});
    settings->appendRow({png, QStringLiteral("شرکت")});
    report.addDataset(settings);
    const PreparedReport r = report.prepare();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.rprep"));
    QVERIFY(savePrepared(r, path));
    PreparedReport back;
    QVERIFY(loadPrepared(path, &back));
    QCOMPARE(back.name, r.name);
    QCOMPARE(back.pageCount(), r.pageCount());
    // The counts are compared first, since the loop uses the same index for both lists.
    QCOMPARE(back.pages.first().items.size(), r.pages.first().items.size());
    for (int i = 0; i < r.pages.first().items.size(); ++i) {
        const PageItem &a = r.pages.first().items.at(i);
        const PageItem &b = back.pages.first().items.at(i);
        QCOMPARE(b.rect, a.rect);
        QVERIFY(b.lines == a.lines);
        // Only the size of each picture is compared here; its content is covered by drawing both
        // pages below.
        QCOMPARE(b.image.size(), a.image.size());
        QVERIFY(b.font == a.font);
    }
    QCOMPARE(renderPage(back.pages.first(), 40), renderPage(r.pages.first(), 40));

    // Anything else is refused.
    QFile junk(dir.filePath(QStringLiteral("junk")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a report");
    junk.close();
    QString error;
    QVERIFY(!loadPrepared(junk.fileName(), &back, &error));
    QVERIFY(error.contains(QLatin1String("not a prepared report")));
}

void TestReportEngine::builtinTemplates()
{
    QVERIFY(builtinTemplateNames().contains(QStringLiteral("rptSampleList")));
    ReportTemplate t;
    QVERIFY(builtinTemplate(QStringLiteral("rptSampleList"), &t));
    // The shipped file is what the frame builder makes.
    QVERIFY(t == sampleListTemplate());
    QString error;
    QVERIFY(!builtinTemplate(QStringLiteral("rptNoSuch"), &t, &error));
    QVERIFY(error.contains(QLatin1String("rptNoSuch")));

    // The frame: right-most column is the row number, the title between double parentheses,
    // the captions of print date, time and page number.
    const ReportObject *header0 = t.findObject(QStringLiteral("Header0"));
    // findObject() is checked for null before the pointer is used, so a renamed object ends the
    // test with a message instead of a crash.
    QVERIFY(header0);
    QCOMPARE(header0->text, kRowNumberCaption);
    // In a right-to-left list the first column is the one whose right edge meets the edge of the
    // body, that is, the page width without its margins.
    QCOMPARE(header0->geometry.right(), t.page.bodyWidth());
    QVERIFY(t.findObject(QStringLiteral("MemoTitle"))->text.startsWith(kTitleOpen));
    // The texts of all bands are gathered first, so the captions may move to another band without
    // breaking the test.
    QStringList captions;
    for (const Band &b : t.bands)
        for (const ReportObject &o : b.objects)
            captions << o.text;
    QVERIFY(captions.contains(kPrintDateCaption));
    QVERIFY(captions.contains(kPrintTimeCaption));
    QVERIFY(captions.contains(kPageNumberCaption));
}

// Defines main() for this file alone, so it has to be built as a program separate from the
// command-line test, which has its own.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
