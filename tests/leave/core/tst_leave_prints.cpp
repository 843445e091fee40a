// The prints of leave and missions: each renders to one PDF page of its size with every fixed
// text extractable, the values the windows fill, and blank forms that show no value at all.
#include "calendar/core/SolarDate.h"
#include "leave/core/AbsenceList.h"
#include "leave/core/LeavePrints.h"
#include "leave/LeaveTestSupport.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/PageModel.h"
#include "support/TestHome.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace leave_test;
using namespace LeavePrints;

namespace {

// pdftotext gives Persian letters in presentation forms, words in either order.
QString pdfText(const QString &pdf)
{
    // Runs the external pdftotext tool, where "-" as the output name sends the text to standard
    // output. The wait, at most 120000 ms, has to come before the read, because
    // readAllStandardOutput returns just what has arrived so far. If the tool cannot start, the
    // result is an empty string and the word checks fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    // NFKC folds the presentation forms back into the base letters. wordsOf normalizes in the same
    // way, and without both steps equal words would compare as different.
    QString out = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Removes the zero-width non-joiner and the direction marks, embeddings and isolates. They are
    // invisible, but one of them inside a word would make contains() miss it.
    out.remove(QRegularExpression(QStringLiteral("[\\x{200C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return out;
}

// Turns the string round one QChar at a time, so "abc" gives "cba". verifyFixedTexts uses it to
// find a right-to-left word that the extraction wrote backwards.
QString reversed(const QString &s)
{
    QString r;
    for (int i = s.size() - 1; i >= 0; --i)
        r += s.at(i);
    return r;
}

// Words of a fixed text the PDF must hold (punctuation alone is not looked for).
QStringList wordsOf(const QString &text)
{
    QStringList out;
    for (const QString &w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        QString word = w;
        // A piece made of these signs alone, such as "((" or a row of dots, becomes empty and is
        // dropped below. The Arabic comma is not in the set, so it stays and is looked for like a
        // word.
        word.remove(QRegularExpression(QStringLiteral("[()«»:*.,/\\-]")));
        if (!word.isEmpty())
            out << word.normalized(QString::NormalizationForm_KC);
    }
    return out;
}

// One report seen in three ways: its prepared pages, the text read back from the PDF, and the
// layout items of page 0. The items tell whether a text stayed in one piece, the PDF text whether
// it can be extracted.
struct Rendered {
    rpt::PreparedReport pages;
    QString text;      // extracted from the PDF
    QStringList items; // the page's text items as laid out
};

} // namespace

// The tests share one path: take a template or list report, fill it, pass it to render(), then
// compare page size, layout items and PDF text. Each test makes its own TestHome, while the PDFs
// go to one temporary directory under a name for each case.
class TestLeavePrints : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Prepares the report once and uses those same pages for both the PDF and the items, so the
    // two describe one layout. The name becomes the PDF's file name and has to differ between
    // cases, or a later PDF takes the place of an earlier one.
    Rendered render(const rpt::Report &report, const QString &name)
    {
        Rendered r;
        r.pages = report.prepare();
        const QString pdf = m_dir.filePath(name + ".pdf");
        QString error;
        // QVERIFY returns without a value and cannot stand in a function that returns Rendered, so
        // a failed write is just printed here. The test then fails later, when the words are
        // missing from the text.
        if (!rpt::writePdf(r.pages, pdf, &error))
            qWarning("%s", qPrintable(error));
        r.text = pdfText(pdf);
        // Guards the access to page 0. A report without pages leaves the items empty, and the
        // callers' page count check reports it.
        if (r.pages.pageCount() > 0)
            r.items = r.pages.texts(0);
        return r;
    }

    // Checks each fixed text twice: it must be one complete layout item, and its words must be in
    // the PDF text, forwards or reversed. The first check catches a text broken or cut by its box,
    // the second one that is drawn but cannot be extracted.
    static void verifyFixedTexts(const Rendered &r, const QStringList &fixed)
    {
        // With an empty list the loop would check nothing and the test would pass without proof.
        QVERIFY(!fixed.isEmpty());
        for (const QString &text : fixed) {
            // Laid out whole, on one line (nothing cut at the object's edge).
            bool whole = false;
            // Both sides are trimmed because the templates pad some texts with blanks, as in "در
            // تاريخ ".
            for (const QString &item : r.items)
                whole = whole || item.trimmed() == text.trimmed();
            QVERIFY2(whole, qPrintable(QStringLiteral("\"%1\" not laid out whole").arg(text)));
            for (const QString &word : wordsOf(text))
                QVERIFY2(r.text.contains(word) || r.text.contains(reversed(word)),
                         qPrintable(QStringLiteral("\"%1\" of \"%2\" not in the PDF text").arg(word, text)));
        }
    }

    // Values of an hourly request from 22:00 to 02:00, four hours across midnight. The daily dates
    // hold the placeholder 1300/00/00 and the day count is 0. Date (05/20) and HourlyDate (05/21)
    // differ on purpose in value, so finding 05/20 on a page proves that Date itself was printed.
    static TPrintValues sample()
    {
        TPrintValues v;
        v[Key::Date] = "1403/05/20";
        v[Key::EmployeeName] = "رضایی";
        v[Key::EmployeeCode] = "1001";
        v[Key::ReplacementName] = "احمدی";
        v[Key::ReplacementCode] = "1002";
        v[Key::FromHour] = "22:00";
        v[Key::ToHour] = "02:00";
        v[Key::HourlyDate] = "1403/05/21";
        v[Key::Hours] = "04:00";
        v[Key::FromDate] = "1300/00/00";
        v[Key::ToDate] = "1300/00/00";
        v[Key::Days] = "0";
        v[Key::Kind] = "استحقاقی";
        v[Key::Description] = "درمان";
        v[Key::Unit] = "مالی";
        return v;
    }

private slots:
    void requests_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QStringList>("expected");
        // The expected texts are compared exactly with RequestFixedTexts, including outer blanks
        // and the Arabic or Persian form of yeh and kaf. Retyping one with another keyboard layout
        // can break the match. The sizes are millimetres: 148 x 210 is A5, and the 210 x 297 of
        // layout 3 is A4.
        QTest::newRow("layout 1") << 1 << 148.0 << 210.0
            << QStringList{"« درخواست مرخصي »", "واحد:", "محل کار", "خواهشمند است با مرخصي اينجانب", "ساعتي ( ساعت", "الي ساعت", "در تاريخ ", "به مدت", "ساعت",
                           "روزانه ( ازتاريخ", "لغايت تاريخ", "روز", "عنوان مرخصي:", "موافقت فرمائيد .", "امضاء متقاضي", "* اين قسمت توسط سرپرست يا مسئول مستقيم تکميل گردد. ", "با درخواست مرخصي آقاي /خانم ", "موافقت مي نمايم.",
                           "بدون جايگزين", "با جايگزين", "تاييد نهايي :", "موافقت مي گردد.", "امضاء مديريت", "تاريخ :", "شماره:"};
        QTest::newRow("layout 2") << 2 << 148.0 << 210.0
            << QStringList{"(( فرم درخواست مرخصي ))", "  مشخصات پرسنلي درخواست کننده :", "  اينجانب  :", "به شماره پرسنلي : ", "  شاغل در واحد سازماني :", "درخواست مرخصي به شرح ذيل را دارم.", "توضيحات :", "محل امضا درخواست کننده",
                           "  اظهار نظر مقام مسئول :", "درخواست مرخصي نامبرده بررسي گرديد ، با درخواست مرخصي ايشان :", "  موافقت مي شود", "  موافقت نمي شود", "نام و نام خانوادگي مسئول", "محل امضاء مسئول", "ساعتي ( ساعت", "روزانه ( ازتاريخ"};
        QTest::newRow("layout 3") << 3 << 210.0 << 297.0
            << QStringList{"« برگ درخواست مرخصي »", " امور اداري محترم ", "اينجانب", "فرزند ", "به شماره پرسنلي", "در قسمت ", "درخواست مرخصي استحقاقي دارم .", "امضاء و اثر انگشت",
                           "نظريه جانشين", "جايگزين نامبرده خواهم بود .", "نظريه مسئول مربوطه", "با مرخصي نامبرده موافقت ميگردد. ", "سرپرست پروژه", "با درخواست نامبرده موافقت ميگردد.", "نام و نام خانوادگي", "جناب آقاي / سرکار خانم",
                           "مرخصي شما به شرح ذيل خواهد بود .", "تاييد امور اداري", "تذکرات : ", "تاريخ :", "شماره:", "................."};
    }
    void requests()
    {
        QFETCH(int, layout);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QStringList, expected);
        TestHome home;
        // Stored before settingsDataset is called, so the name is there whenever the dataset reads
        // it.
        home.dm().exec("UPDATE Setting SET CompanyName = ?", {"شرکت نمونه"});
        rpt::Report report(RequestTemplate(layout));
        report.addDataset(rpt::settingsDataset(home.dm()));
        FillValues(report, sample());
        const Rendered r = render(report, QStringLiteral("request%1").arg(layout));
        // Comes before the size checks because at(0) needs a page to exist.
        QCOMPARE(r.pages.pageCount(), 1);
        QCOMPARE(r.pages.pages.at(0).widthMm, width);
        QCOMPARE(r.pages.pages.at(0).heightMm, height);
        // The form's own wording is among the template's fixed texts, and all of those print.
        const QStringList fixed = RequestFixedTexts(layout);
        // First the wording listed here must be among the template's fixed texts, then
        // verifyFixedTexts checks that whole list, so texts not named in the row are covered too.
        for (const QString &text : expected)
            QVERIFY2(fixed.contains(text), qPrintable(text));
        verifyFixedTexts(r, fixed);
        // The window's values and the company name.
        for (const QString &value : QStringList{"رضایی", "04:00", "شرکت نمونه"})
            QVERIFY2(r.items.contains(value), qPrintable(value));
        // The replacement's name is looked for in layout 3 alone, and the request date below in
        // layouts 1 and 3. The match is on a whole item, so a value joined to other text would not
        // count.
        if (layout == 3)
            QVERIFY(r.items.contains("احمدی"));
        if (layout != 2)
            QVERIFY(r.items.contains("1403/05/20"));
    }

