// Export of rows with titles: CSV bytes as Excel reads them (byte order mark, quoting, the
// formula guard) and .xlsx workbooks opened again and read back from their sheet XML.
#include "app/core/TableExport.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {

// The UTF-8 byte order mark, which lets Excel recognise the encoding of the Persian text. The CSV
// expectations below are compared as raw bytes and begin with it.
const QByteArray Bom("\xEF\xBB\xBF");

// Reads entries of a zip file with libzip. The library is loaded at run time: test programs
// link only our own libraries.
class ZipReader {
public:
    // Asks for version 4 of the library, looks up the five functions and then opens the archive.
    // Any step that fails leaves m_zip null, so callers test isOpen() before reading entries.
    explicit ZipReader(const QString &path) : m_lib(QStringLiteral("zip"), 4)
    {
        if (!m_lib.load())
            return;
        // decltype takes the signature from zip.h without using the function itself, so the cast
        // is typed correctly and the linker needs no libzip symbol.
        m_open = reinterpret_cast<decltype(&zip_open)>(m_lib.resolve("zip_open"));
        m_fopen = reinterpret_cast<decltype(&zip_fopen)>(m_lib.resolve("zip_fopen"));
        m_fread = reinterpret_cast<decltype(&zip_fread)>(m_lib.resolve("zip_fread"));
        m_fclose = reinterpret_cast<decltype(&zip_fclose)>(m_lib.resolve("zip_fclose"));
        m_discard = reinterpret_cast<decltype(&zip_discard)>(m_lib.resolve("zip_discard"));
        // Checked before the first call, so that no null function pointer is ever called, here or
        // in the destructor.
        if (!m_open || !m_fopen || !m_fread || !m_fclose || !m_discard)
            return;
        int error = 0;
        m_zip = m_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    // zip_discard closes the archive without writing anything back, which suits a reader.
    // m_discard is set whenever m_zip is, because the archive is opened only after all five
    // lookups succeed.
    ~ZipReader()
    {
        if (m_zip)
            m_discard(m_zip);
    }
    bool isOpen() const { return m_zip != nullptr; }
    QString loadError() const { return m_lib.errorString(); }

    // The entry's bytes, or a null array when there is no such entry.
    QByteArray entry(const char *name) const
    {
        // Needs an open archive: both the function pointer and m_zip are used unchecked, which is
        // why the tests verify isOpen() first.
        zip_file_t *file = m_fopen(m_zip, name, 0);
        if (!file)
            return QByteArray();
        // Starts as empty but not null, so an entry of zero bytes can be told from a missing one.
        QByteArray out("");
        char buffer[16384];
        zip_int64_t n;
        // zip_fread returns the number of bytes read, 0 at the end and a negative value on error,
        // so the loop ends in either case. Appending with an explicit length keeps zero bytes
        // intact.
        while ((n = m_fread(file, buffer, sizeof buffer)) > 0)
            out.append(buffer, qsizetype(n));
        m_fclose(file);
        return out;
    }

private:
    QLibrary m_lib;
    decltype(&zip_open) m_open = nullptr;
    decltype(&zip_fopen) m_fopen = nullptr;
    decltype(&zip_fread) m_fread = nullptr;
    decltype(&zip_fclose) m_fclose = nullptr;
    decltype(&zip_discard) m_discard = nullptr;
    // Non-null only after a successful open, which also means that all the pointers above are set.
    zip_t *m_zip = nullptr;
};

// The XML of one cell ("B2") of a sheet.
QString cellXml(const QString &sheet, const QString &ref)
{
    // The quote after the reference keeps B2 from matching B21. The dot must match line breaks
    // because cell text can contain them, as E3 does. The reference goes into the pattern as it
    // is, so it should hold only letters and digits.
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref),
                                QRegularExpression::DotMatchesEverythingOption);
    // Without a match this is an empty string, which the tests use to show that a cell is absent.
    return re.match(sheet).captured(0);
}

