// rostival-cli report: a Persian list of 300 rows printed to a multi-page PDF with its headers,
// page numbers and total in place; the listing of built-in templates; errors.
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/FrameTexts.h"

#include "support/TestHome.h"
#include "support/CliRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Result = CliRun;

Result runCli(const QStringList &args) { return RunCli(args); }

// Text of one PDF page with presentation forms folded and bidi controls and spaces dropped.
QString pageText(const QString &pdf, int page)
{
    // Passing the same number as first and last page limits pdftotext to one page, and "-" sends
    // the text to standard output. If the program cannot be started the output is empty, so the
    // searches for expected words fail instead of passing unnoticed.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    // NFKC turns the positional glyph forms of Arabic letters back into the plain letters that the
    // expected strings are written in. Because spaces are dropped afterwards, a caller must search
    // for words without spaces; holds() strips its word for that reason.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    static const QRegularExpression drop(QStringLiteral("[\\s\\x{200C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    return text.remove(drop);
}

// A word in reading order, or reversed, or with its brackets drawn mirrored (as right-to-left
// text paints them), all as the extraction may give it.
bool holds(const QString &text, QString word)
{
    // Takes out the spaces and non-joiners that pageText() has also removed; a caption such as "a
    // b" could otherwise never match.
    word.remove(QRegularExpression(QStringLiteral("[\\s\\x{200C}]")));
    // With the word "((ab))", reversed is "))ba((" and mirrored is "))ab((". A match with any of
    // the three spellings is enough.
    QString reversed, mirrored;
    for (int i = word.size() - 1; i >= 0; --i)
        reversed += word.at(i);
    for (QChar c : word)
        mirrored += c == QLatin1Char('(') ? QLatin1Char(')') : c == QLatin1Char(')') ? QLatin1Char('(') : c;
    return text.contains(word) || text.contains(reversed) || text.contains(mirrored);
}

struct Word {
    QString text;
    QRectF mm;   // on the page, millimetres from the top-left corner
};

// Asks pdftotext for the bounding box of each word on one page and reads the boxes out of its
// markup with a regular expression. This gives positions, which pageText() cannot, but the text is
// left as extracted, with no folding, so it suits digits better than Persian words.
QVector<Word> pageWords(const QString &pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<Word> out;
    // The boxes come in points, 72 to the inch of 25.4 mm: a word at 72 points lies 25.4 mm from
    // the edge.
    const double mm = 25.4 / 72;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                                             QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return out;
}

// Reads the count from the finished PDF, independently of what the command reports. Output without
// a page count gives -1, which fails the caller's lower limit.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Each slot works in a home or temporary directory of its own, so the tests share no files and can
// run in any order. errors_data() supplies the rows that errors() is run with, once per row.
class TestReportCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listNamesBuiltins();
    void persianListOf300Rows();
    void errors_data();
    void errors();
    void initWritesTemplateFiles();
    void checkNamesTheLine();
    void parenthesesInOrder();
};

void TestReportCli::listNamesBuiltins()
{
    TestHome home;
    const Result r = runCli({QStringLiteral("--home"), home.dir(), QStringLiteral("report"), QStringLiteral("list")});
    QCOMPARE(r.code, 0);
    // The output is split into lines and compared line by line, so the name has to stand alone on
    // its line; a longer name that contains it would not do.
    QVERIFY(r.out.split(QLatin1Char('\n')).contains(QStringLiteral("rptSampleList")));
}

