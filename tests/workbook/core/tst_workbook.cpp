// Reading workbooks: cell references, the same workbook as .xls and as .xlsx (shared and
// inline strings), packages laid out the way other writers lay them out, and the files that
// cannot be read.
#include "fixtures/workbook/GenericWorkbooks.h"
#include "workbook/SheetModel.h"
#include "workbook/Workbook.h"

#include <QAbstractItemModelTester>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <list>
#include <zip.h>

namespace {

// A zip package with the given parts, written with libzip.
bool writePackage(const QString &path, const QList<QPair<QString, QByteArray>> &parts)
{
    // Opening with create and truncate replaces any archive already at the path, so a package
    // never inherits parts from an earlier one of the same name.
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    // A std::list never moves its elements, so the pointers handed to libzip stay valid while
    // later parts are appended; a growing vector could move the byte arrays themselves. The list
    // must stay in scope until zip_close has returned.
    std::list<QByteArray> keep; // libzip reads the buffers when it closes the archive
    for (const auto &part : parts) {
        const QByteArray &data = keep.emplace_back(part.second);
        // The last argument, 0, tells libzip not to free the buffer, because the byte array in the
        // list owns it.
        zip_source_t *source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        // On success the archive takes over the source and frees it later. On failure it still
        // belongs to the caller, hence the explicit free, which accepts the null left by a failed
        // zip_source_buffer.
        if (!source || zip_file_add(zip, part.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            // Discarding drops the archive without writing it, so a half-built package never
            // reaches the disk.
            zip_discard(zip);
            return false;
        }
    }
    // Nothing is compressed or written before this call, so this is where a full disk or an
    // unwritable path shows up. The list of buffers is destroyed only after the result has been
    // computed.
    return zip_close(zip) == 0;
}

// The list of content types is left empty, so a reader has to find the parts through the
// relationships rather than through declared types.
const QByteArray kContentTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";

// A package that differs from what libxlsxwriter writes: the workbook under book/ found
// through _rels/.rels, an absolute sheet target, a chart sheet, prefixed elements, cells
// without references, rich text with a phonetic guide, escaped characters, and every cell
// type.
QList<QPair<QString, QByteArray>> unusualPackage(const QByteArray &sheetXml)
{
    const QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"book/main.xml\"/>"
        "</Relationships>";
    // The chart sheet comes first, so a reader that counted it would put the worksheet at index 1.
    // The r:id values, not the order or the sheetId, tie each entry to its part in the
    // relationships below.
    const QByteArray workbook =
        "<x:workbook xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><x:sheets>"
        "<x:sheet name=\"Chart\" sheetId=\"1\" r:id=\"c1\"/>"
        "<x:sheet name=\"SHEET1\" sheetId=\"2\" r:id=\"s1\"/>"
        "</x:sheets></x:workbook>";
    // Targets come in two forms: a leading slash counts from the package root, the others from the
    // folder of the workbook part. So text.xml means book/text.xml, while /book/sheets/data.xml is
    // taken as it stands.
    const QByteArray workbookRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"c1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" Target=\"charts/c.xml\"/>"
        "<Relationship Id=\"s1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/book/sheets/data.xml\"/>"
        "<Relationship Id=\"t1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"text.xml\"/>"
        "</Relationships>";
    // Cells refer to these strings by position, 0 to 2. String 1 is split into two runs plus a
    // phonetic guide that is not part of the text. In string 2, _x000D_ stands for a carriage
    // return and _x005F_ for an underscore, so the tail decodes to the literal characters _x0041_
    // and must not be decoded a second time into "A".
    const QByteArray strings =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>plain</t></si>"
        "<si><r><rPr><b/></rPr><t>نام </t></r><r><t xml:space=\"preserve\">و نام خانوادگی</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>"
        "<si><t>line_x000D_break _x005F_x0041_</t></si>"
        "</sst>";
    // The shared strings are stored as BOOK/TEXT.XML although the relationship resolves to
    // book/text.xml, so the part is found only if names are matched without regard to case. The
    // tests on oversized parts look parts up by exactly these spellings.
    return {{QStringLiteral("[Content_Types].xml"), kContentTypes},
            {QStringLiteral("_rels/.rels"), rels},
            {QStringLiteral("book/main.xml"), workbook},
            {QStringLiteral("book/_rels/main.xml.rels"), workbookRels},
            {QStringLiteral("BOOK/TEXT.XML"), strings},
            {QStringLiteral("book/sheets/data.xml"), sheetXml}};
}

// A cell without a reference takes the column after the cell before it, and a row without a number
// the row after the one before it. Here the third cell jumps to D1, so C1 stays empty and the next
// cell lands in E1. Rows 3 and 4 are absent, and the last reference carries dollar signs.
const QByteArray kUnusualSheet =
    "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
    "<x:row r=\"1\">"
    "<x:c t=\"s\"><x:v>0</x:v></x:c>"                       // A1, no reference
    "<x:c t=\"s\"><x:v>1</x:v></x:c>"                       // B1
    "<x:c r=\"D1\" t=\"s\"><x:v>2</x:v></x:c>"
    "<x:c t=\"b\"><x:v>1</x:v></x:c>"                       // E1
    "</x:row>"
    "<x:row>"                                                // row 2, no number
    "<x:c r=\"A2\" t=\"str\"><x:f>B1&amp;\"!\"</x:f><x:v>computed</x:v></x:c>"
    "<x:c r=\"B2\" t=\"e\"><x:v>#N/A</x:v></x:c>"
    "<x:c r=\"C2\" t=\"inlineStr\"><x:is><x:t>inline متن</x:t></x:is></x:c>"
    "<x:c r=\"D2\" s=\"3\"/>"                                // styled, empty
    "<x:c r=\"E2\"><x:f>1+1</x:f><x:v>2</x:v></x:c>"
    "</x:row>"
    "<x:row r=\"5\"><x:c r=\"$C$5\"><x:v>1.5E3</x:v></x:c></x:row>"
    "</x:sheetData><x:mergeCells count=\"0\"/></x:worksheet>";

// ROSTIVAL_FIXTURES has to be a string literal supplied by the build, because it is joined to the
// next literal at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(ROSTIVAL_FIXTURES "/workbook/") + name;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table of rows for
// the slot it is named after. All tests share one temporary directory, removed with the object, so
// each test writes under file names of its own and only the generic workbooks are reused.
class TestWorkbook : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The generic workbook in `kind`: "xls" (committed), "xlsx" or "xlsx-inline" (written now).
    QString generic(const QString &kind)
    {
        if (kind == QLatin1String("xls"))
            return fixture(QStringLiteral("generic.xls"));
        // The kind is also the file name, so the shared-string and inline-string variants lie side
        // by side. Each is written on first use and then reused, so tests must copy these files
        // rather than change them.
        const QString path = m_dir.filePath(kind + QStringLiteral(".xlsx"));
        // If writing fails the result is an empty path, and the test that asked for the workbook
        // fails when it tries to use it.
        if (!QFile::exists(path) && !WriteFixtureXlsx(path, GenericWorkbooks::generic(), kind == QLatin1String("xlsx-inline")))
            return {};
        return path;
    }

private slots:
    // Rows and columns are expected counted from zero, while references count from one. Letters
    // work as digits in base 26 without a zero: AA is 1*26 + 1 = 27, so index 26, and XFD is
    // 24*676 + 6*26 + 4 = 16384, so index 16383.
    void cellReferences_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("A1") << "A1" << true << 0 << 0;
        QTest::newRow("Z9") << "Z9" << true << 8 << 25;
        QTest::newRow("AA1") << "AA1" << true << 0 << 26;
        QTest::newRow("AB12") << "AB12" << true << 11 << 27;
        QTest::newRow("lower case") << "ab12" << true << 11 << 27;
        QTest::newRow("anchored") << "$B$3" << true << 2 << 1;
        QTest::newRow("last cell") << "XFD1048576" << true << 1048575 << 16383;
        // From here on the references are invalid; their row and column are placeholders that the
        // test does not compare.
        QTest::newRow("empty") << "" << false << 0 << 0;
        QTest::newRow("letters only") << "AB" << false << 0 << 0;
        QTest::newRow("digits only") << "12" << false << 0 << 0;
        QTest::newRow("row 0") << "A0" << false << 0 << 0;
        QTest::newRow("column past XFD") << "XFE1" << false << 0 << 0;
        QTest::newRow("row past the last") << "A1048577" << false << 0 << 0;
        QTest::newRow("digits first") << "1A" << false << 0 << 0;
        QTest::newRow("trailing letter") << "A1B" << false << 0 << 0;
    }

