/*
 * Holds the fixed Persian texts of the attendance windows and print as named constants, so that
 * wording is changed in one place. The prefix tells where a text belongs, such as Msg for
 * messages, Col for grid heads and Rpt for the print. Equal words can stand under several names,
 * and changing one leaves the others as they are. The constants are inline, so all sources that
 * include them share one object each; static objects in other sources should not read them while
 * they are being constructed.
 */
#pragma once
// Texts of the attendance windows, messages and print, exactly as the program shows them
// (spaces included).
#include <QString>

namespace AttendanceText {

// Leading and trailing spaces and the colons belong to the texts. Trimming them changes what is
// shown, and joined texts would run together.
inline const QString LblPerson = QStringLiteral("نام کارمند");
inline const QString LblPeriodShift = QStringLiteral("دوره کاری / شیفت");
inline const QString LblDate = QStringLiteral("تاریخ");
inline const QString LblSpecialDay = QStringLiteral("روز خاص :");
inline const QString LblPair1 = QStringLiteral("زمان ورود و خروج اول");
inline const QString LblPair2 = QStringLiteral("زمان ورود و خروج دوم");
inline const QString LblPair3 = QStringLiteral("زمان ورود و خروج سوم");
// Ends with a space, while LblToHour does not; the two are not interchangeable with ShiftFromHour
// and ShiftToHour, which have a space on both sides.
inline const QString LblFromHour = QStringLiteral("از ساعت ");
inline const QString LblToHour = QStringLiteral("تا ساعت");
// The button captions equal RptIn1 to RptOut3 further down, but are separate constants, so the
// print's heads can change without the buttons.
inline const QString BtnIn1 = QStringLiteral("ورود 1");
inline const QString BtnOut1 = QStringLiteral("خروج 1");
inline const QString BtnIn2 = QStringLiteral("ورود 2");
inline const QString BtnOut2 = QStringLiteral("خروج 2");
inline const QString BtnIn3 = QStringLiteral("ورود 3");
inline const QString BtnOut3 = QStringLiteral("خروج 3");
inline const QString LblPersonPanel = QStringLiteral("نمایش اطلاعات کارمندان");
inline const QString LblNationalCode = QStringLiteral("کد ملی :");
inline const QString LblUnit = QStringLiteral("واحد سازمانی :");
inline const QString LblDateStart = QStringLiteral("تاریخ استخدام :");
inline const QString LblPost = QStringLiteral("سمت :");
// The tips only name the keys and bind nothing; a changed shortcut needs its tip changed as well.
inline const QString TipSave = QStringLiteral("ثبت F2");
inline const QString TipBack = QStringLiteral("بازگشت Esc");
// Joining pieces for the period and shift texts. AttendancePeriodText and AttendanceShiftText
// spell out the same words themselves, so a new wording has to be entered there too.
inline const QString PeriodFromDate = QStringLiteral(" از تاریخ ");
inline const QString PeriodToDate = QStringLiteral(" تا تاریخ ");
inline const QString ShiftFromHour = QStringLiteral(" از ساعت ");
inline const QString ShiftToHour = QStringLiteral(" تا ساعت ");
// Opens a bracket that neither this text nor ShiftSpecialTo closes; whoever joins them adds the
// closing one.
inline const QString ShiftSpecialFrom = QStringLiteral("ساعت روز خاص ( از ساعت ");
inline const QString ShiftSpecialTo = QStringLiteral(" تا ");
// TipStampsOnly leaves a place for the setting's caption instead of repeating it, so a caption
// changed here needs no second edit there.
inline const QString LblManualEntrySetting = QStringLiteral("ثبت ساعت ورود و خروج به صورت دستی");
inline const QString MsgInserted = QStringLiteral("اطلاعات با موفقیت ثبت شد");
inline const QString MsgEdited = QStringLiteral("اطلاعات با موفقیت تغییر داده شد");
// The three choose messages are separate so that the user is told which of employee, period and
// shift is still open.
inline const QString MsgChoosePerson = QStringLiteral("لطفا نام کارمند را انتخاب نمایید");
inline const QString MsgChoosePeriod = QStringLiteral("لطفا دوره کاری را انتخاب نمایید");
inline const QString MsgChooseShift = QStringLiteral("لطفا شیفت کاری را انتخاب نمایید");
// Short message without a place for the value; DetailWrongTime supplies the line that names the
// box and what was typed.
inline const QString MsgWrongTime = QStringLiteral("ساعت وارد شده اشتباه است");
inline const QString MsgEqualTimes = QStringLiteral("ساعت ورود و خروج نباید برابر باشد");
inline const QString MsgFirstPairRequired = QStringLiteral("حداقل یک ساعت ورود و خروج برای ثبت الزامی میباشد");
// This and the next two messages name different reasons why a day is taken for an employee:
// recorded attendance, a daily leave, a daily mission.
inline const QString MsgDayRecorded = QStringLiteral("برای این کارمند در این تاریخ اطلاعات ثبت شده است");
inline const QString MsgDailyLeave = QStringLiteral("برای این کارمند در این تاریخ مرخصی روزانه ثبت شده است");
inline const QString MsgDailyMission = QStringLiteral("برای این کارمند در این تاریخ ماموریت روزانه ثبت شده است");
inline const QString ListTitle = QStringLiteral("لیست اطلاعات حضور و غیاب کارمندان");
// Words for the three day statuses: normal, special, and a holiday on which work was done.
inline const QString StatusNormal = QStringLiteral("عادی");
inline const QString StatusSpecial = QStringLiteral("خاص");
inline const QString StatusHolidayWorked = QStringLiteral("تعطیل با کارکرد");
inline const QString ChbDateFrom = QStringLiteral("تاریخ از");
inline const QString LblTo = QStringLiteral("تا");
inline const QString ChbPerson = QStringLiteral("کد و نام کارمند");
// Ends with a space, unlike the other filter captions, so an exact comparison has to include it.
inline const QString ChbPeriodShift = QStringLiteral("عنوان دوره و شیفت جاری ");
inline const QString ChbStatus = QStringLiteral("وضعیت");
inline const QString TipSearch = QStringLiteral("جستجو");
inline const QString TipShowAll = QStringLiteral("نمایش همه");
inline const QString LblImport = QStringLiteral("ورود اطلاعات از دستگاه حضور و غیاب");
// Heads of the list window's grid. The attendance report has its own captions in
// AttendanceReportColumns, partly with other words for the same field, so the two grids are
// changed separately.
inline const QString ColWorkingTime = QStringLiteral("دوره کاری");
inline const QString ColWorkingShift = QStringLiteral("شیفت کاری");
inline const QString ColWeekDay = QStringLiteral("روز");
inline const QString ColPersonalCode = QStringLiteral("کد پرسنلی");
inline const QString ColName = QStringLiteral("نام");
inline const QString ColLastName = QStringLiteral("نام خانوادگی");
inline const QString ColArrival1 = QStringLiteral("ساعت ورود 1");
inline const QString ColExit1 = QStringLiteral("ساعت خروج 1");
inline const QString ColDiff1 = QStringLiteral("ساعت حضور 1");
inline const QString ColArrival2 = QStringLiteral("ساعت ورود 2");
inline const QString ColExit2 = QStringLiteral("ساعت خروج 2");
inline const QString ColDiff2 = QStringLiteral("ساعت حضور 2");
inline const QString ColArrival3 = QStringLiteral("ساعت ورود 3");
inline const QString ColExit3 = QStringLiteral("ساعت خروج 3");
inline const QString ColDiff3 = QStringLiteral("ساعت حضور 3");
inline const QString ColTimeAttendance = QStringLiteral("مجموع ساعت کارکرد");
inline const QString ColEzafeKar = QStringLiteral("اضافه کار");
inline const QString ColKasrKar = QStringLiteral("کسر کار");
inline const QString TipPrint = QStringLiteral("چاپ Ctrl+P");
// RptLogoField, RptCompanyField and RptFooterField are the words for the logo, the company name
// and the text at the foot of the prints.
inline const QString RptLogoField = QStringLiteral("آرم");
inline const QString RptCompanyField = QStringLiteral("نام شرکت");
// The double brackets and the spaces inside them are part of the title.
inline const QString RptTitle = QStringLiteral("(( لیست اطلاعات حضور و غیاب ))");
// Written with the Arabic letter yeh, as are RptRowNumber, RptDate and RptStatus, while ColDate
// and ColStatus use the Persian one. The words look alike but do not compare equal, so a search
// for one spelling misses the other.
inline const QString RptPrintDate = QStringLiteral("تاريخ چاپ :");
inline const QString RptPrintTime = QStringLiteral("ساعت چاپ :");
inline const QString RptPageNumber = QStringLiteral("شماره صفحه :");
inline const QString RptRowNumber = QStringLiteral("رديف");
inline const QString RptPersonCode = QStringLiteral("کد کارمند");
inline const QString RptDate = QStringLiteral("تاريخ");
inline const QString RptStatus = QStringLiteral("وضعيت ");
inline const QString RptDiff1 = QStringLiteral("حضور1");
inline const QString RptDiff2 = QStringLiteral("حضور 2");
inline const QString RptDiff3 = QStringLiteral("حضور 3");
inline const QString RptTotal = QStringLiteral("زمان حضور کل");
inline const QString RptFooterField = QStringLiteral("متن پایین چاپ ها");
inline const QString BtnImportSave = QStringLiteral("ثبت");
inline const QString RptIn1 = QStringLiteral("ورود 1");
inline const QString RptOut1 = QStringLiteral("خروج 1");
inline const QString RptIn2 = QStringLiteral("ورود 2");
inline const QString RptOut2 = QStringLiteral("خروج 2");
inline const QString RptIn3 = QStringLiteral("ورود 3");
inline const QString RptOut3 = QStringLiteral("خروج 3");
inline const QString RptPersonName = QStringLiteral("نام کارمند");
inline const QString RptWeekDay = QStringLiteral("روز");
inline const QString ColDate = QStringLiteral("تاریخ");
inline const QString ColStatus = QStringLiteral("وضعیت");

// Texts of our own (the entry window's title, the import window).
inline const QString EntryTitle = QStringLiteral("ثبت اطلاعات حضور و غیاب");
// What a box that holds no value says, under the message: %1 the box, %2 what it holds.
inline const QString DetailWrongTime =
    QStringLiteral("«%1»: «%2»؛ ساعت را به شکل ساعت:دقیقه از 00:00 تا 23:59 وارد کنید، مانند 08:00");
// Counterpart of MsgWrongTime for dates; DetailWrongDate gives the detail.
inline const QString MsgWrongDate = QStringLiteral("تاریخ وارد شده اشتباه است");
// The tooltip of a time box when times can only be stamped; %1 the setting's box.
inline const QString TipStampsOnly = QStringLiteral(
    "ساعت را فقط با دکمه های ورود و خروج می توان ثبت کرد؛ برای تایپ ساعت، در تنظیمات گزینه «%1» را روشن کنید");
// Takes the same two values in the same order as DetailWrongTime. Filling both in one arg(box,
// value) call keeps a percent sign in the first from being taken for a place.
inline const QString DetailWrongDate = QStringLiteral("«%1»: «%2»؛ تاریخ را به شکل سال/ماه/روز وارد کنید، مانند 1403/01/15");
// Names both ways out: clear the special day tick, or enter the special day hours of the shift.
inline const QString MsgNoSpecialLength =
    QStringLiteral("برای این شیفت ساعت روز خاص تعریف نشده است؛ تیک «روز خاص» را بردارید یا ساعت روز خاص شیفت را وارد کنید");

} // namespace AttendanceText
