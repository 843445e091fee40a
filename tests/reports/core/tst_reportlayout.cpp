// Fitting text into narrow cells (numbers shrink, words wrap whole, captions grow their band),
// sums in 64-bit, the direction of a cell's content, page sizes of lists, default template
// files and page setup that re-lays the page.
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/core/Report.h"

#include <QDir>
#include <numeric>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;

namespace {

// Only standard output is returned. waitForFinished also gives false when the program could not
// start, so a machine without it yields the same marker as a run longer than 120,000 ms (two
// minutes).
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Presentation forms folded, bidi controls and joiner controls dropped.
QString plainPdfText(const QString &pdf)
{
    // The "-" makes pdftotext write to standard output instead of a file beside the PDF. NFKC
    // turns positional Arabic glyph forms back into plain letters; without it the captions, typed
    // as plain letters, would not be found.
    QString out = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).normalized(QString::NormalizationForm_KC);
    // Invisible characters between letters or digits would break a plain contains() search, so the
    // marks, embeddings, isolates and the zero-width non-joiner are removed. Being static, the
    // pattern is compiled once.
    static const QRegularExpression controls(QStringLiteral("[\\x{200C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return out.remove(controls);
}

// Reverses by UTF-16 unit, which is enough for the Persian caption words: each of their letters is
// one unit. It would break surrogate pairs.
QString reversed(const QString &s)
{
    QString r;
    for (int i = s.size() - 1; i >= 0; --i)
        r += s.at(i);
    return r;
}

// Collects every printed copy of an object in page order, one entry per row and page part. The
// name must match exactly, so "Memo1" does not bring in "Memo10". The pointers lead into r, which
// has to outlive them. With no match the list is empty and value(0) gives a null pointer, which
// the callers test with QVERIFY(item).
QVector<const PageItem *> itemsNamed(const PreparedReport &r, const QString &name)
{
    QVector<const PageItem *> out;
    for (const Page &page : r.pages)
        for (const PageItem &item : page.items)
            if (item.name == name)
                out << &item;
    return out;
}

// Builds the expected text apart from the engine's own formatting: 45000000 becomes "45,000,000".
// The locale is fixed so that the machine's settings cannot change the separator.
QString grouped(qint64 v)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(v);
}

// A wage list as the payroll prints will be: letter landscape, a name column and 13 amount
// columns of 16.7 mm, two-line captions, amounts of eight and nine digits and footer sums of
// eleven.
constexpr int kAmountColumns = 13;
// With the total row this makes 41 lines to place, one more than two pages of twenty hold, so a
// third page is needed.
constexpr int kRows = 40;

// Entry c heads the amount column c, so the list must hold at least kAmountColumns entries. The
// last one has to stay too long for one line of 16.7 mm, since two tests expect it on two lines.
const QStringList &captions()
{
    static const QStringList list = {
        QStringLiteral("حقوق پایه"), QStringLiteral("اضافه کار"), QStringLiteral("حق مسکن"),
        QStringLiteral("حق اولاد"), QStringLiteral("بن کارگری"), QStringLiteral("حق ماموریت"),
        QStringLiteral("جمع مزایا"), QStringLiteral("بیمه سهم کارمند"), QStringLiteral("مالیات حقوق"),
        QStringLiteral("قسط وام"), QStringLiteral("مساعده"), QStringLiteral("جمع کسورات"),
        QStringLiteral("مانده قابل پرداخت")};
    return list;
}

// The largest value is row 39, column 12: 299,000,000 + 39 * 12,345 + 12 = 299,481,467, still nine
// digits. Adding the column number keeps neighbouring columns different, so a value found in the
// PDF text belongs to its own column.
qint64 amount(int row, int column)
{
    // Column 0 holds 45,000,000 on every row; the others up to nine digits, so that forty
    // rows sum to eleven.
    return column == 0 ? 45000000 : 299000000 + qint64(row) * 12345 + column;
}

// Builds the list template, then attaches the two datasets it reads: the rows and the settings
// with company name and footer text. The result is not prepared yet, so a caller can still change
// the template.
Report wageList(PageSetup page, int rows = kRows)
{
    FrameOptions options;
    options.name = QStringLiteral("rptWageList");
    options.title = frameTitle(QStringLiteral("لیست حقوق"));
    options.page = page;
    options.totalCaption = QStringLiteral("جمع کل");
    QVector<ListColumn> columns;
    // The name column has neither format nor sum, so its last two members stay empty. In the
    // finished list its cells are called Memo1; Memo0 is the row number and Memo2 to Memo14 are
    // the amounts.
    columns << ListColumn{QStringLiteral("نام و نام خانوادگی"), QStringLiteral("[ds.\"Name\"]"), 32.3, HAlign::Start, {}, {}};
    QStringList fields = {QStringLiteral("Name")};
    for (int c = 0; c < kAmountColumns; ++c) {
        // The name "A" plus the column number ties three places together: the dataset field, the
        // cell expression and the sum. Column 3 reads [ds."A3"] and totals [SUM(ds."A3")].
        const QString f = QStringLiteral("A%1").arg(c);
        fields << f;
        columns << ListColumn{captions().at(c), QStringLiteral("[ds.\"%1\"]").arg(f), 16.7, HAlign::Center,
                              QStringLiteral("n0"), QStringLiteral("[SUM(ds.\"%1\")]").arg(f)};
    }
    options.dataset = QStringLiteral("ds");
    Report report(buildListTemplate(options, columns));
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), fields);
    for (int r = 0; r < rows; ++r) {
        // Values go in by position and must follow the order of fields: the name first, then A0 to
        // A12.
        QVector<QVariant> values = {QStringLiteral("کارمند شماره %1").arg(r + 1)};
        for (int c = 0; c < kAmountColumns; ++c)
            values << amount(r, c);
        ds->appendRow(values);
    }
    report.addDataset(ds);
    auto settings = std::make_shared<MemoryDataset>(kSettingsDataset, QStringList{kCompanyNameField, kFooterTextField});
    settings->appendRow({QStringLiteral("شرکت نمونه"), QStringLiteral("متن پایین")});
    report.addDataset(settings);
    return report;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The tests share no members; each builds its own
