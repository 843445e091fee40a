#pragma once
// Fixed texts of the common report frame and the column names under which the settings
// row is shown to templates (generated; keep in sync with the program texts).
#include <QString>
#include <utility>
#include <array>

namespace rpt {

inline const QString kSettingsDataset = QStringLiteral("frxDBSetting");

// Setting table column -> name in templates.
inline const std::array<std::pair<const char *, const char16_t *>, 14> kSettingsFieldNames = {{
    {"CompanyName", u"نام شرکت"},
    {"Address", u"آدرس"},
    {"Tell", u"تلفن"},
    {"Logo", u"آرم"},
    {"PrintText", u"متن پایین چاپ ها"},
    {"Sign1", u"امضاء 1"},
    {"Sign2", u"امضاء 2"},
    {"Sign3", u"امضاء 3"},
    {"Sign4", u"امضاء 4"},
    {"EconomicCode", u"کد اقتصادی"},
    {"PrintTextTop", u"متن بالای چاپ ها"},
    {"RegNumber", u"شماره ثبت"},
    {"NationalID", u"شناسه ملی"},
    {"PostalCode", u"کد پستی"},
}};

inline const QString kLogoField = QString::fromUtf16(u"آرم");
inline const QString kCompanyNameField = QString::fromUtf16(u"نام شرکت");
inline const QString kFooterTextField = QString::fromUtf16(u"متن پایین چاپ ها");
inline const QString kPrintDateCaption = QString::fromUtf16(u"تاريخ چاپ :");
inline const QString kPrintTimeCaption = QString::fromUtf16(u"ساعت چاپ :");
inline const QString kPageNumberCaption = QString::fromUtf16(u"شماره صفحه :");
inline const QString kRowNumberCaption = QString::fromUtf16(u"ردیف");
inline const QString kTitleOpen = QString::fromUtf16(u"((");
inline const QString kTitleClose = QString::fromUtf16(u"))");
// A print refused for an empty result.
inline const QString kNothingToPrint = QString::fromUtf16(u"اطلاعاتی برای چاپ وجود ندارد");

} // namespace rpt

namespace rpt::sample {
inline const QString kTitle = QString::fromUtf16(u"(( لیست کارکرد مالی ))");
inline const QString kCodeCaption = QString::fromUtf16(u"کد کارمند");
inline const QString kNameCaption = QString::fromUtf16(u"نام ونام خانوادگی");
inline const QString kDateCaption = QString::fromUtf16(u"تاریخ");
inline const QString kAmountCaption = QString::fromUtf16(u"مبلغ");
inline const QString kDescriptionCaption = QString::fromUtf16(u"توضیحات");
inline const QString kTotalCaption = QString::fromUtf16(u": جمع کل");
} // namespace rpt::sample
