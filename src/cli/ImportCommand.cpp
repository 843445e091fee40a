/*
 * Turns the arguments of import-xls into a set of optional columns, reads one sheet of the
 * workbook into a grid, and passes grid and set to ImportExcelSheet, which does the checking and
 * writing. The order matters: column names are checked before the workbook is read, and the
 * workbook is read before the database is opened, so a mistyped name or a bad file costs no
 * connection. Results go to out() and refusals to err(). The exit code is 2 for wrong arguments, 1
 * when reading, opening or importing fails, and 0 once the import has run, even if it skipped
 * rows.
 */
#include "cli/ImportCommand.h"
#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "personnel/core/Dic.h"
#include "personnel/core/PersonnelImport.h"

#include <QFileInfo>
#include <QTextStream>

const char *const kImportUsage =
    "  import-xls FILE [--with COLUMN ...]\n"
    "                Append the persons of an Excel workbook (.xls or .xlsx: sheet \"Sheet1\",\n"
    "                column titles in the first row, one person a row) to the personnel table.\n"
    "                Each --with names an optional column to read (a date or a wage item, by\n"
    "                its table column, workbook title or tick-box caption; several may be\n"
    "                given, or separated by commas; \"none\" reads none); without --with every\n"
    "                optional column the workbook has is read, and unread ones are written as\n"
    "                1300/00/00 or 0. Missing titles stop the import; rows with an empty,\n"
    "                non-numeric, zero, existing or repeated code are skipped and listed, and\n"
    "                the other rows are written in one transaction. Degree, insurer,\n"
    "                employment type, bank and unit names are matched to their reference lists\n"
    "                (Arabic and Persian letters and digits alike); names a list lacks are\n"
    "                added to it and listed.\n";

namespace {

// Gives the clause that follows "Cannot read FILE:", so each text starts in lower case and has no
// full stop.
QString readError(TWorkbook::Error error)
{
    switch (error) {
    case TWorkbook::Error::FileNotFound:
        return QStringLiteral("the file cannot be read");
    case TWorkbook::Error::NotAWorkbook:
        return QStringLiteral("it is not an Excel workbook (.xls or .xlsx)");
    case TWorkbook::Error::Protected:
        return QStringLiteral("the workbook is protected by a password");
    case TWorkbook::Error::Damaged:
        return QStringLiteral("the workbook is damaged");
    case TWorkbook::Error::TooLarge:
        // An integer limit is divided down to whole megabytes, so a limit of 1.5 MB would be shown
        // as 1.
        return QStringLiteral("the workbook is too large: a part of it unpacks to more than %1 MB")
            .arg(TWorkbook::MaxPartBytes / (1024 * 1024));
    case TWorkbook::Error::None:
        break;
    }
    // Reached for None, which the caller filters out beforehand, and for a value that has no case
    // above.
    return QStringLiteral("unknown error");
}

// Words the reason for one skipped row. Which fields of the row are read depends on the reason:
// the code or cell text comes from value, the earlier row from firstRow, and the column from
// title.
QString skipReason(const TExcelSkippedRow &s)
{
    switch (s.reason) {
    case TExcelSkip::EmptyCode:
        return QStringLiteral("the employee code is empty");
    case TExcelSkip::ZeroCode:
        return QStringLiteral("the employee code is 0");
    case TExcelSkip::CodeNotWhole:
        return QStringLiteral("the employee code \"%1\" is not a whole number").arg(s.value);
    case TExcelSkip::CodeInTable:
        return QStringLiteral("a person with code %1 exists already").arg(s.value);
    case TExcelSkip::CodeRepeated:
        return QStringLiteral("code %1 repeats row %2").arg(s.value).arg(s.firstRow);
    case TExcelSkip::NotWhole:
        // Both texts go into one arg call, which fills the two places in a single pass, so a "%2"
        // inside the cell text is printed as it stands.
        return QStringLiteral("\"%1\" in column \"%2\" is not a whole number").arg(s.value, s.title);
    }
    return {};
}

} // namespace

