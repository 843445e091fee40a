#include "app/core/Schema.h"

#include <QMap>

#include <algorithm>

namespace {

// Short builders so that each table below reads like its column list.
ColumnDef A(const char *name) { return {QString::fromLatin1(name), ColumnType::AutoNumber}; }
ColumnDef L(const char *name) { return {QString::fromLatin1(name), ColumnType::LongInteger}; }
ColumnDef M(const char *name) { return {QString::fromLatin1(name), ColumnType::Amount}; }
ColumnDef I(const char *name) { return {QString::fromLatin1(name), ColumnType::Integer}; }
ColumnDef T(const char *name, int size = 255) { return {QString::fromLatin1(name), ColumnType::Text, size}; }
ColumnDef Y(const char *name) { return {QString::fromLatin1(name), ColumnType::YesNo}; }
ColumnDef C(const char *name) { return {QString::fromLatin1(name), ColumnType::Currency}; }
ColumnDef O(const char *name) { return {QString::fromLatin1(name), ColumnType::OleObject}; }

TableDef table(const char *name, const char *key, std::vector<ColumnDef> columns,
               std::vector<IndexDef> indexes = {})
{
    return {QString::fromLatin1(name), QString::fromLatin1(key), std::move(columns), std::move(indexes)};
}

IndexDef index(const char *name, const char *columns)
{
    return {QString::fromLatin1(name), QString::fromLatin1(columns).split(QLatin1Char(',')), false, {}};
}

IndexDef unique(const char *name, const char *columns, const char *duplicateMessage)
{
    return {QString::fromLatin1(name), QString::fromLatin1(columns).split(QLatin1Char(',')), true,
            QString::fromUtf8(duplicateMessage)};
}

std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;

    // One row per employee. Dates are kept as "YYYY/MM/DD" text beside their YYYYMMDD
    // integer; each reference list is kept as the name chosen then and the entry's ID.
    t.push_back(table("PersonalInfo_tbl", "ID", {
        A("ID"), L("PersonalCode"), T("Name"), T("LastName"), T("FatherName"),
        T("NationalCode"), T("NumberSh"), T("Place"), T("BirthDate"), L("intBirthDate"),
        T("Sex"), T("Married"), T("NumChild"), T("PepoleOfDependent"), T("Tell"),
        T("HomeTell"), T("Address"), T("Description"), O("Image"),
        T("Education"), L("EducationID"), T("FieldOfStudy"), L("FieldOfStudyID"),
        T("Insurance"), L("InsuranceID"), T("EmploymentType"), L("EmploymentTypeID"),
        T("Unit"), L("UnitID"), T("Bank"), L("BankID"),
        T("Schooling"), T("EnsuranceNum"), T("Post"), T("ServisPlace"),
        T("AccountNumber"), T("ShabaNumber"), T("CartBank"),
        T("ContractNumber"), T("DatePickerStart"), L("intDatePickerStart"),
        T("DatePickerEnd"), L("intDatePickerEnd"),
        T("NumberHealthCard"), T("DateHealthCard"), L("intDateHealthCard"),
        T("EndDateHealthCard"), L("intEndDateHealthCard"),
        T("NumberNoWrong"), T("DateNoWrong"), L("intDateNoWrong"),
        T("EndDateNoWrong"), L("intEndDateNoWrong"),
        T("NumberNoAddiction"), T("DateNoAddiction"), L("intDateNoAddiction"),
        T("EndDateNoAddiction"), L("intEndDateNoAddiction"),
        // wage items, whole amounts
        M("BaseSalary"), M("BaseYears"), M("RightOfChildren"), M("RightOfHome"),
        M("RightOfInsurance"), M("Loan"), M("ProductionReward"), M("Beans"), M("Help"),
        M("Other"), M("Additions"), M("Bon"), L("RewardRatio"), L("PremiumPercent"),
        M("MissingAmount"), M("MissionAmountDay"), M("MissionAmountHour"),
        M("OvertimeAmount"), M("HolydayOvertimeAmount"), M("KasreKarAmount"),
        L("JobGroup"), L("YearsOld"), L("YearsNew"), M("TotalMozd"),
        L("FormWageID"), T("TotalLeaveHour", 5),
        // present in every file, written by no window (DateNow is a Long Integer there too)
        L("WorkingShiftID"), L("WorkingTimeID"), L("intDateNow"), L("DateNow"),
        T("TotalLeaveDay"), T("TotalMissionHour"), T("TotalMissionDay"),
        // the social-security list: six-digit job code and nationality
        T("JobCode", 20), T("Nationality"),
    }, {
        unique("uxPersonalInfoCode", "PersonalCode", "کد پرسنلی تکراری میباشد"),
    }));

