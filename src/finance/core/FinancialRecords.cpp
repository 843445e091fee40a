/*
 * Checks, writes and reads financial types and the numbered records that refer to them. Text typed
 * by the user goes through a Validation function, which fills a maper only when each check passes;
 * the Insert and Edit functions then write that maper as it stands, without checking again. For
 * records, SaveFinancialInfo ties both steps together in one transaction, while for types the
 * caller runs the check and the write itself. The functions keep no state between calls: the
 * database handle or the query object comes in as an argument.
 */
#include "finance/core/FinancialRecords.h"

#include "app/core/InputRules.h"
#include "app/core/RecordWrite.h"
#include "calendar/core/SolarDate.h"
#include "common/NumberText.h"
#include "finance/core/FinanceTexts.h"
#include "personnel/core/People.h"
#include "personnel/core/PersonalInfo.h"

using namespace FinanceText;

namespace {

// The SELECT and DELETE texts below spell the table names out again, so a renamed table has to be
// changed there as well as here.
const QString kTypes = QStringLiteral("FinancialType_tbl");
const QString kRecords = QStringLiteral("FinancialInfo_tbl");
const QString kId = QStringLiteral("ID");

// Shared by insert and edit, so both write the same columns; a new column of the type belongs
// here.
void setType(TQuery &q, const TFinancialMaper &m)
{
    q.setValue(QStringLiteral("Title"), m.Title);
    q.setValue(QStringLiteral("Price"), m.Price);
}

// Fills the row for insert and edit alike. PersonnelID goes into the PersonalCode column, and the
// date is written twice, as text and as a number, so the caller must hand over a maper in which
// the two agree.
void setRecord(TQuery &q, const TFinancialInfoMaper &m)
{
    q.setValue(QStringLiteral("SheetNumber"), m.SheetNumber);
    q.setValue(QStringLiteral("PersonalCode"), m.PersonnelID);
    q.setValue(QStringLiteral("FinancialTypeID"), m.FinancialTypeID);
    q.setValue(QStringLiteral("Price"), m.Price);
    q.setValue(QStringLiteral("Description"), m.Description);
    q.setValue(QStringLiteral("RegisterDate"), m.RegisterDate);
    q.setValue(QStringLiteral("intRegisterDate"), m.intRegisterDate);
}

// Sheet numbers live in a Long Integer column.
constexpr qint64 kLargestSheetNumber = 2147483647;

} // namespace

// ---- types ---------------------------------------------------------------------------------

TCheck ValidationFinancialType(const QString &title, const QString &priceText, TFinancialMaper *maper)
{
    if (title.isEmpty())
        return TCheck::fail(MsgTypeTitleRequired, FinancialTypeControls::Title);
    // The amount is read into a local first, so a refused entry leaves the caller's maper
    // untouched.
    qint64 price = 0;
    const TCheck amount = CheckMoneyBox(priceText, ColPrice, FinancialTypeControls::Price, &price, LargestAmount);
    if (!amount.passed())
        return amount;
    // A null maper is allowed and gives the verdict alone.
    if (maper)
        *maper = TFinancialMaper{title, price};
    return TCheck::pass();
}

int InsertFinancialType(TDM &dm, const TFinancialMaper &maper)
{
    return int(InsertRecord(dm, kTypes, kId, [&](TQuery &q) { setType(q, maper); }));
}

void EditFinancialType(TDM &dm, int id, const TFinancialMaper &maper)
{
    UpdateRecord(dm, kTypes, kId, id, [&](TQuery &q) { setType(q, maper); });
}

void DeleteFinancialType(TDM &dm, int id)
{
    dm.exec(QStringLiteral("DELETE FROM FinancialType_tbl WHERE ID = ?"), {id});
}

