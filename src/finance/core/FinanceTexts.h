/*
 * Holds the Persian captions, tips, messages and print headings of the finance windows as inline
 * constants, so all sources that include them share one object per text. The prints take their
 * titles and column headings from here and mix the Rpt names with Col and Lbl ones. Rewording a
 * window caption such as ColPrice or LblFinancialType therefore changes the printed list as well.
 * Several texts differ only in spacing or a single word, so compare them closely before merging
 * two that look alike.
 */
#pragma once
// The texts of the financial records, loans and warnings windows, messages and prints.
#include <QString>

namespace FinanceText {

inline const QString TypeListTitle = QStringLiteral("لیست انواع کارکرد مالی");
inline const QString TypeEntryTitle = QStringLiteral("کارکرد مالی");
inline const QString RecordListTitle = QStringLiteral("لیست کارکرد مالی");
// Reads the same as TypeEntryTitle, yet stays a separate constant so that either title can change
// alone.
inline const QString RecordEntryTitle = QStringLiteral("کارکرد مالی");
inline const QString ColTypeTitle = QStringLiteral("عنوان کارکرد");
// Also heads the amount column of the printed records list.
inline const QString ColPrice = QStringLiteral("مبلغ");
// The words of ColTypeTitle plus a trailing space, so the two do not compare equal. LblTypePrice
// stands in the same relation to ColPrice.
inline const QString LblTypeTitle = QStringLiteral("عنوان کارکرد ");
inline const QString LblTypePrice = QStringLiteral("مبلغ ");
inline const QString ColSheetNumber = QStringLiteral("شماره برگه");
inline const QString ColPersonalCode = QStringLiteral("کد پرسنلی");
inline const QString ColName = QStringLiteral("نام");
inline const QString ColLastName = QStringLiteral("نام خانوادگی");
inline const QString ColTypeName = QStringLiteral("نوع کارکرد");
inline const QString ColRegisterDate = QStringLiteral("تاریخ ثبت");
// Heads the last column of both prints: the records fill it from Description, the warnings from
// Desc.
inline const QString ColDescription = QStringLiteral("توضیحات");
// The shortcut is only text here; if the key binding changes, this tip has to be changed with it.
inline const QString TipPrint = QStringLiteral("چاپ Ctrl + P");
inline const QString LblPerson = QStringLiteral("نام پرسنل");
// This longer wording, not ColTypeName, heads the type column of the printed records list.
inline const QString LblFinancialType = QStringLiteral("نوع کارکرد مالی");
inline const QString MsgTypeTitleRequired = QStringLiteral("لطفا عنوان کارکرد مالی را انتخاب کنید");
inline const QString MsgInserted = QStringLiteral("اطلاعات با موفقیت ثبت شد");
inline const QString MsgTypeEdited = QStringLiteral("اطلاعات با موفقیت ویرایش شد");
inline const QString MsgNothingToPrint = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
inline const QString MsgSheetRequired = QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید");
inline const QString MsgRecordPersonRequired = QStringLiteral("لطفا نام کارمند  مورد نظر را وارد کنید");
inline const QString MsgTypeRequired = QStringLiteral("لطفا نوع کارکرد مالی را مشخص نمایید");
inline const QString MsgSheetDuplicate = QStringLiteral("شماره برگه تکراری میباشد");
// Has two spaces after the first word, where MsgEditedSingle has one; the wording is otherwise
// identical. MsgTypeEdited uses a different verb.
inline const QString MsgEditedDouble = QStringLiteral("اطلاعات  با موفقیت تغییر داده شد");
// The double parentheses are part of the text. The template prints the title as it stands, while
// registration passes it through rpt::PlainTitle first. RptWarningsTitle is handled the same way.
inline const QString RptRecordsTitle = QStringLiteral("(( لیست کارکرد مالی ))");
inline const QString RptEmployeeCode = QStringLiteral("کد کارمند");
inline const QString RptFullName = QStringLiteral("نام ونام خانوادگی");
// Heads the date column in both prints, over RegisterDate for records and Date for warnings.
// ColDate holds the same word.
inline const QString RptDate = QStringLiteral("تاریخ");
inline const QString LoanTitle = QStringLiteral("اعطای وام کارمندان");
inline const QString ColLoan = QStringLiteral("مبلغ وام");
inline const QString ColInstalments = QStringLiteral("تعداد قسط");
inline const QString ColLoanDate = QStringLiteral("تاریخ دریافت وام");
inline const QString ColInstalmentsLeft = QStringLiteral("اقساط باقیمانده");
inline const QString LblEmployee = QStringLiteral("نام کارمند");
inline const QString LblInstalments = QStringLiteral("تعداد اقساط");
inline const QString LblPercent = QStringLiteral("کارمزد (%)");
// Plural, "payment of instalments", where BtnPay has the singular for paying one.
inline const QString GrpPayment = QStringLiteral("پرداخت اقساط");
inline const QString LblPaymentDate = QStringLiteral("تاریخ قسط");
inline const QString LblPaymentAmount = QStringLiteral("مبلغ قسط");
inline const QString Rial = QStringLiteral("ریال");
inline const QString BtnPay = QStringLiteral("پرداخت قسط");
// The amount of each instalment, as distinct from InfoReceived, the total of the instalments paid,
// and InfoRemaining, the amount still owed.
inline const QString InfoInstalment = QStringLiteral("مبلغ هر قسط");
inline const QString InfoReceived = QStringLiteral("مجموع اقساط پرداخت شده");
inline const QString InfoInstalmentsLeft = QStringLiteral("تعداد اقساط باقیمانده");
inline const QString InfoRemaining = QStringLiteral("مبلغ باقیمانده");
inline const QString InfoFinal = QStringLiteral("مبلغ نهایی");
inline const QString InfoStart = QStringLiteral("تاریخ شروع وام");
inline const QString InfoLastPayment = QStringLiteral("تاریخ آخرین قسط پرداخت شده");
inline const QString InfoLoanCount = QStringLiteral("تعداد وام های گرفته شده");
inline const QString InfoUnsettledCount = QStringLiteral("وام های تسویه نشده");
inline const QString InfoState = QStringLiteral("وضعیت وام");
inline const QString TipNew = QStringLiteral("جدید");
inline const QString TipSave = QStringLiteral("ثبت");
// "Settled"; the next text is its opposite, differing only in the negated last word, so the two
// are easily swapped by mistake.
inline const QString StateSettled = QStringLiteral("تسویه شده");
inline const QString StateUnsettled = QStringLiteral("تسویه نشده");
// Asks for an employee to be selected. MsgWarningPersonRequired and MsgRecordPersonRequired make
// the same request in other words, so one edit does not cover the three.
inline const QString MsgLoanPersonRequired = QStringLiteral("لطفا کارمند مورد نظر را انتخاب نمایید");
inline const QString MsgPaid = QStringLiteral("قسط پرداخت شد");
inline const QString WarningListTitle = QStringLiteral("لیست اخطار");
inline const QString WarningEntryTitle = QStringLiteral("ثبت اخطار");
inline const QString LblWarningText = QStringLiteral("شرح اخطار");
inline const QString MsgEditedSingle = QStringLiteral("اطلاعات با موفقیت تغییر داده شد");
inline const QString RptWarningsTitle = QStringLiteral("(( لیست اخطار ها ))");
inline const QString ColDate = QStringLiteral("تاریخ");
inline const QString MsgWarningTextRequired = QStringLiteral("لطفا شرح اخطار را وارد کنید");
inline const QString MsgWarningPersonRequired = QStringLiteral("لطفا نام کارمند را انتخاب نمایید");

// The payment history of a loan, kept beside the loan row.
inline const QString GrpPayments = QStringLiteral("اقساط پرداخت شده");
// Speaks of the last paid instalment only, as does MsgPaymentTakenBack; both need rewording if an
// earlier payment could be taken back.
inline const QString TipUndoPayment = QStringLiteral("پس گرفتن آخرین قسط پرداخت شده");
// Says that no instalment of the loan is left to pay. MsgNoPaymentToTakeBack is the opposite end:
// none has been paid yet, so there is nothing to take back.
inline const QString MsgNoInstalmentsLeft = QStringLiteral("قسطی از این وام برای پرداخت باقی نمانده است");
inline const QString MsgPaymentTakenBack = QStringLiteral("آخرین قسط پرداخت شده پس گرفته شد");
inline const QString MsgNoPaymentToTakeBack = QStringLiteral("برای این وام قسطی پرداخت نشده است");
// Asks for a loan to be picked from the list, not for an employee as MsgLoanPersonRequired does.
inline const QString MsgChooseLoan = QStringLiteral("لطفا وام مورد نظر را از لیست انتخاب نمایید");
inline const QString TipPickPerson = QStringLiteral("انتخاب کارمند");
inline const QString LblCode = QStringLiteral("کد");

} // namespace FinanceText
