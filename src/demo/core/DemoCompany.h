#pragma once
// A demonstration company: company details, reference lists, leave and mission kinds, two work
// periods with a day shift and a night shift (08:00-16:00 and 22:00-06:00, across midnight),
// the Fridays and official holidays of the years touched, personnel with pay figures, and for
// every person and day of the range realistic punches (late and early days, split days,
// special-hours days, holiday work, absences), hourly and daily leave and missions. Rows are
// written through the attendance, leave and schedule routines, all in one transaction; the
// same seed gives the same company.
#include "app/core/DataModule.h"

#include <QString>
#include <QVector>

struct DemoOptions {
    int people = 25;
    int months = 3;            // whole solar months ending with the current one (up to today)
    quint32 seed = 1;
    QString fromDate, toDate;  // instead of `months`, an exact range "YYYY/MM/DD"
};

struct DemoSummary {
    QString fromDate, toDate;
    int dayPeriodId = 0, dayShiftId = 0;       // office staff
    int nightPeriodId = 0, nightShiftId = 0;   // production, across midnight
    QVector<qint64> dayPeople, nightPeople;    // PersonalCode of each group
    int attendanceRows = 0, leaveRows = 0, missionRows = 0, holidays = 0;
};

// Fills a database that holds no personnel yet; raises RostivalError (and writes nothing) when
// it does, or when the range is not one.
DemoSummary FillDemoCompany(TDM &dm, const DemoOptions &options);

// The demonstration administrator's login (created by the command line when the database has
// no account yet).
inline const QString kDemoAdminUser = QStringLiteral("admin");
inline const QString kDemoAdminPassword = QStringLiteral("admin");
