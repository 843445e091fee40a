#pragma once
// A person as the subsystems hand one another: the code, the two names and the period and
// shift the personnel record gives (0 when none). Personnel reads them (personnel/core/People.h);
// the person boxes and the lists show them.
#include <QString>
#include <QtGlobal>

struct TPerson {
    qint64 PersonalCode = 0;
    QString Name;
    QString LastName;
    int WorkingTimeID = 0;
    int WorkingShiftID = 0;
    // "first last", trimmed: how prints and stored names name a person.
    QString fullName() const { return (Name.trimmed() + QLatin1Char(' ') + LastName.trimmed()).trimmed(); }
};