    t.push_back(table("Attachment", "AttachmentID", {
        A("AttachmentID"), L("CustomerCode"), T("Title"), T("Desc"), O("Image"),
    }, {index("ixAttachmentPerson", "CustomerCode")}));

    // Reference lists; Parent is the list kind 1..6.
    t.push_back(table("Dic_tbl", "ID", {
        A("ID"), T("Title"), T("Comment"), L("Parent"), T("Desc"),
    }, {index("ixDicParent", "Parent")}));

    t.push_back(table("PhoneBook_tbl", "PhoneBookID", {
        A("PhoneBookID"), T("Title"), T("CompanyName"), T("Tell"), T("Mobile"), T("Fax"),
        T("Address"), T("Website"), T("Email"),
    }));

    t.push_back(table("WorkingTime_tbl", "WorkingTimeID", {
        A("WorkingTimeID"), T("Title"), T("StartDate"), L("intStartDate"), T("EndDate"),
        L("intEndDate"), T("Description"),
    }));

    // Times and lengths are "HH:MM".
    t.push_back(table("WorkingShift_tbl", "WorkingShiftID", {
        A("WorkingShiftID"), L("WorkingTimeID"), T("Title"), T("EntryTime", 5),
        T("ExitTime", 5), T("TimeDiff", 5), T("EntryTimeSpecific", 5),
        T("ExitTimeSpecific", 5), T("TimeDiffSpecific", 5), T("Description"),
   }, {index("ixShiftPeriod", "WorkingTimeID")}));

    // The key is given by the program (largest + 1), so it is no AutoNumber; it is kept
    // unique without becoming the row id.
    t.push_back(table("aHoliday", "HoliDayID", {
        L("HoliDayID"), L("WorkingTimeID"), L("WorkingShiftID"), T("DateHoliday", 10),
        L("intDateHoliday"), T("Description"), L("LastActivityBy"),
        T("LastActivityDate", 10), T("LastActivityTime", 10),
   }, {
        unique("uxHolidayDay", "WorkingTimeID,WorkingShiftID,intDateHoliday", "تاریخ تکراری میباشد"),
    }));

    t.push_back(table("Attendance_tbl", "ID", {
        A("ID"), L("PersonalCode"), T("Date"), L("intDate"), T("WeekDay"),
        L("WorkingTimeID"), L("WorkingShiftID"),
        T("ArrivalTime1", 5), T("ExitTime1", 5), T("TimeDiff1", 5),
        T("ArrivalTime2", 5), T("ExitTime2", 5), T("TimeDiff2", 5),
        T("ArrivalTime3", 5), T("ExitTime3", 5), T("TimeDiff3", 5),
        T("TimeAttendance", 5), T("TotalEzafeKar", 5), T("TotalKasrKar", 5),
        T("TotalGheybat"), L("Status"), Y("StatusSpecificTime"),
   }, {
        unique("uxAttendanceDay", "PersonalCode,intDate,WorkingTimeID,WorkingShiftID", "برای این کارمند در این تاریخ اطلاعات ثبت شده است"),
        index("ixAttendanceDate", "intDate"),
    }));

    // Scratch rows of the daily status computation, one per evaluated day, read back in
    // key order. OverTime keeps "HH:MM:SS"; the five-character columns cut it to "HH:MM".
    t.push_back(table("TempTable", "TempTableID", {
        A("TempTableID"), L("PersonalCode"), T("EmpTotalLeave"), T("EmpTotalMission"),
        T("OverTime"), T("LowTime", 5), L("TimeSheetID"), T("OverTimeHoliday", 5),
        T("RegisterDate", 10),
        T("ArrivalTime1", 5), T("ArrivalTime2", 5), T("ArrivalTime3", 5),
        T("ExitTime1", 5), T("ExitTime2", 5), T("ExitTime3", 5),
        T("TimeDiff1", 5), T("TimeDiff2", 5), T("TimeDiff3", 5),
        T("TimeAttendance", 5), T("Status"), T("WeekDay"),
        // never filled by the computation
        L("DayLeave"), L("HourLeave"), L("EmpDayLeave"), T("TotalLeave"),
        T("EmpHourLeave"), T("THourNegative", 5),
    }));

