#pragma once
// The list of leave or mission records with the names joined in (outer joins: a record whose
// employee, period, shift, kind or replacement is gone lists with those names empty), filtered
// by employee and by a date range, in the order of the hourly date (daily records, whose hourly
// date is the placeholder 13000000, come first).
#include "app/core/DataModule.h"
#include "leave/core/AbsenceKinds.h"
#include "personnel/core/People.h"

#include <QByteArray>
#include <QString>

struct TAbsenceFilter {
    bool byPerson = false;
    int PersonalCode = 0;
    bool byDate = false;
    QString FromDate;   // "YYYY/MM/DD"
    QString ToDate;
    // Only the records of one work period and shift.
    bool byPeriodShift = false;
    int WorkingTimeID = 0;
    int WorkingShiftID = 0;
};

// Field names of the list besides the table's own columns (ID, PersonalCode, LeaveDate /
// MissionDate, FromDate, ToDate, FromHour, ToHour, THour, TDay, Description, the keys).
namespace AbsenceListField {
inline const QString Name = QStringLiteral("Name");
inline const QString LastName = QStringLiteral("LastName");
inline const QString FullName = QStringLiteral("FullName");                 // Name + " " + LastName
inline const QString WorkingTimeTitle = QStringLiteral("WorkingTimeTitle");
inline const QString WorkingShiftTitle = QStringLiteral("WorkingShiftTitle");
inline const QString KindTitle = QStringLiteral("KindTitle");               // leave / mission kind
inline const QString ReplacementLastName = QStringLiteral("ReplacementLastName"); // leave only
} // namespace AbsenceListField

// The SELECT of the list with its conditions as positional parameters, and the values to bind.
// The date filter keeps every record that shares a day with the range: an hourly record dated
// in it, a daily record that begins, ends or runs through it.
struct TAbsenceListSql {
    QString sql;
    QVariantList params;
};
TAbsenceListSql AbsenceListSql(const TAbsenceKindInfo &info, const TAbsenceFilter &filter);

// Sets the list's SQL and parameters on `query` and opens it.
void OpenAbsenceList(TQuery &query, const TAbsenceKindInfo &info, const TAbsenceFilter &filter);

