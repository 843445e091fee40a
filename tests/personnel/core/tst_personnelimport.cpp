// Personnel import from workbooks: every case runs on the committed Excel 97-2003 file and
// on the same workbook written as .xlsx, into the real database.
#include "fixtures/workbook/PersonnelWorkbooks.h"
#include "personnel/core/Dic.h"
#include "personnel/core/PersonnelImport.h"
#include "support/TestBackend.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {

using namespace PersonnelWorkbooks;

// The success message. ExcelDoneText begins with it and adds a line break when there is more to
// report, such as new list entries or skipped rows.
const QString kSaved = QStringLiteral("اطلاعات با موفقیت ثبت شد");

// Reads a person's row as a map from column name to value; no such person gives an empty map. A
// NULL column is in the map as a null value, but a name that is not a column reads as null too, so
// the names used in isNull() checks must be spelled exactly.
QVariantMap person(TDM &dm, int code)
{
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT * FROM PersonalInfo_tbl WHERE PersonalCode = %1").arg(code));
    q.open();
    QVariantMap row;
    if (q.isEmpty())
        return row;
    for (const QString &field : q.fieldNames())
        row.insert(field, q.value(field));
    return row;
}

int personCount(TDM &dm)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalInfo_tbl")).toInt();
}

// Gives a reference so that tests can read title and caption directly. An unknown column ends the
// test program at once, because there would be nothing to refer to.
const TExcelOptionalColumn &optional(const char *column)
{
    const TExcelOptionalColumn *col = FindExcelOptionalColumn(QLatin1String(column));
    if (!col)
        qFatal("no optional column %s", column);
    return *col;
}

} // namespace

// The tests share m_dir, where the .xlsx workbooks are written and which is removed with the
// object, but they use separate databases. ImportExcel starts from a file; ImportExcelSheet takes
// a grid built in memory and serves the cases that need cells no fixture has.
class TestPersonnelImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Workbook `name` as the committed .xls or as .xlsx written now.
    QString workbookFile(const QString &name, const QString &format)
    {
        // Any format other than "xls" leads to the .xlsx branch below.
        if (format == QLatin1String("xls"))
            return QStringLiteral(ROSTIVAL_FIXTURES "/workbook/") + name + QStringLiteral(".xls");
        const QString path = m_dir.filePath(name + QStringLiteral(".xlsx"));
        // The file is written on first use and shared by the later tests of the run, so a test
        // must not change it. The test that needs a damaged workbook therefore writes one under
        // its own name.
        if (!QFile::exists(path) && !WriteFixtureXlsx(path, workbook(name)))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The data rows shared by the tests that differ in nothing but the file format.
    static void addFormats()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }

private slots:
    void fullImport_data() { addFormats(); }
    // Imports the whole workbook with every optional column chosen, then compares three persons
    // cell by cell: 101 is filled in properly, 102 has values typed as text, and 103 has gaps and
    // an invalid date.
    void fullImport()
    {
        QFETCH(QString, format);
        TestHome home;
        const TExcelImport result = ImportExcel(home.dm(), workbookFile(QStringLiteral("full"), format),
                                                AllExcelOptionalColumns());
        QVERIFY2(!result.stopped(), qPrintable(ExcelStopText(result)));
        QCOMPARE(result.dataRows, 3);
        QCOMPARE(result.imported, 3);
        QVERIFY(result.skipped.isEmpty());
        // The lists were empty: every reference name was added to its list and is reported.
        QVERIFY(ExcelDoneText(result).startsWith(kSaved + QLatin1Char('\n')));
        QCOMPARE(personCount(home.dm()), 3);

        // 101: Persian text intact, numbers read as text without a fraction, every date and
        // its int companion, every wage item.
        const QVariantMap a = person(home.dm(), 101);
        // The first sample person is the source of row 101. Its values are found by workbook
        // title, while the imported row is read by column name; ExcelColumns() links the two.
        const Person source = samplePeople().at(0);
        for (const TExcelColumn &col : ExcelColumns()) {
            // Columns that are not text, such as the personnel code, are left out, since the
            // comparison is between texts.
            if (!col.text)
                continue;
            QCOMPARE(a.value(QLatin1String(col.column)).toString(), WorkbookCellText(source.value(col.title)));
        }
        QCOMPARE(a.value("Name").toString(), QStringLiteral("علی"));
        // Free text keeps its Persian digits, here the 12 of the house number; turning them into
        // Latin digits is for values that are read as numbers or dates.
        QCOMPARE(a.value("Address").toString(), QStringLiteral("تهران، خیابان آزادی، پلاک ۱۲"));
        // The leading zeros must survive, which they would not if the value passed through a
        // number.
        QCOMPARE(a.value("NationalCode").toString(), QStringLiteral("0012345678"));
        QCOMPARE(a.value("NumChild").toString(), QStringLiteral("2"));
        // Sixteen digits do not fit a 32-bit integer and must not turn into a rounded or exponent
        // form on their way to text.
        QCOMPARE(a.value("CartBank").toString(), QStringLiteral("6104337812345678"));
        QCOMPARE(a.value("Unit").toString(), QStringLiteral("اداری"));
        QCOMPARE(a.value("BirthDate").toString(), QStringLiteral("1365/04/12"));
        QCOMPARE(a.value("intBirthDate").toInt(), 13650412);
        QCOMPARE(a.value("EndDateNoAddiction").toString(), QStringLiteral("1400/02/10"));
        QCOMPARE(a.value("intEndDateNoAddiction").toInt(), 14000210);
        const QStringList wages = wageColumns();
        QCOMPARE(wages.size(), 24);
        // The expected amount depends on the person's code and on the position in wageColumns(),
        // so the order of that list matters here.
        for (int i = 0; i < wages.size(); ++i)
            QCOMPARE(a.value(wages.at(i)).toInt(), wageValue(101, i));
        // Columns the workbook does not fill stay empty.
        for (const char *column : {"FieldOfStudy", "FieldOfStudyID", "ContractNumber", "Image", "TotalLeaveHour",
                                   "FormWageID"})
            QVERIFY2(a.value(QLatin1String(column)).isNull(), column);
        // Each reference name must have received an ID, although the lists were empty before the
        // import. The values do not matter here; the next test checks which entry is meant.
        for (const char *column : {"EducationID", "InsuranceID", "EmploymentTypeID", "UnitID", "BankID"})
            QVERIFY2(a.value(QLatin1String(column)).toInt() > 0, column);

        // 102: code and a wage item typed as text (Persian digits, separators), dates with
        // Persian digits and without padding.
        const QVariantMap b = person(home.dm(), 102);
        QCOMPARE(b.value("LastName").toString(), QStringLiteral("کاظمی"));
        QCOMPARE(b.value("BaseSalary").toInt(), 1200000);
        QCOMPARE(b.value("BaseYears").toInt(), wageValue(102, 1));
        QCOMPARE(b.value("BirthDate").toString(), QStringLiteral("1370/01/05"));
        // Month 1 and day 5 are padded to two digits in the text, and the number follows from the
        // same parts: 1370 * 10000 + 1 * 100 + 5 = 13700105.
        QCOMPARE(b.value("intBirthDate").toInt(), 13700105);
        QCOMPARE(b.value("DatePickerStart").toString(), QStringLiteral("1401/07/01"));
        QCOMPARE(b.value("intDatePickerStart").toInt(), 14010701);
        QVERIFY(b.value("FatherName").isNull());

        // 103: a date that is no date keeps its text without an int; empty cells stay empty.
        const QVariantMap c = person(home.dm(), 103);
        // Name and last name keep the Arabic yeh of the workbook. The letters are made equal for
        // matching list entries and titles, not for storing a person's own name.
        QCOMPARE(c.value("Name").toString(), QStringLiteral("علي"));
        QCOMPARE(c.value("LastName").toString(), QStringLiteral("نوري"));
        QCOMPARE(c.value("BirthDate").toString(), QStringLiteral("نامشخص"));
        // NULL and not 0 marks a date without a number, so the row cannot pass for one with a very
        // early date.
        QVERIFY(c.value("intBirthDate").isNull());
        QVERIFY(c.value("DatePickerEnd").isNull());
        QCOMPARE(c.value("Loan").toInt(), 250000);
        QCOMPARE(c.value("TotalMozd").toInt(), 9000000);
        // toInt() gives 0 for a NULL as well, so this says that no amount arrived, not which of
        // the two is stored; nothingChosen() tells them apart.
        QCOMPARE(c.value("BaseSalary").toInt(), 0);
    }

    // Names from reference lists are matched to their entries as the search box matches
    // (Arabic yeh and kaf, Persian digits, spaces); a name no entry has is added to its list
    // once and reported; an empty name stays without an ID.
    void referenceNamesFindTheirListEntries_data() { addFormats(); }
    // Four entries are put into the lists in spellings that differ from the workbook, then the
    // import has to find three of them and add what is missing. A small second sheet checks that
    // added entries are found again.
    void referenceNamesFindTheirListEntries()
    {
        QFETCH(QString, format);
        TestHome home;
        TDM &dm = home.dm();
        // Returns the ID of the new entry, which the checks below expect in the person's row. The
        // kind has to be a known one, as the lookup result is used without a test.
        auto addEntry = [&](int kind, const QString &name) {
            TDicMaper d;
            d.Parent = QString::number(kind);
            d.Comment = name;
            d.Title = FindDicKind(kind)->title;
            return InsertDic(dm, d);
        };
        const int degree = addEntry(dkEducation, QStringLiteral("كارشناسي"));   // Arabic kaf and yeh
        // The blanks around the name are stored in the list itself, so both sides have to be
        // cleaned for the comparison, not just the workbook's cell.
        const int bank = addEntry(dkBank, QStringLiteral("  ملت "));
        const int employment = addEntry(dkEmploymentType, QStringLiteral("قرارداد\u200Cی")); // with ZWNJ
        // Person 102 is in the unit without the number. Matching by beginning or by containing
        // would pick this entry; the whole name has to agree.
        addEntry(dkUnit, QStringLiteral("مالی ۲")); // another unit, not to be confused

        // Nothing is chosen, yet the references must be resolved: they belong to the columns that
        // are read in any case.
        const TExcelImport result = ImportExcel(dm, workbookFile(QStringLiteral("full"), format), {});
        QVERIFY2(!result.stopped(), qPrintable(ExcelStopText(result)));
        QCOMPARE(result.imported, 3);

        const QVariantMap a = person(dm, 101);
        QCOMPARE(a.value("EducationID").toInt(), degree);
        // The row takes over the entry's spelling with the Arabic letters, so the stored name and
        // the entry behind the ID read the same.
        QCOMPARE(a.value("Education").toString(), QStringLiteral("كارشناسي")); // the list's spelling
        QCOMPARE(a.value("BankID").toInt(), bank);
        QCOMPARE(a.value("EmploymentTypeID").toInt(), employment);

        // Added: the insurer of 101 and the units of 101 and 102, each once.
        const auto entryId = [&](int kind, const QString &name) {
            // Searches for the exact text, without the tolerant matching, so it also shows the
            // spelling under which a new entry was stored.
            return dm.scalar(QStringLiteral("SELECT ID FROM Dic_tbl WHERE Parent = ? AND Comment = ?"), {kind, name}).toInt();
        };
        const int insurer = entryId(dkInsurance, QStringLiteral("تامین اجتماعی"));
        const int office = entryId(dkUnit, QStringLiteral("اداری"));
        const int finance = entryId(dkUnit, QStringLiteral("مالی"));
        QVERIFY(insurer > 0 && office > 0 && finance > 0);
        QCOMPARE(a.value("InsuranceID").toInt(), insurer);
        QCOMPARE(a.value("UnitID").toInt(), office);
        QCOMPARE(person(dm, 102).value("UnitID").toInt(), finance);
        QCOMPARE(dm.scalar(QStringLiteral("SELECT Title FROM Dic_tbl WHERE ID = ?"), {office}).toString(),
                 QStringLiteral("واحد سازمانی"));
        // Four entries were added above and three by the import: one insurer and two units. A name
        // added twice would show up here.
        QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Dic_tbl")).toInt(), 4 + 3);
        QCOMPARE(result.addedEntries.size(), 3);

        // 103 has no unit, bank, ...: no IDs.
        const QVariantMap c = person(dm, 103);
        // A missing reference is NULL and not 0, so it cannot be taken for an ID.
        for (const char *column : {"EducationID", "InsuranceID", "EmploymentTypeID", "UnitID", "BankID"})
            QVERIFY2(c.value(QLatin1String(column)).isNull(), column);

        // The message names what was added, list by list.
        const QString done = ExcelDoneText(result);
        QVERIFY2(done.startsWith(kSaved + QLatin1Char('\n')), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("واحد سازمانی : اداری")), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("واحد سازمانی : مالی")), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("بیمه تکمیلی : تامین اجتماعی")), qPrintable(done));
        // The bank was matched to an existing entry and therefore must not be reported as added.
        QVERIFY2(!done.contains(QStringLiteral("ملت")), qPrintable(done));

        // A second workbook reuses what the first one added.
        TSheetGrid sheet;
        // The heading of the code column is written out as users type it; the others come from
        // ExcelColumns(), whose order gives the column positions.
        sheet.setCell(0, 0, QStringLiteral("کد کارمند"));
        for (int i = 1; i < ExcelColumns().size(); ++i)
            sheet.setCell(0, i, ExcelColumns().at(i).title);
        // A number cell arrives as a double, so the code is given as 500.0.
        sheet.setCell(1, 0, 500.0);
        // The unit is addressed as the last of ExcelColumns(). If a column is added behind it,
        // this position has to change.
        sheet.setCell(1, ExcelColumns().size() - 1, QStringLiteral("اداري")); // unit, Arabic yeh
        const TExcelImport again = ImportExcelSheet(dm, sheet, {});
        QCOMPARE(again.imported, 1);
        // The cell is spelled with an Arabic yeh and the stored entry with a Persian one; the
        // match adds nothing and the person gets the ID from the first import.
        QVERIFY(again.addedEntries.isEmpty());
        QCOMPARE(person(dm, 500).value("UnitID").toInt(), office);
        QCOMPARE(person(dm, 500).value("Unit").toString(), QStringLiteral("اداری"));
    }

    // Imported text is cut to its column's width like any other write, and control characters
    // (Excel's _x0000_ escapes) do not reach the table.
    void importedTextIsCutAndCleaned()
    {
        // Row 0 gets all titles of ExcelColumns(), as a missing one would stop the import before
        // any text is looked at.
        TSheetGrid sheet;
        for (int i = 0; i < ExcelColumns().size(); ++i)
            sheet.setCell(0, i, ExcelColumns().at(i).title);
        // The address is located by its title, while name and last name are taken to be columns 1
        // and 2.
        const int nameAt = 1, lastNameAt = 2, addressAt = int(baseTitles().indexOf(titleOf("Address")));
        sheet.setCell(1, 0, 900.0);
        sheet.setCell(1, nameAt, QString(100000, QChar(0x0633)));
        // A null character, an escape and 0x85 are put between and behind the letters. They must
        // vanish without leaving a gap, so the two parts join into one word.
        sheet.setCell(1, lastNameAt, QStringLiteral("رضا") + QChar(0) + QStringLiteral("یی") + QChar(0x1B) + QChar(0x85));
        // Line break and tab are control characters as well, but they separate words, so each has
        // to become a space instead of disappearing.
        sheet.setCell(1, addressAt, QStringLiteral("تهران\nخیابان\tآزادی"));
        // A name as long as the column whose last character is a surrogate pair split by the cut.
        sheet.setCell(2, 0, 901.0);
        sheet.setCell(2, nameAt, QString(254, QLatin1Char('a')) + QStringLiteral("\U0001F600"));

        TestHome home;
        const TExcelImport result = ImportExcelSheet(home.dm(), sheet, {});
        QCOMPARE(result.imported, 2);
        const QVariantMap a = person(home.dm(), 900);
        QCOMPARE(a.value("Name").toString(), QString(255, QChar(0x0633)));
        QCOMPARE(a.value("LastName").toString(), QStringLiteral("رضایی"));
        QCOMPARE(a.value("Address").toString(), QStringLiteral("تهران خیابان آزادی"));
        // 254 letters and the surrogate pair make 256 units. Cutting at 255 would leave half a
        // pair, which is no valid character, so the cut goes back to 254.
        QCOMPARE(person(home.dm(), 901).value("Name").toString(), QString(254, QLatin1Char('a')));
        QCOMPARE(home.dm().scalar(QStringLiteral("SELECT MAX(LENGTH(Name)) FROM PersonalInfo_tbl")).toInt(), 255);
        // QVERIFY leaves just the lambda when it fails, not the test function; the failure is
        // still recorded and the loop over the rows goes on.
        home.dm().forEachRow(QStringLiteral("SELECT LastName FROM PersonalInfo_tbl"), {}, [](const TRow &row) {
            QVERIFY(!row.asString(QStringLiteral("LastName")).contains(QChar(0)));
        });
    }

    // A workbook with cells far beyond any personnel sheet is a damaged workbook: the import
    // stops with the damaged-file report and writes nothing.
    void farAwayCellsStopTheImport()
    {
        const QString path = m_dir.filePath(QStringLiteral("far.xlsx"));
        // The sheet needs the expected name, otherwise the import would stop with NoSheet before
        // it gets to the cell.
        TFixtureSheet far{ExcelImport::SheetName, {}};
        far.rows.resize(1);
        far.rows[0] = {QStringLiteral("کد کارمند")};
        QVERIFY(WriteFixtureXlsx(path, {far}));
        // Move the only cell to row 2147483647, past what we keep in memory.
        {
            int error = 0;
            // An .xlsx file is a zip archive, so the sheet's XML can be changed in place. The bare
            // block keeps the libzip handles and the buffer together and ends before the import
            // opens the file.
            zip_t *zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
            QVERIFY(zip);
            const zip_int64_t index = zip_name_locate(zip, "xl/worksheets/sheet1.xml", 0);
            QVERIFY(index >= 0);
            zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(index), 0);
            QVERIFY(file);
            // The buffer takes up to 65536 bytes, plenty for a sheet with one cell, and is then
            // shortened to the number of bytes read.
            QByteArray xml(1 << 16, '\0');
            xml.resize(qsizetype(zip_fread(file, xml.data(), zip_uint64_t(xml.size()))));
            zip_fclose(file);
            // Makes sure that the replacement below finds its target. If the writer's XML looked
            // different, replace() would do nothing and the test would import an intact workbook.
            QVERIFY(xml.contains("r=\"A1\""));
            // The row gets the largest signed 32-bit number, and the cell loses its own reference,
            // so nothing in the cell contradicts the row's new number.
            xml.replace("r=\"1\"", "r=\"2147483647\"").replace("r=\"A1\"", "");
            // The last argument 0 means that libzip neither copies nor frees the buffer. It is
            // read when the archive is closed, so xml has to live and stay unchanged until
            // zip_close().
            zip_source_t *source = zip_source_buffer(zip, xml.constData(), zip_uint64_t(xml.size()), 0);
            QVERIFY(zip_file_replace(zip, zip_uint64_t(index), source, 0) == 0);
            // The change reaches the disk here. Without a successful close the file would still
            // hold the original sheet.
            QVERIFY(zip_close(zip) == 0);
        }
        TestHome home;
        const TExcelImport result = ImportExcel(home.dm(), path, {});
        QCOMPARE(result.stop, TExcelStop::Unreadable);
        QCOMPARE(result.workbookError, TWorkbook::Error::Damaged);
        QCOMPARE(ExcelStopText(result), QStringLiteral("فایل اکسل آسیب دیده است و خوانده نمیشود.\nهیچ اطلاعاتی ثبت نشد."));
        QCOMPARE(personCount(home.dm()), 0);

        // A result filled in by hand is enough to check the wording for a file that is too large,
        // and saves creating such a file.
        TExcelImport large;
        large.stop = TExcelStop::Unreadable;
        large.workbookError = TWorkbook::Error::TooLarge;
        QVERIFY2(ExcelStopText(large).contains(QStringLiteral("64 مگابایت")), qPrintable(ExcelStopText(large)));
    }

    // Both workbooks hold 101 and 102; the full one has a third person. It also has the optional
    // columns, whose values must be ignored when nothing is chosen.
    void nothingChosen_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("persons");
        QTest::newRow("only the always-read titles, xls") << "xls" << "base" << 2;
        QTest::newRow("only the always-read titles, xlsx") << "xlsx" << "base" << 2;
        QTest::newRow("every title, xls") << "xls" << "full" << 3;
        QTest::newRow("every title, xlsx") << "xlsx" << "full" << 3;
    }

    void nothingChosen()
    {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QFETCH(int, persons);
        TestHome home;
        const TExcelImport result = ImportExcel(home.dm(), workbookFile(name, format), {});
        QVERIFY2(!result.stopped(), qPrintable(ExcelStopText(result)));
        QCOMPARE(result.imported, persons);
        QCOMPARE(personCount(home.dm()), persons);
        for (int code : {101, 102}) {
            const QVariantMap p = person(home.dm(), code);
            QVERIFY(!p.isEmpty());
            for (const QString &date : dateColumns()) {
                // A date that was not chosen gets the placeholder text 1300/00/00 and no number,
                // so it cannot be found as a real date.
                QCOMPARE(p.value(date).toString(), QStringLiteral("1300/00/00"));
                QVERIFY(p.value(QStringLiteral("int") + date).isNull());
            }
            for (const QString &wage : wageColumns()) {
                // The test for NULL has to come in addition, because toInt() gives 0 for NULL too.
                // Together the two checks demand a stored 0.
                QVERIFY2(!p.value(wage).isNull(), qPrintable(wage));
                QCOMPARE(p.value(wage).toInt(), 0);
            }
            QVERIFY(!p.value("Name").toString().isEmpty());
        }
    }

    // One of the two wage items is chosen and must arrive with its value, the other must stay 0
    // although the workbook has it.
    void oneWageItemAlone_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("totalMozd");
        QTest::addColumn<int>("loan");
        // wageValue() wants the position in wageColumns(), so the expected amounts are looked up
        // by column name and survive a new order of the list.
        const int totalIndex = int(wageColumns().indexOf(QStringLiteral("TotalMozd")));
        const int loanIndex = int(wageColumns().indexOf(QStringLiteral("Loan")));
        for (const char *format : {"xls", "xlsx"}) {
            QTest::addRow("%s, basic wage total", format) << format << optional("TotalMozd").caption
                                                          << wageValue(101, totalIndex) << 0;
            QTest::addRow("%s, loan", format) << format << optional("Loan").caption << 0 << wageValue(101, loanIndex);
        }
    }

    void oneWageItemAlone()
    {
        QFETCH(QString, format);
        QFETCH(QString, chosen);
        QFETCH(int, totalMozd);
        QFETCH(int, loan);
        TestHome home;
        // The rows carry the caption, and the import wants the column name. The lookup goes the
        // same way as a choice made by caption.
        const TExcelOptionalColumn *col = FindExcelOptionalColumn(chosen);
        QVERIFY(col);
        const TExcelImport result = ImportExcel(home.dm(), workbookFile(QStringLiteral("full"), format),
                                                {QLatin1String(col->column)});
        QCOMPARE(result.imported, 3);
        const QVariantMap a = person(home.dm(), 101);
        QCOMPARE(a.value("TotalMozd").toInt(), totalMozd);
        QCOMPARE(a.value("Loan").toInt(), loan);
        QCOMPARE(a.value("BaseSalary").toInt(), 0);
        // Choosing a wage item does not switch on the dates: the birth date in the workbook is
        // ignored.
        QCOMPARE(a.value("BirthDate").toString(), QStringLiteral("1300/00/00"));
    }

    void missingTitlesWriteNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("missingCaptions");
        for (const char *format : {"xls", "xlsx"}) {
            // An always-read title is missing, so nothing needs to be chosen for the import to
            // stop. Such a title has no caption to report, hence the empty last list.
            QTest::addRow("%s, an always-read title", format)
                << format << "missing-title" << QStringList{} << QStringList{titleOf("FatherName")} << QStringList{};
            // Loan is chosen before BirthDate, but the report is expected with BirthDate first:
            // its order does not follow the order of the choice.
            QTest::addRow("%s, a chosen optional title", format)
                << format << "base" << QStringList{"Loan", "BirthDate"}
                << QStringList{optional("BirthDate").title, optional("Loan").title}
                << QStringList{optional("BirthDate").caption, optional("Loan").caption};
        }
    }

    // All missing titles are reported at once, not just the first, and the message names each of
    // them along with the sheet, so the user can mend the workbook in one go.
    void missingTitlesWriteNothing()
    {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, missingCaptions);
        TestHome home;
        const TExcelImport result = ImportExcel(home.dm(), workbookFile(name, format),
                                                TExcelChoice(chosen.begin(), chosen.end()));
        QCOMPARE(result.stop, TExcelStop::MissingTitles);
        QCOMPARE(result.missingTitles, missing);
        QCOMPARE(result.missingOptional, missingCaptions);
        QCOMPARE(result.imported, 0);
        QCOMPARE(personCount(home.dm()), 0);
        const QString text = ExcelStopText(result);
        for (const QString &title : missing)
            QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY(text.contains(ExcelImport::SheetName));
    }

    // The same workbook is imported with and without the wage items, because one of its rows has
    // nothing wrong but a wage amount.
    void badCodesAreSkippedWithTheirReasons_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("wagesChosen");
        for (const char *format : {"xls", "xlsx"}) {
            QTest::addRow("%s, wage items chosen", format) << format << true;
            QTest::addRow("%s, nothing chosen", format) << format << false;
        }
    }

    void badCodesAreSkippedWithTheirReasons()
    {
        QFETCH(QString, format);
        QFETCH(bool, wagesChosen);
        TestHome home;
        // Person 7 is in the table before the import and gets a name of its own, so that the end
        // of the test can tell whether the row was overwritten.
        home.dm().exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name) VALUES (7, ?)"),
                       {QStringLiteral("پیشین")});

        const TExcelImport result = ImportExcel(home.dm(), workbookFile(QStringLiteral("codes"), format),
                                                wagesChosen ? AllExcelOptionalColumns() : TExcelChoice{});
        QVERIFY2(!result.stopped(), qPrintable(ExcelStopText(result)));
        // Each of the ten is either written or skipped: 3 + 7 with the wage items, 4 + 6 without.
        QCOMPARE(result.dataRows, 10); // the empty row 10 is no person

        struct Expected {
            int row;
            TExcelSkip reason;
            QString value;
            int firstRow;
        };
        // Rows are numbered as Excel shows them, with the titles in row 1. The last number is the
        // row that used the code first and stays 0 for the other reasons; 201 appears in row 2 and
        // again in row 6.
        QVector<Expected> expected = {
            {3, TExcelSkip::EmptyCode, QString(), 0},
            {4, TExcelSkip::CodeInTable, QStringLiteral("7"), 0},
            {6, TExcelSkip::CodeRepeated, QStringLiteral("201"), 2},
            {7, TExcelSkip::CodeNotWhole, QStringLiteral("abc"), 0},
            {8, TExcelSkip::ZeroCode, QStringLiteral("0"), 0},
            {9, TExcelSkip::CodeNotWhole, QStringLiteral("12.5"), 0},
        };
        // Row 11 has a salary written as a word. It matters when the wage items are read; then the
        // whole person is skipped, not just the amount.
        if (wagesChosen)
            expected.push_back({11, TExcelSkip::NotWhole, QStringLiteral("دوازده"), 0});
        QCOMPARE(result.skipped.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const TExcelSkippedRow &s = result.skipped.at(i);
            QCOMPARE(s.row, expected.at(i).row);
            QCOMPARE(s.reason, expected.at(i).reason);
            QCOMPARE(s.value, expected.at(i).value);
            QCOMPARE(s.firstRow, expected.at(i).firstRow);
            const QString text = ExcelSkipText(s);
            QVERIFY2(text.contains(QString::number(s.row)), qPrintable(text));
            // For a zero code the message need not repeat the value; the other reasons have to
            // quote what was found in the cell.
            if (s.reason != TExcelSkip::ZeroCode)
                QVERIFY2(text.contains(s.value), qPrintable(text));
            if (s.reason == TExcelSkip::CodeRepeated)
                QVERIFY2(text.contains(QString::number(s.firstRow)), qPrintable(text));
        }
        if (wagesChosen) {
            // The title tells which cell of the row was wrong, which the row number alone does not
            // say when many amounts are read.
            QCOMPARE(result.skipped.last().title, optional("BaseSalary").title);
            QVERIFY(ExcelSkipText(result.skipped.last()).contains(optional("BaseSalary").title));
        }

        // 203 is the person with the unreadable salary, present when the wage items are not read.
        const QList<int> written = wagesChosen ? QList<int>{201, 202, 204} : QList<int>{201, 202, 203, 204};
        QCOMPARE(result.imported, written.size());
        // The 1 is person 7, who was there before.
        QCOMPARE(personCount(home.dm()), 1 + written.size());
        for (int code : written)
            QVERIFY2(!person(home.dm(), code).isEmpty(), qPrintable(QString::number(code)));
        QCOMPARE(person(home.dm(), 201).value("Name").toString(), QStringLiteral("اول")); // the first of the two
        QCOMPARE(person(home.dm(), 7).value("Name").toString(), QStringLiteral("پیشین")); // untouched
        const QString done = ExcelDoneText(result);
        QVERIFY(done.startsWith(kSaved));
        QVERIFY(done.contains(QString::number(result.skipped.size())));
    }

    void sheetProblems_data()
    {
        addFormats();
    }

    // Two cases at the edge: a workbook without the expected sheet is a stop, a sheet with titles
    // and no persons is not.
    void sheetProblems()
    {
        QFETCH(QString, format);
        TestHome home;
        const TExcelImport noSheet = ImportExcel(home.dm(), workbookFile(QStringLiteral("wrong-sheet"), format),
                                                 AllExcelOptionalColumns());
        QCOMPARE(noSheet.stop, TExcelStop::NoSheet);
        // The names of the sheets found are kept in the result so that the message can show them
        // next to the one that was expected.
        QCOMPARE(noSheet.sheets, (QStringList{"Personnel", "Sheet2"}));
        QVERIFY(ExcelStopText(noSheet).contains(QLatin1String("Personnel")));

        // Titles and no person: nothing to write and nothing to report.
        const TExcelImport empty = ImportExcel(home.dm(), workbookFile(QStringLiteral("titles-only"), format),
                                               AllExcelOptionalColumns());
        QVERIFY(!empty.stopped());
        QCOMPARE(empty.dataRows, 0);
        QCOMPARE(empty.imported, 0);
        QVERIFY(empty.skipped.isEmpty());
        QCOMPARE(personCount(home.dm()), 0);
    }

    // Plain text under the name persons.xls: the content decides whether a file is a workbook, not
    // the extension.
    void unreadableFileStops()
    {
        TestHome home;
        const QString path = m_dir.filePath(QStringLiteral("persons.xls"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("101,علی\n");
        // Closing flushes the text to disk, so the import reads the complete file.
        f.close();
        const TExcelImport result = ImportExcel(home.dm(), path, {});
        QCOMPARE(result.stop, TExcelStop::Unreadable);
        QCOMPARE(result.workbookError, TWorkbook::Error::NotAWorkbook);
        QVERIFY(!ExcelStopText(result).isEmpty());
        QCOMPARE(personCount(home.dm()), 0);
    }

    // Bad cells are reported in the result, but a failing database write is raised as an
    // exception. Person 101 comes before the refused 102, so the empty table proves that all rows
    // are written as one unit.
    void aFailedWriteLeavesNothing()
    {
        TestHome home;
        TestBackend::refuseInsertWhen(home.dm(), "PersonalInfo_tbl", "PersonalCode", 102);
        bool raised = false;
        try {
            ImportExcel(home.dm(), workbookFile(QStringLiteral("full"), QStringLiteral("xlsx")), {});
        } catch (const RostivalError &) {
            raised = true;
        }
        QVERIFY(raised);
        QCOMPARE(personCount(home.dm()), 0); // 101 went back with the rest
        // The shared query has to be closed on the way out through the exception too, or the next
        // user of Qry1 would find it open.
        QVERIFY(!home.dm().Qry1().isOpen());
    }

    void titlesCompareLikeTypedText()
    {
        // Extra and zero-width spaces, Arabic yeh and kaf, titles in any order.
        TSheetGrid sheet;
        int column = 0;
        for (const TExcelColumn &col : ExcelColumns()) {
            QString title = col.title;
            // Persian yeh and kaf are replaced by the Arabic letters that look alike and are typed
            // on other keyboards.
            title.replace(QChar(0x06CC), QChar(0x064A)).replace(QChar(0x06A9), QChar(0x0643));
            // Every blank inside a title grows to a space, a zero-width non-joiner and another
            // space, which must still count as a single blank.
            title.replace(QLatin1Char(' '), QStringLiteral(" \u200C "));
            // Filling from column 30 leftwards reverses the order of the titles, so they have to
            // be found by text. There may be at most 31 of them, or the index would turn negative.
            sheet.setCell(0, 30 - column, QStringLiteral("  ") + title + QStringLiteral(" "));
            // The code is the one value a person needs here; the text cells are left empty and do
            // not prevent the import.
            if (!col.text)
                sheet.setCell(1, 30 - column, 55.0);
            ++column;
        }
        // Column 40 lies apart from the other titles, so empty columns in between must not end the
        // search for titles.
        sheet.setCell(0, 40, optional("Loan").title);
        // An amount typed as text with a thousands separator has to be read as 1500.
        sheet.setCell(1, 40, QStringLiteral("1,500"));
        TestHome home;
        const TExcelImport result = ImportExcelSheet(home.dm(), sheet, {QStringLiteral("Loan")});
        QVERIFY2(!result.stopped(), qPrintable(ExcelStopText(result)));
        QCOMPARE(result.imported, 1);
        QCOMPARE(person(home.dm(), 55).value("Loan").toInt(), 1500);
    }

    // The job code is read when the workbook has its column (a number cell loses nothing of
    // the code), and a workbook without it still imports.
    void jobCodeWhenTheWorkbookHasIt()
    {
        TSheetGrid sheet;
        for (int i = 0; i < ExcelColumns().size(); ++i)
            sheet.setCell(0, i, ExcelColumns().at(i).title);
        // Two columns stay empty between the last regular title and this one.
        const int jobAt = int(ExcelColumns().size()) + 2;
        sheet.setCell(0, jobAt, QStringLiteral(" کد  شغل "));
        sheet.setCell(1, 0, 700.0);
        // The job code is kept as typed, with Persian digits and the leading zero, because it is a
        // code and not a quantity.
        sheet.setCell(1, jobAt, QStringLiteral("۰۱۲۳۴۵"));
        sheet.setCell(2, 0, 701.0);
        // A number cell arrives as 241101.0 and has to be stored without the fraction.
        sheet.setCell(2, jobAt, 241101.0);
        // No job code in this row, although the workbook has the column: the person is still
        // imported.
        sheet.setCell(3, 0, 702.0);
        TestHome home;
        QCOMPARE(ImportExcelSheet(home.dm(), sheet, {}).imported, 3);
        QCOMPARE(person(home.dm(), 700).value("JobCode").toString(), QStringLiteral("۰۱۲۳۴۵"));
        QCOMPARE(person(home.dm(), 701).value("JobCode").toString(), QStringLiteral("241101"));
        QVERIFY(person(home.dm(), 702).value("JobCode").toString().isEmpty());

        // The same titles without the job code. Unlike the always-read titles, its absence must
        // not end in MissingTitles.
        TSheetGrid without;
        for (int i = 0; i < ExcelColumns().size(); ++i)
            without.setCell(0, i, ExcelColumns().at(i).title);
        without.setCell(1, 0, 703.0);
        QCOMPARE(ImportExcelSheet(home.dm(), without, {}).imported, 1);
    }

    // An optional column can be named by its column name in any letter case, by its workbook title
    // or by its caption, and all of them lead to the same entry.
    void optionalColumnsByAnyName()
    {
        QCOMPARE(ExcelOptionalColumns().size(), 33);
        QCOMPARE(FindExcelOptionalColumn(QStringLiteral("totalmozd"))->column, "TotalMozd");
        QCOMPARE(FindExcelOptionalColumn(optional("Beans").title)->column, "Beans");     // workbook title
        QCOMPARE(FindExcelOptionalColumn(optional("Beans").caption)->column, "Beans");   // tick box caption
        QCOMPARE(FindExcelOptionalColumn(optional("DateNoAddiction").caption)->column, "DateNoAddiction");
        // Name is a column of the import but is read in any case, so it is not among the optional
        // ones.
        QVERIFY(!FindExcelOptionalColumn(QStringLiteral("Name")));
        // An empty text finds nothing, where a search by beginning or containing would have
        // returned the first entry.
        QVERIFY(!FindExcelOptionalColumn(QString()));

        const QString full = workbookFile(QStringLiteral("full"), QStringLiteral("xls"));
        // Looks for the optional titles in a sheet that has been read but not imported: the full
        // workbook has all of them, the base one none.
        QCOMPARE(ExcelOptionalColumnsPresent(ReadWorkbookSheet(full, ExcelImport::SheetName).grid),
                 AllExcelOptionalColumns());
        QVERIFY(ExcelOptionalColumnsPresent(ReadWorkbookSheet(workbookFile(QStringLiteral("base"), QStringLiteral("xlsx")),
                                                              ExcelImport::SheetName).grid).isEmpty());
    }

    void sampleWorkbooksHoldEveryTitle_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "PersonnelSample.xls";
        QTest::newRow("xlsx") << "PersonnelSample.xlsx";
    }

    // The sample workbooks are stored files and do not follow the code by themselves. When the
    // list of titles or its order changes, both have to be made anew or this comparison fails.
    void sampleWorkbooksHoldEveryTitle()
    {
        QFETCH(QString, file);
        TestHome home;
        const QString path = QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Doc/") + file;
        const TSheetRead read = ReadWorkbookSheet(path, ExcelImport::SheetName);
        QVERIFY2(read.ok, qPrintable(read.detail));
        QStringList titles;
        for (int c = 0; c < read.grid.columnCount(); ++c)
            titles << read.grid.text(0, c);
        QCOMPARE(titles, ExcelTitles());
        // The grid already read is imported, so titles and person are checked on the same data.
        // Each sample carries one person who must pass with every optional column chosen.
        const TExcelImport result = ImportExcelSheet(home.dm(), read.grid, AllExcelOptionalColumns());
        QVERIFY2(!result.stopped(), qPrintable(ExcelStopText(result)));
        QCOMPARE(result.imported, 1);
    }
};

// No window is needed, so the test runs without a display. The class is defined in this .cpp,
// which is why its .moc has to be included below.
QTEST_GUILESS_MAIN(TestPersonnelImport)
#include "tst_personnelimport.moc"