// template and data, so they can run alone or in any order.
class TestReportLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wageListFitsItsColumns();
    void numbersShrinkAndClip_data();
    void numbersShrinkAndClip();
    void wordsWrapWhole();
    void captionBandGrows();
    void sumsAreWholeAmounts();
    void contentDirection_data();
    void contentDirection();
    void listsPrintOnLetterPages();
    void defaultTemplateFiles();
    void landscapeRelaysThePage();
    void datasetsOfATemplate();
    void groupFooterKeepsItsLastRow_data();
    void groupFooterKeepsItsLastRow();
    void splitRowRepeatsItsNumber();
    void objectAtTheCutShowsOnce();
};

void TestReportLayout::wageListFitsItsColumns()
{
    PageSetup page = pageOf(QStringLiteral("Letter"), true);
    const Report report = wageList(page);
    // Memo2 is the first amount column. Its width is checked first because the rest of the test
    // means little if the builder has scaled the columns: wider cells would fit the amounts
    // without any shrinking.
    QCOMPARE(report.reportTemplate().findObject(QStringLiteral("Memo2"))->geometry.width(), 16.7);
    QString error;
    const PreparedReport r = report.prepare(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Every data cell holds one line and keeps the row's 7.5 mm: no row doubled.
    const QVector<const PageItem *> names = itemsNamed(r, QStringLiteral("Memo1"));
    // One name cell per row over all pages shows that page breaks neither drop a row nor print one
    // twice.
    QCOMPARE(names.size(), kRows);
    // The bounds are inclusive: 0 to 14 covers the row number, the name and the 13 amounts.
    for (int c = 0; c <= kAmountColumns + 1; ++c) {
        for (const PageItem *cell : itemsNamed(r, QStringLiteral("Memo%1").arg(c))) {
            QCOMPARE(cell->lines.size(), 1);
            QVERIFY2(qAbs(cell->rect.height() - 7.5) < 0.01, qPrintable(cell->plainText()));
        }
    }
    // Every caption shows all its words (the two-line ones on two lines, the band grown).
    const QVector<const PageItem *> last = itemsNamed(r, QStringLiteral("Header%1").arg(kAmountColumns + 1));
    QVERIFY(!last.isEmpty());
    // plainText() separates the lines of a cell with line breaks. Joining them with spaces must
    // give back the caption, which shows that wrapping lost no word and cut none.
    QCOMPARE(last.first()->lines.size(), 2);
    QCOMPARE(last.first()->plainText().split(QLatin1Char('\n')).join(QLatin1Char(' ')), captions().last());

    // Twenty rows a page below the letter-landscape header: forty rows and the total row on
    // three pages, not the six the doubled rows took.
    const double body = page.bodyHeight();
    // The heights are written out here, while the caption height is measured from the result
    // because that band grows. If the list template's bands change height, these numbers have to
    // follow.
    const double header = 24, footer = 9, rowHeight = 7.5;
    const double captionHeight = last.first()->rect.height();
    const int perPage = int((body - header - footer - captionHeight) / rowHeight);
    // Rounds up in whole numbers: with 20 rows a page, (40 + 1 + 19) / 20 = 3. The extra 1 is the
    // total row.
    const int expectedPages = (kRows + 1 + perPage - 1) / perPage;
    QCOMPARE(r.pageCount(), expectedPages);

    // The PDF's text: every amount and every sum whole, every caption word there.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wages.pdf"));
    QVERIFY2(writePdf(r, pdf, &error), qPrintable(error));
    const QString text = plainPdfText(pdf);
    QVERIFY(!text.isEmpty());
    // The expected totals are added up here in qint64 from the same amount() that filled the
    // dataset, so they do not depend on the engine's SUM.
    for (int c = 0; c < kAmountColumns; ++c) {
        qint64 total = 0;
        for (int row = 0; row < kRows; ++row) {
            total += amount(row, c);
            const QString value = grouped(amount(row, c));
            QVERIFY2(text.contains(value), qPrintable(value));
        }
        // Guards the test data itself: column 0 sums to 40 * 45,000,000 = 1,800,000,000, ten
        // digits, and the others to about 11,969,629,100, eleven digits. Smaller sums would no
        // longer put the narrow footer cells under strain.
        QCOMPARE(grouped(total).remove(QLatin1Char(',')).size(), 11 - (c == 0 ? 1 : 0));
        QVERIFY2(text.contains(grouped(total)), qPrintable(grouped(total)));
    }
    // Words are searched one by one because a wrapped caption is not one run of text in the PDF.
    // Either letter order is accepted, as extracted right-to-left text may come out in visual
    // order.
    for (const QString &caption : captions())
        for (const QString &word : caption.split(QLatin1Char(' ')))
            QVERIFY2(text.contains(word) || text.contains(reversed(word)), qPrintable(word));
    // Row numbers whole: "40" never split into "4" and "0" lines.
    for (const PageItem *number : itemsNamed(r, QStringLiteral("Memo0")))
        QCOMPARE(number->lines.size(), 1);
}

void TestReportLayout::numbersShrinkAndClip_data()
{
    // Width is that of the cell in millimetres, padding included. "shrunk" expects a font below
    // the 9 pt of the template, "clipped" a text still too wide at the smallest size allowed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<bool>("clipped");

    QTest::newRow("fits") << QStringLiteral("1,250") << 20.0 << false << false;
    QTest::newRow("eleven digits in 16.7 mm") << QStringLiteral("12,000,000,000") << 16.7 << true << false;
    QTest::newRow("negative amount") << QStringLiteral("-168,000,000") << 14.0 << true << false;
    QTest::newRow("date") << QStringLiteral("1403/05/01") << 13.0 << true << false;
    // Fifteen digits with separators in 8 mm do not fit even at half size, so this is the one row
    // where both flags are set.
    QTest::newRow("past the floor: clipped") << QStringLiteral("123,456,789,012,345") << 8.0 << true << true;
}

void TestReportLayout::numbersShrinkAndClip()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(bool, shrunk);
    QFETCH(bool, clipped);

    ReportTemplate t;
    t.page = pageOf(QStringLiteral("A4"), false);
    t.defaultFont.sizePt = 9;
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = QStringLiteral("N");
    o.geometry = QRectF(0, 0, width, 7.5);
    o.text = text;
    // Wrapping is switched on deliberately: a number must stay on one line even in a cell that
    // allows breaks. The band below is exactly as high as the cell, so a second line would have no
    // room.
    o.wordWrap = true;
    o.font.bold = true;
    Band b;
    b.kind = BandKind::MasterData;
    b.heightMm = 7.5;
    b.objects << o;
    t.bands << b;
    const PreparedReport r = Report(t).prepare();
    const PageItem *item = itemsNamed(r, QStringLiteral("N")).value(0);
    QVERIFY(item);
    QCOMPARE(item->lines.size(), 1);              // a number never wraps
    QCOMPARE(item->lines.first().text, text);
    QCOMPARE(item->font.sizePt < 9, shrunk);
    QVERIFY(item->font.sizePt >= 4.5);            // the floor: half the size
    // A clipped line may be wider than its cell, so the width is checked only for the other rows.
    // There the text must fit between the paddings, with 0.01 mm allowed for rounding.
    QCOMPARE(item->clip, clipped);
    if (!clipped)
        QVERIFY2(item->lines.first().rect.width() <= width - 2 * kTextPadXMm + 0.01,
                 qPrintable(QString::number(item->lines.first().rect.width())));
}

