#pragma once
// Import of the punches an attendance terminal exports, in four steps:
//
//   TPunchFile file = ReadPunchFile(path);              // how lines split, the first lines
//   TImportOptions options;                             // columns and date calendar guessed,
//   options.columns = GuessPunchColumns(file);          // the user may change them
//   options.dates = GuessDateSystem(file, options.columns);
//   TImportPlan plan = PlanImport(dm, file, options);   // reads the file again, line by line:
//                                                       // per person and day, what will be written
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
#include <functional>

enum class TDateSystem { Gregorian, Solar };
enum class TPunchDirection { None, In, Out };

// A file of punches: how its lines split into fields, and its first lines. The file is never
// held whole: the first SamplePunchRows data lines are kept (for the guess of columns and the
// window's look at the file), and planning reads the lines again, one at a time.
constexpr int SamplePunchRows = 1000;
struct TPunchFile {
    QString path;
    bool deviceLog = false;       // ".dat": fields separated by runs of tabs and blanks
    QChar separator;              // text exports; null for blank-separated
    bool hasHeader = false;
    QStringList header;           // column titles (or "1", "2", ... without a header)
    QVector<QStringList> rows;    // fields of the first data lines (at most SamplePunchRows)
    QVector<int> lineNumbers;     // 1-based line of each of those rows in the file
    QStringList lines;            // each of those lines as it stands in the file
    qint64 rowCount = 0;          // data lines of the whole file
    int fields = 0;               // the most fields a data line of the whole file has
    int fieldCount() const;       // the most fields a row or the header has

    // Where the lines are read again from: the file at `path` in this encoding after `skip`
    // bytes of mark, or `text` (ParsePunchText).
    int encoding = 0;             // QStringConverter::Encoding
    qint64 skip = 0;
    bool fromText = false;
    QString text;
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
// Reads a file (UTF-8, UTF-16 with its mark, Persian digits read as digits) once through, in
// pieces, keeping its first rows. Raises EConvertError when it cannot be read or is larger
// than MaxPunchFileBytes.
TPunchFile ReadPunchFile(const QString &path);
// The same from text already read; `fileName` decides the kind by its ending.
TPunchFile ParsePunchText(const QString &text, const QString &fileName);
// Calls `onRow` with each data line of the file (1-based line number, the line, its fields),
// reading it again in pieces; raises EConvertError when it can no longer be read.
void ForEachPunchRow(const TPunchFile &file,
                     const std::function<void(int line, const QString &text, const QStringList &fields)> &onRow);
// The device codes of column `column`, in the order first met over the whole file, at most
// `limit` of them.
QStringList PunchCodes(const TPunchFile &file, int column, int limit = 5000);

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
    QString reasonFa;             // BadLine: the same in Persian, for the window
};
// The preview's words for a problem: what is wrong (the reason in full) and how to put it right.
QString ProblemTextFa(const TImportProblem &problem);
QString ProblemNoteFa(const TImportProblem &problem);

// The most refused lines, and the most unknown codes, a plan lists one by one; the rest are
// counted (TImportPlan::badLines, unknownPunches).
constexpr int MaxListedProblems = 1000;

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
    int workingShiftId = 0;       // else each person's own (DefaultPeriodShift)
    QHash<QString, int> codes;    // mapping to use before the stored one (the window's edits)
};

// A person's own period and shift: the personnel record's, else those of the person's latest
// attendance row; zeros when neither names one.
struct TPeriodShift {
    int workingTimeId = 0;
    int workingShiftId = 0;
    bool fromAttendance = false;  // taken from the latest attendance row
    bool valid() const { return workingTimeId != 0 && workingShiftId != 0; }
};
TPeriodShift DefaultPeriodShift(TDM &dm, int personalCode);

enum class TImportOutcome {
    Write,                        // the row will be written
    AlreadyRecorded,              // the day has a row of the person, period and shift
    DailyLeave,                   // a daily leave covers the day
    DailyMission,                 // a daily mission covers the day
    NoPeriodShift,                // the person has no period and shift, and none was chosen
    NoPair,                       // a single punch: nothing to write
    RecordedElsewhere,            // the day has a row of the person under another period or
                                  // shift: written only when the user ticks it (`write`)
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
    // Written when ticked: Write days start ticked, RecordedElsewhere days unticked; other
    // outcomes are never written.
    bool write = true;
    QString recordedUnder;        // RecordedElsewhere: "period / shift" of the rows there
    // Why the pairs do not fit the day's shift (a night worker's 06:01 to 21:51 under a day
    // shift), in Persian; empty when they fit.
    QString misfit;
    bool defaultFromAttendance = false; // the period and shift came from the latest attendance
    bool writable() const;        // ticked and of an outcome that may be written
};

// What an import would write, planned while the file is read once more line by line: the
// plan keeps the punches of known persons (a punch repeated in the file only once) and the days
// they make, the first MaxListedProblems of each kind of problem, and counts of the rest, so
// its memory does not grow with the file's repeated or refused lines.
struct TImportPlan {
    QVector<TImportDay> days;     // by person, then day
    QVector<TImportProblem> problems; // bad lines, then unknown codes (each at most MaxListedProblems)
    int punches = 0;              // punches read
    int repeats = 0;              // punches dropped as repeats
    int badLines = 0;             // lines refused, listed or not
    int unknownCodes = 0;         // distinct unknown codes listed
    int unknownPunches = 0;       // punches of unknown codes, listed or not
    int toWrite() const;
};

// Whether pairs fit a shift running from `entryMinutes` to `exitMinutes` (past midnight when
// the exit is earlier): the first arrival and the last departure within 4 hours of the
// shift's, no pair past midnight on a shift that does not cross it, at most 16 hours in all.
// Empty when they fit, else the reason in Persian.
QString PairsMisfit(const std::array<QString, 3> &arrival, const std::array<QString, 3> &exit, int pairs,
                    int entryMinutes, int exitMinutes);

TImportPlan PlanImport(TDM &dm, const TPunchFile &file, const TImportOptions &options);

struct TImportSummary {
    int written = 0;
    int alreadyRecorded = 0;
    int dailyLeave = 0;
    int dailyMission = 0;
    int noPeriodShift = 0;
    int noPair = 0;
    int recordedElsewhere = 0;    // days left alone because another period or shift has them
    int misfits = 0;              // written days whose pairs do not fit the shift
    int oddPunches = 0;
    int extraPairs = 0;
    int badLines = 0;
    int unknownCodes = 0;         // distinct codes
    int unknownPunches = 0;
    int repeats = 0;
};

// The summary of a plan as it stands (written: the rows the plan would write).
TImportSummary SummarizePlan(const TImportPlan &plan);
// Writes the rows of the plan's ticked days in one transaction, each checked again as the
// entry window checks a new row; a day found recorded meanwhile is counted as such (a day
// recorded under another period or shift is written only when it was ticked as such).
TImportSummary WriteImport(TDM &dm, const TImportPlan &plan);

// The summary as lines of text, for the command line (English) and the window (Persian).
QStringList SummaryLines(const TImportSummary &summary, bool dryRun);
QStringList SummaryLinesFa(const TImportSummary &summary);
// Why a day is not written, in Persian, for the preview; empty for a day that is written.
QString OutcomeTextFa(TImportOutcome outcome);
QString OutcomeText(TImportOutcome outcome);
// The preview's words for a day: its outcome, and what the user can do about it.
QString DayOutcomeTextFa(const TImportDay &day);
QString DayNoteFa(const TImportDay &day);