    void blankForms_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void blankForms()
    {
        QFETCH(int, layout);
        TestHome home;
        const rpt::ReportTemplate t = RequestTemplate(layout, true);
        // The blank variant keeps the report name of its layout, for example rptLeave2 for layout
        // 2.
        QCOMPARE(t.name, QStringLiteral("rptLeave%1").arg(layout));
        rpt::Report report(t);
        report.addDataset(rpt::settingsDataset(home.dm()));
        // Filling finds nothing to fill on a blank form.
        FillValues(report, sample());
        const Rendered r = render(report, QStringLiteral("blank%1").arg(layout));
        QCOMPARE(r.pages.pageCount(), 1);
        verifyFixedTexts(r, RequestFixedTexts(layout));
        // Today's date is in the list as well: a blank form must not print the current date any
        // more than the sample values.
        for (const QString &value : QStringList{"رضایی", "04:00", "1403/05/20", Date_CurrentDate(dbSolar)})
            QVERIFY2(!r.items.contains(value), qPrintable(value));
        // Counts the items that begin with five dashes, the lines to write on. Each layout must
        // have at least ten, so a form that lost its values without gaining lines fails.
        int dashLines = 0;
        for (const QString &item : r.items)
            dashLines += item.startsWith("-----") ? 1 : 0;
        QVERIFY(dashLines >= 10);
        if (layout == 3)
            QVERIFY(r.items.contains("........./....../....."));
        // Printing it again gives the same page.
        QCOMPARE(report.prepare().texts(0), r.items);
    }