void TestReportLayout::wordsWrapWhole()
{
    ReportTemplate t;
    t.page = pageOf(QStringLiteral("A4"), false);
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = QStringLiteral("W");
    // At 14 mm the four words cannot share a line, and the 6 mm height is too small for several
    // lines. stretch lets the cell grow to take them.
    o.geometry = QRectF(0, 0, 14, 6);
    o.text = QStringLiteral("مانده قابل پرداخت ماهانه");
    o.stretch = true;
    Band b;
    b.kind = BandKind::MasterData;
    b.heightMm = 6;
    b.objects << o;
    t.bands << b;
    const PreparedReport r = Report(t).prepare();
    const PageItem *item = itemsNamed(r, QStringLiteral("W")).value(0);
    QVERIFY(item);
    QVERIFY(item->lines.size() > 1);
    // Lines are whole words, in order.
    QStringList words;
    for (const TextRun &run : item->lines)
        words << run.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Joining with single spaces also exposes a break inside a word: its two halves would come
    // back with a space between them and differ from the source. The loop after it names the odd
    // word in the failure message.
    QCOMPARE(words.join(QLatin1Char(' ')), o.text);
    for (const TextRun &run : item->lines)
        for (const QString &w : run.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(o.text.split(QLatin1Char(' ')).contains(w), qPrintable(w));
}

void TestReportLayout::captionBandGrows()
{
    // A caption band grows like a data band; cells that reach its bottom grow with it, and
    // the rows start under the grown band on every page.
    const Report report = wageList(pageOf(QStringLiteral("Letter"), true), 60);
    const PreparedReport r = report.prepare();
    QVERIFY(r.pageCount() >= 3);
    for (int p = 0; p < r.pageCount(); ++p) {
        // Start values outside any real position: captionBottom stays at -1 if the page has no
        // captions, and firstRow stays at 1e9 if it has no data row, which the check against 1e8
        // below picks up.
        double captionBottom = -1, firstRow = 1e9;
        for (const PageItem &item : r.pages.at(p).items) {
            // The prefix alone would also match the object called just "Header", which is not one
            // of the numbered captions, so it is excluded by name.
            if (item.name.startsWith(QLatin1String("Header")) && item.name != QLatin1String("Header"))
                captionBottom = std::max(captionBottom, item.rect.bottom());
            if (item.name == QLatin1String("Memo1"))
                firstRow = std::min(firstRow, item.rect.top());
        }
        if (firstRow > 1e8)
            continue;   // the page of the total row only
        QVERIFY(captionBottom > 0);
        QVERIFY2(firstRow >= captionBottom - 0.01, qPrintable(QStringLiteral("page %1").arg(p + 1)));
        // All captions of a page end together.
        for (const PageItem &item : r.pages.at(p).items)
            if (item.name.startsWith(QLatin1String("Header")) && item.type == PageItem::Text)
                QVERIFY(qAbs(item.rect.bottom() - captionBottom) < 0.01);
    }

    // A column header of an older file (wrapping captions without stretch) grows too.
    Report older = wageList(pageOf(QStringLiteral("Letter"), true), 3);
    for (Band &b : older.reportTemplate().bands)
        for (ReportObject &o : b.objects)
            if (b.kind == BandKind::ColumnHeader)
                o.stretch = false;
    const PageItem *last = itemsNamed(older.prepare(), QStringLiteral("Header%1").arg(kAmountColumns + 1)).value(0);
    QVERIFY(last);
    QCOMPARE(last->lines.size(), 2);
}

void TestReportLayout::sumsAreWholeAmounts()
{
    // Past 2^53 a double loses the last digits; amounts are summed as 64-bit integers.
    ReportTemplate t;
    t.page = pageOf(QStringLiteral("A4"), false);
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = QStringLiteral("S");
    o.geometry = QRectF(0, 0, 150, 8);
    // The exact sum is 9,007,199,254,740,993 + 2 - 1 = 9,007,199,254,740,994. In doubles the first
    // value rounds to ...992, adding 2 gives ...994, and taking away 1 lands on ...993, which
    // rounds back to ...992. The last digit therefore tells the two ways apart.
    o.text = QStringLiteral("[SUM(ds.\"v\")]");
    o.format = QStringLiteral("n0");
    Band b;
    b.kind = BandKind::ReportSummary;
    b.heightMm = 8;
    b.objects << o;
    t.bands << b;
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("v")});
    ds->appendRow({qint64(9007199254740993LL)});   // 2^53 + 1
    ds->appendRow({qint64(2)});
    // A number stored as text must be added as a whole number too; converting it through a double
    // would spoil the sum.
    ds->appendRow({QStringLiteral("-1")});
    Report report(t);
    report.addDataset(ds);
    QCOMPARE(itemsNamed(report.prepare(), QStringLiteral("S")).value(0)->plainText(),
             QStringLiteral("9,007,199,254,740,994"));
    QCOMPARE(formatValue(qint64(-1234567890123LL), QStringLiteral("n0")), QStringLiteral("-1,234,567,890,123"));
    // An integer still gets its two decimals, and a true fraction keeps them, so whole-number
    // handling must not depend on the format alone.
    QCOMPARE(formatValue(qint64(1500), QStringLiteral("n2")), QStringLiteral("1,500.00"));
    QCOMPARE(formatValue(12.5, QStringLiteral("n2")), QStringLiteral("12.50"));
}

