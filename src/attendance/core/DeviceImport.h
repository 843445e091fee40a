#pragma once
// Import of the punches an attendance terminal exports, in four steps:
//
//   TPunchFile file = ReadPunchFile(path);              // lines split into fields
//   TImportOptions options;                             // columns and date calendar guessed,
//   options.columns = GuessPunchColumns(file);          // the user may change them
//   options.dates = GuessDateSystem(file, options.columns);
//   TImportPlan plan = PlanImport(dm, file, options);   // per person and day: what will be written
//   TImportSummary done = WriteImport(dm, plan);        // one transaction
//
// Two kinds of file: the device log (".dat": one punch a line, fields separated by tabs or
// blanks: device user code, date, time, then optional status columns such as the in/out state,
// verify mode and work code) and text / CSV exports (a header line, any of , ; tab | as the
// separator, quotes allowed). Dates are Gregorian ("2024-03-20") or solar ("1403/01/01"); a
// date and its time may share one field ("2024-03-20 08:01:02").
//
// Device user codes map to persons through DeviceCode_tbl; a code that is a whole number equal
// to a PersonalCode maps to that person until the table says otherwise.
//
// Pairing, per person and day: punches in time order, taken to the minute (seconds dropped);
// a punch at most 2 minutes after the last one kept repeats it and is dropped; a direction
// column, where present, decides in and out (an "in" after an open "in", or an "out" with
// nothing open, is left without partner), otherwise punches alternate in, out; the first three
// pairs fill the row. For a night shift (its exit earlier than its entry) a punch before the
// middle of the shift's free hours belongs to the day before, so an evening arrival pairs with
// the next morning's departure and the row is filed on the arrival day.
//
// The rows are computed by the same routines as the entry window (ComputeAttendance, the value
// checks of its validation, the kind of day) and a day already recorded, or covered by a daily
// leave or a daily mission, is left alone: importing the same file twice writes nothing twice.
#include "app/core/DataModule.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

enum class TDateSystem { Gregorian, Solar };
enum class TPunchDirection { None, In, Out };

// The lines of a file split into fields.
struct TPunchFile {
    QString path;
    bool deviceLog = false;       // ".dat": fields separated by runs of tabs and blanks
    QChar separator;              // text exports; null for blank-separated
    bool hasHeader = false;
    QStringList header;           // column titles (or "1", "2", ... without a header)
    QVector<QStringList> rows;    // fields of each data line
    QVector<int> lineNumbers;     // 1-based line of each row in the file
    QStringList lines;            // each data line as it stands in the file
    int fieldCount() const;       // the most fields a row has
};

// Fields of the four columns, 0-based; -1 when not chosen (direction is optional). Date and
// time may be the same field.
struct TPunchColumns {
    int code = -1;
    int date = -1;
    int time = -1;
    int direction = -1;
    bool complete() const { return code >= 0 && date >= 0 && time >= 0; }
};

// The largest file ReadPunchFile reads.
constexpr qint64 MaxPunchFileBytes = 512LL * 1024 * 1024;
// Reads a file (UTF-8, UTF-16 with its mark, Persian digits read as digits). Raises
// EConvertError when it cannot be read or is larger than MaxPunchFileBytes.
TPunchFile ReadPunchFile(const QString &path);
// The same from text already read; `fileName` decides the kind by its ending.
TPunchFile ParsePunchText(const QString &text, const QString &fileName);

// The guess shown first: the first field that holds a date is the date, the field after it
// the time (or the date's own field when it holds both), the first other field before it the
// code; a direction column only when one holds in and out values both. A header's titles are
// used when they say which column is which.
TPunchColumns GuessPunchColumns(const TPunchFile &file);
// Gregorian when the first date's year is 1700 or later, else solar.
TDateSystem GuessDateSystem(const TPunchFile &file, const TPunchColumns &columns);
// "--columns" of the command line: comma-separated field numbers (1-based) or header titles,
// in the order code, date, time[, direction]. False with `error` when it does not fit.
bool ParseColumnList(const TPunchFile &file, const QString &list, TPunchColumns *columns, QString *error);

// One punch read from a line.
struct TPunch {
    int line = 0;                 // 1-based line in the file
    QString code;                 // device user code as in the file (trimmed)
    QString date;                 // solar "YYYY/MM/DD"
    qint64 day = 0;               // Julian day number of the date
    int seconds = 0;              // seconds after midnight
    TPunchDirection direction = TPunchDirection::None;
};
TPunchDirection ParseDirection(const QString &text);

