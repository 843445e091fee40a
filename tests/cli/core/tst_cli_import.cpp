// rostival-cli import-xls, run as a separate program on a fresh home.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "fixtures/workbook/PersonnelWorkbooks.h"
#include "support/CliRun.h"
#include "support/TestBackend.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

// Runs the import command as a separate process against a home made for that one test, then opens
// the same database through a TDM of the test's own to see what was stored. An import test goes
// one way: newHome prepares ini, backend and database, cli runs the command, and count and value
// read the rows back. Exit code, printed text and stored rows are checked apart, so a run that
// reports success but stores something else still fails. Ready .xls workbooks come from the
// fixtures folder, while .xlsx ones are written into a temporary folder the tests share.
class TestCliImport : public QObject {
    Q_OBJECT

    using Run = CliRun;

    // Lives as long as the test object, so full.xlsx written for one data row is still there for
    // the next. Tests that write a workbook of their own need a file name no other test uses.
    QTemporaryDir m_files;

    static Run cli(const QStringList &args)
    {
        return RunCli(args);
    }

    // A fresh home with its database (on the run's test server when it has one; the server
    // and its databases go when the run ends).
    static QString newHome(QTemporaryDir &dir)
    {
        // The home lies inside the caller's temporary folder, so the caller must keep dir alive
        // for as long as it uses the returned path.
        const QString home = dir.filePath(QStringLiteral("home"));
        // The order counts: the ini exists before the backend is prepared for this home, and init
        // runs last, on top of both.
        AppHome(home).ensureIni();
        TestBackend::prepareHome(AppHome(home));
        const Run init = cli({"--home", home, "init"});
        // A failed init is only logged and the path is returned all the same, because QVERIFY
        // returns without a value and cannot stand in a function that returns one. The warning
        // then explains the checks that fail later.
        if (init.code != 0)
            qWarning("init failed: %s", qPrintable(init.err));
        return home;
    }

    // Reads one column of one person over a connection opened for this call. A column name cannot
    // be bound as a parameter, so it is put into the SQL text and must be a plain literal from a
    // test, while the code is bound. If the database does not open, the invalid QVariant reads as
    // 0 or as empty text, which is why the test compares count first.
    static QVariant value(const QString &home, int code, const QString &column)
    {
        const AppHome h(home);
        TDM dm(h.databaseSettings());
        if (!dm.DataModuleCreate())
            return {};
        return dm.scalar(QStringLiteral("SELECT %1 FROM PersonalInfo_tbl WHERE PersonalCode = ?").arg(column), {code});
    }

    // Gives -1 when the database does not open, so a test that expects 0 rows cannot pass on a
    // database it never read.
    static int count(const QString &home)
    {
        const AppHome h(home);
        TDM dm(h.databaseSettings());
        if (!dm.DataModuleCreate())
            return -1;
        return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalInfo_tbl")).toInt();
    }