    t.push_back(table("LeaveType_tbl", "ID", {
        A("ID"), T("Title"), L("LeaveType"), T("LeaveTypeTitle"), T("Description"),
    }));

    // LeaveType 1 = hourly (LeaveDate), 2 = daily (FromDate..ToDate); the unused side
    // holds "1300/00/00" / 13000000.
    t.push_back(table("Leave_tbl", "ID", {
        A("ID"), L("PersonalCode"), L("WorkingTimeID"), L("WorkingShiftID"),
        L("LeaveTypeID"), L("LeaveType"), T("LeaveDate"), L("intLeaveDate"),
        T("FromDate"), L("intFromDate"), T("ToDate"), L("intToDate"),
        T("FromHour"), T("ToHour"), T("THour", 5), L("TDay"), L("PersonalCode2"),
        T("Description"),
   }, {
        index("ixLeaveHourly", "PersonalCode,intLeaveDate"),
        index("ixLeaveDaily", "PersonalCode,intFromDate,intToDate"),
    }));

    t.push_back(table("MissionType_tbl", "ID", {
        A("ID"), T("Title"), T("Description"),
    }));

    // As Leave_tbl, but TDay is a numeric text here.
    t.push_back(table("Mission_tbl", "ID", {
        A("ID"), L("PersonalCode"), L("WorkingTimeID"), L("WorkingShiftID"),
        L("MissionTypeID"), L("MissionType"), T("MissionDate"), L("intMissionDate"),
        T("FromDate"), L("intFromDate"), T("ToDate"), L("intToDate"),
        T("FromHour"), T("ToHour"), T("THour", 5), T("TDay"), T("Description"),
   }, {
        index("ixMissionHourly", "PersonalCode,intMissionDate"),
        index("ixMissionDaily", "PersonalCode,intFromDate,intToDate"),
    }));

    // Wage forms: only carried over from older files and emptied by Delete all.
    t.push_back(table("Salary_Tbl", "ID", {
        A("ID"), L("FormWageCode"), T("FormWageName"), C("PricePerHour"),
        L("SumHourOfMounth"), L("SumHourOvertime"), L("SumHourNight"), L("SumHourTurn"),
        L("OverTimeRate"), L("NightTimeRate"), T("TurnTimeRate"),
        L("InsuranceWorking"), L("InsuranceEmployer"), T("TaxExempt"),
        C("Salary"), C("BadWeather"), C("Transportation"), C("Jazb"), C("ChildrenRight"),
        C("HomeRight"), C("MissionRight"), C("Beans"), C("RewardEyd"), C("Reward"),
        C("OverTime"), C("NightTime"), C("TurnTime"), C("Help"), C("Loan"),
        C("InsuranceWorkingRight"), C("InsuranceEmployeRight"), C("SalaryExempt"),
        C("Other"), C("SumSalary"), C("SumDeduction"), C("PureSalary"),
        L("DateInsert"), // YYYYMMDD
    }));

