/*
 * Reads, checks and writes the holiday rows of a period and shift. A save runs ValidationHolyDay
 * first, then MakeHolyDayMaper, then InsertHolyDay or EditHolyDay; the write functions do no
 * checking themselves. Reapet copies a whole list, using the same list query and the same insert
 * as the rest. The date is stored twice, as text and as a YYYYMMDD number, and the two must stay
 * in step because the lookups and the duplicate check of a save go by the number.
 */
#include "schedule/core/HolyDay.h"

#include "app/core/RecordWrite.h"

#include "schedule/core/ScheduleTexts.h"

namespace {

// Holds both stored forms of the date, so a copy carries them over unchanged without converting
// again.
struct SourceRow {
    QString date;
    qint64 intDate;
    QString description;
};

// Collects the rows into a vector so that the borrowed query is finished with before a caller
// starts writing. A key of 0 or less gives an empty vector, through HolyDayListSql.
QVector<SourceRow> holidaysOf(TDM &dm, int workingTimeId, int workingShiftId)
{
    QVector<SourceRow> rows;
    auto q = dm.borrowQry1();
    q->setSql(HolyDayListSql(workingTimeId, workingShiftId));
    q->open();
    for (q->first(); !q->eof(); q->next())
        rows.push_back({q->asString(QStringLiteral("DateHoliday")), q->asInteger(QStringLiteral("intDateHoliday")),
                        q->asString(QStringLiteral("Description"))});
    return rows;
}

void appendRow(TDM &dm, int holiDayId, int workingTimeId, int workingShiftId, const QString &date,
               qint64 intDate, const QString &description)
{
    auto q = dm.borrowQry1();
    // The numbers are formatted into the statement, while the two texts are bound, so quotes or
    // percent signs in a description cannot disturb the SQL. The bind order must follow the
    // question marks: date first, then description.
    q->setSql(QStringLiteral("INSERT INTO AHoliDay (HoliDayID, WorkingTimeID, WorkingShiftID, DateHoliday, "
                             "intDateHoliday, Description) VALUES (%1, %2, %3, ?, %4, ?)")
                  .arg(holiDayId)
                  .arg(workingTimeId)
                  .arg(workingShiftId)
                  .arg(intDate));
    q->addBindValue(date);
    q->addBindValue(description);
    q->execSql();
}

} // namespace

int GetHoliDay(TDM &dm)
{
    const QVariant largest = dm.scalar(QStringLiteral("SELECT MAX(HoliDayID) FROM AHoliDay"));
    // MAX over an empty table is NULL, which gives key 1; a largest key of 41 gives 42. Nothing is
    // reserved by asking: a second call before the insert returns the same key.
    return largest.isNull() ? 1 : largest.toInt() + 1;
}

QString HolyDayListSql(int workingTimeId, int workingShiftId)
{
    QString sql = QStringLiteral("SELECT * FROM AHoliDay WHERE WorkingTimeID = %1 AND WorkingShiftID = %2")
                      .arg(workingTimeId)
                      .arg(workingShiftId);
    // The impossible condition keeps the statement valid, so a caller can open it and still get
    // the columns, just no rows. It has to be added before the ORDER BY.
    if (workingTimeId <= 0 || workingShiftId <= 0)
        sql += QStringLiteral(" AND 1 = 0");
    return sql + QStringLiteral(" ORDER BY intDateHoliday, HoliDayID");
}

bool IsHoliday(TDM &dm, int workingTimeId, int workingShiftId, int intDate)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM AHoliDay WHERE WorkingTimeID = %1 AND "
                                    "WorkingShiftID = %2 AND intDateHoliday = %3")
                         .arg(workingTimeId)
                         .arg(workingShiftId)
                         .arg(intDate))
               .toInt()
        > 0;
}

TCheck ValidationHolyDay(TDM &dm, TFormMode mode, int workingTimeId, int workingShiftId,
                                 const QString &date, int editedHoliDayId)
{
    // The keys are checked first because the duplicate count below is meaningless without a period
    // and shift.
    if (workingTimeId <= 0 || workingShiftId <= 0)
        return TCheck::fail(ScheduleText::MsgChooseWorkingTimeAndShift, HolyDayFields::WorkingTime);
    const TCheck real = CheckDateBox(date, ScheduleText::ColDateHoliday, HolyDayFields::DateHoliday);
    if (!real.passed())
        return real;

    // Counting the other rows of the period and shift that hold the date: an edit that keeps
    // its date is not its own duplicate, and an edit moving the row to another period or
    // shift is refused there like a new row.
    const int day = DateTextToInt(date);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM AHoliDay WHERE intDateHoliday = %1 AND WorkingTimeID = %2 "
                                 "AND WorkingShiftID = %3")
                      .arg(day)
                      .arg(workingTimeId)
                      .arg(workingShiftId);
    // If row 7 holds 14030101 and is edited with its date kept, the count is 0 and it passes; a
    // new row with that date counts 1 and is refused. Outside fmEdit, editedHoliDayId is ignored.
    if (mode == fmEdit)
        sql += QStringLiteral(" AND HoliDayID <> %1").arg(editedHoliDayId);
    int others = 0;
    {
        // The block limits the borrowed query to this one read. COUNT yields a row even when
        // nothing matches, so the value can be read without testing for the end.
        auto q = dm.borrowQry1();
        q->setSql(sql);
        q->open();
        others = int(q->value(0).toLongLong());
    }
    if (others > 0)
        return TCheck::fail(ScheduleText::MsgDuplicateDate, HolyDayFields::DateHoliday);
    return TCheck::pass();
}

