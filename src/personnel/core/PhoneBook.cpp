/*
 * Reads and writes the phone book's table. The Prepare functions only put SQL into the caller's
 * query, which the caller then runs; insert, edit and delete act at once through the data module.
 * Insert and edit do not validate, so PhoneBookValidation has to be called before them.
 */
#include "personnel/core/PhoneBook.h"
#include "app/core/FoldedSearch.h"
#include "app/core/RecordWrite.h"

#include "personnel/core/PersonnelTexts.h"

namespace {

// %1 takes either nothing or a whole WHERE clause, which must begin with a space because it
// directly follows the table name.
const QString ListSql = QStringLiteral("SELECT * FROM PhoneBook_tbl%1 ORDER BY PhoneBookID");

// Shared by insert and edit so that both write the same columns. An empty member is written too,
// so an edit needs the full record.
void setColumns(TQuery &q, const TPhoneBookMaper &m)
{
    q.setValue(QStringLiteral("Title"), m.Title);
    q.setValue(QStringLiteral("CompanyName"), m.CompanyName);
    q.setValue(QStringLiteral("Tell"), m.Tell);
    q.setValue(QStringLiteral("Mobile"), m.Mobile);
    q.setValue(QStringLiteral("Fax"), m.Fax);
    q.setValue(QStringLiteral("Address"), m.Address);
    q.setValue(QStringLiteral("Website"), m.Website);
    q.setValue(QStringLiteral("Email"), m.Email);
}

} // namespace

TCheck PhoneBookValidation(const QString &tell)
{
    if (tell.isEmpty())
        return TCheck::fail(PersonnelText::MsgPhoneRequired, PhoneBookFields::Tell);
    return TCheck::pass();
}

void PreparePhoneBookList(TQuery &query)
{
    query.setSql(ListSql.arg(QString()));
}

void PreparePhoneBookSearchByName(TQuery &query, const QString &text)
{
    query.setSql(ListSql.arg(QStringLiteral(" WHERE ")
                             + FoldedKeyCondition(query.dm(), QStringLiteral("PhoneBook_tbl"),
                                                  QStringLiteral("PhoneBookID"), {QStringLiteral("Title")}, text,
                                                  TFoldMatch::Contains)));
}

void PreparePhoneBookSearchByTell(TQuery &query, const QString &text)
{
    // Both columns go into one condition, so a match in either is enough.
    query.setSql(ListSql.arg(QStringLiteral(" WHERE ")
                             + FoldedKeyCondition(query.dm(), QStringLiteral("PhoneBook_tbl"),
                                                  QStringLiteral("PhoneBookID"),
                                                  {QStringLiteral("Mobile"), QStringLiteral("Tell")}, text,
                                                  TFoldMatch::Contains)));
}

int InsertPhoneBook(TDM &dm, const TPhoneBookMaper &maper)
{
    return int(InsertRecord(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"),
                            [&](TQuery &q) { setColumns(q, maper); }));
}

void EditPhoneBook(TDM &dm, int phoneBookId, const TPhoneBookMaper &maper)
{
    UpdateRecord(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"), phoneBookId,
                 [&](TQuery &q) { setColumns(q, maper); });
}

void DeletePhoneBook(TDM &dm, int phoneBookId)
{
    auto q = dm.borrowQry1();
    // The id is an int, so only a number can enter the SQL: 12 gives "PhoneBookID = 12".
    q->setSql(QStringLiteral("DELETE FROM PhoneBook_tbl WHERE PhoneBookID = %1").arg(phoneBookId));
    q->execSql();
}