    // Stored payslips: quantity, rate and amount of each work figure.
    t.push_back(table("Fasical_tbl", "FiscalID", {
        A("FiscalID"), L("PersonalCode"), L("WorkingShiftID"), L("WorkingTimeID"),
        L("intStartDate"), T("StartDate"), L("intFinishDate"), T("FinishDate"),
        M("BaseSallery"), L("TotalDay"), M("TotalBaseSalary"), M("BaseYears"),
        M("TotalBaseYears"), M("ChildSallery"), M("HomeSallery"), M("Grocery"),
        M("OtherAdd"), M("RewardPrice"), L("RatioReward"), M("TotalReward"),
        M("BimeSallery"), L("PercentBimeSallery"), M("TotalBimeSallery"),
        M("MosaedeFraction"), M("OtherFraction"), M("Vam"),
        T("LeaveDay"), T("LeaveHour"), L("DayLeaveRafte"), T("HourLeaveRafte"),
        T("LeaveDayMazad"), T("LeaveHourMazad"), L("DayLeaveMande"), T("HourLeaveMande"),
        T("MissionDay"), M("RatioMissionDay"), M("PriceMissionDay"),
        T("MissionHour"), M("RatioMissionHour"), M("PriceMissionHour"),
        T("GhayBat"), M("RatioGhayBat"), M("PriceGhayBat"),
        T("Ezafekar"), M("RatioEzafekar"), M("PriceEzafekar"),
        T("EzafekarHoliday"), M("RatioEzafekarHoliday"), M("PriceEzafekarHoliday"),
        T("KasreKar"), M("RatioKasreKar"), M("PriceKasreKar"),
        M("PositivePrice"), M("NegativePrice"), M("TotalPrice"), T("UnderText"),
        // never written
        L("CountOPDay"), T("CountOPHour"), T("NationalCode"),
    }, {index("ixFasicalPerson", "PersonalCode,intStartDate"),
        // One payslip per person, period, shift and range: two runs at once never pay twice.
        unique("uxFasicalRange", "PersonalCode,WorkingTimeID,WorkingShiftID,intStartDate,intFinishDate",
               "برای این کارمند در این بازه زمانی فیش حقوقی ثبت شده است")}));

    t.push_back(table("FinancialType_tbl", "ID", {
        A("ID"), T("Title"), M("Price"),
    }));

    t.push_back(table("FinancialInfo_tbl", "ID", {
        A("ID"), L("SheetNumber"), L("PersonalCode"), L("FinancialTypeID"), M("Price"),
        T("Description"), T("RegisterDate"), L("intRegisterDate"),
    }, {
        unique("uxFinancialSheet", "SheetNumber", "شماره برگه تکراری میباشد"),
        index("ixFinancialPerson", "PersonalCode"),
    }));

    t.push_back(table("Loan_tbl", "ID", {
        A("ID"), L("PersonalCode"), M("Loan"), M("Ghest"), L("Persent"), T("Date"),
        L("intDate"), M("Recived"), M("Remain"), T("DateGhest"), L("intDateGhest"),
        M("RemainGhest"),
    }, {index("ixLoanPerson", "PersonalCode")}));

    // One row per instalment paid on a loan; Loan_tbl's received total, remaining amount,
    // instalments still to pay and last payment date are kept in step with these rows.
    t.push_back(table("LoanPayment_tbl", "ID", {
        A("ID"), L("LoanID"), T("Date"), L("intDate"), M("Amount"),
    }, {index("ixLoanPaymentLoan", "LoanID")}));

    t.push_back(table("Warning_tbl", "ID", {
        A("ID"), L("PersonalCode"), T("PersonalName"), T("Date"), L("intDate"), T("Desc"),
   }, {index("ixWarningPerson", "PersonalCode")}));

    // Scratch result of the overall report: at most one row, no key.
    t.push_back(table("tempRptKol", "", {
        L("PersonalCode"), L("workingTimeID"), L("workingShiftID"), T("totalLeaveHour"),
        L("totalLeaveDay"), T("totalMissionHour"), L("totalMissionDay"),
        T("totalEzafekar"), T("totalKasrekar"),
    }));

    // Two scratch tables that nothing fills or reads; only Delete all empties them. No
    // column of theirs is ever named, so they get the smallest useful set (a table needs
    // at least one column): the person and the day of a daily result row ...
    t.push_back(table("ReportDayli_tbl", "", {
        L("PersonalCode"),          // inferred: every scratch result row names its person
        T("RegisterDate", 10),      // inferred: "YYYY/MM/DD" as in TempTable
        L("intRegisterDate"),       // inferred: YYYYMMDD companion of RegisterDate
        T("Status"),                // inferred: status text as in TempTable
    }));
    // ... and the person, period and shift of an overall result row.
    t.push_back(table("ReportKol_tbl", "", {
        L("PersonalCode"),          // inferred: as tempRptKol
        L("WorkingTimeID"),         // inferred: as tempRptKol
        L("WorkingShiftID"),        // inferred: as tempRptKol
    }));

