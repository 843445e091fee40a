#pragma once
// The personnel record (PersonalInfo_tbl): the values the entry window writes, its checks,
// the writes themselves, the suggested code, the list's search and the delete.
//
// A person is known to every other table by PersonalCode, never by the row's ID.
#include "app/core/DataModule.h"
#include "app/core/FormModes.h"
#include "personnel/core/PersonnelCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct TPersonalMaper {
    int PersonalID = 0;     // the row's ID (edit)
    int FormWageID = 0;
    int PersonalCode = 0;

    // Identity and contact
    QString Name, LastName, FatherName, NationalCode, NumberSh, Place;
    QString BirthDate;
    int intBirthDate = 0;
    QString Sex, Married, NumChild, PepoleOfDependent, Tell, HomeTell, Address, Description;
    QByteArray Image;       // JPEG bytes; empty stores nothing

    // Reference lists: the name as shown when saved and the entry's ID (0: none chosen)
    QString Education, FieldOfStudy, Insurance, EmploymentType, unt, Bank;
    int EducationID = 0, FieldOfStudyID = 0, InsuranceID = 0, EmploymentTypeID = 0, untID = 0, BankID = 0;

    QString Schooling, EnsuranceNum, Post, ServisPlace, AccountNumber, ShabaNumber, CartBank;
    // The social-security list's job code (six digits) and the nationality it reports.
    QString JobCode, Nationality;

    // Contract and certificates
    QString ContractNumber;
    QString DatePickerStart, DatePickerEnd;
    int intDatePickerStart = 0, intDatePickerEnd = 0;
    QString NumberHealthCard, DateHealthCard, EndDateHealthCard;
    int intDateHealthCard = 0, intEndDateHealthCard = 0;
    QString NumberNoWrong, DateNoWrong, EndDateNoWrong;
    int intDateNoWrong = 0, intEndDateNoWrong = 0;
    QString NumberNoAddiction, DateNoAddiction, EndDateNoAddiction;
    int intDateNoAddiction = 0, intEndDateNoAddiction = 0;

    // Wage items: amounts are whole rials in 64 bits; the ratio, percent and years are counts.
    qint64 BaseSalary = 0, BaseYears = 0, RightOfChildren = 0, RightOfHome = 0, RightOfInsurance = 0;
    qint64 Loan = 0, ProductionReward = 0, Beans = 0, Help = 0, Other = 0, Additions = 0, Bon = 0;
    int RewardRatio = 0, PremiumPercent = 0;
    qint64 MissingAmount = 0, MissionAmountDay = 0;
    qint64 MissionAmountHour = 0, OvertimeAmount = 0, HolydayOvertimeAmount = 0, KasreKarAmount = 0;
    int JobGroup = 0, YearsOld = 0, YearsNew = 0;
    qint64 TotalMozd = 0;

    QString TotalLeaveHour;
};

// The columns the record carries, each with its member; the window and the load walk them.
struct TPersonalTextColumn { const char *column; QString TPersonalMaper::*member; };
struct TPersonalIntColumn { const char *column; int TPersonalMaper::*member; };
struct TPersonalAmountColumn { const char *column; qint64 TPersonalMaper::*member; };
const QVector<TPersonalTextColumn> &PersonalTextColumns();
const QVector<TPersonalIntColumn> &PersonalIntColumns();
// The wage items that are amounts of money (64-bit).
const QVector<TPersonalAmountColumn> &PersonalAmountColumns();
// The nine dates: text column, its int companion (int + name).
struct TPersonalDateColumn {
    const char *column;
    QString TPersonalMaper::*text;
    int TPersonalMaper::*number;
};
const QVector<TPersonalDateColumn> &PersonalDateColumns();
// The 23 wage items typed in boxes (TotalMozd is computed).
const QStringList &PersonalWageColumns();

namespace PersonalControls {
inline const QString Name = QStringLiteral("edtName");
inline const QString LastName = QStringLiteral("edtLastName");
inline const QString PersonalCode = QStringLiteral("edtPersonalCode");
} // namespace PersonalControls

// The code offered for a new person: the largest PersonalCode plus 1, or 1 for an empty table.
int SuggestPersonalCode(TDM &dm);

// The save's checks in order: first name, last name, code (empty, or zero), then the code's
// uniqueness. `editCode` is the person's code when the edit began (fmEdit only).
TCheck PersonalValidation(TDM &dm, TFormMode mode, const QString &name, const QString &lastName,
                                   const QString &codeText, int editCode);

// Number of persons holding `code`.
int CountPersonalCode(TDM &dm, const QVariant &code);
// The LastName of the person holding `code` (as person boxes show the person); nothing when
// no person holds it.
std::optional<QString> PersonLastName(TDM &dm, int personalCode);

// Basic wage total: the three boxes summed, a box that is not a whole number counting as 0.
int TotalMozdOf(const QString &jobGroup, const QString &yearsOld, const QString &yearsNew);

// Appends the person (every column but those no window writes); returns the new ID.
int InsertPersonal(TDM &dm, const TPersonalMaper &maper);
// Rewrites the row whose ID is maper.PersonalID.
void EditPersonal(TDM &dm, const TPersonalMaper &maper);
// The row whose ID is `personalId`; nothing when there is none. Sex, Additions, Bon and the
// three certificate numbers come trimmed of surrounding spaces.
std::optional<TPersonalMaper> LoadPersonalInfo(TDM &dm, int personalId);

// The person holding `personalCode`; nothing when there is none.
std::optional<TPersonalMaper> LoadPersonalByCode(TDM &dm, qint64 personalCode);

// Deletes every person holding `personalCode`; rows of other tables that refer to it stay.
void DeletePersonal(TDM &dm, int personalCode);

// The list: every column but the photo, oldest first (so the last row is the newest person).
QString PersonalListSql(const QString &where = QString());

// The list's filters; only ticked ones count. Values the user typed are bound.
struct TPersonalFilter {
    bool byName = false;
    QString name;            // equals Name or LastName (whole value)
    bool byEmploymentType = false;
    int employmentTypeId = 0;
    bool byPost = false;
    QString post;            // equals Post
    bool byUnit = false;
    int unitId = 0;
};
// Sets `query` to the filtered list with its parameters bound (not opened).
void PreparePersonalSearch(TQuery &query, const TPersonalFilter &filter);