    void missionOrders_data()
    {
        QTest::addColumn<bool>("daily");
        QTest::addColumn<QStringList>("expected");
        // The two orders differ in small spellings, such as "خانم" in the hourly and "خانوم" in
        // the daily one, and the comparison is exact. Do not make the rows uniform without
        // changing the templates.
        QTest::newRow("hourly") << false << QStringList{"« حکم ماموریت اداری »", "جناب آقای / خانم", "شماره پرسنلی", "بدینوسیله به شما ماموریت داده میشود که", "از ساعت", "الي ساعت",
                                                         "در تاريخ ", "به مدت", "ساعت", "به منظور انجام ماموریت محوله به", "عزیمت نمایید", "لازم است در حین مراجعت , گزارش این ماموریت را تهییه و ارائه نمایید.", "تاريخ :", "شماره:"};
        QTest::newRow("daily") << true << QStringList{"« حکم ماموریت اداری »", "جناب آقای / خانوم", "شماره پرسنلی", "بدینوسیله به شما ماموریت داده میشود که", "از تاریخ", "الي تاریخ",
                                                       "به مدت", "روز", "به منظور انجام ماموریت محوله به", "عزیمت نمایید", "لازم است در حین مراجعت , گزارش این ماموریت را تهییه و ارائه نمایید."};
    }
    void missionOrders()
    {
        QFETCH(bool, daily);
        QFETCH(QStringList, expected);
        TestHome home;
        rpt::Report report(MissionOrderTemplate(daily));
        report.addDataset(rpt::settingsDataset(home.dm()));
        TPrintValues v = sample();
        // Replaces the sample's description and its day count of 0 with values the checks below
        // can find. The hours stay at 04:00 for the hourly order.
        v[Key::Description] = "اصفهان";
        v[Key::Days] = "3";
        FillValues(report, v);
        const Rendered r = render(report, daily ? "order-day" : "order-hour");
        QCOMPARE(r.pages.pageCount(), 1);
        QCOMPARE(r.pages.pages.at(0).widthMm, 155.0);
        QCOMPARE(r.pages.pages.at(0).heightMm, 279.0);
        const QStringList fixed = MissionOrderFixedTexts(daily);
        for (const QString &text : expected)
            QVERIFY2(fixed.contains(text), qPrintable(text));
        verifyFixedTexts(r, fixed);
        QVERIFY(r.items.contains("اصفهان"));
        QVERIFY(r.items.contains(daily ? "3" : "04:00"));
    }

