#pragma once
// Work periods (WorkingTime_tbl): a named span of solar dates that shifts, holidays and every
// attendance, leave and mission row refer to. Nothing requires the start to precede the end,
// periods may overlap, and deleting one leaves the rows that refer to it in place.
#include "app/core/DataModule.h"
#include "app/core/InputRules.h"

#include <QString>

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
// Whether a period has the ID `workingTimeId`.
bool WorkingTimeExists(TDM &dm, int workingTimeId);
