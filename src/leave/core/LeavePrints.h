#pragma once
// The prints of leave and missions, built into the program as report templates:
//  - the lists of the two list windows (landscape 280 x 215.9 mm, common page frame);
//  - the three leave requests of the leave entry window ("rptLeaveRequest1..3": A5, A5, A4);
//  - the two mission orders of the mission entry window (155 x 279 mm, hourly and daily);
//  - the blank request forms ("rptLeave1..3"): the three requests with every value a line of
//    dashes, which the user may redesign (user files Report/rptLeave1..3).
// The values a window fills are text objects named Memo<Key>, or Memo<Key>_<n> where the same
// value prints more than once; FillValues fills every one of them.
#include "leave/core/AbsenceKinds.h"
#include "reports/engine/core/Report.h"

#include <QHash>
#include <QString>

class TDM;
class TQuery;

namespace LeavePrints {

// Keys of the filled values.
namespace Key {
inline const QString Date = QStringLiteral("Date");                 // today, "yyyy/mm/dd"
inline const QString EmployeeName = QStringLiteral("EmployeeName");
inline const QString EmployeeCode = QStringLiteral("EmployeeCode");
inline const QString FatherName = QStringLiteral("FatherName");
inline const QString Unit = QStringLiteral("Unit");
inline const QString ReplacementName = QStringLiteral("ReplacementName");
inline const QString ReplacementCode = QStringLiteral("ReplacementCode");
inline const QString ReplacementFatherName = QStringLiteral("ReplacementFatherName");
inline const QString ReplacementUnit = QStringLiteral("ReplacementUnit");
inline const QString FromHour = QStringLiteral("FromHour");
inline const QString ToHour = QStringLiteral("ToHour");
inline const QString HourlyDate = QStringLiteral("HourlyDate");
inline const QString Hours = QStringLiteral("Hours");
inline const QString FromDate = QStringLiteral("FromDate");
inline const QString ToDate = QStringLiteral("ToDate");
inline const QString Days = QStringLiteral("Days");
inline const QString Kind = QStringLiteral("Kind");
inline const QString Description = QStringLiteral("Description");
} // namespace Key

using TPrintValues = QHash<QString, QString>;

// Template names.
QString RequestTemplateName(int layout);      // rptLeaveRequest1..3
QString BlankFormTemplateName(int layout);    // rptLeave1..3
QString MissionOrderTemplateName(bool daily); // rptMissionOrderHour / rptMissionOrderDay
QString ListTemplateName(const TAbsenceKindInfo &info); // rptLeaveList / rptMissionList

// Layout 1..3 of the leave request; `blank` prints every value as a line of dashes (the date
// of layout 3 as "........./....../.....") and names no value object.
rpt::ReportTemplate RequestTemplate(int layout, bool blank = false);
rpt::ReportTemplate MissionOrderTemplate(bool daily);
rpt::ReportTemplate ListTemplate(const TAbsenceKindInfo &info);

// Fills every object named Memo<Key> or Memo<Key>_<n> of the report's template with the value
// of <Key>; keys without a value print empty.
void FillValues(rpt::Report &report, const TPrintValues &values);

// The values of one type of record only: an hourly record counts no day, so it prints no
// days and no daily dates; a daily record prints no hours and no hourly date.
TPrintValues OnlyValuesOf(TPrintValues values, TAbsenceType type);

// The list print: the rows of `list` (an open AbsenceList query) with the settings dataset
// and today's date in MemoDate.
rpt::Report ListReport(TDM &dm, const TAbsenceKindInfo &info, TQuery &list);
// The dataset name of the list print.
inline const QString ListDataset = QStringLiteral("frxDBDataset1");

// The values a request or an order prints for the stored record `id` of `info`'s table (as
// the entry window fills them from the record it shows).
TPrintValues RecordPrintValues(TDM &dm, const TAbsenceKindInfo &info, qint64 id);

// Registers every leave and mission print with the report engine's registry: the two lists
// ("person"; "from", "to": this month by default), the three requests and two orders ("id":
// a record, the latest leave / the latest hourly or daily mission by default) and the three
// blank forms (no parameter).
void RegisterPrints();

// Every fixed text a print shows (for checks of a rendered page).
QStringList RequestFixedTexts(int layout);
QStringList MissionOrderFixedTexts(bool daily);

} // namespace LeavePrints
