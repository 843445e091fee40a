/*
 * Reads, checks and writes the full personnel record in PersonalInfo_tbl. Four tables pair column
 * names with members of TPersonalMaper by kind of value, and saving, loading and the list SQL all
 * loop over them, so the three stay in step. PersonalValidation is run by the caller before
 * InsertPersonal or EditPersonal, which do not check anything themselves. The row's ID identifies
 * it for loading and editing, while PersonalCode is an ordinary column that the user can change.
 */
#include "personnel/core/PersonalInfo.h"
#include "app/core/FoldedSearch.h"
#include "app/core/InputRules.h"
#include "app/core/RecordWrite.h"
#include "common/NumberText.h"

#include "common/Convert.h"
#include "personnel/core/PersonnelTexts.h"

using namespace PersonnelText;

namespace {

using M = TPersonalMaper;

const QString Table = QStringLiteral("PersonalInfo_tbl");

// Empty bytes become a null value, so a person without a picture has no data in Image.
QVariant bytesValue(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

// Every column the entry window writes, from the record.
void setColumns(TQuery &q, const TPersonalMaper &m)
{
    for (const auto &c : PersonalTextColumns())
        q.setValue(QLatin1String(c.column), m.*(c.member));
    for (const auto &c : PersonalIntColumns())
        q.setValue(QLatin1String(c.column), m.*(c.member));
    for (const auto &c : PersonalAmountColumns())
        q.setValue(QLatin1String(c.column), m.*(c.member));
    // Each date fills two columns, its text and its number, the second named by the prefix "int":
    // BirthDate and intBirthDate. Neither is derived from the other here, so the caller must set
    // both members consistently.
    for (const auto &c : PersonalDateColumns()) {
        q.setValue(QLatin1String(c.column), m.*(c.text));
        q.setValue(QStringLiteral("int") + QLatin1String(c.column), m.*(c.number));
    }
    q.setValue(QStringLiteral("Image"), bytesValue(m.Image));
}

} // namespace

// An entry added here is written, loaded and selected at once, so the column must exist in the
// table first. Column and member names may differ, as with Unit and unt; the SQL uses the first.
const QVector<TPersonalTextColumn> &PersonalTextColumns()
{
    static const QVector<TPersonalTextColumn> columns = {
        {"Name", &M::Name}, {"LastName", &M::LastName}, {"FatherName", &M::FatherName},
        {"NationalCode", &M::NationalCode}, {"NumberSh", &M::NumberSh}, {"Place", &M::Place},
        {"Sex", &M::Sex}, {"Married", &M::Married}, {"NumChild", &M::NumChild},
        {"PepoleOfDependent", &M::PepoleOfDependent}, {"Tell", &M::Tell}, {"HomeTell", &M::HomeTell},
        {"Address", &M::Address}, {"Description", &M::Description},
        {"Education", &M::Education}, {"FieldOfStudy", &M::FieldOfStudy}, {"Insurance", &M::Insurance},
        {"EmploymentType", &M::EmploymentType}, {"Unit", &M::unt}, {"Bank", &M::Bank},
        {"Schooling", &M::Schooling}, {"EnsuranceNum", &M::EnsuranceNum}, {"Post", &M::Post},
        {"ServisPlace", &M::ServisPlace}, {"AccountNumber", &M::AccountNumber},
        {"ShabaNumber", &M::ShabaNumber}, {"CartBank", &M::CartBank},
        {"ContractNumber", &M::ContractNumber}, {"NumberHealthCard", &M::NumberHealthCard},
        {"NumberNoWrong", &M::NumberNoWrong}, {"NumberNoAddiction", &M::NumberNoAddiction},
        {"TotalLeaveHour", &M::TotalLeaveHour},
        {"JobCode", &M::JobCode}, {"Nationality", &M::Nationality},
    };
    return columns;
}

// PersonalCode is among these, so every save writes it, including an edit that changes it.
// LoadPersonalInfo narrows these values to int.
const QVector<TPersonalIntColumn> &PersonalIntColumns()
{
    static const QVector<TPersonalIntColumn> columns = {
        {"PersonalCode", &M::PersonalCode}, {"FormWageID", &M::FormWageID},
        {"EducationID", &M::EducationID}, {"FieldOfStudyID", &M::FieldOfStudyID},
        {"InsuranceID", &M::InsuranceID}, {"EmploymentTypeID", &M::EmploymentTypeID},
        {"UnitID", &M::untID}, {"BankID", &M::BankID},
        {"RewardRatio", &M::RewardRatio}, {"PremiumPercent", &M::PremiumPercent},
        {"JobGroup", &M::JobGroup}, {"YearsOld", &M::YearsOld}, {"YearsNew", &M::YearsNew},
    };
    return columns;
}

// Kept apart from the whole numbers because LoadPersonalInfo reads amounts without narrowing them
// to int.
const QVector<TPersonalAmountColumn> &PersonalAmountColumns()
{
    static const QVector<TPersonalAmountColumn> columns = {
        {"BaseSalary", &M::BaseSalary}, {"BaseYears", &M::BaseYears},
        {"RightOfChildren", &M::RightOfChildren}, {"RightOfHome", &M::RightOfHome},
        {"RightOfInsurance", &M::RightOfInsurance}, {"Loan", &M::Loan},
        {"ProductionReward", &M::ProductionReward}, {"Beans", &M::Beans}, {"Help", &M::Help},
        {"Other", &M::Other}, {"Additions", &M::Additions}, {"Bon", &M::Bon},
        {"MissingAmount", &M::MissingAmount}, {"MissionAmountDay", &M::MissionAmountDay},
        {"MissionAmountHour", &M::MissionAmountHour}, {"OvertimeAmount", &M::OvertimeAmount},
        {"HolydayOvertimeAmount", &M::HolydayOvertimeAmount}, {"KasreKarAmount", &M::KasreKarAmount},
        {"TotalMozd", &M::TotalMozd},
    };
    return columns;
}

// Each entry names only the text column, with the members for the text and the number; the users
// of this table add "int" to reach the number's column.
const QVector<TPersonalDateColumn> &PersonalDateColumns()
{
    static const QVector<TPersonalDateColumn> columns = {
        {"BirthDate", &M::BirthDate, &M::intBirthDate},
        {"DatePickerStart", &M::DatePickerStart, &M::intDatePickerStart},
        {"DatePickerEnd", &M::DatePickerEnd, &M::intDatePickerEnd},
        {"DateHealthCard", &M::DateHealthCard, &M::intDateHealthCard},
        {"EndDateHealthCard", &M::EndDateHealthCard, &M::intEndDateHealthCard},
        {"DateNoWrong", &M::DateNoWrong, &M::intDateNoWrong},
        {"EndDateNoWrong", &M::EndDateNoWrong, &M::intEndDateNoWrong},
        {"DateNoAddiction", &M::DateNoAddiction, &M::intDateNoAddiction},
        {"EndDateNoAddiction", &M::EndDateNoAddiction, &M::intEndDateNoAddiction},
    };
    return columns;
}

// A separate list that does not follow the tables above: it holds the amounts except TotalMozd,
// plus RewardRatio, PremiumPercent, JobGroup, YearsOld and YearsNew. A new wage column has to be
// added here as well as to its table.
const QStringList &PersonalWageColumns()
{
    static const QStringList columns = {
        QStringLiteral("BaseSalary"), QStringLiteral("BaseYears"), QStringLiteral("RightOfChildren"),
        QStringLiteral("RightOfHome"), QStringLiteral("RightOfInsurance"), QStringLiteral("Loan"),
        QStringLiteral("ProductionReward"), QStringLiteral("Beans"), QStringLiteral("Help"),
        QStringLiteral("Other"), QStringLiteral("Additions"), QStringLiteral("Bon"),
        QStringLiteral("RewardRatio"), QStringLiteral("PremiumPercent"), QStringLiteral("MissingAmount"),
        QStringLiteral("MissionAmountDay"), QStringLiteral("MissionAmountHour"),
        QStringLiteral("OvertimeAmount"), QStringLiteral("HolydayOvertimeAmount"),
        QStringLiteral("KasreKarAmount"), QStringLiteral("JobGroup"), QStringLiteral("YearsOld"),
        QStringLiteral("YearsNew"),
    };
    return columns;
}

// Only proposes a code and reserves nothing; PersonalValidation still decides whether it is free.
// Gaps are not reused: with codes 3 and 7 in the table the answer is 8.
int SuggestPersonalCode(TDM &dm)
{
    const QVariant largest = dm.scalar(QStringLiteral("SELECT MAX(PersonalCode) FROM PersonalInfo_tbl"));
    // MAX over an empty table gives null, so the first person is offered code 1.
    if (!largest.isValid() || largest.isNull())
        return 1;
    return largest.toInt() + 1;
}

int CountPersonalCode(TDM &dm, const QVariant &code)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalInfo_tbl WHERE PersonalCode = ?"), {code}).toInt();
}