void TestReportLayout::contentDirection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("autoDirection");
    QTest::addColumn<bool>("rightToLeft");

    QTest::newRow("Latin name") << QStringLiteral("Acme Ltd.") << true << false;
    QTest::newRow("negative amount") << QStringLiteral("-15,000") << true << false;
    QTest::newRow("Persian") << QStringLiteral("شرکت سهامی خاص (نمونه)") << true << true;
    // Digits have no strong direction, so the first real letter decides: "12" is passed over and
    // the Persian word makes the content right-to-left. "-15,000" has no letter at all and stays
    // left-to-right.
    QTest::newRow("digits then Persian") << QStringLiteral("12 روز") << true << true;
    // With autoDirection off the content is not looked at, and the Latin text keeps the cell's own
    // right-to-left direction.
    QTest::newRow("fixed by the template") << QStringLiteral("Acme Ltd.") << false << true;
}

void TestReportLayout::contentDirection()
{
    QFETCH(QString, text);
    QFETCH(bool, autoDirection);
    QFETCH(bool, rightToLeft);

    ReportTemplate t;
    t.page = pageOf(QStringLiteral("A4"), false);
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = QStringLiteral("D");
    o.geometry = QRectF(0, 0, 80, 8);
    o.text = text;
    o.autoDirection = autoDirection;
    // Start refers to the cell, not to the content: even a Latin name ends at the right edge.
    // Object positions count from the body's left side, so the expected edge on the page is
    // marginLeft + 80 less the padding.
    o.hAlign = HAlign::Start;
    Band b;
    b.kind = BandKind::MasterData;
    b.heightMm = 8;
    b.objects << o;
    t.bands << b;
    const PreparedReport r = Report(t).prepare();
    const PageItem *item = itemsNamed(r, QStringLiteral("D")).value(0);
    QVERIFY(item);
    QCOMPARE(item->rightToLeft, rightToLeft);
    // The column keeps its alignment: start is the right edge of the (right-to-left) cell.
    QVERIFY(qAbs(item->lines.first().rect.right() - (t.page.marginLeft + 80 - kTextPadXMm)) < 0.05);

    // The file form keeps "auto".
    ReportTemplate back;
    // Writes the template to XML and reads it back, for both values of the flag, so neither can be
    // lost by being left out of the file.
    QVERIFY(templateFromXml(templateToXml(t), &back));
    QCOMPARE(back.bands.first().objects.first().autoDirection, autoDirection);
}

