#pragma once
// The holiday calendar (aHoliday): one row per solar date on which a shift of a period does
// not work. Keys are given by the program (GetHoliDay: the largest key plus one), and within
// one period and shift a date occurs at most once.
#include "app/core/DataModule.h"
#include "app/core/FormModes.h"
#include "app/core/InputRules.h"

#include <QSet>
#include <QString>
#include <QVector>

struct THolyDayMaper {
    int WorkingTimeID = 0;
    int WorkingShiftID = 0;
    int intDate = 0;        // YYYYMMDD
    int HoliDayID = 0;
    QString Description;
    QString Date;           // "YYYY/MM/DD"
};

// Names of the window's controls that a check may point at.
namespace HolyDayFields {
inline const QString WorkingTime = QStringLiteral("WorkingTimeID");
inline const QString DateHoliday = QStringLiteral("DateHoliday");
inline const QString TargetWorkingTime = QStringLiteral("TargetWorkingTimeID");
} // namespace HolyDayFields

// The next key: the largest HoliDayID plus one, 1 for an empty table.
int GetHoliDay(TDM &dm);

// The list of a period and shift ("SELECT * FROM AHoliDay ..." by date); no rows while either
// key is not chosen (0 or less).
QString HolyDayListSql(int workingTimeId, int workingShiftId);

// Is `intDate` a holiday of the shift of the period? The lookup attendance and the daily
// computation use.
bool IsHoliday(TDM &dm, int workingTimeId, int workingShiftId, int intDate);

// The save's checks, in order: period and shift chosen; then the date (as YYYYMMDD; a box
// without a complete date raises EConvertError) must not be held by another row of that
// period and shift. `editedHoliDayId` is the row being edited (fmEdit); its own date never
// counts against it, so keeping the date passes.
TCheck ValidationHolyDay(TDM &dm, TFormMode mode, int workingTimeId, int workingShiftId,
                                 const QString &date, int editedHoliDayId);

// Fills the record from the window's values, the key from GetHoliDay.
THolyDayMaper MakeHolyDayMaper(TDM &dm, int workingTimeId, int workingShiftId, const QString &date,
                               const QString &description);

// Appends a row with the maper's key.
void InsertHolyDay(TDM &dm, const THolyDayMaper &maper);
// Rewrites period, shift, date and description of `holiDayId`; its key stays.
void EditHolyDay(TDM &dm, int holiDayId, const THolyDayMaper &maper);

// Copying every holiday of one period and shift to another (Reapet). The checks first:
// target chosen, source not empty, no source date already in the target; then all rows are
// written in one transaction with new keys, or none.
struct THolyDayCopyResult {
    TCheck check;   // failed: nothing was written
    int copied = 0;
};
THolyDayCopyResult Reapet(TDM &dm, int sourceWorkingTimeId, int sourceWorkingShiftId, int targetWorkingTimeId,
                          int targetWorkingShiftId);

// One holiday of one period and shift, as the evaluation and the import read them.
struct THolidayMark {
    int WorkingTimeID = 0;
    int WorkingShiftID = 0;
    int intDate = 0; // YYYYMMDD
};
// Every holiday from `fromDay` to `toDay` (YYYYMMDD, both included), of every period and shift.
QVector<THolidayMark> HolidaysBetween(TDM &dm, int fromDay, int toDay);
// The days (YYYYMMDD) of the period and shift's holidays from `fromDay` to `toDay`.
QSet<int> HolidaysOf(TDM &dm, int workingTimeId, int workingShiftId, int fromDay, int toDay);