// Also serves as the existence test for a record's type: an empty result means no row has this ID.
std::optional<TFinancialTypeRow> LoadFinancialType(TDM &dm, int id)
{
    std::optional<TFinancialTypeRow> found;
    dm.forEachRow(QStringLiteral("SELECT ID, Title, Price FROM FinancialType_tbl WHERE ID = ?"), {id},
                  [&](const TRow &r) {
                      found = TFinancialTypeRow{int(r.asInteger(kId)), r.asString(QStringLiteral("Title")),
                                                r.asInteger(QStringLiteral("Price"))};
                  });
    return found;
}

QVector<TFinancialTypeRow> FinancialTypes(TDM &dm)
{
    QVector<TFinancialTypeRow> rows;
    dm.forEachRow(QStringLiteral("SELECT ID, Title, Price FROM FinancialType_tbl ORDER BY ID"), {},
                  [&](const TRow &r) {
                      rows.push_back({int(r.asInteger(kId)), r.asString(QStringLiteral("Title")),
                                      r.asInteger(QStringLiteral("Price"))});
                  });
    return rows;
}

// Leaves the query open on its first result for the caller to read, unlike FinancialTypes, which
// copies the rows out.
void OpenFinancialTypeList(TQuery &query)
{
    query.setSql(QStringLiteral("SELECT * FROM FinancialType_tbl ORDER BY ID"));
    query.open();
}

// ---- records -------------------------------------------------------------------------------

qint64 NextSheetNumber(TDM &dm)
{
    // MAX over an empty table yields NULL, which becomes 1 here; with sheets 3 and 7 stored the
    // answer is 8. Nothing reserves the number, so two entries open at once can be offered the
    // same one, and the duplicate check at saving decides between them.
    const QVariant largest = dm.scalar(QStringLiteral("SELECT MAX(SheetNumber) FROM FinancialInfo_tbl"));
    return largest.isNull() || !largest.isValid() ? 1 : largest.toLongLong() + 1;
}

// Stops at the first check that fails, so the order of the blocks decides which message the user
// sees. It reads the database for the employee, the type and the sheet number, and gives a
// dependable answer for a save only inside the transaction that also writes.
TCheck ValidationFinancialInfo(TDM &dm, int editId, const TFinancialInfoInput &in, TFinancialInfoMaper *maper)
{
    using namespace FinancialInfoControls;
    // A blank box is caught before the number check so that it gets the message for a missing
    // sheet number.
    if (in.sheetNumber.trimmed().isEmpty())
        return TCheck::fail(MsgSheetRequired, SheetNumber);
    qint64 sheet = 0;
    TCheck check = CheckWholeNumberBox(in.sheetNumber, ColSheetNumber, SheetNumber, &sheet, true, kLargestSheetNumber);
    if (!check.passed())
        return check;
    // The test for 0 or less comes first and spares the query when no employee was chosen.
    if (in.personalCode <= 0 || CountPersonalCode(dm, in.personalCode) == 0)
        return TCheck::fail(MsgRecordPersonRequired, Person);
    // The type is looked up again because it may have been deleted since the user picked it; a
    // record without its type would not appear in the records list.
    if (in.financialTypeId <= 0 || !LoadFinancialType(dm, in.financialTypeId))
        return TCheck::fail(MsgTypeRequired, Type);
    int day = 0;
    check = CheckDateBox(in.registerDate, ColRegisterDate, RegisterDate, &day);
    if (!check.passed())
        return check;
    qint64 price = 0;
    check = CheckMoneyBox(in.price, ColPrice, Price, &price, LargestAmount);
    if (!check.passed())
        return check;
    // Any other row holding the number refuses it; the edited record keeps its own.
    const int holders = dm.scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialInfo_tbl WHERE SheetNumber = ? AND ID <> ?"),
                                  {sheet, editId})
                            .toInt();
    // A new record passes editId 0, so the ID condition of the count leaves out no row as long as
    // stored IDs start above 0. When record 5 is edited, its own row is skipped and an unchanged
    // sheet number passes.
    if (holders > 0)
        return TCheck::fail(MsgSheetDuplicate, SheetNumber);
    if (maper) {
        maper->SheetNumber = sheet;
        maper->Price = price;
        maper->intRegisterDate = day;
        // The text is rebuilt from the checked number instead of copied from the box, which keeps
        // both date columns in step. For 14030215 the parts are 14030215 / 10000 = 1403, 140302 %
        // 100 = 2 and 14030215 % 100 = 15.
        maper->RegisterDate = FormatDateText(day / 10000, day / 100 % 100, day % 100);
        maper->PersonnelID = in.personalCode;
        maper->FinancialTypeID = in.financialTypeId;
        maper->Description = in.description;
    }
    return TCheck::pass();
}

