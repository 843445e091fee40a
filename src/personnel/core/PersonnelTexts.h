/*
 * Holds the wording of the personnel, reference-list and phone-book windows as named constants,
 * with no logic of its own. Being inline, each constant is one object shared by all the source
 * files that include it. Equal wording often appears under several names, so a change to one
 * screen's constant leaves the others as they were. The column tables pair a field name with a
 * heading: the heading is free text, but the field name has to equal the column's name in the
 * data. Control passes through here only as a lookup, as when PhoneBookValidation takes its
 * failure message from MsgPhoneRequired.
 */
#pragma once
// Texts of the personnel, reference-list and phone-book windows, exactly as the program shows
// them (double spaces and Arabic yeh included). Generated from the program's text list; do
// not retype.
#include <QPair>
#include <QString>
#include <QVector>

namespace PersonnelText {

// Reference lists
inline const QString DicTitleBank = QStringLiteral("بانک");
// The bank and insurance lists word title and label differently: the title is just "bank", the
// label asks for the bank's name. Swapping the two constants changes what the user reads.
inline const QString DicLabelBank = QStringLiteral("نام بانک");
inline const QString DicTitleInsurance = QStringLiteral("بیمه تکمیلی");
inline const QString DicLabelInsurance = QStringLiteral("نام بیمه");
// For this list and the three after it the title and the label are the same words, still held in
// two constants, so a new wording has to go into both to keep them equal.
inline const QString DicTitleFieldOfStudy = QStringLiteral("رشته تحصیلی");
inline const QString DicLabelFieldOfStudy = QStringLiteral("رشته تحصیلی");
inline const QString DicTitleEducation = QStringLiteral("مدرک تحصیلی");
inline const QString DicLabelEducation = QStringLiteral("مدرک تحصیلی");
inline const QString DicTitleEmploymentType = QStringLiteral("نوع استخدام");
inline const QString DicLabelEmploymentType = QStringLiteral("نوع استخدام");
inline const QString DicTitleUnit = QStringLiteral("واحد سازمانی");
inline const QString DicLabelUnit = QStringLiteral("واحد سازمانی");
inline const QString DicColComment = QStringLiteral("عنوان");
inline const QString DicColDesc = QStringLiteral("توضیحات");
// The same word as DicColDesc, but the space and colon belong to the text. Code that shows it must
// not add a colon, and a grid heading should take DicColDesc.
inline const QString DicLabelDesc = QStringLiteral("توضیحات :");
// The key name in this and the next three tips is only text and binds nothing. If a window's
// shortcut changes, the tip has to change with it or it will mislead the user.
inline const QString TipAdd = QStringLiteral("افزودن F1");
inline const QString TipSave = QStringLiteral("ثبت F2");
inline const QString TipDelete = QStringLiteral("حذف Ctrl+Del");
inline const QString TipBack = QStringLiteral("بازگشت Esc");
inline const QString MsgDicTitleRequired = QStringLiteral("لطفا عنوان مورد نظر را وارد کنید");
inline const QString MsgDicInserted = QStringLiteral("اطلاعات با موفقیت ثبت شد");
inline const QString MsgDicEdited = QStringLiteral("اطلاعات با موفقیت ویرایش شد");

// Personnel record
inline const QString PersonalEntryTitle = QStringLiteral("اطلاعات کارمندان");
inline const QString LabelPersonalCode = QStringLiteral("کد پرسنلی");
inline const QString LabelName = QStringLiteral("نام");
inline const QString LabelLastName = QStringLiteral("نام خانوادگی");
inline const QString LabelFatherName = QStringLiteral("نام پدر");
inline const QString LabelNationalCode = QStringLiteral("کد ملی");
// The number of the birth certificate, which is a different number from the national code.
// LabelPlace below means the place of issue, not the place of birth.
inline const QString LabelNumberSh = QStringLiteral("شماره شناسنامه");
inline const QString LabelPlace = QStringLiteral("محل صدور");
inline const QString LabelBirthDate = QStringLiteral("تاریخ تولد");
inline const QString LabelSex = QStringLiteral("جنسیت");
inline const QString LabelMarried = QStringLiteral("وضعیت تاهل");
inline const QString LabelNumChild = QStringLiteral("تعداد فرزند");
// The spelling follows the field name in PersonalListColumns. This constant can be renamed along
// with its uses, but the field string there has to stay equal to the column's name in the data.
inline const QString LabelPepoleOfDependent = QStringLiteral("افراد تحت تکفل");
// The caption says "mobile", although the personnel grid and the picker head their Tell column
// "telephone". In the phone book Tell and Mobile are two separate fields, so the meaning of Tell
// does not carry over from one to the other.
inline const QString LabelTell = QStringLiteral("موبایل");
inline const QString LabelHomeTell = QStringLiteral("تلفن منزل");
inline const QString LabelAddress = QStringLiteral("آدرس");
inline const QString LabelDescription = QStringLiteral("توضیحات");
inline const QString LabelEducation = QStringLiteral("مدرک تحصیلی");
inline const QString LabelFieldOfStudy = QStringLiteral("رشته تحصیلی");
// The type of insurance, not its number. The number is LabelEnsuranceNum, and the fields in
// PersonalListColumns differ in the same first letter: Insurance and EnsuranceNum.
inline const QString LabelInsurance = QStringLiteral("نوع بیمه");
inline const QString LabelEmploymentType = QStringLiteral("نوع استخدام");
inline const QString LabelUnit = QStringLiteral("واحد سازمانی");
inline const QString LabelBank = QStringLiteral("بانک");
inline const QString LabelSchooling = QStringLiteral("تحصیلات");
inline const QString LabelEnsuranceNum = QStringLiteral("شماره بیمه");
inline const QString LabelPost = QStringLiteral("پست سازمانی");
inline const QString LabelJobCode = QStringLiteral("کد شغل");
inline const QString LabelNationality = QStringLiteral("ملیت");
// Shown under the insurance number while it holds more digits than the list's eight.
inline const QString NoteLongInsuranceNumber =
    QStringLiteral("شماره بیمه در لیست بیمه تامین اجتماعی 8 رقم است؛ شماره واردشده بلندتر است و لیست با آن نوشته نمی‌شود.");
inline const QString LabelServisPlace = QStringLiteral("محل خدمت");
inline const QString LabelAccountNumber = QStringLiteral("شماره حساب");
inline const QString LabelShabaNumber = QStringLiteral("شماره شبا");
inline const QString LabelCartBank = QStringLiteral("شماره کارت بانکی");
inline const QString LabelContractNumber = QStringLiteral("شماره قرارداد");
// Here the two dates are the signing and the end of the contract, while the grid heads
// DatePickerStart and DatePickerEnd as the start and end of employment.
inline const QString LabelDatePickerStart = QStringLiteral("تاریخ عقد قرارداد");
inline const QString LabelDatePickerEnd = QStringLiteral("تاریخ پایان قرارداد");
// One caption covers two values, the number and the date of the letter. The next constant names a
// third, the date until which the card is valid. The same pair of captions repeats for the
// criminal-record and addiction letters.
inline const QString LabelNumberHealthCard = QStringLiteral("شماره / تاریخ نامه کارت بهداشت");
inline const QString LabelEndDateHealthCard = QStringLiteral("تاریخ اعتبار کارت بهداشت");
inline const QString LabelNumberNoWrong = QStringLiteral("شماره / تاریخ نامه سوء پیشینه");
inline const QString LabelEndDateNoWrong = QStringLiteral("تاریخ اعتبار سوء پیشینه");
inline const QString LabelNumberNoAddiction = QStringLiteral("شماره / تاریخ نامه عدم اعتیاد");
inline const QString LabelEndDateNoAddiction = QStringLiteral("تاریخ اعتبار عدم اعتیاد");
// The word in brackets says that the figure is per day, here and in the next caption. A monthly
// figure shown under either would be misread.
inline const QString LabelBaseSalary = QStringLiteral("پایه حقوق (روزانه)");
inline const QString LabelBaseYears = QStringLiteral("پایه سنوات (روزانه)");
inline const QString LabelRightOfChildren = QStringLiteral("حق اولاد");
inline const QString LabelRightOfHome = QStringLiteral("حق مسکن");
inline const QString LabelRightOfInsurance = QStringLiteral("حق بیمه");
inline const QString LabelLoan = QStringLiteral("وام");
inline const QString LabelProductionReward = QStringLiteral("پاداش تولید");
inline const QString LabelBeans = QStringLiteral("خوار و بار");
// Despite the name this is a deduction, the recovery of an advance on wages, and has nothing to do
// with help text. LabelOther is also for deductions, whereas LabelAdditions is for amounts added.
inline const QString LabelHelp = QStringLiteral("کسر مساعده");
inline const QString LabelOther = QStringLiteral("سایر کسورات");
inline const QString LabelAdditions = QStringLiteral("سایر اضافات");
inline const QString LabelBon = QStringLiteral("بن کارگری");
inline const QString LabelRewardRatio = QStringLiteral("ضریب پاداش تولید");
inline const QString LabelPremiumPercent = QStringLiteral("درصد حق بیمه");
// The brackets carry the unit, and it changes within this group: absence and the first mission
// amount are per day; the second mission amount, both overtime amounts and the short-time amount
// are per hour.
inline const QString LabelMissingAmount = QStringLiteral("مبلغ غیبت ( روز )");
inline const QString LabelMissionAmountDay = QStringLiteral("مبلغ ماموریت ( روز )");
inline const QString LabelMissionAmountHour = QStringLiteral("مبلغ ماموریت ( ساعت )");
inline const QString LabelOvertimeAmount = QStringLiteral("مبلغ اضافه کار ( ساعت )");
inline const QString LabelHolydayOvertimeAmount = QStringLiteral("مبلغ اضافه کار - روز تعطیل ( ساعت )");
inline const QString LabelKasreKarAmount = QStringLiteral("مبلغ کسر کار ( ساعت )");
// This and the next three captions are the group wage, the past and new seniority wages and the
// total base wage. They state no period, so they do not tell a daily figure from the monthly ones,
// such as JobGroup30, that PersonnelReport adds.
inline const QString LabelJobGroup = QStringLiteral("مزد گروه (شغل)");
inline const QString LabelYearsOld = QStringLiteral("مزد سنوات (گذشته)");
inline const QString LabelYearsNew = QStringLiteral("مزد سنوات (جدید)");
inline const QString LabelTotalMozd = QStringLiteral("جمع مزد مبنا");
// The last letter is the Arabic yeh, while the next tab's text uses the Persian one. The two look
// alike but compare as different characters, so a search typed with the Persian letter does not
// find this text.
inline const QString TabPersonal = QStringLiteral("اطلاعات شخصي");
inline const QString TabWage = QStringLiteral("اطلاعات حکم کارگزینی");
inline const QString TabContract = QStringLiteral("اطلاعات قرارداد");
inline const QString PhotoCaption = QStringLiteral("تصویر کارمند");
inline const QString PhotoChoose = QStringLiteral("انتخاب نمایید");
// A file path, not wording for the user. It is relative, so the result depends on the folder it is
// resolved against, and the spelling has to match the file's.
inline const QString PlaceholderPhoto = QStringLiteral("Help/Employe.jpg");
inline const QString MsgPersonalNotFound = QStringLiteral("پرسنلی با این مشخصات پیدا نشد");
inline const QString MsgNameRequired = QStringLiteral("لطفا نام پرسنل مورد نظر را وارد کنید");
inline const QString MsgLastNameRequired = QStringLiteral("لطفا نام خانوادگی پرسنل مورد نظر راوارد نمایید");
inline const QString MsgCodeRequired = QStringLiteral("لطفا کد پرسنل مورد نظر را وارد نمایید");
// For a code that is filled in but already taken. An empty code has its own message above, so the
// two cases have to be tested separately.
inline const QString MsgCodeDuplicate = QStringLiteral("کد پرسنلی تکراری میباشد");
inline const QString MsgPersonalInserted = QStringLiteral("اطلاعات پرسنل با موفقیت ثبت شد");
inline const QString MsgPersonalEdited = QStringLiteral("اطلاعات پرسنل با موفقیت تغییر داده شد");
// A fixed text for zero, with two digits each for hours and minutes. It is a string, so arithmetic
// on it needs a conversion first.
inline const QString TotalLeaveHourZero = QStringLiteral("00:00");

// Personnel list, attachments, person picker
inline const QString PersonalListTitle = QStringLiteral("لیست اطلاعات کارمندان");
inline const QString AttachmentTitle = QStringLiteral("اطلاعات ضمیمه ها - کارمندان");
inline const QString SearchPersonalTitle = QStringLiteral("جستجوی کارمندان");
// F2 stands for editing here but for saving in TipSave, so the meaning of the key depends on the
// window. F1 appears in both TipAdd and TipNew.
inline const QString TipEdit = QStringLiteral("ویرایش F2");
inline const QString TipAttachments = QStringLiteral("اطلاعات ضمائم Ctrl+B");
inline const QString FilterName = QStringLiteral("نام و نام خانوادگی");
inline const QString FilterEmploymentType = QStringLiteral("نوع استخدام");
// The filter uses another word for the position than the form and the grid, which both say what
// LabelPost says.
inline const QString FilterPost = QStringLiteral("سمت");
inline const QString FilterUnit = QStringLiteral("واحد سازمانی");
inline const QString TipSearch = QStringLiteral("جستجو Ctrl+R");
inline const QString TipShowAll = QStringLiteral("نمایش همه Ctrl+A");
inline const QString MsgChoosePerson = QStringLiteral("طرف حساب را انتخاب کنید");
inline const QString AttColTitle = QStringLiteral("عنوان");
inline const QString AttColDesc = QStringLiteral("توضیحات");
inline const QString AttChoosePicture = QStringLiteral("برای انتخاب تصویر کلیک کنید");
inline const QString AttLabelTitle = QStringLiteral("عنوان :");
inline const QString AttLabelDesc = QStringLiteral("توضیحات :");
inline const QString TipNew = QStringLiteral("جدید F1");
inline const QString MsgAttachmentTitleRequired = QStringLiteral("لطفا عنوان ضمیمه را مشخص نمایید");
inline const QString MsgAttachmentInserted = QStringLiteral("اطلاعات با موفقیت ثبت شد");
// Two spaces follow the first word. Collapsing them changes the text, and the verb also differs
// from the one in MsgDicEdited.
inline const QString MsgAttachmentEdited = QStringLiteral("اطلاعات  با موفقیت تغییر داده شد");
inline const QString PickerFindCaption = QStringLiteral("ctrl + F");
inline const QString PickerSelect = QStringLiteral("انتخاب");
inline const QString PickerBack = QStringLiteral("بازگشت");

// Phone book
inline const QString PhonebookTitle = QStringLiteral("دفترچه تلفن");
inline const QString PhoneBookEntryTitle = QStringLiteral("دفترچه تلفن / ثبت مخاطبین");
inline const QString PhoneLabelTitle = QStringLiteral("نام و نام خانوادگی");
inline const QString PhoneLabelCompanyName = QStringLiteral("نام شرکت");
inline const QString PhoneLabelTell = QStringLiteral("تلفن");
inline const QString PhoneLabelMobile = QStringLiteral("موبایل");
// The form and the grid word this differently: PhonebookColumns uses the Persian term for fax and
// a longer one for email.
inline const QString PhoneLabelFax = QStringLiteral("فکس");
inline const QString PhoneLabelAddress = QStringLiteral("آدرس");
inline const QString PhoneLabelWebsite = QStringLiteral("وب سایت");
inline const QString PhoneLabelEmail = QStringLiteral("ایمیل");
inline const QString PhoneSearchName = QStringLiteral("نام و نام خانوادگی");
// Names both numbers because one search covers both: PreparePhoneBookSearchByTell finds a contact
// when either Mobile or Tell contains the text.
inline const QString PhoneSearchTell = QStringLiteral("تلفن - موبایل");
inline const QString TipPrint = QStringLiteral("چاپ");
inline const QString MsgNothingToPrint = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
inline const QString PhoneReportTitle = QStringLiteral("دفترچه تلفن");
inline const QString MsgPhoneRequired = QStringLiteral("لطفا تلفن مورد نظر را وارد کنید");
inline const QString MsgPhoneInserted = QStringLiteral("اطلاعات مورد نظر با موفقیت ثبت شد");
inline const QString MsgPhoneEdited = QStringLiteral("اطلاعات مورد نظر با موفقیت تغییر داده شد");

// Grid columns: field and title, in order
inline const QVector<QPair<QString, QString>> PersonalListColumns = {
    {QStringLiteral("PersonalCode"), QStringLiteral("کد پرسنلی")},
    {QStringLiteral("Name"), QStringLiteral("نام")},
    {QStringLiteral("LastName"), QStringLiteral("نام خانوادگی")},
    {QStringLiteral("Tell"), QStringLiteral("تلفن")},
    {QStringLiteral("Address"), QStringLiteral("آدرس")},
    {QStringLiteral("EnsuranceNum"), QStringLiteral("شماره بیمه")},
    {QStringLiteral("FatherName"), QStringLiteral("نام پدر")},
    {QStringLiteral("BirthDate"), QStringLiteral("تاریخ تولد")},
    {QStringLiteral("NationalCode"), QStringLiteral("کد ملی")},
    {QStringLiteral("NumberSh"), QStringLiteral("شماره شناسنامه")},
    {QStringLiteral("EmploymentType"), QStringLiteral("نوع استخدام")},
    {QStringLiteral("Place"), QStringLiteral("محل صدور")},
    {QStringLiteral("Married"), QStringLiteral("وضعیت تاهل")},
    {QStringLiteral("NumChild"), QStringLiteral("تعداد فرزند")},
    {QStringLiteral("PepoleOfDependent"), QStringLiteral("افراد تحت تکفل")},
    {QStringLiteral("Schooling"), QStringLiteral("رشته تحصیلی")},
    {QStringLiteral("FieldOfStudy"), QStringLiteral("رشته تحصیلی")},
    {QStringLiteral("HomeTell"), QStringLiteral("تلفن منزل")},
    {QStringLiteral("DatePickerStart"), QStringLiteral("تاریخ شروع استخدام")},
    {QStringLiteral("DatePickerEnd"), QStringLiteral("تاریخ پایان استخدام")},
    {QStringLiteral("Insurance"), QStringLiteral("بیمه")},
    {QStringLiteral("Post"), QStringLiteral("پست سازمانی")},
    {QStringLiteral("Bank"), QStringLiteral("بانک")},
    {QStringLiteral("AccountNumber"), QStringLiteral("شماره حساب")},
    {QStringLiteral("ShabaNumber"), QStringLiteral("شماره شبا")},
    {QStringLiteral("Education"), QStringLiteral("مدرک تحصیلی")},
    {QStringLiteral("ServisPlace"), QStringLiteral("محل خدمت")},
    {QStringLiteral("ContractNumber"), QStringLiteral("شماره قرارداد")},
    {QStringLiteral("CartBank"), QStringLiteral("شماره کارت بانکی")},
    {QStringLiteral("Unit"), QStringLiteral("واحد سازمانی")},
    {QStringLiteral("JobCode"), QStringLiteral("کد شغل")},
    {QStringLiteral("Nationality"), QStringLiteral("ملیت")}
};
// The first five entries repeat the start of PersonalListColumns, with the same order and
// headings, so a heading changed there has to be changed here too. The sixth, Education, has a
// heading of its own.
inline const QVector<QPair<QString, QString>> PickerColumns = {
    {QStringLiteral("PersonalCode"), QStringLiteral("کد پرسنلی")},
    {QStringLiteral("Name"), QStringLiteral("نام")},
    {QStringLiteral("LastName"), QStringLiteral("نام خانوادگی")},
    {QStringLiteral("Tell"), QStringLiteral("تلفن")},
    {QStringLiteral("Address"), QStringLiteral("آدرس")},
    {QStringLiteral("Education"), QStringLiteral("تحصیلات")}
};
// These are the eight fields that setColumns in PhoneBook.cpp writes, in the same order.
// PhoneBookID is not among them, so code that edits or deletes the current row has to take the key
// from the data, not from a grid column.
inline const QVector<QPair<QString, QString>> PhonebookColumns = {
    {QStringLiteral("Title"), QStringLiteral("نام و نام خانوادگی")},
    {QStringLiteral("CompanyName"), QStringLiteral("نام شرکت")},
    {QStringLiteral("Tell"), QStringLiteral("تلفن")},
    {QStringLiteral("Mobile"), QStringLiteral("موبایل")},
    {QStringLiteral("Fax"), QStringLiteral("دورنگار")},
    {QStringLiteral("Address"), QStringLiteral("آدرس")},
    {QStringLiteral("Website"), QStringLiteral("وب سایت")},
    {QStringLiteral("Email"), QStringLiteral("پست الکترونیک")}
};
// The row number has no field to pair with, so its caption stands outside the table below.
inline const QString PhoneReportRowCaption = QStringLiteral("ردیف");
// Five of the eight grid fields: Fax, Address and Website are left out and CompanyName moves
// behind Mobile. Positions therefore differ between the two tables: index 1 is Tell here but
// CompanyName in PhonebookColumns.
inline const QVector<QPair<QString, QString>> PhoneReportColumns = {
    {QStringLiteral("Title"), QStringLiteral("نام و نام خانوادگی")},
    {QStringLiteral("Tell"), QStringLiteral("تلفن")},
    {QStringLiteral("Mobile"), QStringLiteral("موبایل")},
    {QStringLiteral("CompanyName"), QStringLiteral("نام شرکت")},
    {QStringLiteral("Email"), QStringLiteral("ایمیل")}
};

} // namespace PersonnelText