void TestReportLayout::listsPrintOnLetterPages()
{
    // The options are left untouched, so the page comes from the defaults. Letter is 8.5 by 11
    // inches, or 215.9 by 279.4 mm.
    FrameOptions options;
    ListColumn name;
    name.caption = QStringLiteral("نام");
    name.expression = QStringLiteral("[ds.\"n\"]");
    const ReportTemplate list = buildListTemplate(options, {name});
    QCOMPARE(list.page.paper, QStringLiteral("Letter"));
    QCOMPARE(list.page.widthMm, 215.9);
    QCOMPARE(list.page.heightMm, 279.4);
    ReportTemplate sample;
    QVERIFY(builtinTemplate(QStringLiteral("rptSampleList"), &sample));
    QCOMPARE(sample.page.paper, QStringLiteral("Letter"));
}

void TestReportLayout::defaultTemplateFiles()
{
    QTemporaryDir dir;
    // This folder does not exist yet, so the installation has to create it.
    const QString reportDir = dir.filePath(QStringLiteral("Report"));
    QStringList written;
    QString error;
    QVERIFY2(installDefaultTemplates(reportDir, &written, &error), qPrintable(error));
    QCOMPARE(written.size(), builtinTemplateNames().size());
    for (const QString &name : builtinTemplateNames()) {
        ReportTemplate fromFile, builtin;
        QVERIFY(loadTemplateFile(QDir(reportDir).filePath(name), &fromFile, &error));
        QVERIFY(builtinTemplate(name, &builtin));
        // Compares whole templates, so anything that does not survive saving and loading makes the
        // test fail.
        QVERIFY(fromFile == builtin);
    }
    // A user's design is never overwritten.
    const QString sample = QDir(reportDir).filePath(QStringLiteral("rptSampleList"));
    ReportTemplate mine = sampleListTemplate();
    // Dropping a band makes the file differ from the built-in one; otherwise an overwritten file
    // would compare equal and go unnoticed.
    mine.bands.removeLast();
    QVERIFY(saveTemplateFile(sample, mine));
    // Emptied so that the list shows the second run alone. It must stay empty, because by then
    // every template has a file.
    written.clear();
    QVERIFY(installDefaultTemplates(reportDir, &written));
    QVERIFY(written.isEmpty());
    ReportTemplate back;
    QVERIFY(loadTemplateFile(sample, &back));
    QVERIFY(back == mine);
}

