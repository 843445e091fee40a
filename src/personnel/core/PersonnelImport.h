#pragma once
// Import of persons from an Excel workbook: sheet "Sheet1", column titles in the first row,
// one person in every further row. The whole sheet is checked before anything is written:
// a missing sheet or missing column titles stop the import; rows whose code is empty, not a
// whole number, already in PersonalInfo_tbl or repeated in the workbook (and rows with a
// wage item that is not a whole number) are skipped with their reason; the other rows are
// appended in one transaction.
//
// The always-read columns and the optional ones (nine dates, 24 wage items) are the tables
// below. An optional column is read only when it is chosen; otherwise its dates are written
// as "1300/00/00" and its wage items as 0. Columns the workbook does not fill stay empty
// (NULL): FieldOfStudy and its ID, ContractNumber, Image and the rest; the int companion of
// a date is filled only when the date is a real solar date.
//
// The five names that come from reference lists (degree, insurer, employment type, bank,
// unit) are looked up in their lists, compared as the search box compares, so that the
// person carries the entry's ID and its spelling; a name no entry has is added to its list
// and reported. Texts lose their control characters (line breaks and tabs become spaces) and
// are cut to their columns' widths, as every other write is.
#include "app/core/DataModule.h"
#include "workbook/Workbook.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// One workbook row's values, named after the table's columns (the unit's name in unt).
struct TExcelMaper {
    int Row = 0;            // the row's number in the workbook (the titles are row 1)
    int PersonalCode = 0;

    QString Name, LastName, FatherName, NationalCode, NumberSh, Place, Married, NumChild;
    QString PepoleOfDependent, Education, Schooling, Insurance, Tell, HomeTell, EnsuranceNum;
    QString EmploymentType, Post, Address, ServisPlace, Bank, AccountNumber, ShabaNumber;
    QString Description, CartBank, Sex, unt;
    // Read when the workbook has a "کد شغل" column (ExcelJobCodeTitle); empty otherwise.
    QString JobCode;

    // Optional dates: text, and its int companion (0 when the text is no real date, which
    // is written as an empty companion).
    QString BirthDate, DatePickerStart, DatePickerEnd, DateHealthCard, DateNoWrong, DateNoAddiction;
    QString EndDateHealthCard, EndDateNoWrong, EndDateNoAddiction;
    int intBirthDate = 0, intDatePickerStart = 0, intDatePickerEnd = 0, intDateHealthCard = 0;
    int intDateNoWrong = 0, intDateNoAddiction = 0, intEndDateHealthCard = 0, intEndDateNoWrong = 0;
    int intEndDateNoAddiction = 0;

    // Optional wage items.
    int BaseSalary = 0, BaseYears = 0, RightOfHome = 0, RightOfInsurance = 0, RightOfChildren = 0;
    int Loan = 0, TotalMozd = 0, ProductionReward = 0, Beans = 0, Help = 0, Other = 0, Additions = 0;
    int Bon = 0, YearsOld = 0, YearsNew = 0, JobGroup = 0, RewardRatio = 0, PremiumPercent = 0;
    int MissingAmount = 0, MissionAmountDay = 0, MissionAmountHour = 0, OvertimeAmount = 0;
    int HolydayOvertimeAmount = 0, KasreKarAmount = 0;

    // Reference IDs, found when the import writes the row (0 for an empty name).
    int EducationID = 0, InsuranceID = 0, EmploymentTypeID = 0, BankID = 0, untID = 0;
};

namespace ExcelImport {
// The sheet read.
extern const QString SheetName;
// What an unchosen optional date is written as.
extern const QString NoDate;
} // namespace ExcelImport

// A column always read: its workbook title and the table column it fills. The code comes
// first and is read as a whole number; the others are read as text.
struct TExcelColumn {
    QString title;
    const char *column;
    QString TExcelMaper::*text; // nullptr for the code
};
const QVector<TExcelColumn> &ExcelColumns();
// The job code of the social-security list: read when the workbook has the column, never
// required (workbooks made before it still import).
extern const QString ExcelJobCodeTitle;

// An optional column: its tick box caption, its workbook title and its table column.
struct TExcelOptionalColumn {
    QString caption;
    QString title;
    const char *column;
    QString TExcelMaper::*date = nullptr;  // dates
    int TExcelMaper::*number = nullptr;    // dates: the int companion; wage items: the value
    bool isDate() const { return date != nullptr; }
};
// The nine dates, then the 24 wage items, in the order of their tick boxes.
const QVector<TExcelOptionalColumn> &ExcelOptionalColumns();
// The optional column whose table column, workbook title or tick box caption is `name`
// (compared as titles are); nullptr when none is.
const TExcelOptionalColumn *FindExcelOptionalColumn(const QString &name);
// Every workbook title: the always-read ones, then the optional ones.
QStringList ExcelTitles();

