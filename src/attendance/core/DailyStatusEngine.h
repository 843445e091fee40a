#pragma once
// The daily status engine: one evaluated row per calendar day of a person's range, from the
// holiday calendar, the attendance rows, hourly and daily leave and missions, and the shift's
// expected length; and the totals of such rows.
//
// A run reads everything it needs with a handful of statements for the whole range (shift
// row, holidays, attendance, hourly and daily leave, hourly and daily missions), checks every
// time it will do arithmetic with, and only then evaluates the days in memory. Its rows are
// its own result (nothing is written to the database), in date order.
//
// Reading and evaluating are two steps so that a long run over many people can evaluate off
// the user-interface thread: Load (database, caller's thread) and Evaluate (pure, any thread).
#include "app/core/DataModule.h"
#include "common/Errors.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>

struct DailyRunParams {
    qint64 personalCode = 0;
    int workingTimeId = 0;
    int workingShiftId = 0;
    QString fromDate;   // "YYYY/MM/DD", first day
    QString toDate;     // "YYYY/MM/DD", last day (included)
};

// One evaluated day. The fields carry the names and the stored forms of the scratch result
// the windows and templates read: times "HH:MM", OverTime "HH:MM:SS".
struct DailyStatusRow {
    qint64 PersonalCode = 0;
    QString RegisterDate;        // "YYYY/MM/DD"
    QString WeekDay;             // Persian weekday name
    QString Status;              // status words joined by " - "
    int TimeSheetID = 0;         // 1 working day, 2 holiday with work, 3 holiday, 4 absence
    QString ArrivalTime1, ExitTime1, TimeDiff1;
    QString ArrivalTime2, ExitTime2, TimeDiff2;
    QString ArrivalTime3, ExitTime3, TimeDiff3;
    QString TimeAttendance;
    QString EmpTotalLeave;
    QString EmpTotalMission;
    QString OverTime;            // "HH:MM:SS" when there is overtime, else "00:00"
    QString OverTimeHoliday;     // "HH:MM"
    QString LowTime;             // "HH:MM"
    // How the status and the figures came about (records used, expected length, arithmetic).
    QString Explanation;
    // The day carries a daily leave / daily mission mark (counted in the totals).
    bool dailyLeave = false;
    bool dailyMission = false;

    // The stored value of a column by its name (RegisterDate, WeekDay, Status, TimeSheetID,
    // ArrivalTime1 … LowTime, PersonalCode); an invalid QVariant for any other name.
    QVariant value(const QString &column) const;
    // The day columns in the order the command line and exports give them.
    static const QStringList &columnNames();
};

struct DailyTotals {
    int daysWorked = 0;          // classes 1 and 2
    int holidaysWorked = 0;      // class 2
    int holidays = 0;            // classes 2 and 3
    int absences = 0;            // class 4
    int leaveDays = 0;           // days with a daily leave mark
    int missionDays = 0;         // days with a daily mission mark
    // Sums of whole minutes, in 64 bits (each day's figure is bounded, a range's sum is not).
    qint64 leaveMinutes = 0;
    qint64 missionMinutes = 0;
    qint64 presenceMinutes = 0;
    qint64 overtimeMinutes = 0;
    qint64 holidayOvertimeMinutes = 0;
    qint64 deficitMinutes = 0;

    bool operator==(const DailyTotals &) const = default;
};

struct DailyStatusRun {
    QVector<DailyStatusRow> rows;   // date order
    DailyTotals totals;
};

// A run refused because a source row holds a time or date the engine cannot read, or a
// duration beyond the bound of any real record (MaxDurationHours). Nothing of the run is
// returned. The message names the table, the record and the column.
class EDailySourceError : public EConvertError {
public:
    EDailySourceError(QString table, qint64 recordId, QString column, QString value, bool tooLong = false);
    const QString &table() const { return m_table; }
    qint64 recordId() const { return m_recordId; }
    const QString &column() const { return m_column; }
    const QString &value() const { return m_value; }

private:
    QString m_table;
    qint64 m_recordId;
    QString m_column;
    QString m_value;
};