std::optional<QString> PersonLastName(TDM &dm, int personalCode)
{
    // Counting first separates a code nobody holds (nullopt) from a person whose last name is null
    // or empty.
    if (CountPersonalCode(dm, personalCode) == 0)
        return std::nullopt;
    // A null name reads as an empty text.
    return dm.scalar(QStringLiteral("SELECT LastName FROM PersonalInfo_tbl WHERE PersonalCode = ?"), {personalCode})
        .toString();
}

// Stops at the first failure and names the control it concerns, in the order name, last name,
// code. The database is asked only after the typed values have passed. editCode matters only in
// fmEdit: it is the code the person had when the edit began.
TCheck PersonalValidation(TDM &dm, TFormMode mode, const QString &name, const QString &lastName,
                                   const QString &codeText, int editCode)
{
    if (name.isEmpty())
        return TCheck::fail(MsgNameRequired, PersonalControls::Name);
    if (lastName.isEmpty())
        return TCheck::fail(MsgLastNameRequired, PersonalControls::LastName);

    // 0 is never a person's code: "0" and its spellings with more zeros are refused alike. A
    // code too large for its column is refused, never cut.
    const TNumberRead code = ReadWholeNumber(codeText);
    if (code.outcome == TNumberRead::Empty || (code.ok() && code.value == 0))
        return TCheck::fail(MsgCodeRequired, PersonalControls::PersonalCode);
    if (code.outcome == TNumberRead::NotANumber)
        return TCheck::fail(InputText::notANumber(LabelPersonalCode), PersonalControls::PersonalCode);
    if (code.outcome == TNumberRead::TooLarge)
        return TCheck::fail(InputText::tooLarge(LabelPersonalCode), PersonalControls::PersonalCode);

    // From here the code is a readable number other than 0, since the other outcomes have
    // returned.
    const qint64 number = code.value;
    const int holders = CountPersonalCode(dm, number);
    // Editing person 12 and keeping 12 finds one holder with one allowed, and passes. Changing it
    // to 15 while someone holds 15 finds one with none allowed, and is refused. An insert is
    // allowed none.
    const bool unchanged = mode == fmEdit && number == editCode;
    const int allowed = unchanged ? 1 : 0; // the edited person holds its own code once
    if (holders > allowed)
        return TCheck::fail(MsgCodeDuplicate, PersonalControls::PersonalCode);
    return TCheck::pass();
}