// A column whose name comes from a reference list of Dic_tbl.
struct TExcelReference {
    int parent;                  // the list's kind (TDicKind)
    const char *column;          // the name column
    const char *idColumn;        // its ID companion
    QString TExcelMaper::*name;
    int TExcelMaper::*id;
};
const QVector<TExcelReference> &ExcelReferences();

// A workbook text as the import stores it: control characters dropped, line breaks and tabs
// as spaces, then cut to the width of `column` of PersonalInfo_tbl.
QString ExcelStoredText(const QString &text, const char *column);

// The chosen optional columns, by table column name.
using TExcelChoice = QSet<QString>;
TExcelChoice AllExcelOptionalColumns();

// Titles compare after trimming, with runs of spaces (and zero-width non-joiners) as one
// space and Arabic yeh and kaf as their Persian forms.
QString NormalizeExcelTitle(const QString &title);

// Why a row was skipped.
enum class TExcelSkip {
    EmptyCode,      // the code cell is empty
    ZeroCode,       // the code is 0
    CodeNotWhole,   // the code is no whole number (value)
    CodeInTable,    // a person with this code exists (value)
    CodeRepeated,   // an earlier row of the workbook has this code (value, firstRow)
    NotWhole,       // a chosen wage item is no whole number (value, title)
};
struct TExcelSkippedRow {
    int row = 0;        // the row's number in the workbook
    TExcelSkip reason = TExcelSkip::EmptyCode;
    QString value;      // the offending cell as text
    QString title;      // its column (NotWhole)
    int firstRow = 0;   // CodeRepeated: the earlier row with the same code
};

// Why nothing at all could be imported.
enum class TExcelStop {
    None,
    Unreadable,     // the file cannot be read as a workbook (workbookError, detail)
    NoSheet,        // no sheet "Sheet1" (sheets: the names it has)
    MissingTitles,  // column titles missing from the first row (missingTitles)
};

struct TExcelImport {
    TExcelStop stop = TExcelStop::None;
    TWorkbook::Error workbookError = TWorkbook::Error::None;
    QString detail;
    QStringList sheets;
    QStringList missingTitles;   // in table order, as the table spells them
    QStringList missingOptional; // those of them that are optional (their tick box captions)

    int dataRows = 0;            // rows after the titles that hold anything
    QVector<TExcelMaper> rows;   // the rows to write, in workbook order
    QVector<TExcelSkippedRow> skipped;
    int imported = 0;            // rows written

    // Names the workbook brought that their reference list lacked, added to it by the import.
    struct AddedEntry {
        int parent;
        QString name;
        int id;
    };
    QVector<AddedEntry> addedEntries;

    bool stopped() const { return stop != TExcelStop::None; }
};

// Optional columns whose titles the first row of `sheet` holds.
TExcelChoice ExcelOptionalColumnsPresent(const TSheetGrid &sheet);

// Checks `sheet` whole against the table and fills rows / skipped; writes nothing.
TExcelImport CheckExcelSheet(TDM &dm, const TSheetGrid &sheet, const TExcelChoice &chosen);
// Reads "Sheet1" of `fileName`, then as CheckExcelSheet.
TExcelImport CheckExcelWorkbook(TDM &dm, const QString &fileName, const TExcelChoice &chosen);

// Appends one person with the row's values (on Qry1).
void InsertExcel(TDM &dm, const TExcelMaper &maper);

// Sets the reference IDs (and the lists' spelling of the names) of `result.rows`, adding to
// the lists the names they lack and noting them in `result.addedEntries`.
void ResolveExcelReferences(TDM &dm, TExcelImport &result);

// Checks `fileName` and, unless the check stops, appends its good rows in one transaction
// (the table's codes are read inside it). An engine error rolls everything back and is
// passed on.
TExcelImport ImportExcel(TDM &dm, const QString &fileName, const TExcelChoice &chosen);
TExcelImport ImportExcelSheet(TDM &dm, const TSheetGrid &sheet, const TExcelChoice &chosen);

// The window's texts for an import's outcome.
// Why the import stopped (nothing was written).
QString ExcelStopText(const TExcelImport &result);
// One skipped row and its reason.
QString ExcelSkipText(const TExcelSkippedRow &skipped);
// How many persons were written and how many rows were skipped.
QString ExcelSummaryText(const TExcelImport &result);
// The names added to the reference lists, one line each for the first 15 and a count of the
// rest; empty when none were.
QString ExcelAddedEntriesText(const TExcelImport &result);
// The message after a save: the success text when anything was written, with the counts
// when rows were skipped.
QString ExcelDoneText(const TExcelImport &result);
