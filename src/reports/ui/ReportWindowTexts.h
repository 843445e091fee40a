#pragma once
// Fixed texts of the report windows' common frame (generated from the program texts; do
// not retype).
#include "reports/engine/core/FrameTexts.h"

#include <QString>

namespace ReportTexts {

// hint of the search button (btnSearch, or btnOk when it searches)
inline const QString kTipSearch = QStringLiteral("جستجو Ctrl+R");
// hint of the design button
inline const QString kTipDesign = QStringLiteral("طراحی گزارشات");
// hint of the print button of entry-based windows (sImage2)
inline const QString kTipPrintEntry = QStringLiteral("چاپ Ctrl+P");
// the single entry of the design pop-up menu
inline const QString kMenuDesignPrint = QStringLiteral("طراحی چاپ");
// label of the employee picker's code box
inline const QString kEmployeeLabel = QStringLiteral("کد و نام کارمند");
// check box of the period and shift filter
inline const QString kPeriodShiftCaption = QStringLiteral("عنوان دوره و شیفت جاری ");
// check box of the date filter
inline const QString kDateFromCaption = QStringLiteral("تاریخ شروع از");
// label before the second date
inline const QString kDateToCaption = QStringLiteral("تاریخ پایان ");
// refusal of an empty print
inline const QString kMsgNothingToPrint = rpt::kNothingToPrint;
// a search that needs an employee
inline const QString kMsgChooseEmployee = QStringLiteral("لطفا نام کارمند را انتخاب نمایید");

// A user template file that cannot be read: the file, then the reader's reason (which names
// the line). The window keeps printing its built-in template.
inline QString damagedTemplateMessage(const QString &file, const QString &reason)
{
    return QStringLiteral("فایل الگوی گزارش خراب است و برای چاپ به کار نمی‌رود:\n%1\n%2").arg(file, reason);
}

} // namespace ReportTexts