void TestReportLayout::landscapeRelaysThePage()
{
    const ReportTemplate portrait = sampleListTemplate();
    const PageSetup landscape = pageOf(portrait.page.paper, true);
    const ReportTemplate wide = withPage(portrait, landscape);
    QVERIFY(wide.page.landscape);
    // The columns fill the wider page: nothing is left empty at the side.
    double right = 0;
    for (const Band &b : wide.bands)
        for (const ReportObject &o : b.objects)
            right = std::max(right, o.geometry.right());
    QVERIFY2(qAbs(right - landscape.bodyWidth()) < 0.05, qPrintable(QString::number(right)));
    QVERIFY(fitsPageWidth(wide));
    // Heights stay.
    QCOMPARE(wide.bands.first().heightMm, portrait.bands.first().heightMm);
}

void TestReportLayout::datasetsOfATemplate()
{
    // The order counts as well as the names. The outer parentheses keep the macro from splitting
    // the braced list at its comma.
    QCOMPARE(templateDatasets(sampleListTemplate()), (QStringList{"frxdbdataset1", "frxdbsetting"}));
}

namespace {

// Sets only what the paging tests below need. Everything else keeps its default; a test that wants
// a growing cell sets stretch on the result.
ReportObject cell(const QString &name, const QRectF &geometry, const QString &text)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = text;
    return o;
}