    // Password holds the stored (hashed) form, which fits the 255 characters.
    t.push_back(table("Users", "UsersID", {
        A("UsersID"), T("UserName"), T("Password"), T("FullName"), I("UserType"),
        Y("IsActive"), O("UserImage"), Y("IsShow"),
    }));

    // One row per user and window number; the pair is the key.
    t.push_back(table("UserAccess", "UsersID,FormID", {
        L("UsersID"), L("FormID"), I("AccessType"), Y("AccessNew"), Y("AccessInsert"),
        Y("AccessDelete"), Y("AccessPrint"), Y("AccessOther"),
    }));

    // Single row from the creation of the database on; edited in place only.
    t.push_back(table("Setting", "SettingID", {
        A("SettingID"), T("CompanyName"), T("Tell"), T("EconomicCode"), T("NationalID"),
        T("RegNumber"), T("Address"), T("PostalCode"), T("PrintText"), T("PrintTextTop"),
        O("Logo"), Y("IsShowLogo"), I("DailyNote"), Y("IsFullScreen"), L("SoftLockTime"),
        L("DayAlram"), T("Sign1"), T("Sign2"), T("Sign3"), T("Sign4"),
    }));

    // Single row of company details some templates read; never written.
    t.push_back(table("Setting_tbl", "SettingID", {
        A("SettingID"), T("Name"), T("Tell"), T("Mobail"), T("Fax"), T("Address"),
        T("NameAdmin"), O("Image"),
    }));

    for (TableDef &def : t)
        def.perSession = def.name == QLatin1String("TempTable") || def.name == QLatin1String("tempRptKol");
    // Attendance devices: which person a device user code stands for. A code without a row
    // maps to the person whose PersonalCode it equals. The code is the key (kept unique).
    t.push_back(table("DeviceCode_tbl", "Code", {
        T("Code", 20), L("PersonalCode"),
    }));
    // Settings of the social-security list, one row a key ("insurance.workshopCode",
    // "insurance.ceiling.1404", ...); a key without a row has its default.
    t.push_back(table("InsuranceSetting_tbl", "SettingKey", {
        T("SettingKey", 64), T("SettingValue"),
    }));

    return t;
}

// The value a new single-row table starts with: empty texts rather than nulls, zero
// numbers and No; pictures stay null until one is chosen.
QVariant initialValue(const ColumnDef &c)
{
    switch (c.type) {
    case ColumnType::AutoNumber: return QVariant(qlonglong(1));
    case ColumnType::Text:
    case ColumnType::Memo: return QVariant(QString(QLatin1String("")));
    case ColumnType::OleObject: return QVariant();
    case ColumnType::YesNo: return QVariant(false);
    default: return QVariant(qlonglong(0));
    }
}

InitialRow initialRow(const TableDef &t, const QMap<QString, QVariant> &overrides)
{
    InitialRow row{t.name, {}};
    for (const ColumnDef &c : t.columns)
        row.values.push_back({c.name, overrides.value(c.name, initialValue(c))});
    return row;
}

} // namespace

const std::vector<TableDef> &SchemaTables()
{
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef *FindTable(const QString &name)
{
    for (const TableDef &t : SchemaTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList TableDef::keyColumns() const
{
    QStringList keys;
    for (const QString &k : key.split(QLatin1Char(','), Qt::SkipEmptyParts))
        keys << k.trimmed();
    return keys;
}

const ColumnDef *TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const ColumnDef *TableDef::autoNumber() const
{
    for (const ColumnDef &c : columns)
        if (c.type == ColumnType::AutoNumber)
            return &c;
    return nullptr;
}

QVector<InitialRow> InitialRows()
{
    // Show logo and company name starts on: the option exists to hide them, and with no
    // logo stored the main window simply leaves the area empty until one is chosen.
    return {
        initialRow(*FindTable(QStringLiteral("Setting")), {{QStringLiteral("IsShowLogo"), QVariant(true)}}),
        initialRow(*FindTable(QStringLiteral("Setting_tbl")), {}),
    };
}