// Data shared by the CSV and workbook tests, whose expected text is tied to these exact values.
// The title takes sheet row 1, so the first data row is row 2 and the formula-like text lands in
// B4.
TExportRows sampleRows()
{
    TExportRows rows;
    rows.header = {QStringLiteral("کد"), QStringLiteral("نام"), QStringLiteral("مبلغ"), QStringLiteral("فعال"),
                   QStringLiteral("یادداشت")};
    // Shorter than the header on purpose of the data: only the third column has a format, and the
    // last two have no entry at all.
    rows.formats = {QString(), QString(), QStringLiteral("#,##0")};
    rows.rows = {
        {qlonglong(101), QStringLiteral("علی رضایی"), qlonglong(15000000), true, QStringLiteral("a,b")},
        {qlonglong(102), QStringLiteral("گفت \"سلام\""), 2.5, false, QStringLiteral("line1\nline2")},
        {QVariant(), QStringLiteral("=HYPERLINK(\"x\")"), qlonglong(-5), QVariant(), QStringLiteral("+98912")},
    };
    return rows;
}

} // namespace

// Each test builds a TExportRows, exports it and compares the outcome with literal text. CSV is
// compared byte for byte, while a workbook is opened with ZipReader and only chosen parts of its
// XML are examined. Output goes to a QTemporaryDir per test, which removes its folder when it goes
// out of scope.
class TestTableExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void csvFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.csv"));
        QString error;
        QVERIFY2(ExportCsv(sampleRows(), path, &error), qPrintable(error));
        QFile file(path);
        // Opened without the Text flag, so line endings are not translated and CRLF can be
        // compared exactly.
        QVERIFY(file.open(QIODevice::ReadOnly));
        // In the last row the empty value gives nothing before the first comma, the formula text
        // gets an apostrophe and then quotes, -5 stays bare because it is a number, and the text
        // +98912 gets only the apostrophe. Rows end in CRLF, but the line break inside a quoted
        // field stays a lone LF. The money format is not applied: 15000000 has no separators.
        const QByteArray expected = Bom
            + QStringLiteral("کد,نام,مبلغ,فعال,یادداشت\r\n"
                             "101,علی رضایی,15000000,\u2713,\"a,b\"\r\n"
                             "102,\"گفت \"\"سلام\"\"\",2.5,,\"line1\nline2\"\r\n"
                             ",\"'=HYPERLINK(\"\"x\"\")\",-5,,'+98912\r\n")
                  .toUtf8();
        QCOMPARE(file.readAll(), expected);
        // The in-memory form must equal the file, byte order mark included.
        QCOMPARE(CsvBytes(sampleRows()), expected);
    }

    // One cell per case: what lands between the separators.
    void csvField_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain text") << QVariant(QStringLiteral("متن")) << "متن";
        QTest::newRow("formula") << QVariant(QStringLiteral("=1+2")) << "'=1+2";
        QTest::newRow("plus") << QVariant(QStringLiteral("+98")) << "'+98";
        // The guard depends on the type as well as the first character: the text -x gets an
        // apostrophe, while the number -5 further down does not.
        QTest::newRow("minus text") << QVariant(QStringLiteral("-x")) << "'-x";
        QTest::newRow("at") << QVariant(QStringLiteral("@cmd")) << "'@cmd";
        QTest::newRow("tab") << QVariant(QStringLiteral("\tx")) << "'\tx";
        // Only a leading character triggers the guard; an equals sign further in is harmless text.
        QTest::newRow("equals inside") << QVariant(QStringLiteral("a=b")) << "a=b";
        // The guard comes before the quoting: =a,b becomes '=a,b, and the comma then puts quotes
        // around the whole, apostrophe included.
        QTest::newRow("guarded and quoted") << QVariant(QStringLiteral("=a,b")) << "\"'=a,b\"";
        QTest::newRow("negative number") << QVariant(qlonglong(-5)) << "-5";
        QTest::newRow("fraction") << QVariant(-1500.25) << "-1500.25";
        // A double of this size must be written in full; a general format with six significant
        // digits would give 1.23457e+09.
        QTest::newRow("large money, no separators") << QVariant(1234567890.0) << "1234567890";
        QTest::newRow("comma") << QVariant(QStringLiteral("a,b")) << "\"a,b\"";
        QTest::newRow("quote") << QVariant(QStringLiteral("a\"b")) << "\"a\"\"b\"";
        QTest::newRow("carriage return") << QVariant(QStringLiteral("a\rb")) << "\"a\rb\"";
        QTest::newRow("yes") << QVariant(true) << "\u2713";
        // False and an empty value both give an empty field, so the CSV does not tell them apart.
        QTest::newRow("no") << QVariant(false) << "";
        QTest::newRow("empty") << QVariant() << "";
    }

    void csvField()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        TExportRows rows;
        rows.header = {QStringLiteral("t")};
        // One row with one column, so no separator gets in the way: the output is the mark, the
        // title line, then the field and CRLF. An empty field still leaves its own line.
        rows.rows = {{value}};
        QCOMPARE(CsvBytes(rows), Bom + "t\r\n" + field.toUtf8() + "\r\n");
    }

    void xlsxWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
        QString error;
        // The colon and the square brackets in this sheet name are not allowed by Excel; the
        // workbook check below expects them dropped and the spaces kept.
        QVERIFY2(ExportXlsx(sampleRows(), path, QStringLiteral("لیست: کارمندان [همه]"), &error), qPrintable(error));
        // No .part file may remain beside the finished workbook.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));

        ZipReader zip(path);
        QVERIFY2(zip.isOpen(), qPrintable(zip.loadError()));
        const QString sheet = QString::fromUtf8(zip.entry("xl/worksheets/sheet1.xml"));
        const QString workbook = QString::fromUtf8(zip.entry("xl/workbook.xml"));
        const QString styles = QString::fromUtf8(zip.entry("xl/styles.xml"));
        // Guards the checks for absent cells further down, which would also succeed on an empty
        // sheet.
        QVERIFY(!sheet.isEmpty());

        // Right to left, title row frozen, sheet name cleaned of the characters Excel refuses.
        QVERIFY(sheet.contains(QStringLiteral("rightToLeft=\"1\"")));
        QVERIFY(sheet.contains(QStringLiteral("ySplit=\"1\"")));
        QVERIFY2(workbook.contains(QStringLiteral("name=\"لیست کارمندان همه\"")), qPrintable(workbook));

        // Titles as text in a bold style.
        const QString title = cellXml(sheet, QStringLiteral("B1"));
        QVERIFY2(title.contains(QStringLiteral("<t>نام</t>")), qPrintable(title));
        const QRegularExpression styleOf(QStringLiteral(" s=\"(\\d+)\""));
        // The s attribute is a position in the cellXfs list of styles.xml. A missing attribute
        // converts to 0, the default style, so the test for a value above 0 rejects both cases.
        const int boldStyle = styleOf.match(title).captured(1).toInt();
        QVERIFY(boldStyle > 0);
        const QRegularExpression xfs(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"));
        // Splitting at the opening tag makes list positions equal style indexes, once the empty
        // piece before the first tag is skipped. The chain then runs from the cell's s to its xf
        // entry, from that entry's fontId to the font, and ends at the bold tag.
        const QStringList cellStyles = xfs.match(styles).captured(1).split(QStringLiteral("<xf "), Qt::SkipEmptyParts);
        const int font = QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(cellStyles.value(boldStyle)).captured(1).toInt();
        const QRegularExpression fonts(QStringLiteral("<fonts[^>]*>(.*?)</fonts>"));
        const QStringList fontList = fonts.match(styles).captured(1).split(QStringLiteral("<font>"), Qt::SkipEmptyParts);
        // value() returns an empty string for a position outside the list, so a wrong index fails
        // the check instead of crashing the test.
        QVERIFY2(fontList.value(font).contains(QStringLiteral("<b/>")), qPrintable(styles));

        // Numbers as numbers (no type attribute), the money column with its format.
        QVERIFY2(QRegularExpression(QStringLiteral("^<c r=\"A2\"[^>]*><v>101</v></c>$")).match(cellXml(sheet, "A2")).hasMatch(),
                 qPrintable(cellXml(sheet, "A2")));
        const QString money = cellXml(sheet, QStringLiteral("C2"));
        QVERIFY2(money.contains(QStringLiteral("<v>15000000</v>")) && !money.contains(QStringLiteral(" t=\"")),
                 qPrintable(money));
        // Either form is accepted because number format 3 is the built-in #,##0 and need not be
        // spelled out in the styles.
        QVERIFY(styles.contains(QStringLiteral("formatCode=\"#,##0\"")) || styles.contains(QStringLiteral("numFmtId=\"3\"")));
        // The stored value keeps its fraction even though the column's format displays whole
        // numbers.
        QVERIFY(cellXml(sheet, QStringLiteral("C3")).contains(QStringLiteral("<v>2.5</v>")));
        QVERIFY(cellXml(sheet, QStringLiteral("C4")).contains(QStringLiteral("<v>-5</v>")));

        // Text as strings (formulas are not run: a workbook cell holds the text as it is).
        QVERIFY(cellXml(sheet, QStringLiteral("B2")).contains(QStringLiteral("<t>علی رضایی</t>")));
        const QString formula = cellXml(sheet, QStringLiteral("B4"));
        // An inline string keeps its text in the sheet XML itself, and a formula would need an f
        // element, so both conditions together show that the text is not calculated.
        QVERIFY2(formula.contains(QStringLiteral("t=\"inlineStr\"")) && !formula.contains(QStringLiteral("<f>")),
                 qPrintable(formula));
        QVERIFY2(cellXml(sheet, QStringLiteral("E3")).contains(QStringLiteral("line1\nline2")),
                 qPrintable(cellXml(sheet, QStringLiteral("E3"))));

        // Yes/No as booleans; empty cells left out.
        QVERIFY(cellXml(sheet, QStringLiteral("D2")).contains(QStringLiteral("t=\"b\"><v>1</v>")));
        // False is stored as 0 here, so unlike in the CSV it stays distinct from an empty cell.
        QVERIFY(cellXml(sheet, QStringLiteral("D3")).contains(QStringLiteral("t=\"b\"><v>0</v>")));
        QVERIFY(cellXml(sheet, QStringLiteral("A4")).isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<bool>("xlsx");
        QTest::newRow("csv") << false;
        QTest::newRow("xlsx") << true;
    }

    // A folder that does not exist: false with a reason, nothing left behind, and an
    // existing file of that name stays as it was.
    void failures()
    {
        QFETCH(bool, xlsx);
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/rows"));
        QString error;
        // The parent folders do not exist, and the export must report that rather than create
        // them.
        QVERIFY(!(xlsx ? ExportXlsx(sampleRows(), missing, {}, &error) : ExportCsv(sampleRows(), missing, &error)));
        // Said in Persian, naming the file, never the library's English text.
        QCOMPARE(error, QStringLiteral("فایل «%1» ساخته نشد؛ پوشه و اجازه نوشتن در آن را بررسی نمایید")
                            .arg(QDir::toNativeSeparators(missing)));

        // A directory where the file should go cannot be replaced.
        const QString taken = dir.filePath(QStringLiteral("taken"));
        // The inner folder makes the directory non-empty, so a plain directory removal could not
        // clear the way for the file.
        QVERIFY(QDir().mkpath(taken + QStringLiteral("/inside")));
        // Cleared so that the next message cannot be left over from the first failure.
        error.clear();
        QVERIFY(!(xlsx ? ExportXlsx(sampleRows(), taken, {}, &error) : ExportCsv(sampleRows(), taken, &error)));
        QVERIFY(error.contains(QStringLiteral("ساخته نشد")));
        QVERIFY(QFileInfo(taken).isDir());
        // Lists files only, so the directory itself does not count; an abandoned temporary file in
        // this folder would show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // The title row alone when nothing is shown.
    void noRows()
    {
        TExportRows rows;
        rows.header = {QStringLiteral("کد"), QStringLiteral("نام")};
        QCOMPARE(CsvBytes(rows), Bom + QStringLiteral("کد,نام\r\n").toUtf8());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
        // Also covers the call without a sheet name or an error string, both of which are
        // optional.
        QVERIFY(ExportXlsx(rows, path));
        ZipReader zip(path);
        QVERIFY2(zip.isOpen(), qPrintable(zip.loadError()));
        const QString sheet = QString::fromUtf8(zip.entry("xl/worksheets/sheet1.xml"));
        // Finding the title first shows that the sheet was really read, so the empty result for A2
        // means that no data row was written.
        QVERIFY(cellXml(sheet, QStringLiteral("A1")).contains(QStringLiteral("<t>کد</t>")));
        QVERIFY(cellXml(sheet, QStringLiteral("A2")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTableExport)
#include "tst_tableexport.moc"