// What a run reads from the database, grouped by person and day; checked while it is read.
struct DailySource {
    struct Attendance {
        qint64 id = 0;
        bool specific = false;
        QString times[9];        // ArrivalTime1, ExitTime1, TimeDiff1, … ArrivalTime3, ExitTime3, TimeDiff3
        QString timeAttendance;
        int attendanceMinutes = 0;
    };
    struct Hourly {
        qint64 id = 0;
        QString hours;           // THour as stored
        int minutes = 0;
    };
    struct Daily {
        qint64 id = 0;
        int intFrom = 0, intTo = 0;   // the range the look-up finds the record by
        QString fromDate, toDate;     // the range the day is marked by
    };
    struct Person {
        QHash<int, Attendance> attendance;             // first row by ID of each day
        QMap<int, QVector<Hourly>> hourlyLeave;        // by intLeaveDate, rows by ID
        QMap<int, QVector<Hourly>> hourlyMission;      // by intMissionDate
        QVector<Daily> dailyLeave;                     // by ID
        QVector<Daily> dailyMission;
    };

    int workingTimeId = 0;
    int workingShiftId = 0;
    QString fromDate, toDate;     // normalised; from after to means no day
    bool shiftFound = false;
    qint64 shiftId = 0;
    QString shiftTimeDiff = QStringLiteral("00:00");
    QString shiftTimeDiffSpecific = QStringLiteral("00:00");
    int shiftMinutes = 0;
    int shiftSpecificMinutes = 0;
    struct Day {
        QString date;            // "YYYY/MM/DD"
        int intDate = 0;
        QString weekDay;
    };
    QVector<Day> days;            // every day of the range, in order
    QSet<int> holidays;           // intDateHoliday
    QVector<qint64> people;       // in the order asked
    QHash<qint64, Person> byPerson;
};

class TDailyStatusEngine {
public:
    explicit TDailyStatusEngine(TDM &dm);

    // Evaluates every day of the range for one person; throws EDailySourceError (nothing
    // returned) when a source row holds a malformed time, EDatabaseError for the database.
    DailyStatusRun Run(const DailyRunParams &params);

    // Several people of one period and shift over one range, read with the same seven
    // statements as one person. `progress` (optional) hears (people done, people in all).
    QVector<DailyStatusRun> RunMany(const QVector<qint64> &personalCodes, int workingTimeId,
                                    int workingShiftId, const QString &fromDate, const QString &toDate,
                                    const std::function<void(int, int)> &progress = {});

    // The two halves of a run. Load uses the database; Evaluate uses only what Load read and
    // may run on any thread.
    DailySource Load(const QVector<qint64> &personalCodes, int workingTimeId, int workingShiftId,
                     const QString &fromDate, const QString &toDate);
    static QVector<DailyStatusRun> Evaluate(const DailySource &source,
                                            const std::function<void(int, int)> &progress = {});
    static DailyStatusRun EvaluatePerson(const DailySource &source, qint64 personalCode);

    // Statements this engine has issued since it was made.
    int statementCount() const { return m_statements; }

    // The totals of a run's rows.
    static DailyTotals FillLabels(const QVector<DailyStatusRow> &rows);
    // Minutes of a duration "H…H:MM" (seconds of "HH:MM:SS" dropped), in 64 bits; raises
    // EConvertError, and EDurationTooLong beyond MaxDurationHours.
    static qint64 GetMinute(const QString &hhmm);
    // Minutes as hours ":" minutes, each at least two digits, hours not wrapped (1950 -> 32:30).
    static QString GetHour(qint64 minutes);

private:
    TDM &m_dm;
    int m_statements = 0;
};

// The status words of the day codes and the fixed status texts.
namespace DailyStatusTexts {
QString wordOfCode(QChar code);   // "1" … "8"; empty for any other
QString absence();                // the status of a day with nothing recorded
QString holiday();
QString holidayWorked();          // replaces "holiday - ordinary work"
QString holidayOrdinary();
} // namespace DailyStatusTexts
