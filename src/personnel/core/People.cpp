/*
 * Answers other subsystems' questions about people from PersonalInfo_tbl, so that they need not
 * name the table themselves. Some functions run a query and return values, sets or row callbacks;
 * JoinPerson and PeopleAs only build SQL text for a caller's own statement. People are looked up
 * by PersonalCode, while the table's ID appears only as the result of an insert.
 */
#include "personnel/core/People.h"
#include "app/core/RecordWrite.h"
#include "app/core/SqlText.h"

namespace {

const QString kTable = QStringLiteral("PersonalInfo_tbl");
// Stops after the table name so that callers can add their own clause, which must begin with a
// space. The columns must cover what personOfRow reads.
const QString kPersonColumns =
    QStringLiteral("SELECT PersonalCode, Name, LastName, WorkingTimeID, WorkingShiftID FROM PersonalInfo_tbl");

// The values fill TPerson by position, so their order here must follow the order of its fields.
TPerson personOfRow(const TQuery &q)
{
    return {q.asInteger(QStringLiteral("PersonalCode")), q.asString(QStringLiteral("Name")),
            q.asString(QStringLiteral("LastName")), int(q.asInteger(QStringLiteral("WorkingTimeID"))),
            int(q.asInteger(QStringLiteral("WorkingShiftID")))};
}

} // namespace

QVector<TPerson> ListPeople(TDM &dm)
{
    QVector<TPerson> people;
    TQuery q(dm);
    q.setSql(kPersonColumns + QStringLiteral(" ORDER BY PersonalCode"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        people.push_back(personOfRow(q));
    return people;
}

std::optional<TPerson> PersonOf(TDM &dm, qint64 personalCode)
{
    TQuery q(dm);
    q.setSql(kPersonColumns + QStringLiteral(" WHERE PersonalCode = ?"));
    q.addBindValue(personalCode);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return personOfRow(q);
}

bool PersonExists(TDM &dm, qint64 personalCode)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalInfo_tbl WHERE PersonalCode = ?"), {personalCode})
               .toLongLong()
        > 0;
}

// Both the period and the shift must match; a person who shares only one of them is left out.
QSet<qint64> PeopleAssignedTo(TDM &dm, qint64 workingTimeId, qint64 workingShiftId)
{
    QSet<qint64> codes;
    dm.forEachRow(QStringLiteral("SELECT PersonalCode FROM PersonalInfo_tbl WHERE WorkingTimeID = ? AND "
                                 "WorkingShiftID = ?"),
                  {workingTimeId, workingShiftId},
                  [&](const TRow &row) { codes.insert(row.asInteger(QStringLiteral("PersonalCode"))); });
    return codes;
}

TPersonCard PersonCardOf(TDM &dm, qint64 personalCode)
{
    TPersonCard card;
    // Code 0 stands for no person chosen: the empty card goes back without a query.
    if (personalCode == 0)
        return card;
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT Name, LastName, FatherName, NationalCode, Unit, DatePickerStart, Post, Image "
                            "FROM PersonalInfo_tbl WHERE PersonalCode = ?"));
    q.addBindValue(personalCode);
    q.open();
    if (q.isEmpty())
        return card;
    // Set only once a row is there, so a caller can tell a person with blank fields from a code
    // nobody holds.
    card.found = true;
    card.Name = q.asString(QStringLiteral("Name"));
    card.LastName = q.asString(QStringLiteral("LastName"));
    card.FatherName = q.asString(QStringLiteral("FatherName"));
    card.NationalCode = q.asString(QStringLiteral("NationalCode"));
    card.Unit = q.asString(QStringLiteral("Unit"));
    card.HireDate = q.asString(QStringLiteral("DatePickerStart"));
    card.Post = q.asString(QStringLiteral("Post"));
    card.Image = q.asBytes(QStringLiteral("Image"));
    return card;
}

// The column names go into the SQL as text, so they must come from code and not from typed input.
// At least one is needed, because the SELECT puts a comma before them. Codes without a row simply
// produce no call of onRow.
void ForEachPersonalRow(TDM &dm, const QVector<qint64> &codes, const QStringList &columns,
                        const std::function<void(const TRow &)> &onRow)
{
    // No codes means no rows, so the query is skipped and onRow is not called.
    if (codes.isEmpty())
        return;
    // Columns are the callers' own names of the record.
    dm.forEachRow(QStringLiteral("SELECT PersonalCode, %1 FROM PersonalInfo_tbl WHERE PersonalCode")
                          .arg(columns.join(QLatin1String(", ")))
                      + InIntegers(codes),
                  {}, onRow);
}

qint64 CountPeople(TDM &dm)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalInfo_tbl")).toLongLong();
}

// The result is the new row's ID, not the PersonalCode that the lookups here expect. Nothing is
// validated or filled in: only the given columns are set.
qint64 InsertPersonColumns(TDM &dm, const QVector<QPair<QString, QVariant>> &values)
{
    return InsertRecord(dm, kTable, QStringLiteral("ID"), [&](TQuery &q) {
        for (const auto &[column, value] : values)
            q.setValue(column, value);
    });
}

QString JoinPerson(const QString &alias, const QString &codeColumn, const QString &condition, bool inner)
{
    // With alias "p" and code column "a.CustomerCode" this gives " LEFT JOIN PersonalInfo_tbl p ON
    // p.PersonalCode = a.CustomerCode". The leading space lets it follow a FROM clause directly.
    QString join = QStringLiteral(" %1 JOIN %2 %3 ON %3.PersonalCode = %4")
                       .arg(inner ? QStringLiteral("INNER") : QStringLiteral("LEFT"), kTable, alias, codeColumn);
    // The condition belongs to the ON clause: a LEFT JOIN still keeps rows whose person fails it,
    // with null person columns, where a WHERE would drop them. With `inner` those rows disappear.
    if (!condition.isEmpty())
        join += QStringLiteral(" AND ") + condition;
    return join;
}

QString PeopleAs(const QString &alias)
{
    return kTable + QLatin1Char(' ') + alias;
}
