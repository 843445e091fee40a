/*
 * Adds or changes a single table row through a borrowed query, with the caller's callback filling
 * in the fields. Both paths open a SELECT, enter append or edit state, run the callback and post,
 * in that order.
 */
#include "app/core/RecordWrite.h"

qint64 InsertRecord(TDM &dm, const QString &table, const QString &keyColumn, const TFillRow &fill)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table));
    q->open();
    // The condition is never true, so no existing rows are read and the query opens with just the
    // table's columns, ready for append().
    q->append();
    fill(*q);
    q->post();
    // Read after post() from the row just written, while the query is still borrowed.
    return q->asInteger(keyColumn);
}

void UpdateRecord(TDM &dm, const QString &table, const QString &keyColumn, qint64 key, const TFillRow &fill)
{
    auto q = dm.borrowQry1();
    // The key is the program's own integer, never typed text.
    q->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyColumn).arg(key));
    q->open();
    // Checked before edit(), since a row deleted in the meantime leaves nothing to change; the
    // caller gets an exception, not a silent no-op.
    if (q->isEmpty())
        throw EDatabaseError(RecordGoneMessage());
    q->edit();
    fill(*q);
    q->post();
}

QString RecordGoneMessage()
{
    return QStringLiteral("این رکورد دیگر وجود ندارد؛ شاید در این فاصله حذف شده است");
}
