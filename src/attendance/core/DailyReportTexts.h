/*
 * Holds the Persian wording of the daily report window and of its two print templates as shared
 * constants, with no logic of its own. The lists are matched by position: a title, heading or
 * caption belongs to its column or value only through its index, so an entry added, dropped or
 * moved in one list has to be followed wherever that order is used. As inline variables they are
 * the same objects in every source that includes the header.
 */
#pragma once
// Fixed texts of the daily report window and its two templates (generated from the program
// texts; do not retype).
#include <QString>
#include <QStringList>

namespace DailyReportTexts {

inline const QString kTitle = QStringLiteral("گزارش روزانه کارمندان");
// grid columns and their titles, in order
inline const QStringList kGridColumns = {QStringLiteral("RegisterDate"), QStringLiteral("WeekDay"), QStringLiteral("Status"), QStringLiteral("PersonalCode"), QStringLiteral("PersonalName"), QStringLiteral("ArrivalTime1"), QStringLiteral("ExitTime1"), QStringLiteral("TimeDiff1"), QStringLiteral("ArrivalTime2"), QStringLiteral("ExitTime2"), QStringLiteral("TimeDiff2"), QStringLiteral("ArrivalTime3"), QStringLiteral("ExitTime3"), QStringLiteral("TimeDiff3"), QStringLiteral("TimeAttendance"), QStringLiteral("EmpTotalLeave"), QStringLiteral("EmpTotalMission"), QStringLiteral("OverTimeHoliday"), QStringLiteral("OverTime"), QStringLiteral("LowTime")};
// Entry n is the title of entry n in kGridColumns, 20 in each: index 17 pairs OverTimeHoliday with
// the holiday overtime title, index 18 pairs OverTime with the plain one.
// DailyStatusRow::columnNames() has these two the other way round, so its positions do not fit
// this list.
inline const QStringList kGridTitles = {QStringLiteral("تاریخ"), QStringLiteral("روز"), QStringLiteral("وضعیت"), QStringLiteral("کد کارمند"), QStringLiteral("نام کارمند"), QStringLiteral("زمان ورود 1"), QStringLiteral("زمان خروج 1"), QStringLiteral("زمان حضور 1"), QStringLiteral("زمان ورود 2"), QStringLiteral("زمان خروج 2"), QStringLiteral("زمان حضور 2"), QStringLiteral("زمان ورود 3"), QStringLiteral("زمان خروج 3"), QStringLiteral("زمان حضور 3"), QStringLiteral("زمان حضور کل"), QStringLiteral("مدت مرخصی"), QStringLiteral("مدت ماموریت"), QStringLiteral("اضافه کار - روز تعطیل"), QStringLiteral("اضافه کار"), QStringLiteral("کسر کار")};
// captions of the totals panel: days worked, holidays worked, holidays, absences, daily leave
// days, daily mission days, leave hours, mission hours, presence, overtime, holiday overtime, deficit
inline const QStringList kTotalCaptions = {QStringLiteral("تعداد روز کارکرد :"), QStringLiteral("تعداد روز های تعطیل با کارکرد :"), QStringLiteral("تعداد روز تعطیل :"), QStringLiteral("تعداد روز غیبت :"), QStringLiteral("مجموع مرخصی (روز) :"), QStringLiteral("مجموع ماموریت (روز) :"), QStringLiteral("مجموع مرخصی (ساعت) :"), QStringLiteral("مجموع ماموریت (ساعت) :"), QStringLiteral("مجموع زمان حضور کل :"), QStringLiteral("مجموع اضافه کار :"), QStringLiteral("مجموع اضافه کار روز تعطیل :"), QStringLiteral("مجموع کسر کار :")};
inline const QString kTipSearch = QStringLiteral("جستجو");
inline const QString kTipPrint = QStringLiteral("چاپ Ctrl + P");
// Names the same shortcut as kTipPrint; the texts differ only in the spaces around the plus sign.
inline const QString kTipPrintList = QStringLiteral("چاپ Ctrl+P");
// Asks for an employee; the next two say that a period and a shift are mandatory. One text per
// choice tells the user which one is still open.
inline const QString kMsgChoosePerson = QStringLiteral("لطفا نام کارمند را انتخاب نمایید");
inline const QString kMsgChoosePeriod = QStringLiteral("انتخاب دوره کاری الزامی میباشد");
inline const QString kMsgChooseShift = QStringLiteral("انتخاب شیفت کاری الزامی میباشد");
inline const QString kDateFrom = QStringLiteral("تاریخ از");
// Just the word "to": it reads on from kDateFrom and says little as a label alone.
inline const QString kDateTo = QStringLiteral("تا");
inline const QString kPersonLabel = QStringLiteral("کد و نام کارمند");
// The trailing space is part of the text, so comparing it with the trimmed words fails.
inline const QString kPeriodShiftLabel = QStringLiteral("عنوان دوره و شیفت جاری ");
// daily report template
inline const QString kReportTitle = QStringLiteral("(( گزارش حضور و غياب کارمندان ))");
// The words of kPersonLabel with a colon added.
inline const QString kReportPersonCaption = QStringLiteral("کد و نام کارمند :");
// column heads right to left, the row number first
inline const QStringList kReportHeads = {QStringLiteral("رديف"), QStringLiteral("تاريخ"), QStringLiteral("روز"), QStringLiteral("وضعيت "), QStringLiteral("زمان حضور کل"), QStringLiteral("مدت مرخصي"), QStringLiteral("مدت ماموريت"), QStringLiteral("اضافه کار - تعطيل"), QStringLiteral("اضافه کار"), QStringLiteral("کسر کار")};
// summary captions, four rows of three, right to left
inline const QStringList kSummaryCaptions = {QStringLiteral("تعداد روز تعطيل : "), QStringLiteral("تعداد روز غيبت : "), QStringLiteral("تعداد روز مرخصي : "), QStringLiteral("مجموع اضافه کار ( روز تعطيل ) : "), QStringLiteral("مجموع کسر کار : "), QStringLiteral("تعداد روز ماموريت : "), QStringLiteral("مجموع زمان حضور کل : "), QStringLiteral("مجموع زمان مرخصي : "), QStringLiteral("مجموع زمان ماموريت : "), QStringLiteral("تعداد روزهاي کارکرد : "), QStringLiteral("تعداد روز تعطيل  با کارکرد : "), QStringLiteral("مجموع اضافه کار : ")};
// list template
inline const QString kListTitle = QStringLiteral("(( لیست اطلاعات حضور و غیاب ))");
// Sixteen heads: row number, date, day, status, code, name, three groups of arrival, exit and
// presence, then total presence. Some use the Arabic yeh where kGridTitles has the Persian one, so
// words that look alike, such as the date, do not compare equal.
inline const QStringList kListHeads = {QStringLiteral("رديف"), QStringLiteral("تاريخ"), QStringLiteral("روز"), QStringLiteral("وضعيت "), QStringLiteral("کد کارمند"), QStringLiteral("نام کارمند"), QStringLiteral("ورود 1"), QStringLiteral("خروج 1"), QStringLiteral("حضور1"), QStringLiteral("ورود 2"), QStringLiteral("خروج 2"), QStringLiteral("حضور 2"), QStringLiteral("ورود 3"), QStringLiteral("خروج 3"), QStringLiteral("حضور 3"), QStringLiteral("زمان حضور کل")};

} // namespace DailyReportTexts