// A 100 x 100 mm page with 10 mm margins and a 10 mm page header: 70 mm for rows.
ReportTemplate smallPage()
{
    // The header band comes first and callers append theirs after it. The body is 80 mm wide,
    // which is why the rows below span 80.
    ReportTemplate t;
    t.page.paper = QStringLiteral("Custom");
    t.page.widthMm = t.page.heightMm = 100;
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 10;
    Band header;
    header.kind = BandKind::PageHeader;
    header.heightMm = 10;
    t.bands << header;
    return t;
}

} // namespace

void TestReportLayout::groupFooterKeepsItsLastRow_data()
{
    QTest::addColumn<int>("rows");          // rows of 10 mm in the one group
    QTest::addColumn<bool>("dataFooter");   // the closing band is the data footer, not a group footer

    // Seven rows fill the 70 mm; the footer would start the next page alone.
    QTest::newRow("group footer after a full page") << 7 << false;
    QTest::newRow("data footer after a full page") << 7 << true;
    // Seven rows go on the first page and six on the second: 60 mm plus the 8 mm footer is 68 of
    // 70, so it fits under them. With five rows, 50 + 8 = 58 mm, everything stays on one page.
    QTest::newRow("group footer after a page and a half") << 13 << false;
    QTest::newRow("room for it: stays") << 5 << false;
}

void TestReportLayout::groupFooterKeepsItsLastRow()
{
    QFETCH(int, rows);
    QFETCH(bool, dataFooter);
    ReportTemplate t = smallPage();
    Band group;
    group.kind = BandKind::GroupHeader;
    group.condition = QStringLiteral("[ds.\"g\"]");
    // With no height the group header takes no room, so seven rows of 10 mm fill the 70 mm
    // exactly. The condition field is "A" in every row, which keeps them in one group.
    group.heightMm = 0;
    Band data;
    data.kind = BandKind::MasterData;
    data.dataset = QStringLiteral("ds");
    data.heightMm = 10;
    data.objects << cell(QStringLiteral("Row"), QRectF(0, 0, 80, 10), QStringLiteral("[Line#]"));
    Band footer;
    footer.kind = dataFooter ? BandKind::DataFooter : BandKind::GroupFooter;
    footer.heightMm = 8;
    footer.objects << cell(QStringLiteral("Total"), QRectF(0, 0, 80, 8), QStringLiteral("[SUM(ds.\"v\")]"));
    if (!dataFooter)
        t.bands << group;
    t.bands << data << footer;
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("g"), QStringLiteral("v")});
    for (int i = 0; i < rows; ++i)
        ds->appendRow({QStringLiteral("A"), 1});
    Report report(t);
    report.addDataset(ds);
    const PreparedReport r = report.prepare();

    int footerPage = -1;
    QVector<int> rowsOnPage(r.pageCount(), 0);
    for (int p = 0; p < r.pageCount(); ++p)
        for (const PageItem &item : r.pages.at(p).items) {
            if (item.name == QLatin1String("Total"))
                footerPage = p;
            if (item.name == QLatin1String("Row"))
                ++rowsOnPage[p];
        }
    QVERIFY(footerPage >= 0);
    QVERIFY2(rowsOnPage.at(footerPage) >= 1, "the footer stands alone at the top of its page");
    // Moving the last row along with the footer must not lose it or leave a copy on the page
    // before.
    QCOMPARE(std::accumulate(rowsOnPage.begin(), rowsOnPage.end(), 0), rows);
    // Every row has the value 1, so the sum equals the row count; a moved row added twice or
    // skipped would show here.
    QCOMPARE(itemsNamed(r, QStringLiteral("Total")).value(0)->plainText(), QString::number(rows));
    if (rows <= 5)
        QCOMPARE(r.pageCount(), 1);
}

