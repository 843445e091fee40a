#pragma once
// Work periods (WorkingTime_tbl): a named span of solar dates that shifts, holidays and every
// attendance, leave and mission row refer to. Nothing requires the start to precede the end,
// periods may overlap, and deleting one leaves the rows that refer to it in place.
#include "app/core/DataModule.h"
#include "app/core/InputRules.h"

#include <QString>
#include <QVector>
#include <optional>

struct TWorkingTimeMaper {
    QString Title;
    QString Description;
    QString StartDate;   // "YYYY/MM/DD"
    QString EndDate;
    int intStartDate = 0; // YYYYMMDD
    int intEndDate = 0;
};

// The fields a validation may name (the record's columns).
namespace WorkingTimeFields {
inline const QString Title = QStringLiteral("Title");
inline const QString StartDate = QStringLiteral("StartDate");
inline const QString EndDate = QStringLiteral("EndDate");
} // namespace WorkingTimeFields

// The two date boxes: each a real day of the solar calendar (the message names the box).
TCheck CheckWorkingTimeDates(const QString &startDate, const QString &endDate);

// The entry window's boxes into a record: the integer dates are the texts without their
// slashes; a date box without a complete date raises EConvertError.
TWorkingTimeMaper MakeWorkingTimeMaper(const QString &title, const QString &description,
                                       const QString &startDate, const QString &endDate);

// A period needs a title (blanks count as one).
TCheck ValidationWorkingTime(const QString &title);

// Appends a row; returns its WorkingTimeID.
int InsertWorkingTime(TDM &dm, const TWorkingTimeMaper &maper);
// Rewrites the six values of the row `workingTimeId`.
void EditWorkingTime(TDM &dm, int workingTimeId, const TWorkingTimeMaper &maper);
// The periods' list window's query: every column, in ID order.
void OpenWorkingTimeList(TQuery &query);
// Deletes the period; its shifts, holidays and records stay (nothing cascades).
void DeleteWorkingTime(TDM &dm, int workingTimeId);
// Whether a period has the ID `workingTimeId`.
bool WorkingTimeExists(TDM &dm, int workingTimeId);

// One period as the other subsystems see it.
struct TWorkPeriod {
    int WorkingTimeID = 0;
    QString Title;
    QString StartDate; // "YYYY/MM/DD" as stored
    QString EndDate;
};
// Every period, in ID order (the order of the choosers).
QVector<TWorkPeriod> ListWorkPeriods(TDM &dm);
// The period `workingTimeId`, or nothing.
std::optional<TWorkPeriod> WorkPeriodOf(TDM &dm, int workingTimeId);

// SQL text for the lists of other subsystems that show a period's title beside their rows:
// " LEFT JOIN <periods> <alias> ON <alias>.WorkingTimeID = <periodColumn>", so <alias>.Title
// is the title (NULL when the row names no period).
QString JoinWorkPeriod(const QString &alias, const QString &periodColumn);
