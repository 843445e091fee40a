/*
 * Maintains the lists of leave and mission kinds, each in its own table. Inserts and edits follow
 * one path: a borrowed query selects the row by ID, is put in append or edit mode, is filled by
 * the setter for that table and is then posted. Deletes run a direct statement instead. The pay
 * choice and title checks are separate functions that the writers do not call, so callers apply
 * them beforehand.
 */
#include "leave/core/LeaveKinds.h"

#include "common/Errors.h"
#include "leave/core/LeaveTexts.h"

namespace {

// An editable query over the one row `id` of `table` (none for id -1, to append to).
void selectRow(TQuery &q, const QString &table, int id)
{
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(table).arg(id));
    q.open();
}

// Call this between opening the query and edit(), so that a missing row raises an error naming the
// table and ID before any field is set.
void requireRow(const TQuery &q, const QString &table, int id)
{
    if (q.isEmpty())
        throw EDatabaseError(QStringLiteral("%1 has no row with ID %2").arg(table).arg(id));
}

// Both the pay choice's number and its wording are stored, so a later change of wording leaves
// saved rows with the old text until they are edited.
void setLeaveType(TQuery &q, const TLeaveTypeMaper &m)
{
    q.setValue(QStringLiteral("Title"), m.Title);
    q.setValue(QStringLiteral("Description"), m.Description);
    q.setValue(QStringLiteral("LeaveType"), m.LeaveType);
    q.setValue(QStringLiteral("LeaveTypeTitle"), m.LeaveTypeTitle);
}

void setMissionType(TQuery &q, const TMissionTypeMaper &m)
{
    q.setValue(QStringLiteral("Title"), m.Title);
    q.setValue(QStringLiteral("Description"), m.Description);
}

} // namespace

QStringList LeaveTypePayChoices()
{
    return {LeaveText::PayNone, LeaveText::PayWith};
}

TLeaveTypeMaper MakeLeaveTypeMaper(const QString &title, int payIndex, const QString &description)
{
    const QStringList choices = LeaveTypePayChoices();
    // The index is checked before at() uses it. With two choices, 0 and 1 are accepted, while -1
    // and 2 throw.
    if (payIndex < 0 || payIndex >= choices.size())
        throw EConvertError(QStringLiteral("'%1' is not a pay choice").arg(payIndex),
                            QStringLiteral("«%1» یکی از گزینه های پرداخت مرخصی نیست").arg(payIndex));
    return TLeaveTypeMaper{title, description, choices.at(payIndex), payIndex};
}

// Only a zero-length title fails, and a null QString counts as one. The failure also carries the
// field name Title.
TCheck ValidationKindTitle(const QString &title)
{
    if (title.isEmpty())
        return TCheck::fail(LeaveText::MsgTitleRequired, QStringLiteral("Title"));
    return TCheck::pass();
}

int InsertLeaveType(TDM &dm, const TLeaveTypeMaper &maper)
{
    auto q = dm.borrowQry1();
    selectRow(*q, QStringLiteral("LeaveType_tbl"), -1);
    q->append();
    setLeaveType(*q, maper);
    q->post();
    // The ID is read from the same query after post(), while it still stands on the new row.
    return int(q->asInteger(QStringLiteral("ID")));
}

void EditLeaveType(TDM &dm, int id, const TLeaveTypeMaper &maper)
{
    auto q = dm.borrowQry1();
    selectRow(*q, QStringLiteral("LeaveType_tbl"), id);
    requireRow(*q, QStringLiteral("LeaveType_tbl"), id);
    q->edit();
    setLeaveType(*q, maper);
    q->post();
}

void DeleteLeaveType(TDM &dm, int id)
{
    auto q = dm.borrowQry1();
    // Unlike an edit, this does not require the row to exist: an unknown ID deletes nothing and
    // raises no error.
    q->setSql(QStringLiteral("DELETE FROM LeaveType_tbl WHERE ID = %1").arg(id));
    q->execSql();
}

int InsertMissionType(TDM &dm, const TMissionTypeMaper &maper)
{
    auto q = dm.borrowQry1();
    selectRow(*q, QStringLiteral("MissionType_tbl"), -1);
    q->append();
    setMissionType(*q, maper);
    q->post();
    return int(q->asInteger(QStringLiteral("ID")));
}

void EditMissionType(TDM &dm, int id, const TMissionTypeMaper &maper)
{
    auto q = dm.borrowQry1();
    selectRow(*q, QStringLiteral("MissionType_tbl"), id);
    requireRow(*q, QStringLiteral("MissionType_tbl"), id);
    q->edit();
    setMissionType(*q, maper);
    q->post();
}

void DeleteMissionType(TDM &dm, int id)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("DELETE FROM MissionType_tbl WHERE ID = %1").arg(id));
    q->execSql();
}

bool KindExists(TDM &dm, const QString &kindTable, int id)
{
    // Zero and negative IDs are answered without querying the database.
    if (id <= 0)
        return false;
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(kindTable), {id}).toInt() > 0;
}

void OpenKindList(TQuery &query, bool leaveKinds)
{
    query.setSql(leaveKinds ? QStringLiteral("SELECT * FROM LeaveType_tbl ORDER BY ID")
                            : QStringLiteral("SELECT * FROM MissionType_tbl ORDER BY ID"));
    query.open();
}
