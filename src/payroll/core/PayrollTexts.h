/*
 * Supplies Persian wording for captions, column heads, hints, messages and report lines as named
 * constants, with no logic of its own. The namespace is opened twice: first for the payslip
 * windows and prints, then for the payroll run and its refusals. Texts holding %1, %2 or %3 are
 * templates whose places must be filled with QString::arg before they are shown. A few texts also
 * serve the arithmetic, since FinalSums passes the three sum captions to Money as the name of the
 * line being added. Being inline, each constant is one object shared by every source file that
 * includes the header.
 */
#pragma once
// Texts of the payslip windows and prints, exactly as the program shows them (double spaces
// and Arabic yeh included).
#include <QString>

namespace PayrollText {

inline const QString Title = QStringLiteral("اطلاعات مالی کارمندان");
inline const QString LblPeriodShift = QStringLiteral("دوره کاری / شیفت :");
inline const QString LblPerson = QStringLiteral("کد و نام کارمند :");
// The colon and the blank after it belong to the text, so a value appended directly is already set
// apart; trimming the constant would join the two.
inline const QString LblRangeFrom = QStringLiteral("بازه زمانی از : ");
inline const QString LblTo = QStringLiteral("تا");
inline const QString TabBase = QStringLiteral("اطلاعات پایه");
// The multiplication sign U+00D7, not the letter x, so a search or comparison with a typed "x"
// does not find it.
inline const QString Times = QStringLiteral("×");
inline const QString Equals = QStringLiteral("=");
inline const QString LineBaseSallery = QStringLiteral("پایه حقوق (روزانه)");
inline const QString Day = QStringLiteral("روز");
inline const QString LineBaseYears = QStringLiteral("پایه سنوات (روزانه)");
inline const QString LineBime = QStringLiteral("حق بیمه");
// A bare percent sign is no place marker for QString::arg, but one followed by a digit is: joining
// this text in front of "7" gives "%7", which a later arg call on the joined string could replace.
inline const QString Percent = QStringLiteral("%");
inline const QString LineReward = QStringLiteral("پاداش تولید");
inline const QString LineHome = QStringLiteral("حق مسکن");
// Written as three separate words here, while ColGrocery and FishGrocery write it as one. The
// spellings are different strings, so one constant cannot stand in for another in a lookup by
// text.
inline const QString LineGrocery = QStringLiteral("خوار و بار");
inline const QString LineChild = QStringLiteral("حق اولاد");
inline const QString LineOtherAdd = QStringLiteral("سایر اضافات");
inline const QString LineOtherFraction = QStringLiteral("سایر کسورات");
inline const QString LineVam = QStringLiteral("وام");
inline const QString LineMosaede = QStringLiteral("کسر مساعده");
inline const QString LineUnderText = QStringLiteral("متن زیر فیش");
inline const QString TabWork = QStringLiteral("اطلاعات کارکرد");
// In this and the next two texts the colon stands before the bracketed note, not at the end, so
// code that cuts a trailing colon off a caption leaves these three unchanged.
inline const QString LineLeaveAllowed = QStringLiteral("مرخصی مجاز :(در بازه زمانی)");
inline const QString LineLeaveTaken = QStringLiteral("مرخصی رفته :(در بازه زمانی)");
inline const QString LineLeaveExcess = QStringLiteral("مرخصی مازاد :(در بازه زمانی)");
inline const QString LineLeaveLeft = QStringLiteral("مانده مرخصی دوره");
// Hourly and daily missions need separate lines because their quantities differ in unit:
// missionMinutes is in minutes and paid by MissionAmountHour, missionDays is in days and paid by
// MissionAmountDay.
inline const QString LineMissionHour = QStringLiteral("ماموریت ساعتی");
inline const QString LineMissionDay = QStringLiteral("ماموریت روزانه");
inline const QString LineGhayBat = QStringLiteral("غیبت");
inline const QString LineEzafekar = QStringLiteral("اضافه کار");
// Holiday overtime is apart from ordinary overtime since it has its own minutes
// (holidayOvertimeMinutes) and its own rate (HolydayOvertimeAmount); adding the two together would
// lose which rate applies.
inline const QString LineEzafekarHoliday = QStringLiteral("اضافه کار روز تعطیل");
inline const QString LineKasreKar = QStringLiteral("کسر کار");
inline const QString SideDays = QStringLiteral("روز های کارکرد");
inline const QString SidePresence = QStringLiteral("ساعات کارکرد");
// FinalSums hands this caption to Money::add for each earning, so an overflow is reported under
// the name of the sum and not of the single amount that tipped it over. Rewording it changes that
// error message too.
inline const QString SideEarnings = QStringLiteral("مجموع حقوق و مزایا");
// Plays the same part for the deductions: it names the running total in FinalSums when that grows
// too large.
inline const QString SideDeductions = QStringLiteral("مجموع کسورات");
// Names the subtraction of deductions from earnings in FinalSums, the last step that can raise an
// amount error there.
inline const QString SideNet = QStringLiteral("خالص حقوق دریافتی");
inline const QString BtnFinalSums = QStringLiteral("محاسبات نهایی");
// The key named here is only wording. The constant binds nothing, so a changed shortcut needs this
// text changed with it, and the same holds for the other hints that name a key.
inline const QString HintCompute = QStringLiteral("محاسبه Ctrl+J");
inline const QString MsgWrongHour = QStringLiteral("ساعت وارد شده اشتباه است");
inline const QString MsgChoosePerson = QStringLiteral("لطفا نام کارمند را انتخاب کنید");
inline const QString MsgChoosePeriod = QStringLiteral("لطفا دوره کاری را انتخاب نمایید");
inline const QString MsgChooseShift = QStringLiteral("لطفا شیفت کاری را انتخاب نمایید");
// Contains two double spaces, after the first word and before the last, while MsgEdited has single
// ones. Code or tests that compare the message must keep them.
inline const QString MsgInserted = QStringLiteral("اطلاعات  با موفقیت ثبت  شد");
inline const QString MsgEdited = QStringLiteral("اطلاعات با موفقیت تغییر داده شد");
inline const QString ChbPerson = QStringLiteral("کد و نام کارمند");
inline const QString ChbDateFrom = QStringLiteral("تاریخ از");
inline const QString ColPersonalCode = QStringLiteral("کد کارمند");
inline const QString ColShift = QStringLiteral("شیفت کاری");
inline const QString ColPeriod = QStringLiteral("دوره کاری");
inline const QString ColName = QStringLiteral("نام کارمند");
inline const QString ColLastName = QStringLiteral("نام خانوادگی");
inline const QString ColStartDate = QStringLiteral("تاریخ شروع");
inline const QString ColFinishDate = QStringLiteral("تاریخ پایان");
inline const QString ColBaseYears = QStringLiteral("پایه سنوات");
// The same pay item has several wordings: LineBaseSallery adds that it is daily, RptBaseSalary
// turns the word order round and FishBaseSallery puts a colon in front. Merging them would change
// what a screen or print shows.
inline const QString ColBaseSallery = QStringLiteral("پایه حقوق");
inline const QString ColGrocery = QStringLiteral("خواروبار");
inline const QString ColLeaveDay = QStringLiteral("مرخصی (روز)");
inline const QString ColLeaveHour = QStringLiteral("مرخصی ( ساعت )");
inline const QString ColMissionDay = QStringLiteral("ماموریت ( روز )");
inline const QString ColMissionHour = QStringLiteral("ماموریت ( ساعت )");
inline const QString ColPositivePrice = QStringLiteral("حقوق و مزایا");
inline const QString ColLeaveHourMazad = QStringLiteral("مرخصی مازاد( ساعتی)");
inline const QString ColLeaveDayMazad = QStringLiteral("مرخصی مازاد ( روز )");
// Has a dash between overtime and holiday that LineEzafekarHoliday lacks, so the two are not
// interchangeable as keys.
inline const QString ColEzafekarHoliday = QStringLiteral("اضافه کار - روز تعطیل");
inline const QString HintInsert = QStringLiteral("افزودن F1");
inline const QString HintEdit = QStringLiteral("ویرایش F2");
inline const QString HintDelete = QStringLiteral("حذف Ctrl+Del");
inline const QString HintPrintMali = QStringLiteral("گزارش مالی کارمندان Ctrl+P");
inline const QString HintPrintDastMozd = QStringLiteral("لیست حقوق و دستمزد کارکنان Ctrl+O");
inline const QString HintPrintFish = QStringLiteral("فیش حقوقی Ctrl+I");
inline const QString HintPrintGroupFish = QStringLiteral("چاپ گروهی فیش حقوقی Ctrl+U");
inline const QString HintDesign = QStringLiteral("طراحی گزارشات");
inline const QString HintSearch = QStringLiteral("جستجو Ctrl+R");
inline const QString HintShowAll = QStringLiteral("نمایش همه Ctrl+A");
inline const QString MsgNothingToDelete = QStringLiteral("اطلاعاتی برای حذف وجود ندارد");
inline const QString MsgNothingToPrint = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
inline const QString MenuDesignMali = QStringLiteral("طراحی گزارش مالی کارمندان");
inline const QString MenuDesignDastMozd = QStringLiteral("طراحی لیست حقوق و دستمزد کارکنان");
inline const QString MenuDesignFish = QStringLiteral("طراحی فیش حقوقی");
inline const QString MenuDesignGroupFish = QStringLiteral("طراحی چاپ گروهی فیش حقوقی");
// The first word is spelled with the Arabic yeh (U+064A), whereas ColStartDate and ColFinishDate
// use the Persian one (U+06CC). They look alike but compare unequal, so normalising the letters
// would alter this text.
inline const QString RptPrintDate = QStringLiteral("تاريخ چاپ :");
inline const QString RptPrintTime = QStringLiteral("ساعت چاپ :");
inline const QString RptPageNumber = QStringLiteral("شماره صفحه :");
inline const QString RptToman = QStringLiteral("(تومان)");
// The doubled brackets are part of the title, as in the other two report titles, so a layout that
// adds its own would show three.
inline const QString RptTitleMali = QStringLiteral("((گزارش اطلاعات مالی))");
inline const QString RptRow = QStringLiteral("ردیف");
inline const QString RptNameLastName = QStringLiteral("نام ونام خانوادگی");
inline const QString RptSumPositive = QStringLiteral("جمع حقوق و مزایا");
inline const QString RptSumNegative = QStringLiteral("جمع کسورات");
inline const QString RptSumTotal = QStringLiteral("جمع کل حقوق");
// The colon is stored first. In a left-to-right paragraph it lands at the left of the Persian
// words, which is where their reading ends; in a right-to-left paragraph it would appear before
// them. The captions below that begin with a colon depend on the paragraph direction in the same
// way.
inline const QString RptGrandTotal = QStringLiteral(": جمع کل");
inline const QString RptTitleDastMozd = QStringLiteral("((لیست حقوق و دستمزد کارکنان))");
inline const QString RptDeductions = QStringLiteral("کسورات");
inline const QString RptBaseSalary = QStringLiteral("حقوق پایه");
inline const QString RptReward = QStringLiteral("پاداش");
inline const QString RptInsurance = QStringLiteral("بیمه");
inline const QString RptPayable = QStringLiteral("مانده قابل پرداخت");
inline const QString RptTitleFish = QStringLiteral("((فیش حقوقی))");
inline const QString FishPersonnel = QStringLiteral("مشخصات پرسنلی");
inline const QString FishCode = QStringLiteral(": کد کارمندی");
inline const QString FishName = QStringLiteral(": نام کارمند");
inline const QString FishNationalCode = QStringLiteral(": کد ملی");
inline const QString FishInsuranceNum = QStringLiteral(": شماره بیمه");
inline const QString FishUnit = QStringLiteral(": واحد سازمانی");
inline const QString FishPost = QStringLiteral(": سمت");
inline const QString FishAccount = QStringLiteral(": شماره حساب");
inline const QString FishCard = QStringLiteral(": شماره کارت");
inline const QString FishWork = QStringLiteral("وضعیت کارکرد");
inline const QString FishLeaveDays = QStringLiteral(":تعداد روز مرخصی");
// Begins with a blank before the colon, unlike FishLeaveDays, so the two captions do not start
// with the same characters.
inline const QString FishLeaveHours = QStringLiteral(" : مدت مرخصی ساعتی");
// The range a payslip pays: %1 its first day, %2 its last.
inline const QString FishRange = QStringLiteral("بازه پرداخت : از %1 تا %2");
inline const QString FishMissionDays = QStringLiteral(" : تعدا روز ماموریت");
inline const QString FishMissionHours = QStringLiteral(" : ماموریت ساعتی");
inline const QString FishAbsenceDays = QStringLiteral(" : تعداد روز غیبت");
inline const QString FishOvertime = QStringLiteral(" : ساعات اضافه کار");
inline const QString FishDeficit = QStringLiteral(" : ساعات کسر کار");
inline const QString FishPayments = QStringLiteral("شرح پرداختی ها");
inline const QString FishBaseSallery = QStringLiteral(": پایه حقوق");
inline const QString FishBaseYears = QStringLiteral(": پایه سنوات");
inline const QString FishChild = QStringLiteral(": حق اولاد");
inline const QString FishHome = QStringLiteral(": حق مسکن");
inline const QString FishGrocery = QStringLiteral(": خواروبار");
inline const QString FishReward = QStringLiteral(": پاداش تولید");
inline const QString FishOtherAdd = QStringLiteral(": سایر اضافات");
inline const QString FishMissionHourPrice = QStringLiteral(": ماموریت ساعتی");
inline const QString FishMissionDayPrice = QStringLiteral(": ماموریت روزانه");
inline const QString FishOvertimePrice = QStringLiteral(": اضافه کار");
inline const QString FishHolidayOvertimePrice = QStringLiteral(": اضافه کار - تعطیل");
inline const QString FishPositive = QStringLiteral(": حقوق و مزایا");
inline const QString FishDeductions = QStringLiteral("شرح کسورات");
inline const QString FishInsurance = QStringLiteral(": حق بیمه");
inline const QString FishMosaede = QStringLiteral(": کسر مساعده");
inline const QString FishOtherFraction = QStringLiteral(": سایر کسورات");
inline const QString FishVam = QStringLiteral(": مبلغ وام");
inline const QString FishDeficitPrice = QStringLiteral(": کسر کار");
inline const QString FishAbsencePrice = QStringLiteral(": غیبت");
inline const QString FishNegative = QStringLiteral(": کسورات");
// Ends with its colon, while FishPositive and FishNegative start with theirs, so it needs the
// opposite paragraph direction to look the same.
inline const QString FishNet = QStringLiteral("خالص حقوق دریافتی :");

} // namespace PayrollText