int InsertFinancialInfo(TDM &dm, const TFinancialInfoMaper &maper)
{
    return int(InsertRecord(dm, kRecords, kId, [&](TQuery &q) { setRecord(q, maper); }));
}

void EditFinancialInfo(TDM &dm, int id, const TFinancialInfoMaper &maper)
{
    UpdateRecord(dm, kRecords, kId, id, [&](TQuery &q) { setRecord(q, maper); });
}

void DeleteFinancialInfo(TDM &dm, int id)
{
    dm.exec(QStringLiteral("DELETE FROM FinancialInfo_tbl WHERE ID = ?"), {id});
}

// The maper has no ID field, so the caller must keep the id it asked for in order to write the
// record back.
std::optional<TFinancialInfoMaper> LoadFinancialInfo(TDM &dm, int id)
{
    std::optional<TFinancialInfoMaper> found;
    dm.forEachRow(QStringLiteral("SELECT * FROM FinancialInfo_tbl WHERE ID = ?"), {id}, [&](const TRow &r) {
        TFinancialInfoMaper m;
        m.SheetNumber = r.asInteger(QStringLiteral("SheetNumber"));
        m.Price = r.asInteger(QStringLiteral("Price"));
        m.intRegisterDate = int(r.asInteger(QStringLiteral("intRegisterDate")));
        m.PersonnelID = int(r.asInteger(QStringLiteral("PersonalCode")));
        m.FinancialTypeID = int(r.asInteger(QStringLiteral("FinancialTypeID")));
        m.RegisterDate = r.asString(QStringLiteral("RegisterDate"));
        m.Description = r.asString(QStringLiteral("Description"));
        found = m;
    });
    return found;
}

TFinanceSave SaveFinancialInfo(TDM &dm, int editId, const TFinancialInfoInput &in)
{
    TFinanceSave result;
    // The check runs inside the transaction together with the write, so the duplicate count and
    // the row it allows belong to one unit of work. The return in the failure branch leaves only
    // the lambda; the failed check still reaches the caller through result, with id 0.
    dm.transaction([&] {
        TFinancialInfoMaper maper;
        result.check = ValidationFinancialInfo(dm, editId, in, &maper);
        if (!result.check.passed())
            return;
        if (editId == 0) {
            result.id = InsertFinancialInfo(dm, maper);
        } else {
            EditFinancialInfo(dm, editId, maper);
            result.id = editId;
        }
    });
    return result;
}

// Builds the SQL in pieces, so the order matters: joins, then the optional WHERE, then ORDER BY.
// The employee code is placed straight into the text, which works because it is an int and can
// only produce a number.
void OpenFinancialInfoList(TQuery &query, int personalCode)
{
    QString sql = QStringLiteral(
        "SELECT F.ID, F.SheetNumber, F.PersonalCode, P.Name, P.LastName, F.FinancialTypeID, "
        "T.Title AS FinancialTypeName, F.Price, F.RegisterDate, F.intRegisterDate, F.Description "
        "FROM FinancialInfo_tbl F")
        + JoinPerson(QStringLiteral("P"), QStringLiteral("F.PersonalCode"), QString(), true)
        + QStringLiteral(" INNER JOIN FinancialType_tbl T ON T.ID = F.FinancialTypeID");
    if (personalCode != 0)
        sql += QStringLiteral(" WHERE F.PersonalCode = %1").arg(personalCode);
    sql += QStringLiteral(" ORDER BY F.ID");
    query.setSql(sql);
    query.open();
}