// A line that could not be read, or a code no person answers to.
struct TImportProblem {
    enum Kind { BadLine, UnknownCode };
    Kind kind = BadLine;
    int line = 0;                 // first line of the problem
    QString text;                 // the line, or the code
    int punches = 0;              // UnknownCode: how many punches carry it
    QString reason;               // BadLine: why it was refused (English, for the command line)
};

// Reads every row into punches; rows that do not parse become problems.
void ReadPunches(const TPunchFile &file, const TPunchColumns &columns, TDateSystem dates, QVector<TPunch> *punches,
                 QVector<TImportProblem> *badLines);

// -- the code list ------------------------------------------------------------------------

// The table of device user codes (an older database gets it when it is brought up to date).
inline const QString DeviceCodeTable = QStringLiteral("DeviceCode_tbl");
constexpr int DeviceCodeLength = 20;
// Code -> PersonalCode as stored; -1 marks a code left out on purpose (one that would
// otherwise map to the person of its own number).
QHash<QString, int> LoadDeviceCodes(TDM &dm);
// Stores the mapping of each code (PersonalCode 0 removes the code's row, so it maps by
// itself again; -1 leaves it out); one transaction. Empty codes and codes longer than 20
// characters raise EConvertError.
void SaveDeviceCodes(TDM &dm, const QVector<QPair<QString, int>> &codes);

// -- the plan -----------------------------------------------------------------------------

struct TImportOptions {
    TPunchColumns columns;
    TDateSystem dates = TDateSystem::Gregorian;
    int workingTimeId = 0;        // both non-zero: this period and shift for everybody,
    int workingShiftId = 0;       // else each person's own (PersonalInfo_tbl)
    QHash<QString, int> codes;    // mapping to use before the stored one (the window's edits)
};

enum class TImportOutcome {
    Write,                        // the row will be written
    AlreadyRecorded,              // the day has a row of the person, period and shift
    DailyLeave,                   // a daily leave covers the day
    DailyMission,                 // a daily mission covers the day
    NoPeriodShift,                // the person has no period and shift, and none was chosen
    NoPair,                       // a single punch: nothing to write
};

struct TImportDay {
    QString code;
    int personalCode = 0;
    QString name;                 // Name LastName
    QString date;                 // solar "YYYY/MM/DD", the arrival's day
    int intDate = 0;
    int workingTimeId = 0;
    int workingShiftId = 0;
    std::array<QString, 3> arrival{QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("00:00")};
    std::array<QString, 3> exit{QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("00:00")};
    int pairs = 0;                // pairs that fill the row (at most 3)
    QStringList oddPunches;       // "HH:MM" of punches left without partner
    QStringList extraPairs;       // "HH:MM-HH:MM" of pairs after the third
    TImportOutcome outcome = TImportOutcome::Write;
};

struct TImportPlan {
    QVector<TImportDay> days;     // by person, then day
    QVector<TImportProblem> problems; // bad lines, then unknown codes
    int punches = 0;              // punches read
    int repeats = 0;              // punches dropped as repeats
    int toWrite() const;
};

TImportPlan PlanImport(TDM &dm, const TPunchFile &file, const TImportOptions &options);

struct TImportSummary {
    int written = 0;
    int alreadyRecorded = 0;
    int dailyLeave = 0;
    int dailyMission = 0;
    int noPeriodShift = 0;
    int noPair = 0;
    int oddPunches = 0;
    int extraPairs = 0;
    int badLines = 0;
    int unknownCodes = 0;         // distinct codes
    int unknownPunches = 0;
    int repeats = 0;
};

// The summary of a plan as it stands (written: the rows the plan would write).
TImportSummary SummarizePlan(const TImportPlan &plan);
// Writes the rows of the plan's Write days in one transaction, each checked again as the
// entry window checks a new row; a day found recorded meanwhile is counted as such.
TImportSummary WriteImport(TDM &dm, const TImportPlan &plan);

// The summary as lines of text, for the command line (English) and the window (Persian).
QStringList SummaryLines(const TImportSummary &summary, bool dryRun);
QStringList SummaryLinesFa(const TImportSummary &summary);
// Why a day is not written, in Persian, for the preview; empty for a day that is written.
QString OutcomeTextFa(TImportOutcome outcome);
QString OutcomeText(TImportOutcome outcome);