void TestReportCli::persianListOf300Rows()
{
    TestHome home;
    // The company name and the footer text go into the home's database before the command starts,
    // because the command runs against that directory and prints them on every page.
    home.dm().exec(QStringLiteral("UPDATE Setting SET CompanyName = ?, PrintText = ?"),
                   {QStringLiteral("شرکت آزمایشی"), QStringLiteral("نشانی دفتر مرکزی")});
    const QString pdf = home.dir() + QStringLiteral("/list.pdf");
    const QString pngDir = home.dir() + QStringLiteral("/png");
    // The data argument is a NAME=file pair whose path is joined from the fixtures macro at
    // compile time. One field name is deliberately unknown: the run must still end with code 0 and
    // only mention it on the error stream.
    const Result r = runCli({QStringLiteral("--home"), home.dir(), QStringLiteral("report"), QStringLiteral("render"),
                             QStringLiteral("rptSampleList"), QStringLiteral("--data"),
                             QStringLiteral("frxDBDataset1=" ROSTIVAL_FIXTURES "/reports/list300.json"),
                             QStringLiteral("--set"), QStringLiteral("MemoDate=1403/05/01"),
                             QStringLiteral("--set"), QStringLiteral("memoNoSuch=1"),
                             QStringLiteral("--pdf"), pdf, QStringLiteral("--png"), pngDir, QStringLiteral("--dpi"),
                             QStringLiteral("30")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.err.contains(QLatin1String("memoNoSuch")));   // skipped, with a note

    // The PDF's own page count is the yardstick for the rest: the command's message and the number
    // of PNG files must both agree with it.
    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= 8, qPrintable(QString::number(pages)));
    QVERIFY(r.out.contains(QStringLiteral("(%1 pages)").arg(pages)));
    QCOMPARE(QDir(pngDir).entryList({QStringLiteral("page-*.png")}).size(), pages);

    const QStringList everyPage = {QStringLiteral("شرکت آزمایشی"), rpt::sample::kTitle, rpt::kPrintDateCaption,
                                   rpt::kPrintTimeCaption, rpt::kPageNumberCaption, rpt::kRowNumberCaption,
                                   rpt::sample::kCodeCaption, rpt::sample::kNameCaption, rpt::sample::kAmountCaption,
                                   QStringLiteral("1403/05/01"), QStringLiteral("نشانی دفتر مرکزی")};
    QSet<int> codes;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(pdf, page);
        for (const QString &word : everyPage)
            QVERIFY2(holds(text, word), qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(word)));
        // The personnel codes 1000..1299 are the rows; each is printed once in all.
        static const QRegularExpression code(QStringLiteral("1[0-2]\\d\\d(?!\\d|/)"));
        // The pattern takes 1000 to 1299 when neither a digit nor a slash follows. The year 1403
        // is out because its second digit is above 2. Spaces are already gone from the text, so
        // neighbouring cells may touch, which is why both sides of a match are examined.
        for (auto it = code.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedStart() > 0 && text.at(m.capturedStart() - 1) == QLatin1Char('/'))
                continue;   // part of a date
            codes.insert(m.captured(0).toInt());
        }
        const QString total = QStringLiteral("144,226,350");
        // Compares two truth values: caption and sum must be found together on the last page, and
        // must not be found together on an earlier one.
        QCOMPARE(holds(text, rpt::sample::kTotalCaption) && text.contains(total), page == pages);
    }
    for (int c = 1000; c < 1300; ++c)
        QVERIFY2(codes.contains(c), qPrintable(QStringLiteral("row %1 missing").arg(c)));
    // Positions: the page number in the header's value column at the left (10..34 mm from
    // the left, within the 24 mm header); the total in the amount column (68.7..98.0 mm, letter page) under
    // the last row, on the last page only.
    for (int page = 1; page <= pages; ++page) {
        bool numbered = false;
        int totals = 0;
        // A second pass with pageWords(), since the text checks above cannot tell where on the
        // page a word was printed.
        for (const Word &w : pageWords(pdf, page)) {
            // The digits alone prove nothing, as the list may hold the same number elsewhere; the
            // word must also lie inside the header's rectangle. The right limit is 34.5 instead of
            // 34 to leave half a millimetre of tolerance.
            if (w.text == QString::number(page) && w.mm.left() >= 10 && w.mm.right() <= 34.5 && w.mm.top() >= 10
                && w.mm.bottom() <= 34)
                numbered = true;
            if (w.text == QLatin1String("144,226,350")) {
                ++totals;
                QVERIFY(w.mm.left() >= 68.7 && w.mm.right() <= 98.0);
            }
        }
        QVERIFY2(numbered, qPrintable(QStringLiteral("page %1 has no number in its header").arg(page)));
        QCOMPARE(totals, page == pages ? 1 : 0);
    }
}

// Exit code 1 stands for a template or file that cannot be found, 2 for arguments that are wrong
// in themselves. The third column is a part of the message expected on the error stream.
void TestReportCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown template") << QStringList{"render", "rptNoSuch", "--pdf", "x.pdf"} << 1 << "rptNoSuch";
    QTest::newRow("no pdf") << QStringList{"render", "rptSampleList"} << 2 << "--pdf";
    QTest::newRow("bad data pair") << QStringList{"render", "rptSampleList", "--data", "nofile", "--pdf", "x.pdf"} << 2
                                   << "NAME=VALUE";
    QTest::newRow("missing data file")
        << QStringList{"render", "rptSampleList", "--data", "frxDBDataset1=/nonexistent.json", "--pdf", "x.pdf"} << 1
        << "/nonexistent.json";
    // The data file exists here, so the refusal can only come from the dataset name; the other
    // tests feed this template through frxDBDataset1.
    QTest::newRow("data name the template does not use")
        << QStringList{"render", "rptSampleList", "--data", "frxDBDataset2=" ROSTIVAL_FIXTURES "/reports/list300.json",
                       "--pdf", "x.pdf"}
        << 2 << "does not use a dataset named frxDBDataset2";
    QTest::newRow("missing template file") << QStringList{"render", "/nonexistent/rptLeave", "--pdf", "x.pdf"} << 1
                                           << "No such template file: /nonexistent/rptLeave";
    QTest::newRow("check a missing file") << QStringList{"check", "/nonexistent/rptLeave"} << 1
                                          << "No such template file: /nonexistent/rptLeave";
    QTest::newRow("unknown subcommand") << QStringList{"draw"} << 2 << "report render";
}

void TestReportCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TestHome home;
    QStringList all{QStringLiteral("--home"), home.dir(), QStringLiteral("report")};
    // "x.pdf" in a row is a placeholder, replaced by a path inside the temporary home, so that no
    // run can write into the working directory and the check at the end knows where to look.
    for (QString a : args)
        all << (a == QLatin1String("x.pdf") ? home.dir() + QStringLiteral("/x.pdf") : a);
    const Result r = runCli(all);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(home.dir() + QStringLiteral("/x.pdf")));
}

void TestReportCli::initWritesTemplateFiles()
{
    QTemporaryDir dir;
    // Only a name below the temporary directory: nothing has created it yet, so init has to make
    // the home itself.
    const QString home = dir.filePath(QStringLiteral("home"));
    Result r = runCli({QStringLiteral("--home"), home, QStringLiteral("init")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString file = home + QStringLiteral("/Report/rptSampleList");
    QVERIFY(r.out.contains(file));
    rpt::ReportTemplate fromFile, builtin;
    QVERIFY(rpt::loadTemplateFile(file, &fromFile));
    QVERIFY(rpt::builtinTemplate(QStringLiteral("rptSampleList"), &builtin));
    // Compares the parsed templates, not the bytes, so the file written by init must carry
    // everything the built-in one holds.
    QVERIFY(fromFile == builtin);

    // A user's design survives: defaults only adds the files that are missing.
    QFile f(file);
    QVERIFY(f.open(QIODevice::Append));
    f.write("<!-- mine -->\n");
    f.close();
    // Read back after the close above, when the added line has reached the file. These bytes are
    // the baseline that "defaults" must leave untouched.
    const QByteArray mine = [&] { QFile g(file); g.open(QIODevice::ReadOnly); return g.readAll(); }();
    r = runCli({QStringLiteral("--home"), home, QStringLiteral("report"), QStringLiteral("defaults")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QLatin1String("already")));
    QFile g(file);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), mine);
    // Closed before the removal, because Windows does not remove a file that is still open.
    g.close();
    QVERIFY(QFile::remove(file));
    r = runCli({QStringLiteral("--home"), home, QStringLiteral("report"), QStringLiteral("defaults")});
    QCOMPARE(r.code, 0);
    QVERIFY(QFile::exists(file));
}

void TestReportCli::checkNamesTheLine()
{
    QTemporaryDir dir;
    rpt::ReportTemplate t = rpt::sampleListTemplate();
    QByteArray xml = rpt::templateToXml(t);
    const QString sound = dir.filePath(QStringLiteral("rptSound"));
    const QString broken = dir.filePath(QStringLiteral("rptBroken"));
    QFile a(sound), b(broken);
    QVERIFY(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    a.write(xml);
    // replace() changes xml in place, so the sound file has to be written first. Swapping these
    // two lines would put the bad size into both files.
    b.write(xml.replace("size=\"9\"", "size=\"5000\""));
    a.close();
    b.close();
    Result r = runCli({QStringLiteral("report"), QStringLiteral("check"), sound});
    QCOMPARE(r.code, 0);
    r = runCli({QStringLiteral("report"), QStringLiteral("check"), broken});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("line 4")) && r.err.contains(QLatin1String("size 5000")), qPrintable(r.err));
}

void TestReportCli::parenthesesInOrder()
{
    // pdftotext of a Persian text between brackets gives the brackets in reading order and
    // the letters themselves (no presentation forms to fold, lam-alef as its two letters).
    TestHome home;
    home.dm().exec(QStringLiteral("UPDATE Setting SET CompanyName = ?"), {QStringLiteral("شرکت (سهامی خاص) [نمونه] اطلاعات")});
    const QString pdf = home.dir() + QStringLiteral("/list.pdf");
    const Result r = runCli({QStringLiteral("--home"), home.dir(), QStringLiteral("report"), QStringLiteral("render"),
                             QStringLiteral("rptSampleList"), QStringLiteral("--data"),
                             QStringLiteral("frxDBDataset1=" ROSTIVAL_FIXTURES "/reports/list300.json"),
                             QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    // Reads the raw extraction instead of using pageText(), whose folding would hide the very
    // presentation forms this test looks for and whose removal of spaces would loosen the
    // comparison.
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));   // bidi marks only
    QVERIFY2(text.contains(QStringLiteral("شرکت (سهامی خاص) [نمونه] اطلاعات")), qPrintable(text.left(300)));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\(\\(\\s*لیست کارکرد مالی\\s*\\)\\)"))),
             qPrintable(text.left(300)));
    // The range from U+FB50 to U+FEFF spans both blocks of Arabic presentation forms; plain Arabic
    // letters lie below it.
    for (const QChar c : text)
        QVERIFY2(c.unicode() < 0xFB50 || c.unicode() > 0xFEFF, "a presentation form in the text");
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it.
QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