// Texts of what this program adds around the payslips (the payroll run, amounts too large to
// keep, dates that are no dates).
namespace PayrollText {

// %1: the line whose amount is too large.
inline const QString MsgAmountTooLarge = QStringLiteral("مبلغ «%1» بیش از بیشترین مبلغی است که برنامه نگه می‌دارد (999,999,999,999,999)؛ چیزی ثبت نشد");
inline const QString MsgWrongDate = QStringLiteral("تاریخ وارد شده معتبر نیست");
// Speaks of a start strictly later than the end; equal dates are a range of one day and are not
// what it describes.
inline const QString MsgFromAfterTo = QStringLiteral("تاریخ شروع بعد از تاریخ پایان است");
// A period or shift asked for by its number that does not exist; %1 the number.
inline const QString MsgNoSuchPeriod = QStringLiteral("دوره کاری با شماره %1 وجود ندارد");
inline const QString MsgNoSuchShift = QStringLiteral("شیفت کاری با شماره %1 وجود ندارد");
// Zero allowed days is not negative and so falls outside this message; LeaveDaysBalance then
// counts each day taken as excess.
inline const QString MsgNegativeLeaveDays = QStringLiteral("تعداد روزهای مرخصی مجاز نمی تواند منفی باشد");

inline const QString HintPayrollRun = QStringLiteral("محاسبه حقوق همه کارمندان");
inline const QString HintUndoRun = QStringLiteral("برگرداندن آخرین محاسبه گروهی");
inline const QString RunTitle = QStringLiteral("محاسبه حقوق همه کارمندان یک دوره و شیفت");
// Has no place for numbers, so the done and total counts that TRunProgress receives must be shown
// beside it.
inline const QString RunProgress = QStringLiteral("در حال محاسبه فیش های حقوقی ...");
inline const QString RunStart = QStringLiteral("محاسبه");
inline const QString RunCancel = QStringLiteral("انصراف");
// %1 saved, %2 skipped.
inline const QString RunSummary = QStringLiteral("%1 فیش حقوقی ثبت شد، %2 کارمند رد شد");
// Only the heading: the names come from the entries in TPayrollRunResult::skipped, which carry
// fiscalId 0 because the run made no payslip for them.
inline const QString RunSkippedHead = QStringLiteral("این کارمندان برای همین بازه زمانی فیش حقوقی دارند و رد شدند :");
inline const QString RunNobody = QStringLiteral("کارمندی با این دوره و شیفت در این بازه زمانی پیدا نشد");
inline const QString RunUndone = QStringLiteral("فیش های محاسبه گروهی حذف شدند");
// The promise that nothing was saved rests on the run being one transaction; saving employee by
// employee would make this text untrue.
inline const QString RunCancelled = QStringLiteral("محاسبه گروهی لغو شد و چیزی ثبت نشد");
// The question before an undo: %1 how many payslips, %2 and %3 the run's range.
inline const QString RunUndoQuestion =
    QStringLiteral("%1 فیش حقوقی محاسبه گروهی بازه %2 تا %3 حذف خواهد شد. آیا مطمئن هستید؟");
// Payslips edited since the run, kept by the undo: a head and one "code name" a line.
inline const QString RunUndoEditedKept =
    QStringLiteral("این فیش ها پس از محاسبه گروهی ویرایش شده اند و حذف نمی شوند :");
// Fits an undo whose `unchanged` list is empty: of three payslips saved, say, two were edited
// since and one deleted, leaving none to take back.
inline const QString RunUndoNothing =
    QStringLiteral("همه فیش های محاسبه گروهی پس از آن ویرایش یا حذف شده اند؛ چیزی حذف نشد");
// %1 how many were deleted.
inline const QString RunUndoneCount = QStringLiteral("%1 فیش حقوقی حذف شد");

} // namespace PayrollText