    // A stored record prints the values of its own type: an hourly leave counts no day, so
    // its request shows no day count and no daily dates; a daily one shows no hours.
    void requestOfAStoredRecord_data()
    {
        QTest::addColumn<bool>("daily");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("hourly leave") << false << QStringList{Key::HourlyDate, Key::FromHour, Key::ToHour, Key::Hours}
                                      << QStringList{Key::Days, Key::FromDate, Key::ToDate};
        QTest::newRow("daily leave") << true << QStringList{Key::FromDate, Key::ToDate, Key::Days}
                                     << QStringList{Key::Hours, Key::HourlyDate, Key::FromHour, Key::ToHour};
    }

    void requestOfAStoredRecord()
    {
        QFETCH(bool, daily);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        TestHome home;
        World w(home.dm());
        // Both ends count, so 02/01 to 02/03 is 3 days, and 10:00 to 12:00 gives 02:00. The
        // comparison of Days or Hours below relies on these numbers.
        const TAbsenceSave saved = AddLeave(home.dm(), daily ? w.daily("1403/02/01", "1403/02/03")
                                                             : w.hourly("1403/02/10", "10:00", "12:00"));
        QVERIFY2(saved.check.passed(), qPrintable(saved.check.message));
        const TPrintValues v = RecordPrintValues(home.dm(), LeaveKindInfo(), saved.id);
        QCOMPARE(v.value(Key::EmployeeName), QStringLiteral("علی رضایی"));
        for (const QString &key : shown)
            QVERIFY2(!v.value(key).isEmpty(), qPrintable(key));
        for (const QString &key : absent)
            QVERIFY2(v.value(key).isEmpty(), qPrintable(key));
        QCOMPARE(v.value(daily ? Key::Days : Key::Hours), daily ? QStringLiteral("3") : QStringLiteral("02:00"));

        // Every layout of the request leaves the other type's places empty.
        for (int layout = 1; layout <= 3; ++layout) {
            // No dataset is added, since the fields are read directly from the filled report and
            // nothing is rendered. An object belongs to a key if it is named "Memo" plus the key,
            // or that followed by "_" and more. The underscore keeps a key from matching a longer
            // key that begins with it.
            rpt::Report report(RequestTemplate(layout));
            FillValues(report, v);
            for (const rpt::Band &b : report.reportTemplate().bands)
                for (const rpt::ReportObject &o : b.objects)
                    for (const QString &key : absent)
                        if (o.name == QStringLiteral("Memo") + key || o.name.startsWith(QStringLiteral("Memo") + key + u'_'))
                            QVERIFY2(report.field(o.name).isEmpty(), qPrintable(o.name));
        }
    }