void TestReportLayout::splitRowRepeatsItsNumber()
{
    // A row whose description runs over the page end: its number and amount show in the
    // part on the first page (where the row starts) and again in the part on the next.
    ReportTemplate t = smallPage();
    Band data;
    data.kind = BandKind::MasterData;
    data.dataset = QStringLiteral("ds");
    data.heightMm = 8;
    // Only the description can grow. The cells for number and amount keep 8 mm and would end on
    // the first page if they were not repeated.
    ReportObject description = cell(QStringLiteral("Text"), QRectF(0, 0, 50, 8), QStringLiteral("[ds.\"t\"]"));
    description.stretch = true;
    data.objects << cell(QStringLiteral("Row"), QRectF(70, 0, 10, 8), QStringLiteral("[Line#]"))
                 << cell(QStringLiteral("Amount"), QRectF(50, 0, 20, 8), QStringLiteral("[ds.\"v\"]"))
                 << description;
    t.bands << data;
    QStringList lines;
    for (int i = 1; i <= 14; ++i)
        lines << QStringLiteral("سطر %1").arg(i);
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("t"), QStringLiteral("v")});
    ds->appendRow({QStringLiteral("یک"), 10});
    // The second row has 14 lines and starts 8 mm down, leaving 62 mm on the first page. Being row
    // 2, its number differs from that of the short row above it.
    ds->appendRow({lines.join(QLatin1Char('\n')), 25000});
    Report report(t);
    report.addDataset(ds);
    const PreparedReport r = report.prepare();
    QVERIFY(r.pageCount() >= 2);
    for (int p = 0; p < 2; ++p) {
        QStringList numbers, amounts;
        for (const PageItem &item : r.pages.at(p).items) {
            // Parts without any text lines are left out: only a number that can be read counts as
            // repeated.
            if (item.name == QLatin1String("Row") && !item.lines.isEmpty())
                numbers << item.plainText();
            if (item.name == QLatin1String("Amount") && !item.lines.isEmpty())
                amounts << item.plainText();
            // Every line shown lies inside its cell's part on this page.
            for (const TextRun &run : item.lines)
                QVERIFY(run.rect.top() >= item.rect.top() - 0.01 && run.rect.bottom() <= item.rect.bottom() + 0.01);
        }
        QVERIFY2(numbers.contains(QStringLiteral("2")), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(numbers.join(','))));
        QVERIFY(amounts.contains(QStringLiteral("25000")));
    }
}

void TestReportLayout::objectAtTheCutShowsOnce()
{
    // A band taller than a page (a letter with its signature near the page's foot): the
    // signature shows once, on whichever page its line falls, whatever its distance from the
    // cut; it is no cell of a row to repeat in every part.
    for (double d = 0; d <= 8; d += 0.25) {
        ReportTemplate t = smallPage();
        Band data;
        data.kind = BandKind::MasterData;
        data.dataset = QStringLiteral("ds");
        // 108 mm against 70 mm of room forces a split into at least two parts. The tail object at
        // 100 mm gives the later part content of its own.
        data.heightMm = 108;
        data.objects << cell(QStringLiteral("Sign"), QRectF(0, 70 - d, 80, 8), QStringLiteral("امضاء"))
                     << cell(QStringLiteral("Tail"), QRectF(0, 100, 80, 8), QStringLiteral("پایان"));
        t.bands << data;
        auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("v")});
        ds->appendRow({1});
        Report report(t);
        report.addDataset(ds);
        const PreparedReport r = report.prepare();
        int shown = 0;
        for (const Page &page : r.pages)
            for (const PageItem &item : page.items)
                if (item.name == QLatin1String("Sign") && !item.lines.isEmpty())
                    ++shown;
        // Fails at the first bad distance and names it. Zero means the signature fell between the
        // parts, two that both parts printed it.
        QVERIFY2(shown == 1, qPrintable(QStringLiteral("%1 mm above the cut: shown %2 times").arg(d).arg(shown)));
    }
}

// Supplies main() with the Qt application object. The class with Q_OBJECT lives in this source
// file, so its generated .moc has to be included after it.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
