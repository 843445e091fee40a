#pragma once
// The leave and mission reports, written once for both subjects (the kind description and the
// wording are data):
//  - history: one employee's hourly and daily records in two lists, the hours total (every
//    record's THour, daily ones adding 00:00, shown in full past 24 hours: "27:30") and the
//    days total (TDay of the daily records only);
//  - overall and short lists: one employee's records in one list, optionally within a period
//    and shift and within dates (a record is kept when it shares a day with the range: an
//    hourly record by its date, a daily one when any of its days lies in the range);
//  - the totals the overall report takes from these tables for a date range.
#include "app/core/DataModule.h"
#include "leave/core/AbsenceList.h"
#include "leave/core/AbsenceReportTexts.h"
#include "reports/engine/core/ReportColumns.h"
#include "reports/engine/core/ReportData.h"
#include "reports/engine/core/ReportTemplate.h"

#include <memory>

// Dataset names the templates read.
namespace AbsenceReportData {
inline const QString Hourly = QStringLiteral("frxDBDataset1");   // history: hourly list; lists: the list
inline const QString Daily = QStringLiteral("frxDBDataset2");    // history: daily list
} // namespace AbsenceReportData

enum class TAbsenceReportPair { History, Overall, Short };

// Report names (user template file Report/rpt<name>) of each pair and subject.
QString AbsenceReportName(TAbsenceReportPair pair, TAbsenceSubject subject);

struct TAbsenceHistory {
    std::shared_ptr<rpt::MemoryDataset> hourly, daily;
    qint64 minutes = 0;   // hours total
    int days = 0;         // days total
    QString hoursText() const;   // "HH:MM", hours not wrapped at 24
};

// The history of `filter.PersonalCode` (its period and shift condition applies to both lists
// and both totals; its date condition is not used).
TAbsenceHistory AbsenceHistory(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceFilter &filter);

// The overall or short list. No filter at all (byPerson false) lists every record of every
// employee: what a print before any search shows.
std::shared_ptr<rpt::MemoryDataset> AbsenceReportList(TDM &dm, const TAbsenceKindInfo &info,
                                                      const TAbsenceFilter &filter);

// Grid columns of each list (fields of the datasets above, captions of the windows).
rpt::GridColumns AbsenceHistoryHourlyColumns(TAbsenceSubject subject);
rpt::GridColumns AbsenceHistoryDailyColumns(TAbsenceSubject subject);
rpt::GridColumns AbsenceListColumns(TAbsenceReportPair pair, TAbsenceSubject subject);

// What the overall report counts of one table for one employee, period and shift over the
// days `fromInt`..`toInt` (yyyymmdd): the hourly records dated in the range (whether there is
// any, and their minutes), and of each daily record only its days inside the range, so a
// leave across a month's end counts in both months.
struct TAbsenceRangeTotals {
    bool anyHourly = false;
    qint64 hourlyMinutes = 0;
    int days = 0;
};
TAbsenceRangeTotals AbsenceTotalsInRange(TDM &dm, const TAbsenceKindInfo &info, qint64 personalCode,
                                         int workingTimeId, int workingShiftId, int fromInt, int toInt);

// Built-in templates (names rpt<AbsenceReportName>). History: fields MemoPersonalName,
// MemoPersonalCode, MemoHour, MemoDay filled by the window; lists: the header shows the first
// record's code, period and shift.
rpt::ReportTemplate AbsenceReportTemplate(TAbsenceReportPair pair, TAbsenceSubject subject);

// Registers the six prints with the report engine's registry, each with its window's search:
// the histories ("person": by default the lowest personnel code that has a record; "period"
// with "shift"), the overall and short lists ("person": everyone; "period" with "shift";
// "from", "to": the records sharing a day with this month). The lists refuse an empty result
// as their windows do.
namespace AbsenceReportPrints {
void RegisterPrints();
} // namespace AbsenceReportPrints