int commandImportXls(const AppHome &home, const QStringList &arguments)
{
    CliOptions o(QStringLiteral("import-xls"));
    o.option("--with").words("workbook").parse(arguments);
    if (o.words().isEmpty()) {
        err() << "import-xls needs a workbook file\n";
        return 2;
    }
    const QString file = o.words().first();
    // Kept apart from the list of names because "--with none" also ends with an empty choice, and
    // that must not be taken for a missing --with, which selects every optional column present.
    const bool withGiven = o.has("--with");
    QStringList with;
    // The option may be repeated and each value may hold commas: "--with a,b --with c" gives a, b,
    // c.
    for (const QString &value : o.texts("--with"))
        for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            with << part.trimmed();

    TExcelChoice chosen;
    for (const QString &name : with) {
        // "none" only adds nothing; it does not cancel other names, so "none,X" still reads X.
        if (name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            continue;
        const TExcelOptionalColumn *col = FindExcelOptionalColumn(name);
        if (!col) {
            err() << "No optional column is called \"" << name << "\". The optional columns are:\n";
            for (const TExcelOptionalColumn &c : ExcelOptionalColumns())
                err() << "  " << c.column << "  (" << c.title << ")\n";
            return 2;
        }
        // The set holds the column's own table name and not the user's wording, so two spellings
        // of one column count once.
        chosen.insert(QLatin1String(col->column));
    }

    const TSheetRead read = ReadWorkbookSheet(file, ExcelImport::SheetName);
    // A failed read has two forms: an error code for the file itself, or None when the workbook
    // opened but lacks the sheet. The second lists the sheets found, so that the user can rename
    // one.
    if (!read.ok) {
        if (read.error != TWorkbook::Error::None)
            err() << "Cannot read " << file << ": " << readError(read.error) << " (" << read.detail << ")\n";
        else
            err() << file << " has no sheet \"" << ExcelImport::SheetName << "\"; its sheets: "
                  << read.sheets.join(QStringLiteral(", ")) << "\nNothing was imported.\n";
        return 1;
    }
    // The default can be worked out only now, because it depends on the titles in the grid.
    if (!withGiven)
        chosen = ExcelOptionalColumnsPresent(read.grid);

    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
        return 1;
    }
    TExcelImport result;
    try {
        result = ImportExcelSheet(dm, read.grid, chosen);
    } catch (const RostivalError &e) {
        // This message holds only as long as ImportExcelSheet does its writing in one transaction.
        err() << "The import failed and nothing was written: " << e.message() << "\n";
        return 1;
    }
    // Missing titles come back as a result and not as an exception, with the full list, so the
    // user can mend them in one go.
    if (result.stop == TExcelStop::MissingTitles) {
        err() << "The first row of sheet \"" << ExcelImport::SheetName << "\" lacks these column titles:\n";
        for (const QString &title : result.missingTitles)
            err() << "  " << title << "\n";
        err() << "Nothing was imported.\n";
        return 1;
    }

    out() << "Read " << result.dataRows << " rows of " << QFileInfo(file).fileName() << " (" << chosen.size()
          << " of " << ExcelOptionalColumns().size() << " optional columns).\n";
    // The line is left open here; it ends below with a full stop or with the count of skipped
    // rows.
    out() << "Imported " << result.imported << (result.imported == 1 ? " person" : " persons");
    // Both endings call this after they have finished the open line above.
    auto listAdded = [&] {
        if (result.addedEntries.isEmpty())
            return;
        out() << "Added to the reference lists (names they lacked):\n";
        for (const TExcelImport::AddedEntry &entry : result.addedEntries) {
            const TDicKindInfo *kind = FindDicKind(entry.parent);
            // A list number without a known kind is printed as the number itself.
            out() << "  " << (kind ? kind->title : QString::number(entry.parent)) << ": " << entry.name << "\n";
        }
    };
    if (result.skipped.isEmpty()) {
        out() << ".\n";
        listAdded();
        return 0;
    }
    out() << "; skipped " << result.skipped.size() << (result.skipped.size() == 1 ? " row" : " rows") << ":\n";
    for (const TExcelSkippedRow &s : result.skipped)
        out() << "  row " << s.row << ": " << skipReason(s) << "\n";
    listAdded();
    return 0;
}
