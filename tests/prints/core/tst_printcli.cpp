// rostival-cli print: every registered print renders from a demonstration home to a PDF
// whose fixed texts can be read back; print --list, report list and init name every one; a
// user's template in Report/ is used; the report windows' prints run their windows' searches;
// unknown reports, parameters and values are refused, and empty results where the windows
// refuse them.
#include "leave/core/AbsenceReports.h"
#include "prints/core/AllPrints.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/PrintRegistry.h"

#include "support/CliRun.h"
#include "support/TestHome.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Runs pdftotext with "-" so that the text comes back on standard output, and waits up to two
// minutes. The NFKC form turns the joined Arabic letter shapes and ligatures a PDF may hold into
// plain letters, which a search can match. If the tool can't be started the result is an empty
// string, and the searches for words in it fail.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    QString out = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // These are the zero-width non-joiner and the marks, embeddings and isolates that set text
    // direction. They are invisible, but one of them inside a word would defeat contains().
    out.remove(QRegularExpression(QStringLiteral("[\\x{200C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return out;
}

// Right-to-left text can come out of a PDF in the order it is drawn, last letter first.
// everyPrintRenders therefore accepts a word or its reverse, as "abc" or "cba".
QString reversed(const QString &s)
{
    QString r;
    for (int i = s.size() - 1; i >= 0; --i)
        r += s.at(i);
    return r;
}

// The texts a template prints as they stand: text objects holding no expression, leaving out
// the Memo… objects a print fills with its values.
QStringList fixedTexts(const rpt::ReportTemplate &t)
{
    // A "[" anywhere in the text marks it as holding an expression, so the whole object is left
    // out, even when part of it is constant: the printed result can't be known from the template.
    QStringList out;
    for (const rpt::Band &b : t.bands)
        for (const rpt::ReportObject &o : b.objects)
            if (o.kind == rpt::ObjectKind::Text && !o.text.contains(QLatin1Char('[')) && !o.text.trimmed().isEmpty()
                && !o.name.startsWith(QLatin1String("Memo")))
                out << o.text;
    return out;
}

// The words of a text worth finding: those with a letter in them (rules of dashes and dots
// are drawn, not searched).
QStringList wordsOf(const QString &text)
{
    // The text is brought to the same NFKC form as pdfText's result, so both sides of the search
    // are spelled alike. "A-4: (Total)" splits into A, 4 and Total, and 4 is dropped because it
    // has no letter.
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QStringList out;
    for (const QString &w : text.normalized(QString::NormalizationForm_KC)
                                .split(QRegularExpression(QStringLiteral("[\\s:()«»\\[\\]/.,-]+")), Qt::SkipEmptyParts))
        if (w.contains(letter))
            out << w;
    return out;
}

} // namespace

class TestPrintCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;                  // the PDFs
    // Made in initTestCase and kept for the whole run, so the tests share one demonstration home
    // and must leave it as they found it.
    std::unique_ptr<TestHome> m_testHome; // on the test server when the run has one
    QString m_home;

    // Puts --home in front of the arguments, so the commands sent through here work on the shared
    // home. A test that needs another home calls RunCli itself.
    CliRun cli(const QStringList &args) const { return RunCli(QStringList{QStringLiteral("--home"), m_home} + args); }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests read the registry directly, and the data function of everyPrintRenders builds
        // its rows from it, so it has to be filled before they run.
        RegisterAllPrints();
        // With an empty registry the loops over the prints would pass without checking anything.
        QVERIFY(rpt::RegisteredPrints().size() > 10);
        m_testHome = std::make_unique<TestHome>();
        m_home = m_testHome->dir();
        const CliRun demo = cli({QStringLiteral("demo")});
        QVERIFY2(demo.code == 0, qPrintable(demo.err));
        // The demonstration holds no payslips: pay its first month, so the payslip prints
        // have their latest record.
        const QRegularExpressionMatch range =
            QRegularExpression(QStringLiteral("--from (\\S+) --to (\\S+)")).match(demo.out);
        // The period to pay is taken from the demo command's own output, so a change to the
        // "--from ... --to ..." wording there stops the run here.
        QVERIFY2(range.hasMatch(), qPrintable(demo.out));
        const QString from = range.captured(1);
        // Keeps the first eight characters, year and month with their slashes, and adds the day:
        // 1405/07/01 gives 1405/07/29. Day 29 exists in every month of the Persian calendar, even
        // in the last month of a common year.
        const QString to = from.left(8) + QStringLiteral("29");
        const CliRun run = cli({QStringLiteral("payslip"), QStringLiteral("run"), QStringLiteral("--period"),
                                QStringLiteral("1"), QStringLiteral("--shift"), QStringLiteral("1"),
                                QStringLiteral("--from"), from, QStringLiteral("--to"), to});
        // Exit code 0 isn't enough: the output must also name a FiscalID, or the payslip prints
        // would have no record to show.
        QVERIFY2(run.code == 0 && run.out.contains(QLatin1String("FiscalID")), qPrintable(run.out + run.err));
        // Nor financial records: one this month, so the financial report has its row.
        const CliRun type = cli({QStringLiteral("finance"), QStringLiteral("type"), QStringLiteral("add"),
                                 QStringLiteral("--title"), QStringLiteral("پاداش"), QStringLiteral("--price"),
                                 QStringLiteral("250000")});
        QVERIFY2(type.code == 0, qPrintable(type.err));
        // What "finance type add" printed is passed on as --type, so that output has to be the new
        // type's identifier and nothing else; trimmed() takes off the line end.
        const CliRun sheet = cli({QStringLiteral("finance"), QStringLiteral("add"), QStringLiteral("--person"),
                                  QStringLiteral("1001"), QStringLiteral("--type"), type.out.trimmed()});
        QVERIFY2(sheet.code == 0, qPrintable(sheet.err));
    }

    void everyPrintRenders_data()
    {
        QTest::addColumn<QString>("name");
        // One row for each registered print, so a newly registered print is tested without a
        // change here.
        for (const rpt::PrintEntry &e : rpt::RegisteredPrints())
            QTest::newRow(qPrintable(e.name)) << e.name;
    }

    // With no parameter at all, as a monthly script would call it.
    void everyPrintRenders()
    {
        QFETCH(QString, name);
        const rpt::PrintEntry *entry = rpt::FindPrint(name);
        QVERIFY(entry);
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        const CliRun r = cli({QStringLiteral("print"), name, QStringLiteral("--pdf"), pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The command has to tell where it wrote the file.
        QVERIFY(r.out.contains(pdf));
        const QString text = pdfText(pdf);
        // The expected words come from the built-in template, so a file in Report/ with other
        // texts for the same print would make this test fail.
        const QStringList fixed = fixedTexts(entry->builtin());
        // Without a fixed text the loop below would have nothing to look for and the print would
        // pass unread.
        QVERIFY2(!fixed.isEmpty(), "a print with no text of its own");
        // The search goes word by word, because the extracted text may break lines or order words
        // differently from the template.
        for (const QString &t : fixed)
            for (const QString &word : wordsOf(t))
                QVERIFY2(text.contains(word) || text.contains(reversed(word)),
                         qPrintable(QStringLiteral("\"%1\" of \"%2\" not in the PDF text").arg(word, t)));
    }

    void listNamesEveryPrint()
    {
        const CliRun r = cli({QStringLiteral("print"), QStringLiteral("--list")});
        QCOMPARE(r.code, 0);
        // The listing has one line per print, in registry order: the name, then a tab and
        // "name=..." for each parameter. A print with three parameters thus gives four fields.
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QVector<rpt::PrintEntry> all = rpt::RegisteredPrints();
        // Equal sizes are checked first because the loop uses the registry's index on the lines; a
        // short listing would otherwise be read past its end. The field count below does the same
        // for the parameters.
        QCOMPARE(lines.size(), all.size());
        for (int i = 0; i < all.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
            QCOMPARE(fields.first(), all.at(i).name);
            QCOMPARE(fields.size(), all.at(i).parameters.size() + 1);
            for (int p = 0; p < all.at(i).parameters.size(); ++p)
                QVERIFY2(fields.at(p + 1).startsWith(all.at(i).parameters.at(p).name + QLatin1Char('=')),
                         qPrintable(lines.at(i)));
        }

        // The template list and the default files hold them too.
        const CliRun list = cli({QStringLiteral("report"), QStringLiteral("list")});
        QCOMPARE(list.code, 0);
        const QStringList names = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QTemporaryDir fresh;
        // Runs on an empty directory and not through cli(), so the files read back are the
        // defaults init wrote, untouched by the shared home.
        const CliRun init = RunCli({QStringLiteral("--home"), fresh.path(), QStringLiteral("init")});
        QVERIFY2(init.code == 0, qPrintable(init.err));
        for (const rpt::PrintEntry &e : all) {
            // Just membership is tested, so "report list" may name further templates and in
            // another order.
            QVERIFY2(names.contains(e.name), qPrintable(e.name));
            rpt::ReportTemplate written;
            QVERIFY2(rpt::loadTemplateFile(fresh.filePath(QStringLiteral("Report/") + e.name), &written),
                     qPrintable(e.name));
            // The file has been through saving and loading, so a template property that takes part
            // in the comparison and is lost on the way shows up here.
            QVERIFY2(written == e.builtin(), qPrintable(e.name));
        }
    }

    // A design of the user's in Report/ prints instead of the built-in template.
    void userTemplateIsUsed()
    {
        const QString name = QStringLiteral("rptWarning");
        // Works on a copy of the built-in template and adds one text that the original doesn't
        // have. Finding that text in the PDF proves that the file in Report/ was used.
        rpt::ReportTemplate t = rpt::FindPrint(name)->builtin();
        rpt::ReportObject mark;
        mark.kind = rpt::ObjectKind::Text;
        mark.name = QStringLiteral("TextUserMark");
        mark.text = QStringLiteral("DesignedByTheUser");
        mark.geometry = QRectF(0, 0, 60, 6);
        t.bands.last().objects << mark;
        QVERIFY(QDir().mkpath(m_home + QStringLiteral("/Report")));
        const QString file = m_home + QStringLiteral("/Report/") + name;
        QVERIFY(rpt::saveTemplateFile(file, t));
        const QString pdf = m_dir.filePath(QStringLiteral("designed.pdf"));
        const CliRun r = cli({QStringLiteral("print"), name, QStringLiteral("--pdf"), pdf});
        // Removed before the checks, since a failed check leaves the method at once and the file
        // would then change the later tests' prints.
        QFile::remove(file);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(pdfText(pdf).contains(QLatin1String("DesignedByTheUser")));

        // A damaged user file is named, never printed past.
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // An element opened and never closed, so the file exists but can't be loaded as a
        // template.
        damaged.write("<report>");
        damaged.close();
        // The good run has already written designed.pdf, so this one needs a name of its own for
        // the check that no file appears.
        const CliRun bad = cli({QStringLiteral("print"), name, QStringLiteral("--pdf"), pdf + QStringLiteral("2")});
        QFile::remove(file);
        // The command line is right and the data is not, hence 1; wrong arguments give 2, as in
        // the refusals table.
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.contains(name), qPrintable(bad.err));
        QVERIFY(!QFile::exists(pdf + QStringLiteral("2")));
    }

    void parametersNarrowTheSearch()
    {
        // One person's records only: the demonstration's first employee, not the others.
        const QString all = m_dir.filePath(QStringLiteral("leaves-all.pdf"));
        const QString one = m_dir.filePath(QStringLiteral("leaves-one.pdf"));
        // A first day far before the demonstration's dates takes in its whole leave list, so the
        // two PDFs differ by the person alone.
        QCOMPARE(cli({QStringLiteral("print"), QStringLiteral("rptLeaveList"), QStringLiteral("--param"),
                      QStringLiteral("from=1300/01/01"), QStringLiteral("--pdf"), all})
                     .code,
                 0);
        const CliRun r = cli({QStringLiteral("print"), QStringLiteral("rptLeaveList"), QStringLiteral("--param"),
                              QStringLiteral("person=1001"), QStringLiteral("--param"),
                              QStringLiteral("from=1300/01/01"), QStringLiteral("--pdf"), one});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString allText = pdfText(all), oneText = pdfText(one);
        QVERIFY(oneText.contains(QLatin1String("1001")));
        QVERIFY(allText.size() > oneText.size());
        // The other codes must be in the full list as well as missing from the narrow one. Without
        // the first half, a demonstration that had no leave for them would pass for a working
        // filter.
        for (const char *other : {"1002", "1003"})
            QVERIFY2(allText.contains(QLatin1String(other)) && !oneText.contains(QLatin1String(other)), other);
    }

    // The report windows' prints run the window's own search: the leave history's totals are
    // the ones its window shows, and the overall report has a row for every employee.
    void reportWindowsPrintTheirSearch()
    {
        // The test home's own data module is used, so the expected figures come from the same data
        // the command prints.
        TDM &dm = m_testHome->dm();
        TAbsenceFilter one;
        // byPerson and PersonalCode together match person=1001 on the command line. Dates are
        // given on neither side, so the filter's defaults and the print's have to cover the same
        // range.
        one.byPerson = true;
        one.PersonalCode = 1001;
        const TAbsenceHistory history = AbsenceHistory(dm, LeaveKindInfo(), one);
        const QString pdf = m_dir.filePath(QStringLiteral("history.pdf"));
        const CliRun r = cli({QStringLiteral("print"), QStringLiteral("rptLeave"), QStringLiteral("--param"),
                              QStringLiteral("person=1001"), QStringLiteral("--pdf"), pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        // Compares the formatted total, so both the sum and the way it is written must agree with
        // AbsenceHistory.
        QVERIFY2(text.contains(history.hoursText()), qPrintable(history.hoursText()));
        QVERIFY(text.contains(QLatin1String("1001")));

        const QString koli = m_dir.filePath(QStringLiteral("koli.pdf"));
        const CliRun all = cli({QStringLiteral("print"), QStringLiteral("rptKoli"), QStringLiteral("--pdf"), koli});
        QVERIFY2(all.code == 0, qPrintable(all.err));
        const QString koliText = pdfText(koli);
        // Three of the demonstration's codes are looked for; the number of rows is not counted.
        for (const char *code : {"1001", "1002", "1003"})
            QVERIFY2(koliText.contains(QLatin1String(code)), code);
    }

    // Rows with code 2 are command lines that can't be accepted as written; rows with code 1 are
    // well-formed requests that find nothing to print. The message is a part of the error output,
    // not the whole of it.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown report") << QStringList{"print", "rptNoSuch", "--pdf", "x.pdf"} << 2
                                        << "No report named rptNoSuch";
        QTest::newRow("unknown parameter") << QStringList{"print", "rptLeaveList", "--param", "colour=red", "--pdf", "x.pdf"}
                                           << 2 << "rptLeaveList has no parameter colour (it takes: person, from, to)";
        QTest::newRow("parameter of a print without any")
            << QStringList{"print", "rptWarning", "--param", "person=1001", "--pdf", "x.pdf"} << 2
            << "rptWarning takes no parameter, not person";
        QTest::newRow("not a pair") << QStringList{"print", "rptLeaveList", "--param", "person", "--pdf", "x.pdf"} << 2
                                    << "--param takes NAME=VALUE, not person";
        QTest::newRow("not a number") << QStringList{"print", "rptFinancialInfo", "--param", "person=abc", "--pdf", "x.pdf"}
                                      << 2 << "person takes a whole number";
        // Month 13 doesn't exist. The expected text is just the parameter's name and a colon,
        // which leaves the wording of the reason open.
        QTest::newRow("not a date") << QStringList{"print", "rptMissionList", "--param", "from=1405/13/01", "--pdf", "x.pdf"}
                                    << 2 << "from:";
        // Both dates are valid by themselves; 1405/08/01 as first day lies after 1405/07/01 as
        // last day, so it is their order that is refused.
        QTest::newRow("reversed range")
            << QStringList{"print", "rptLeaveList", "--param", "from=1405/08/01", "--param", "to=1405/07/01", "--pdf", "x.pdf"}
            << 2 << "is after the last day";
        QTest::newRow("no such record") << QStringList{"print", "rptLeaveRequest1", "--param", "id=999999", "--pdf", "x.pdf"}
                                        << 1 << "999999";
        const QString nothing = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
        QTest::newRow("empty overall list") << QStringList{"print", "rptLeaveKol", "--param", "person=999999", "--pdf", "x.pdf"}
                                            << 1 << nothing;
        // A reversed code range isn't refused as reversed dates are: no code is at least 1002 and
        // at most 1001, so the search comes back empty and the exit code is 1.
        QTest::newRow("empty personnel list")
            << QStringList{"print", "rptPersonalInfo1", "--param", "fromcode=1002", "--param", "tocode=1001", "--pdf", "x.pdf"}
            << 1 << nothing;
        // A valid month long before the demonstration's data, so it is the empty result that is
        // refused and not the dates.
        QTest::newRow("empty attendance report")
            << QStringList{"print", "rptPersonalAttendance", "--param", "from=1390/01/01", "--param", "to=1390/01/31", "--pdf", "x.pdf"}
            << 1 << nothing;
        // This refusal names the field by a Persian caption, not by the parameter name fromcode.
        QTest::newRow("code range not a number")
            << QStringList{"print", "rptPersonalList", "--param", "fromcode=abc", "--pdf", "x.pdf"} << 2
            << QStringLiteral("کد کارمند از");
        QTest::newRow("sheet not a number")
            << QStringList{"print", "rptFinansial", "--param", "fromsheet=x", "--pdf", "x.pdf"} << 2
            << QStringLiteral("شماره برگه از");
        // The number itself is acceptable; giving one of the pair without the other is what is
        // refused.
        QTest::newRow("period without shift") << QStringList{"print", "rptKoli", "--param", "period=1", "--pdf", "x.pdf"}
                                              << 2 << "period and shift go together";
        QTest::newRow("no pdf") << QStringList{"print", "rptWarning"} << 2 << "--pdf";
        QTest::newRow("no report") << QStringList{"print", "--pdf", "x.pdf"} << 2 << "print needs a report";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString pdf = m_dir.filePath(QStringLiteral("x.pdf"));
        // The rows are written with a bare x.pdf, which becomes a path in the temporary directory
        // here. Rows without that text, such as "no pdf", pass through unchanged.
        args.replaceInStrings(QStringLiteral("x.pdf"), pdf);
        const CliRun r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refusal must come before anything is written. The rows share this one path, so a file
        // left by one row would also fail those after it.
        QVERIFY(!QFile::exists(pdf));
    }

    void helpNamesTheCommand()
    {
        const CliRun r = cli({QStringLiteral("print"), QStringLiteral("--help")});
        // Help that was asked for is a success and goes to standard output, unlike the refusals,
        // which are read from the error output.
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QLatin1String("print REPORT [--param NAME=VALUE ...] --pdf OUT.pdf")));
        QVERIFY(r.out.contains(QLatin1String("print --list")));
    }
};

QTEST_GUILESS_MAIN(TestPrintCli)
#include "tst_printcli.moc"