    void lists()
    {
        TestHome home;
        World w(home.dm());
        // Two leaves and one mission, on different days, so each list can be told apart by its
        // dates.
        AddLeave(home.dm(), w.daily("1403/02/01", "1403/02/03"));
        AddLeave(home.dm(), w.hourly("1403/02/10", "10:00", "12:00"));
        AddMission(home.dm(), w.hourly("1403/02/11", "10:00", "12:00"));
        for (const TAbsenceKindInfo *info : {&LeaveKindInfo(), &MissionKindInfo()}) {
            // Compares addresses, which works because LeaveKindInfo() returns a reference to the
            // same object on each call.
            const bool leave = info == &LeaveKindInfo();
            TQuery q(home.dm());
            // The query must be open before it is handed to ListReport, which prints its rows.
            OpenAbsenceList(q, *info, TAbsenceFilter());
            const Rendered r = render(ListReport(home.dm(), *info, q), leave ? "leave-list" : "mission-list");
            QCOMPARE(r.pages.pageCount(), 1);
            QCOMPARE(r.pages.pages.at(0).widthMm, 280.0);
            QCOMPARE(r.pages.pages.at(0).heightMm, 215.9);
            // Captions of two lines, each whole.
            QStringList shown;
            // A caption on two lines holds a line break; simplified() turns it into one blank so
            // that it can be compared with the plain caption.
            for (const QString &item : r.items)
                shown << item.simplified();
            QVERIFY(shown.contains(leave ? "(( لیست اطلاعات مرخصی ))" : "(( لیست اطلاعات ماموریت ))"));
            QVERIFY(shown.contains(leave ? "تاریخ مرخصی (ساعتی)" : "تاریخ ماموریت (ساعتی)"));
            QVERIFY(shown.contains(leave ? "مرخصی روزانه (از تاریخ)" : "ماموریت روزانه (از تاریخ)"));
            QVERIFY(shown.contains(leave ? "مرخصی روزانه (تا تاریخ)" : "ماموریت روزانه (تا تاریخ)"));
            QVERIFY(shown.contains(leave ? "نوع مرخصی" : "نوع ماموریت"));
            QVERIFY(shown.contains("از ساعت"));
            QVERIFY(r.items.contains("نام ونام خانوادگی"));
            QVERIFY(r.items.contains("علی رضایی"));
            // The leave list must show 02/10 once and the mission list 02/11 once. A record of the
            // other kind, or one printed twice, would make the sum 2.
            QCOMPARE(r.items.count("1403/02/10") + r.items.count("1403/02/11"), 1);
            QVERIFY(r.text.contains(leave ? "مرخصی" : "ماموریت"));
            QVERIFY(r.items.contains(Date_CurrentDate(dbSolar)));
        }
    }
};

// Layout and PDF output need fonts, hence the main that sets up a GUI application when Qt Gui is
// linked.
QTEST_MAIN(TestLeavePrints)
#include "tst_leave_prints.moc"