// Text that does not read as a number counts as 0, so a half-filled form still has a total: "100",
// "" and "20" give 120.
int TotalMozdOf(const QString &jobGroup, const QString &yearsOld, const QString &yearsNew)
{
    return StrToIntDef(jobGroup, 0) + StrToIntDef(yearsOld, 0) + StrToIntDef(yearsNew, 0);
}

// Returns the new row's ID, not the PersonalCode. maper.PersonalID is not written.
int InsertPersonal(TDM &dm, const TPersonalMaper &maper)
{
    return int(InsertRecord(dm, QStringLiteral("PersonalInfo_tbl"), QStringLiteral("ID"),
                            [&](TQuery &q) { setColumns(q, maper); }));
}

void EditPersonal(TDM &dm, const TPersonalMaper &maper)
{
    // The row is found by PersonalID, which lets the same write change PersonalCode. The maper
    // must therefore carry the ID of the loaded row, and should be complete, because every listed
    // column and the picture are overwritten.
    UpdateRecord(dm, QStringLiteral("PersonalInfo_tbl"), QStringLiteral("ID"), maper.PersonalID,
                 [&](TQuery &q) { setColumns(q, maper); });
}

// Fills the record through the same column tables that setColumns writes from, so a loaded record
// can be changed and passed to EditPersonal without losing a listed column. An unknown ID gives
// nullopt.
std::optional<TPersonalMaper> LoadPersonalInfo(TDM &dm, int personalId)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM PersonalInfo_tbl WHERE ID = %1").arg(personalId));
    q->open();
    if (q->isEmpty())
        return std::nullopt;
    TPersonalMaper m;
    m.PersonalID = int(q->asInteger(QStringLiteral("ID")));
    for (const auto &c : PersonalTextColumns())
        m.*(c.member) = q->asString(QLatin1String(c.column));
    for (const auto &c : PersonalIntColumns())
        m.*(c.member) = int(q->asInteger(QLatin1String(c.column)));
    for (const auto &c : PersonalAmountColumns())
        m.*(c.member) = q->asInteger(QLatin1String(c.column));
    for (const auto &c : PersonalDateColumns()) {
        m.*(c.text) = q->asString(QLatin1String(c.column));
        m.*(c.number) = int(q->asInteger(QStringLiteral("int") + QLatin1String(c.column)));
    }
    m.Image = q->asBytes(QStringLiteral("Image"));
    // Only these four texts lose their surrounding spaces; the others come back as stored. Saving
    // the record again writes the trimmed form.
    m.Sex = m.Sex.trimmed();
    m.NumberHealthCard = m.NumberHealthCard.trimmed();
    m.NumberNoWrong = m.NumberNoWrong.trimmed();
    m.NumberNoAddiction = m.NumberNoAddiction.trimmed();
    return m;
}