    void cellReferences()
    {
        QFETCH(QString, reference);
        QFETCH(bool, valid);
        QFETCH(int, row);
        QFETCH(int, column);
        // Starting from -1, which no valid row expects, shows up a parser that reports success
        // without filling in the position.
        int gotRow = -1, gotColumn = -1;
        QCOMPARE(ParseCellReference(reference, &gotRow, &gotColumn), valid);
        // Only the return value is checked for a refused reference; what the parser leaves in the
        // two outputs is not laid down here.
        if (!valid)
            return;
        QCOMPARE(gotRow, row);
        QCOMPARE(gotColumn, column);
        // Takes the way back from index to letters. The expected value is the reference in
        // capitals without dollar signs and digits, so "$B$3" must give "B" and "ab12" must give
        // "AB".
        QCOMPARE(ColumnLetters(column), reference.toUpper().remove(QLatin1Char('$')).remove(QRegularExpression(QStringLiteral("\\d"))));
    }

    void cellText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << QVariant(12.0) << "12";
        QTest::newRow("negative whole") << QVariant(-7.0) << "-7";
        QTest::newRow("fraction") << QVariant(2.5) << "2.5";
        // The sum of these two doubles is not the double nearest to 0.3, so it takes seventeen
        // digits to tell them apart. Rounding to fewer would print a different number.
        QTest::newRow("shortest form") << QVariant(0.1 + 0.2) << "0.30000000000000004";
        // This value is below 2^53 = 9007199254740992, so a double holds it exactly and every
        // digit must survive, with no exponent. Long identity numbers in a sheet depend on this.
        QTest::newRow("sixteen digits") << QVariant(6104337812345678.0) << "6104337812345678";
        QTest::newRow("huge") << QVariant(1e20) << "1e+20";
        QTest::newRow("true") << QVariant(true) << "TRUE";
        QTest::newRow("text") << QVariant(QStringLiteral("متن")) << "متن";
        QTest::newRow("empty") << QVariant() << "";
    }

    void cellText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(WorkbookCellText(value), text);
    }

    void readsTheSameWorkbookInEveryFormat_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx shared strings") << "xlsx";
        QTest::newRow("xlsx inline strings") << "xlsx-inline";
    }

    void readsTheSameWorkbookInEveryFormat()
    {
        QFETCH(QString, kind);
        TWorkbook book;
        QVERIFY2(book.open(generic(kind)), qPrintable(book.errorDetail()));
        QCOMPARE(book.format(), kind == QLatin1String("xls") ? TWorkbook::Format::Xls : TWorkbook::Format::Xlsx);
        QCOMPARE(book.sheetNames(), (QStringList{"Sheet1", "دوم", "Empty"}));
        QCOMPARE(book.sheetIndex(QStringLiteral("دوم")), 1);
        QCOMPARE(book.sheetIndex(QStringLiteral("sheet1")), 0); // letter case aside
        QCOMPARE(book.sheetIndex(QStringLiteral("Sheet 1")), -1);

        const TSheetGrid grid = book.readSheet(0);
        QCOMPARE(book.error(), TWorkbook::Error::None);
        QCOMPARE(grid.name, QStringLiteral("Sheet1"));
        // The counts run to the farthest filled cell, gaps included: the cell "far" at row index
        // 11 and column index 27 (AB12) gives 12 rows and 28 columns.
        QCOMPARE(grid.rowCount(), 12);
        QCOMPARE(grid.columnCount(), 28);

        QCOMPARE(grid.cell(0, 0), QVariant(QStringLiteral("متن فارسی با يای عربی")));
        QCOMPARE(grid.cell(0, 1), QVariant(12.0));
        QCOMPARE(grid.cell(0, 2), QVariant(2.5));
        // FreeXL skips the boolean cells of Excel 97-2003 files.
        QCOMPARE(grid.cell(0, 3), kind == QLatin1String("xls") ? QVariant() : QVariant(true));
        // A gap in a row reads as an invalid QVariant, not as an empty string, so callers can tell
        // that the cell holds nothing.
        QVERIFY(!grid.cell(0, 4).isValid());
        QCOMPARE(grid.cell(0, 5), QVariant(QStringLiteral("after a gap")));
        QVERIFY(grid.row(1).isEmpty());
        QCOMPARE(grid.cell(2, 0), QVariant(QStringLiteral("row 3")));
        QCOMPARE(grid.cell(2, 1), QVariant(-7.0));
        QCOMPARE(grid.cell(2, 2), QVariant(0.001));
        QCOMPARE(grid.text(2, 4), QStringLiteral("1234567890123"));
        QCOMPARE(grid.cell(11, 27), QVariant(QStringLiteral("far")));
        // Reading outside the grid, past the end or at a negative index, is allowed and gives an
        // invalid value, so callers need no bounds check of their own.
        QVERIFY(!grid.cell(11, 28).isValid());
        QVERIFY(!grid.cell(12, 0).isValid());
        QVERIFY(!grid.cell(-1, 0).isValid());

        const TSheetGrid second = book.readSheet(1);
        QCOMPARE(second.name, QStringLiteral("دوم"));
        QCOMPARE(second.cell(0, 0), QVariant(QStringLiteral("second")));
        QCOMPARE(second.cell(0, 1), QVariant(3.0));
        // A sheet without cells is a valid sheet with no rows, not an error.
        QCOMPARE(book.readSheet(2).rowCount(), 0);
    }

    void formatIsToldByContentNotName()
    {
        const QString xlsAsXlsx = m_dir.filePath(QStringLiteral("really-xls.xlsx"));
        const QString xlsxAsXls = m_dir.filePath(QStringLiteral("really-xlsx.xls"));
        // The files are copied under the wrong extension, which leaves the shared generic
        // workbooks as they are for the other tests.
        QVERIFY(QFile::copy(generic(QStringLiteral("xls")), xlsAsXlsx));
        QVERIFY(QFile::copy(generic(QStringLiteral("xlsx")), xlsxAsXls));
        TWorkbook book;
        QVERIFY(book.open(xlsAsXlsx));
        QCOMPARE(book.format(), TWorkbook::Format::Xls);
        // The same object opens a second file without being closed first, so open must replace the
        // format and sheets of the first one.
        QVERIFY(book.open(xlsxAsXls));
        QCOMPARE(book.format(), TWorkbook::Format::Xlsx);
        QCOMPARE(book.readSheet(0).cell(11, 27), QVariant(QStringLiteral("far")));
    }

    void readsPackagesOfOtherWriters()
    {
        const QString path = m_dir.filePath(QStringLiteral("unusual.xlsx"));
        QVERIFY(writePackage(path, unusualPackage(kUnusualSheet)));
        TWorkbook book;
        QVERIFY2(book.open(path), qPrintable(book.errorDetail()));
        QCOMPARE(book.sheetNames(), QStringList{"SHEET1"}); // the chart sheet holds no cells
        // The index counts only sheets that can be read, so SHEET1 is 0 although it is the second
        // entry in the workbook part.
        QCOMPARE(book.sheetIndex(QStringLiteral("Sheet1")), 0);

        const TSheetGrid grid = book.readSheet(0);
        QVERIFY2(book.error() == TWorkbook::Error::None, qPrintable(book.errorDetail()));
        QCOMPARE(grid.cell(0, 0), QVariant(QStringLiteral("plain")));
        QCOMPARE(grid.cell(0, 1), QVariant(QStringLiteral("نام و نام خانوادگی"))); // runs joined, no guide
        QVERIFY(!grid.cell(0, 2).isValid());
        QCOMPARE(grid.cell(0, 3), QVariant(QStringLiteral("line\rbreak _x0041_")));
        QCOMPARE(grid.cell(0, 4), QVariant(true));
        // For formula cells the stored result is read, not the formula. An error value such as
        // #N/A arrives as plain text, and a cell with a style but no value stays invalid.
        QCOMPARE(grid.cell(1, 0), QVariant(QStringLiteral("computed")));
        QCOMPARE(grid.cell(1, 1), QVariant(QStringLiteral("#N/A")));
        QCOMPARE(grid.cell(1, 2), QVariant(QStringLiteral("inline متن")));
        QVERIFY(!grid.cell(1, 3).isValid());
        QCOMPARE(grid.cell(1, 4), QVariant(2.0));
        QCOMPARE(grid.cell(4, 2), QVariant(1500.0));
        // Row 5 holds the last cell, C5, and column E the rightmost ones, E1 and E2, so both
        // counts are 5 although they come from different cells.
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.columnCount(), 5);
    }

    void readsFormulaResultsAndRichText()
    {
        const QString path = m_dir.filePath(QStringLiteral("formulas.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        worksheet_write_number(ws, 0, 0, 12, nullptr);
        // The library does not calculate formulas; the caller supplies the result to store. The 24
        // and the "ab" read back below are therefore the stored values.
        worksheet_write_formula_num(ws, 0, 1, "=A1*2", nullptr, 24);
        worksheet_write_formula_str(ws, 0, 2, "=\"a\"&\"b\"", nullptr, "ab");
        lxw_format *bold = workbook_add_format(wb);
        format_set_bold(bold);
        lxw_rich_string_tuple first = {bold, const_cast<char *>("کد ")};
        lxw_rich_string_tuple second = {nullptr, const_cast<char *>("کارمند")};
        // The null pointer ends the list of runs, which has no separate count. A run with a null
        // format uses the default font.
        lxw_rich_string_tuple *runs[] = {&first, &second, nullptr};
        worksheet_write_rich_string(ws, 1, 0, runs, nullptr);
        // Closing writes the file and frees the workbook with its sheets and formats, so none of
        // the pointers above may be used afterwards and the file can be read only from here on.
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

        const TSheetRead read = ReadWorkbookSheet(path, QStringLiteral("Sheet1"));
        QVERIFY2(read.ok, qPrintable(read.detail));
        QCOMPARE(read.grid.cell(0, 1), QVariant(24.0));
        QCOMPARE(read.grid.cell(0, 2), QVariant(QStringLiteral("ab")));
        QCOMPARE(read.grid.cell(1, 0), QVariant(QStringLiteral("کد کارمند")));
    }

    void readWorkbookSheetTellsAMissingSheet()
    {
        // A missing sheet is not an error of the file: ok and sheetFound are false, error stays
        // None, and the list of sheets is still filled so that a caller can offer the names that
        // exist.
        const TSheetRead read = ReadWorkbookSheet(generic(QStringLiteral("xlsx")), QStringLiteral("Personnel"));
        QVERIFY(!read.ok);
        QVERIFY(!read.sheetFound);
        QCOMPARE(read.error, TWorkbook::Error::None);
        QCOMPARE(read.sheets, (QStringList{"Sheet1", "دوم", "Empty"}));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        QFile xlsx(generic(QStringLiteral("xlsx")));
        QVERIFY(xlsx.open(QIODevice::ReadOnly));
        // The bytes of a real workbook are needed for the row that is cut in half. A zip keeps its
        // directory at the end, so the first half still begins like a package but can no longer be
        // listed, which makes it Damaged rather than NotAWorkbook.
        const QByteArray whole = xlsx.readAll();

        QTest::newRow("missing") << "missing.xls" << QByteArray() << int(TWorkbook::Error::FileNotFound);
        QTest::newRow("text file") << "notes.xls" << QByteArray("کد کارمند,نام\n1,a\n") << int(TWorkbook::Error::NotAWorkbook);
        QTest::newRow("empty file") << "empty.xlsx" << QByteArray("") << int(TWorkbook::Error::NotAWorkbook);
        QTest::newRow("cut short package") << "cut.xlsx" << whole.left(whole.size() / 2) << int(TWorkbook::Error::Damaged);
        // The leading signature decides between the two errors: with it the file claims to be an
        // old workbook and is Damaged, without it, like the text file, it is NotAWorkbook.
        QTest::newRow("compound file of garbage") << "garbage.xls" << compound + QByteArray(4096, '\x5a')
                                                  << int(TWorkbook::Error::Damaged);
    }

    void unreadableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        const QString path = m_dir.filePath(name);
        // The row named "missing" is the one for which no file is created. The empty file does get
        // created, with no bytes in it, so the two cases stay apart.
        if (!name.startsWith(QLatin1String("missing"))) {
            // The file object lives only in this block, so it is flushed and closed before the
            // workbook opens the same path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        TWorkbook book;
        QVERIFY(!book.open(path));
        QVERIFY(!book.isOpen());
        QCOMPARE(int(book.error()), error);
        QVERIFY(!book.errorDetail().isEmpty());
        QVERIFY(book.sheetNames().isEmpty());
        // The one-call function must report the same error as opening the workbook by hand.
        const TSheetRead read = ReadWorkbookSheet(path, QStringLiteral("Sheet1"));
        QVERIFY(!read.ok);
        QCOMPARE(int(read.error), error);
    }

    void packagesThatAreNoWorkbook()
    {
        // A zip without a workbook part.
        const QString other = m_dir.filePath(QStringLiteral("other.xlsx"));
        QVERIFY(writePackage(other, {{QStringLiteral("hello.txt"), QByteArray("hello")}}));
        TWorkbook book;
        QVERIFY(!book.open(other));
        QCOMPARE(book.error(), TWorkbook::Error::NotAWorkbook);

        // A broken sheet part: the workbook opens, the sheet does not read.
        const QString broken = m_dir.filePath(QStringLiteral("broken.xlsx"));
        // The cell element is never closed, so the XML breaks off inside the sheet. Opening still
        // succeeds, and the failure belongs to readSheet, which returns an empty grid instead of
        // the part it had read.
        QVERIFY(writePackage(broken, unusualPackage("<worksheet><sheetData><row><c><v>1</v></row>")));
        QVERIFY(book.open(broken));
        const TSheetGrid grid = book.readSheet(0);
        QCOMPARE(book.error(), TWorkbook::Error::Damaged);
        QCOMPARE(grid.rowCount(), 0);

        // A cell pointing past the shared strings.
        const QString pastEnd = m_dir.filePath(QStringLiteral("past-end.xlsx"));
        // The package has three shared strings, so index 9 points at nothing. The whole sheet is
        // refused, with the cell named in the detail, rather than the cell being left blank
        // unnoticed.
        QVERIFY(writePackage(pastEnd, unusualPackage("<worksheet><sheetData><row r=\"1\"><c r=\"B1\" t=\"s\"><v>9</v></c>"
                                                     "</row></sheetData></worksheet>")));
        const TSheetRead read = ReadWorkbookSheet(pastEnd, QStringLiteral("Sheet1"));
        QVERIFY(!read.ok);
        QCOMPARE(read.error, TWorkbook::Error::Damaged);
        QVERIFY2(read.detail.contains(QLatin1String("B1")), qPrintable(read.detail));
    }

    // Cells placed where no personnel sheet reaches: refused as a damaged workbook, quickly and
    // without allocating for the empty rows and columns before them.
    void farAwayCellsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        // This is the largest 32-bit signed integer, so adding one to it while counting rows would
        // overflow. The cell has no reference, so the row number alone places it.
        QTest::newRow("row 2147483647") << QByteArray("<row r=\"2147483647\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>");
        QTest::newRow("row 100000000") << QByteArray("<row r=\"100000000\"><c r=\"A100000000\"><v>1</v></c></row>");
        QTest::newRow("last row of a sheet") << QByteArray("<row r=\"1048576\"><c r=\"B1048576\"><v>1</v></c></row>");
        QByteArray xfd;
        // Each row holds a single cell, but in column 16384. Storing the empty cells before it
        // would take 20000 * 16384, about 328 million entries.
        for (int r = 1; r <= 20000; ++r)
            xfd += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
        QTest::newRow("20000 cells in column XFD") << xfd;
        // Within the row and column limits one by one, but 5000 rows of 1000 cells each.
        QByteArray wide;
        // Column ALL is 1*676 + 12*26 + 12 = 1000, so each row reaches exactly 1000 cells wide.
        for (int r = 1; r <= 5000; ++r)
            wide += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"ALL" + QByteArray::number(r) + "\"><v>1</v></c></row>";
        QTest::newRow("five million cells") << wide;
    }

    void farAwayCellsAreRefused()
    {
        QFETCH(QByteArray, sheetData);
        const QString path = m_dir.filePath(QStringLiteral("far-%1.xlsx").arg(QTest::currentDataTag()));
        // A good cell in A1 comes before the far ones, so the empty grid checked below shows that
        // a refusal also drops what was already read.
        QVERIFY(writePackage(path, unusualPackage("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                                  + sheetData + "</sheetData></worksheet>")));
        TWorkbook book;
        QVERIFY(book.open(path));
        const TSheetGrid grid = book.readSheet(0);
        QCOMPARE(book.error(), TWorkbook::Error::Damaged);
        QCOMPARE(grid.rowCount(), 0);
        QVERIFY2(book.errorDetail().contains(QLatin1String("beyond")), qPrintable(book.errorDetail()));

        const TSheetRead read = ReadWorkbookSheet(path, QStringLiteral("Sheet1"));
        QVERIFY(!read.ok);
        // The sheet exists and only its content was refused, which sets this apart from a workbook
        // that lacks the sheet.
        QVERIFY(read.sheetFound);
        QCOMPARE(read.error, TWorkbook::Error::Damaged);
    }

    void theGridHoldsWhatASheetOfPersonnelNeeds()
    {
        TSheetGrid grid;
        // Indexes count from zero, so the limit less one is the last position accepted and the
        // limit itself the first one refused.
        QVERIFY(grid.setCell(TSheetGrid::MaxRows - 1, 3, 1.0));
        QVERIFY(grid.setCell(0, TSheetGrid::MaxColumns - 1, QStringLiteral("x")));
        QVERIFY(!grid.setCell(TSheetGrid::MaxRows, 0, 1.0));
        QVERIFY(!grid.setCell(0, TSheetGrid::MaxColumns, 1.0));
        QVERIFY(grid.setCell(5, 0, QVariant())); // empty cells are always welcome
        // Only two filled cells push both counts to their limits: rows and columns are counted to
        // the farthest cell, not by how many are filled. The refused cells and the empty one leave
        // the counts alone.
        QCOMPARE(grid.rowCount(), TSheetGrid::MaxRows);
        QCOMPARE(grid.columnCount(), TSheetGrid::MaxColumns);
        QCOMPARE(grid.text(TSheetGrid::MaxRows - 1, 3), QStringLiteral("1"));
    }

    // A small package whose part inflates far beyond any workbook's is refused before it is
    // unpacked, and said to be too large rather than missing or damaged.
    void partsThatInflateTooFarAreRefused_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("sheet") << QStringLiteral("book/sheets/data.xml");
        QTest::newRow("shared strings") << QStringLiteral("BOOK/TEXT.XML");
        QTest::newRow("workbook") << QStringLiteral("book/main.xml");
    }

    void partsThatInflateTooFarAreRefused()
    {
        QFETCH(QString, part);
        QList<QPair<QString, QByteArray>> parts = unusualPackage(kUnusualSheet);
        // The part is padded with blanks after its last tag, where XML allows them, so its size is
        // the only thing wrong with it. The names must match those in unusualPackage letter for
        // letter, or nothing would be padded.
        for (auto &p : parts) {
            if (p.first == part)
                p.second += QByteArray(int(TWorkbook::MaxPartBytes) + 1024, ' ');
        }
        const QString path = m_dir.filePath(QStringLiteral("bomb-%1.xlsx").arg(QTest::currentDataTag()));
        QVERIFY(writePackage(path, parts));
        // Blanks compress to almost nothing, so the file stays small. That proves the refusal
        // comes from the unpacked size and not from the size of the file.
        QVERIFY(QFileInfo(path).size() < 2 * 1024 * 1024);
        // Frees the padded part, more than 64 MB, before the workbook is read.
        parts.clear();

        const TSheetRead read = ReadWorkbookSheet(path, QStringLiteral("Sheet1"));
        QVERIFY(!read.ok);
        QCOMPARE(read.error, TWorkbook::Error::TooLarge);
        QVERIFY2(read.detail.contains(QLatin1String("more than 64 MB")), qPrintable(read.detail));
    }

    // An .xls whose sheet table cannot be read is damaged, not a workbook without "Sheet1".
    void anXlsWithoutItsSheetTableIsDamaged()
    {
        QFile source(fixture(QStringLiteral("generic.xls")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // BOUNDSHEET records (0x0085) name the sheets; turn each into an unknown record.
        // Layout: type(2) size(2) position(4) state(1) kind(1) length(1) flags(1) name, the
        // name one or two bytes a character as the flags say.
        int patched = 0;
        // Searches every byte position instead of walking the records, so the two type bytes can
        // also turn up by chance inside other data; the checks on size, length and flags sort
        // those out.
        for (qsizetype at = 0; at + 12 <= bytes.size(); ++at) {
            if (bytes.at(at) != '\x85' || bytes.at(at + 1) != '\0')
                continue;
            // Numbers in the file are stored low byte first, and the casts to unsigned keep bytes
            // above 0x7F from turning negative.
            const int size = quint8(bytes.at(at + 2)) | (quint8(bytes.at(at + 3)) << 8);
            const int length = quint8(bytes.at(at + 10));
            const int flags = quint8(bytes.at(at + 11));
            // The eight fixed bytes after type and size plus the name must add up to the record
            // size: "Sheet1" in single bytes gives 8 + 6 = 14, and a name of three two-byte
            // characters 8 + 3*2 = 14 as well.
            if (length > 0 && (flags == 0 || flags == 1) && size == 8 + length * (flags + 1)) {
                // Only the type changes. The size stays, so a reader can still step over the
                // record and finds all later ones where they were.
                bytes[at] = '\x7F';
                ++patched;
            }
        }
        // One record for each of the three sheets. Any other count means the search missed a
        // record or hit foreign data, and the check below would prove nothing.
        QCOMPARE(patched, 3);
        const QString path = m_dir.filePath(QStringLiteral("no-sheet-table.xls"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closed by hand because the object is still in scope when the file is read; otherwise
        // part of the bytes could still sit in its buffer.
        out.close();

        const TSheetRead read = ReadWorkbookSheet(path, QStringLiteral("Sheet1"));
        QVERIFY(!read.ok);
        QCOMPARE(read.error, TWorkbook::Error::Damaged);
    }

    void sheetModelShowsTheSheet()
    {
        TSheetGrid grid;
        grid.setCell(0, 0, QStringLiteral("کد"));
        grid.setCell(0, 2, QStringLiteral("نام"));
        grid.setCell(1, 0, 5.0);
        grid.setCell(3, 2, QStringLiteral("x"));
        TSheetTableModel model;
        // The tester listens to the model from here on and checks its signals and indexes at each
        // reset, reporting breaches as test failures. It is declared after the model, so it is
        // destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // With true, the first row of the sheet supplies the column titles and leaves the data:
        // four rows become three, and model row 0 is workbook row 2. A column without a title
        // falls back to its letter.
        model.setSheet(grid, true);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("کد"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B")); // no title
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("نام"));
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 2); // the workbook's row numbers
        QCOMPARE(model.headerData(2, Qt::Vertical).toInt(), 4);
        // The display role gives the cell as text, the edit role the value with its own type.
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("5"));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), QVariant(5.0));
        QCOMPARE(model.data(model.index(2, 2)).toString(), QStringLiteral("x"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QString());

        // A second sheet replaces the first without a clear in between. With false the first row
        // counts as data again, so there are four rows, headed by letters and numbered from 1.
        model.setSheet(grid, false);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("نام"));

        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }
};

// Runs the tests with a core application only, as neither the reader nor the table model needs a
// display. The moc output is included below because the class with Q_OBJECT is defined in a source
// file, not a header.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