    // The format "xls" picks a ready file, and any other value leads to an .xlsx made from the
    // workbook of the same name. For "full" and "xlsx" the result is full.xlsx in m_files.
    QString workbookFile(const QString &name, const QString &format)
    {
        if (format == QLatin1String("xls"))
            return QStringLiteral(ROSTIVAL_FIXTURES "/workbook/") + name + QStringLiteral(".xls");
        const QString path = m_files.filePath(name + QStringLiteral(".xlsx"));
        // An existing file is taken as it is, so each name is written once per run. qFatal ends
        // the whole test program, since without the workbook the following checks would mean
        // nothing.
        if (!QFile::exists(path) && !WriteFixtureXlsx(path, PersonnelWorkbooks::workbook(name)))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void helpNamesTheCommand()
    {
        const Run help = cli({"--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains(QLatin1String("import-xls FILE [--with COLUMN ...]")));
    }

    // Five ways of choosing columns times two file formats give ten data rows. An optional column
    // that was not chosen must hold its blank value, which is 1300/00/00 for the birth date and 0
    // for the amounts.
    void importsWithTheChosenColumns_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("with");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<int>("totalMozd");
        QTest::addColumn<int>("loan");
        const QString total = PersonnelWorkbooks::titleOf("TotalMozd");
        for (const char *format : {"xls", "xlsx"}) {
            // Without --with: every optional column the workbook has.
            QTest::addRow("%s, default", format) << format << QStringList{} << "1365/04/12" << 9000000 << 250000;
            QTest::addRow("%s, none", format) << format << QStringList{"--with", "none"} << "1300/00/00" << 0 << 0;
            // A column may be chosen by its heading in the workbook as well as by its database
            // name, as the Loan row does.
            QTest::addRow("%s, basic wage total by its title", format)
                << format << QStringList{"--with", total} << "1300/00/00" << 9000000 << 0;
            QTest::addRow("%s, loan by its column", format) << format << QStringList{"--with=Loan"} << "1300/00/00" << 0 << 250000;
            QTest::addRow("%s, two, comma separated", format)
                << format << QStringList{"--with", "BirthDate,Loan"} << "1365/04/12" << 0 << 250000;
        }
    }

    void importsWithTheChosenColumns()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, with);
        QFETCH(QString, birthDate);
        QFETCH(int, totalMozd);
        QFETCH(int, loan);
        QTemporaryDir dir;
        const QString home = newHome(dir);
        // The options follow the file name. An empty list adds nothing, which is the default case.
        const Run run = cli(QStringList{"--home", home, "import-xls", workbookFile(QStringLiteral("full"), format)} + with);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QLatin1String("Imported 3 persons.")), qPrintable(run.out));
        QCOMPARE(count(home), 3);
        // The birth date is compared for person 101 and the two amounts for person 103, so one
        // data row draws its expected values from two persons of the workbook.
        QCOMPARE(value(home, 101, QStringLiteral("BirthDate")).toString(), birthDate);
        QCOMPARE(value(home, 103, QStringLiteral("TotalMozd")).toInt(), totalMozd);
        QCOMPARE(value(home, 103, QStringLiteral("Loan")).toInt(), loan);
        // Names are not optional and must arrive even with "--with none". The two texts end in
        // different letters, the Persian yeh in the first and the Arabic yeh in the second, and
        // the comparison tells them apart, so do not retype them.
        QCOMPARE(value(home, 101, QStringLiteral("Name")).toString(), QStringLiteral("علی"));
        QCOMPARE(value(home, 103, QStringLiteral("LastName")).toString(), QStringLiteral("نوري"));
    }

    void skippedRowsAreListed_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }

    void skippedRowsAreListed()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString home = newHome(dir);
        {
            // The braces close this connection before the import starts, so the test does not hold
            // the database open while the other process writes.
            const AppHome h(home);
            TDM dm(h.databaseSettings());
            QVERIFY(dm.DataModuleCreate());
            dm.exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode) VALUES (7)"));
        }
        const Run run = cli({"--home", home, "import-xls", workbookFile(QStringLiteral("codes"), format)});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // Row numbers are those of the sheet, and a repeated code also names the row that had it
        // first. The seven skipped rows are 3, 4, 6, 7, 8, 9 and 11; they do not make the run
        // fail, so the exit code stays 0.
        const QStringList expected = {
            "Imported 3 persons; skipped 7 rows:",
            "  row 3: the employee code is empty",
            "  row 4: a person with code 7 exists already",
            "  row 6: code 201 repeats row 2",
            "  row 7: the employee code \"abc\" is not a whole number",
            "  row 8: the employee code is 0",
            "  row 9: the employee code \"12.5\" is not a whole number",
            QStringLiteral("  row 11: \"دوازده\" in column \"%1\" is not a whole number").arg(PersonnelWorkbooks::titleOf("BaseSalary")),
        };
        // The line break is part of the match, so "the employee code is 0" cannot pass on a longer
        // line that merely begins that way. The order of the lines is not checked.
        for (const QString &line : expected)
            QVERIFY2(run.out.contains(line + QLatin1Char('\n')), qPrintable(run.out));
        // Three imported persons and the one with code 7 put in beforehand.
        QCOMPARE(count(home), 4);
    }

    void stopsWriteNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing title") << "missing-title.xls" << QStringList{} << 1 << PersonnelWorkbooks::titleOf("FatherName");
        // An optional column that is missing stops the import only when it was asked for by name;
        // without --with, just the optional columns the workbook has are taken.
        QTest::newRow("chosen optional title missing") << "base.xls" << QStringList{"--with", "Loan"} << 1
                                                       << PersonnelWorkbooks::titleOf("Loan");
        QTest::newRow("no Sheet1") << "wrong-sheet.xls" << QStringList{} << 1 << "Personnel";
        // The one case with exit code 2: the mistake is in the command line itself, not in the
        // workbook.
        QTest::newRow("unknown column") << "full.xls" << QStringList{"--with", "Salary"} << 2 << "Salary";
        QTest::newRow("no such file") << "nowhere.xls" << QStringList{} << 1 << "nowhere.xls";
    }

    void stopsWriteNothing()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString home = newHome(dir);
        const Run run = cli(QStringList{"--home", home, "import-xls", QStringLiteral(ROSTIVAL_FIXTURES "/workbook/") + file} + options);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QCOMPARE(count(home), 0);
    }

    // A small workbook whose one cell sits in row 2147483647 is a damaged workbook, said so;
    // nothing is written and no allocation failure ends the program.
    void aCellFarAwayIsADamagedWorkbook()
    {
        QTemporaryDir dir;
        const QString home = newHome(dir);
        const QString path = m_files.filePath(QStringLiteral("far.xlsx"));
        // A sheet with a single heading cell; its address is changed below inside the finished
        // file.
        TFixtureSheet far{ExcelImport::SheetName, {}};
        far.rows = {{QStringLiteral("کد کارمند")}};
        QVERIFY(WriteFixtureXlsx(path, {far}));
        {
            int error = 0;
            zip_t *zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
            QVERIFY(zip);
            const zip_int64_t index = zip_name_locate(zip, "xl/worksheets/sheet1.xml", 0);
            QVERIFY(index >= 0);
            zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(index), 0);
            QVERIFY(file);
            // There is one read only, so the sheet must fit into these 65536 bytes. The resize
            // cuts the buffer to what was read, otherwise zero bytes would follow the XML.
            QByteArray xml(1 << 16, '\0');
            xml.resize(qsizetype(zip_fread(file, xml.data(), zip_uint64_t(xml.size()))));
            zip_fclose(file);
            // The row gets the largest signed 32-bit number, and the cell loses its own address
            // A1, which would contradict the row it now sits in.
            xml.replace("r=\"1\"", "r=\"2147483647\"").replace("r=\"A1\"", "");
            // The last argument 0 leaves the buffer with us. libzip reads it only when the archive
            // is closed, so xml must stay alive and unchanged until zip_close.
            zip_source_t *source = zip_source_buffer(zip, xml.constData(), zip_uint64_t(xml.size()), 0);
            QVERIFY(zip_file_replace(zip, zip_uint64_t(index), source, 0) == 0);
            // The replacement reaches the disk here, so this has to succeed before the import
            // reads the file.
            QVERIFY(zip_close(zip) == 0);
        }
        const Run run = cli({"--home", home, "import-xls", path});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QLatin1String("the workbook is damaged")), qPrintable(run.err));
        // A caught allocation failure could also end with code 1, so the text is checked as well.
        QVERIFY2(!run.err.contains(QLatin1String("bad_alloc")), qPrintable(run.err));
        QCOMPARE(count(home), 0);
    }

    void aThousandPersons()
    {
        QTemporaryDir dir;
        const QString home = newHome(dir);
        const QString path = m_files.filePath(QStringLiteral("thousand.xlsx"));
        // The codes run from 3001 to 4000, so person 4000 checked below is the last row of the
        // sheet.
        QVERIFY(WriteFixtureXlsx(path, {PersonnelWorkbooks::numberedSheet(3001, 1000)}));
        const Run run = cli({"--home", home, "import-xls", path});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // The message gives the file name without its folder. Both 33s change when an optional
        // column is added or removed.
        QVERIFY2(run.out.contains(QLatin1String("Read 1000 rows of thousand.xlsx (33 of 33 optional columns).")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QLatin1String("Imported 1000 persons.")), qPrintable(run.out));
        QCOMPARE(count(home), 1000);
        QCOMPARE(value(home, 4000, QStringLiteral("LastName")).toString(), QStringLiteral("شماره 4000"));
    }
};

// Needs no display, as only a QCoreApplication is made. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cli_import.moc"
