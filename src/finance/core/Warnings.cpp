/*
 * Checks, writes and reads warning rows in Warning_tbl. Saving runs the validation first, which
 * turns the entry window's raw input into a record ready to store, and then inserts or updates
 * from that record alone. Reads by id or by employee share one SELECT helper and one row mapper,
 * so they return the same shape in ID order.
 */
#include "finance/core/Warnings.h"

#include "app/core/InputRules.h"
#include "app/core/RecordWrite.h"
#include "calendar/core/SolarDate.h"
#include "finance/core/FinanceTexts.h"
#include "personnel/core/PersonalInfo.h"

using namespace FinanceText;

namespace {

const QString kWarnings = QStringLiteral("Warning_tbl");
const QString kId = QStringLiteral("ID");

TWarningRow rowOf(const TRow &r)
{
    TWarningRow w;
    w.id = int(r.asInteger(kId));
    w.warning.PersonalCode = int(r.asInteger(QStringLiteral("PersonalCode")));
    w.warning.PersonalName = r.asString(QStringLiteral("PersonalName"));
    w.warning.Date = r.asString(QStringLiteral("Date"));
    w.warning.intDate = int(r.asInteger(QStringLiteral("intDate")));
    w.warning.Warning = r.asString(QStringLiteral("Desc"));
    return w;
}

QVector<TWarningRow> loadWarnings(TDM &dm, const QString &where, const QVariantList &params)
{
    QVector<TWarningRow> rows;
    // The where text is pasted into the SQL, so callers pass fixed clauses only and send values
    // through params, where they are bound to the ? marks. An empty clause selects the whole
    // table.
    dm.forEachRow(QStringLiteral("SELECT * FROM Warning_tbl %1 ORDER BY ID").arg(where), params,
                  [&](const TRow &r) { rows.push_back(rowOf(r)); });
    return rows;
}

} // namespace

TCheck ValidationWarning(TDM &dm, const TWarningInput &in, TMessageMaper *maper)
{
    using namespace WarningControls;
    if (in.text.trimmed().isEmpty())
        return TCheck::fail(MsgWarningTextRequired, Text);
    // The count query runs only for a positive code, because the first test already rejects 0 and
    // negatives.
    if (in.personalCode <= 0 || CountPersonalCode(dm, in.personalCode) == 0)
        return TCheck::fail(MsgWarningPersonRequired, Person);
    int day = 0;
    const TCheck date = CheckDateBox(in.date, ColDate, Date, &day);
    if (!date.passed())
        return date;
    // The record is filled only after all three checks pass, so a failed check leaves it
    // untouched. A caller that wants only the verdict may pass null.
    if (maper) {
        maper->PersonalCode = in.personalCode;
        maper->PersonalName = in.personalName;
        // The date text is rebuilt from the number, so both columns agree: 14020715 splits into
        // 14020715 / 10000 = 1402, 140207 % 100 = 7 and 14020715 % 100 = 15.
        maper->Date = FormatDateText(day / 10000, day / 100 % 100, day % 100);
        maper->intDate = day;
        maper->Warning = in.text;
    }
    return TCheck::pass();
}

TWarningSave SaveWarning(TDM &dm, int editId, const TWarningInput &in)
{
    TWarningSave result;
    TMessageMaper m;
    result.check = ValidationWarning(dm, in, &m);
    if (!result.check.passed())
        return result;
    // Insert and update share this one column list, so a new column has to be added only here, and
    // in rowOf for reading.
    auto fill = [&](TQuery &q) {
        q.setValue(QStringLiteral("Date"), m.Date);
        q.setValue(QStringLiteral("intDate"), m.intDate);
        q.setValue(QStringLiteral("Desc"), m.Warning);
        q.setValue(QStringLiteral("PersonalCode"), m.PersonalCode);
        q.setValue(QStringLiteral("PersonalName"), m.PersonalName);
    };
    if (editId == 0) {
        result.id = int(InsertRecord(dm, kWarnings, kId, fill));
    } else {
        UpdateRecord(dm, kWarnings, kId, editId, fill);
        result.id = editId;
    }
    return result;
}

void DeleteWarning(TDM &dm, int id)
{
    dm.exec(QStringLiteral("DELETE FROM Warning_tbl WHERE ID = ?"), {id});
}

std::optional<TWarningRow> LoadWarning(TDM &dm, int id)
{
    const QVector<TWarningRow> found = loadWarnings(dm, QStringLiteral("WHERE ID = ?"), {id});
    // An unknown id gives an empty list, and calling first() on that is not allowed.
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QVector<TWarningRow> Warnings(TDM &dm, int personalCode)
{
    if (personalCode == 0)
        return loadWarnings(dm, QString(), {});
    return loadWarnings(dm, QStringLiteral("WHERE PersonalCode = ?"), {personalCode});
}

void OpenWarningList(TQuery &query)
{
    query.setSql(QStringLiteral("SELECT * FROM Warning_tbl ORDER BY ID"));
    query.open();
}
