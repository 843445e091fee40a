#pragma once
// The wording of the leave and mission reports: one set of words a subject, so each report
// pair is one implementation over this data.
#include "leave/core/AbsenceKinds.h"

#include <QString>
#include <QStringList>

struct TAbsenceReportWords {
    // Window captions of the three pairs.
    QString historyCaption, overallCaption, shortCaption;
    // History window: grid titles, total captions.
    QString hourlyListTitle, dailyListTitle;
    QString hourlyTotalCaption, dailyTotalCaption;
    QString kindCaption;                 // "نوع مرخصی" / "نوع ماموریت"
    // History template.
    QString historyTitle;
    QString hourlyTotalPrintCaption, dailyTotalPrintCaption;
    // Overall and short grids (captions in grid order).
    QStringList overallGrid, shortGrid;
    // Overall template.
    QString overallTitle, overallDateCaption, dailyNote;
    // Short template.
    QString shortTitle, shortHoursCaption, shortDaysCaption;
};

const TAbsenceReportWords &AbsenceReportWords(TAbsenceSubject subject);

namespace AbsenceReportTexts {
inline const QString kDate = QStringLiteral("تاریخ");
inline const QString kFromHour = QStringLiteral("از ساعت");
inline const QString kToHour = QStringLiteral("تا ساعت");
inline const QString kSumHours = QStringLiteral("مجموع ساعت");
inline const QString kDescription = QStringLiteral("توضیحات");
inline const QString kFromDate = QStringLiteral("از تاریخ");
inline const QString kToDate = QStringLiteral("تا تاریخ");
inline const QString kSumDays = QStringLiteral("مجموع روز");
inline const QString kHourUnit = QStringLiteral("ساعت");
inline const QString kDayUnit = QStringLiteral("روز");
inline const QString kEmployeeNameCaption = QStringLiteral(": نام کارمند");
inline const QString kEmployeeCodeCaption = QStringLiteral(": کد کارمند");
inline const QString kDayCount = QStringLiteral("تعداد روز");
inline const QString kDuration = QStringLiteral("مدت زمان");
inline const QString kPeriodNameCaption = QStringLiteral(": نام دوره");
inline const QString kShiftNameCaption = QStringLiteral(": نام شیفت");
inline const QString kHourlyNote = QStringLiteral("ساعتی");
inline const QString kEmployeeName = QStringLiteral("نام کارمند");
inline const QString kPeriodName = QStringLiteral("نام دوره");
inline const QString kShiftName = QStringLiteral("نام شیفت");
} // namespace AbsenceReportTexts
