#pragma once
// The people of the personnel records as every other subsystem sees them. Only personnel
// names its table in SQL; lists of other subsystems that show a person's name beside their
// rows join it through JoinPerson, so they still sort, search and read in pages in SQL.
#include "app/core/DataModule.h"
#include "app/core/Person.h"

#include <QByteArray>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

// Every person, in code order.
QVector<TPerson> ListPeople(TDM &dm);
// The person with this code, or nothing.
std::optional<TPerson> PersonOf(TDM &dm, qint64 personalCode);
bool PersonExists(TDM &dm, qint64 personalCode);
// The codes of the people whose record names this period and shift.
QSet<qint64> PeopleAssignedTo(TDM &dm, qint64 workingTimeId, qint64 workingShiftId);

// What the entry windows show of a person beside a record.
struct TPersonCard {
    bool found = false;
    QString Name, LastName, FatherName, NationalCode, Unit, HireDate, Post;
    QByteArray Image; // JPEG bytes, empty when none is stored
};
TPersonCard PersonCardOf(TDM &dm, qint64 personalCode);

// Walks the rows of `codes` that exist, with PersonalCode and `columns` (columns of the
// personnel record), read at once: the pay figures of a payslip or a payroll run.
void ForEachPersonalRow(TDM &dm, const QVector<qint64> &codes, const QStringList &columns,
                        const std::function<void(const TRow &)> &onRow);

// How many people there are.
qint64 CountPeople(TDM &dm);
// Appends a personnel row from (column, value) pairs, for the demonstration company and other
// writers that fill more columns than the entry window's record; returns its ID.
qint64 InsertPersonColumns(TDM &dm, const QVector<QPair<QString, QVariant>> &values);

// SQL text for the lists of other subsystems:
// " LEFT JOIN <people> <alias> ON <alias>.PersonalCode = <codeColumn>[ AND <condition>]"
// (INNER JOIN when `inner`), so <alias>.Name, <alias>.LastName and the other columns of the
// record read beside each row.
QString JoinPerson(const QString &alias, const QString &codeColumn, const QString &condition = QString(),
                   bool inner = false);
// "<people> <alias>": the FROM of a list that starts from every person (a report that lists
// people without rows as well).
QString PeopleAs(const QString &alias);