THolyDayMaper MakeHolyDayMaper(TDM &dm, int workingTimeId, int workingShiftId, const QString &date,
                               const QString &description)
{
    THolyDayMaper m;
    // A fresh key is taken for an edit as well; EditHolyDay ignores it and goes by its own
    // holiDayId.
    m.HoliDayID = GetHoliDay(dm);
    m.WorkingTimeID = workingTimeId;
    m.WorkingShiftID = workingShiftId;
    m.Description = description;
    m.Date = date;
    m.intDate = DateTextToInt(date);
    return m;
}

void InsertHolyDay(TDM &dm, const THolyDayMaper &maper)
{
    appendRow(dm, maper.HoliDayID, maper.WorkingTimeID, maper.WorkingShiftID, maper.Date, maper.intDate,
              maper.Description);
}

// Moves the row if the maper names another period or shift. Text and number of the date are
// written together to keep them matching.
void EditHolyDay(TDM &dm, int holiDayId, const THolyDayMaper &maper)
{
    UpdateRecord(dm, QStringLiteral("AHoliDay"), QStringLiteral("HoliDayID"), holiDayId, [&](TQuery &q) {
        q.setValue(QStringLiteral("WorkingTimeID"), maper.WorkingTimeID);
        q.setValue(QStringLiteral("WorkingShiftID"), maper.WorkingShiftID);
        q.setValue(QStringLiteral("DateHoliday"), maper.Date);
        q.setValue(QStringLiteral("intDateHoliday"), maper.intDate);
        q.setValue(QStringLiteral("Description"), maper.Description);
    });
}

// Each refusal returns with copied still 0 and before the first write. An unchosen source is not
// tested separately: its list is empty, so it ends as nothing to copy.
THolyDayCopyResult Reapet(TDM &dm, int sourceWorkingTimeId, int sourceWorkingShiftId, int targetWorkingTimeId,
                          int targetWorkingShiftId)
{
    THolyDayCopyResult result;
    if (targetWorkingTimeId <= 0 || targetWorkingShiftId <= 0) {
        result.check = TCheck::fail(ScheduleText::MsgChooseWorkingTimeAndShift,
                                            HolyDayFields::TargetWorkingTime);
        return result;
    }
    const QVector<SourceRow> source = holidaysOf(dm, sourceWorkingTimeId, sourceWorkingShiftId);
    if (source.isEmpty()) {
        result.check = TCheck::fail(ScheduleText::MsgNothingToCopy, HolyDayFields::TargetWorkingTime);
        return result;
    }
    // One shared date refuses the whole copy; matching dates are not skipped. Copying a list onto
    // its own period and shift is therefore refused as well, since every date meets itself. The
    // comparison uses the date texts.
    const QVector<SourceRow> target = holidaysOf(dm, targetWorkingTimeId, targetWorkingShiftId);
    for (const SourceRow &t : target)
        for (const SourceRow &s : source)
            if (t.date == s.date) {
                result.check = TCheck::fail(ScheduleText::MsgCopyDuplicate, QString());
                return result;
            }

    // All rows or none: a failure part way rolls the earlier rows back.
    dm.transaction([&] {
        // The key is asked for again on each pass, after the previous insert, so the rows get
        // successive keys: with 41 the largest, three rows become 42, 43 and 44. Fetching it once
        // before the loop would repeat a key.
        for (const SourceRow &s : source)
            appendRow(dm, GetHoliDay(dm), targetWorkingTimeId, targetWorkingShiftId, s.date, s.intDate,
                      s.description);
    });
    result.copied = int(source.size());
    return result;
}

// YYYYMMDD numbers sort like the dates they stand for, so a numeric range is a date range. The
// marks come in no set order, and a fromDay after toDay gives none.
QVector<THolidayMark> HolidaysBetween(TDM &dm, int fromDay, int toDay)
{
    QVector<THolidayMark> marks;
    dm.forEachRow(QStringLiteral("SELECT WorkingTimeID, WorkingShiftID, intDateHoliday FROM AHoliDay "
                                 "WHERE intDateHoliday BETWEEN ? AND ?"),
                  {fromDay, toDay}, [&](const TRow &row) {
                      marks.push_back({int(row.asInteger(QStringLiteral("WorkingTimeID"))),
                                       int(row.asInteger(QStringLiteral("WorkingShiftID"))),
                                       int(row.asInteger(QStringLiteral("intDateHoliday")))});
                  });
    return marks;
}

// One query answers for the whole range, so a caller going day by day can test the set instead of
// calling IsHoliday for each date. The set has no order.
QSet<int> HolidaysOf(TDM &dm, int workingTimeId, int workingShiftId, int fromDay, int toDay)
{
    QSet<int> days;
    dm.forEachRow(QStringLiteral("SELECT intDateHoliday FROM AHoliDay WHERE WorkingTimeID = ? AND "
                                 "WorkingShiftID = ? AND intDateHoliday >= ? AND intDateHoliday <= ?"),
                  {workingTimeId, workingShiftId, fromDay, toDay},
                  [&](const TRow &row) { days.insert(int(row.asInteger(QStringLiteral("intDateHoliday")))); });
    return days;
}