// Turns the code into the row's ID and leaves the reading to LoadPersonalInfo, so both ways of
// loading give the same record.
std::optional<TPersonalMaper> LoadPersonalByCode(TDM &dm, qint64 personalCode)
{
    const QVariant id = dm.scalar(QStringLiteral("SELECT ID FROM PersonalInfo_tbl WHERE PersonalCode = ?"), {personalCode});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return LoadPersonalInfo(dm, id.toInt());
}

// Takes the PersonalCode, unlike EditPersonal and LoadPersonalInfo, which work by ID; passing an
// ID here would delete whoever holds that number as a code.
void DeletePersonal(TDM &dm, int personalCode)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("DELETE FROM PersonalInfo_tbl WHERE PersonalCode = %1").arg(personalCode));
    q->execSql();
}

// `where` is either empty or a run of conditions that each start with " AND ", because it is
// appended directly after 1=1. Image is left out of the columns, so a list does not fetch the
// pictures.
QString PersonalListSql(const QString &where)
{
    QStringList columns{QStringLiteral("ID")};
    for (const auto &c : PersonalIntColumns())
        columns << QLatin1String(c.column);
    for (const auto &c : PersonalAmountColumns())
        columns << QLatin1String(c.column);
    for (const auto &c : PersonalTextColumns())
        columns << QLatin1String(c.column);
    for (const auto &c : PersonalDateColumns())
        columns << QLatin1String(c.column) << QStringLiteral("int") + QLatin1String(c.column);
    // A single arg call fills the three places in one pass, so a percent sign inside `where` is
    // not taken for a placeholder.
    return QStringLiteral("SELECT %1 FROM %2 WHERE 1=1%3 ORDER BY ID")
        .arg(columns.join(QStringLiteral(", ")), Table, where);
}

// Only sets the SQL; the caller opens the query. The chosen filters narrow each other, and with
// none chosen the list holds everyone. For example, byUnit with unitId 4 alone gives "WHERE 1=1
// AND UnitID = 4".
void PreparePersonalSearch(TQuery &query, const TPersonalFilter &filter)
{
    QString where;
    // Names and posts compare through the folding rule, as the grid's search box does.
    TDM &dm = query.dm();
    // One name is compared against both Name and LastName, using the Equals match.
    if (filter.byName)
        where += QStringLiteral(" AND ")
            + FoldedKeyCondition(dm, QStringLiteral("PersonalInfo_tbl"), QStringLiteral("ID"),
                                 {QStringLiteral("Name"), QStringLiteral("LastName")}, filter.name, TFoldMatch::Equals);
    if (filter.byEmploymentType)
        where += QStringLiteral(" AND EmploymentTypeID = %1").arg(filter.employmentTypeId);
    if (filter.byPost)
        where += QStringLiteral(" AND ")
            + FoldedKeyCondition(dm, QStringLiteral("PersonalInfo_tbl"), QStringLiteral("ID"), {QStringLiteral("Post")},
                                 filter.post, TFoldMatch::Equals);
    if (filter.byUnit)
        where += QStringLiteral(" AND UnitID = %1").arg(filter.unitId);
    query.setSql(PersonalListSql(where));
}
