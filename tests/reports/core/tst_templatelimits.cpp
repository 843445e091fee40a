// Template numbers from a file anyone can edit: sizes, positions and fonts outside sane
// ranges are refused when read, with the object, the attribute and the line named; a page
// header and footer that leave no room are refused; a layout stops at the page limit.
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/Report.h"

#include <QtTest>

using namespace rpt;

namespace {

// A letter page with a 24 mm header, a 9 mm footer and a data band; `band` and `object` are
// inserted as the attributes of the data band and of its one text object.
QByteArray templateXml(const QString &band, const QString &object, const QString &page = {},
                       const QString &headerHeight = QStringLiteral("24"))
{
    return QStringLiteral(
               "<report version=\"1\" name=\"t\">\n"
               " <page %1/>\n"
               " <band type=\"PageHeader\" name=\"PageHeader1\" height=\"%4\"/>\n"
               " <band type=\"MasterData\" name=\"MasterData1\" dataset=\"ds\" height=\"7.5\" %2>\n"
               "  <text name=\"Memo1\" x=\"0\" y=\"0\" width=\"30\" height=\"7.5\" %3><content>[ds.\"v\"]</content></text>\n"
               " </band>\n"
               " <band type=\"PageFooter\" name=\"PageFooter1\" height=\"9\"/>\n"
               "</report>\n")
        .arg(page.isEmpty() ? QStringLiteral("paper=\"Letter\"") : page, band, object, headerHeight)
        .toUtf8();
}

} // namespace

class TestTemplateLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saneTemplateReads();
    void refusedNumbers_data();
    void refusedNumbers();
    void renderStopsAtThePageLimit();
};

void TestTemplateLimits::saneTemplateReads()
{
    ReportTemplate t;
    QString error;
    QVERIFY2(templateFromXml(templateXml({}, {}), &t, &error), qPrintable(error));
    QVERIFY2(validateTemplate(t, &error), qPrintable(error));
    // Every built-in template keeps to the ranges.
    for (const QString &name : builtinTemplateNames()) {
        QVERIFY(builtinTemplate(name, &t, &error));
        QVERIFY2(validateTemplate(t, &error), qPrintable(error));
    }
}

void TestTemplateLimits::refusedNumbers_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("named");   // every part the message must hold

    // The sane template with one attribute changed.
    auto changed = [](const char *from, const char *to) { return templateXml({}, {}).replace(from, to); };
    const char *dataBand = "dataset=\"ds\" height=\"7.5\"";
    QTest::newRow("band height inf") << changed(dataBand, "dataset=\"ds\" height=\"inf\"")
                                     << QStringList{"line 4", "MasterData1", "height", "inf"};
    QTest::newRow("band height nan") << changed(dataBand, "dataset=\"ds\" height=\"nan\"")
                                     << QStringList{"line 4", "MasterData1", "height", "nan"};
    QTest::newRow("negative band height") << changed(dataBand, "dataset=\"ds\" height=\"-5\"")
                                          << QStringList{"line 4", "MasterData1", "height", "-5"};
    QTest::newRow("band height 100000") << changed(dataBand, "dataset=\"ds\" height=\"100000\"")
                                        << QStringList{"line 4", "MasterData1", "height", "100000"};
    QTest::newRow("font 5000 pt") << changed("<content>", "<font size=\"5000\"/><content>")
                                  << QStringList{"line 5", "MasterData1", "Memo1", "size", "5000"};
    QTest::newRow("font 0.5 pt") << changed("<content>", "<font size=\"0.5\"/><content>")
                                 << QStringList{"line 5", "Memo1", "size", "0.5"};
    QTest::newRow("object width inf") << changed("width=\"30\"", "width=\"inf\"")
                                      << QStringList{"line 5", "Memo1", "width", "inf"};
    QTest::newRow("object x far away") << changed("x=\"0\"", "x=\"1e9\"")
                                       << QStringList{"line 5", "Memo1", "x", "1000000000"};
    QTest::newRow("negative object height") << changed("height=\"7.5\" ><content>", "height=\"-3\" ><content>")
                                            << QStringList{"line 5", "Memo1", "height", "-3"};
    QTest::newRow("frame width") << changed("<content>", "<frame sides=\"lr\" width=\"50\"/><content>")
                                 << QStringList{"line 5", "Memo1", "frame", "width", "50"};
    QTest::newRow("page width 0") << templateXml({}, {}, QStringLiteral("paper=\"Custom\" width=\"0\" height=\"100\""))
                                  << QStringList{"line 2", "page", "width"};
    QTest::newRow("page height 99999") << templateXml({}, {}, QStringLiteral("paper=\"Custom\" width=\"100\" height=\"99999\""))
                                       << QStringList{"line 2", "page", "height", "99999"};
    QTest::newRow("negative margin") << templateXml({}, {}, QStringLiteral("paper=\"Letter\" margin-left=\"-20\""))
                                     << QStringList{"line 2", "page"};
    QTest::newRow("header taller than the page") << templateXml({}, {}, {}, QStringLiteral("300"))
                                                 << QStringList{"line 3", "PageHeader1", "height", "300"};
    QTest::newRow("header and footer leave no room") << templateXml({}, {}, {}, QStringLiteral("250"))
                                                     << QStringList{"page header and footer leave no room"};
}

void TestTemplateLimits::refusedNumbers()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, named);
    ReportTemplate t = sampleListTemplate();
    const ReportTemplate before = t;
    QString error;
    QVERIFY2(!templateFromXml(xml, &t, &error), xml.constData());
    for (const QString &part : named)
        QVERIFY2(error.contains(part), qPrintable(QStringLiteral("\"%1\" not in: %2").arg(part, error)));
    QVERIFY(t == before);   // nothing of a refused file is taken
}

void TestTemplateLimits::renderStopsAtThePageLimit()
{
    // One row a page: new-page rows past the limit stop the layout with a message.
    ReportTemplate t;
    t.page = pageOf(QStringLiteral("A5"), false);
    Band b;
    b.kind = BandKind::MasterData;
    b.dataset = QStringLiteral("ds");
    b.heightMm = 10;
    b.startNewPage = true;
    t.bands << b;
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("v")});
    for (int i = 0; i < limits::kMaxPages + 5; ++i)
        ds->appendRow({i});
    Report report(t);
    report.addDataset(ds);
    QString error;
    const PreparedReport r = report.prepare(&error);
    QVERIFY(r.isEmpty());
    QVERIFY2(error.contains(QLatin1String("more than 10000 pages")), qPrintable(error));
    QCOMPARE(r.error, error);

    // Just under the limit it prints.
    auto fewer = std::make_shared<MemoryDataset>(QStringLiteral("ds"), QStringList{QStringLiteral("v")});
    for (int i = 0; i < 300; ++i)
        fewer->appendRow({i});
    report.clearDatasets();
    report.addDataset(fewer);
    QCOMPARE(report.prepare(&error).pageCount(), 300);
    QVERIFY(error.isEmpty());
}

QTEST_MAIN(TestTemplateLimits)
#include "tst_templatelimits.moc"
