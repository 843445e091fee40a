#include "personnel/core/PhoneBook.h"

#include "personnel/core/PersonnelTexts.h"

namespace {

const QString ListSql = QStringLiteral("SELECT * FROM PhoneBook_tbl%1 ORDER BY PhoneBookID");

// `text` as a LIKE pattern matching it anywhere, its own % and _ taken literally.
QString containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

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

TPersonnelCheck PhoneBookValidation(const QString &tell)
{
    if (tell.isEmpty())
        return TPersonnelCheck::fail(PersonnelText::MsgPhoneRequired, PhoneBookControls::Tell);
    return TPersonnelCheck::pass();
}

void PreparePhoneBookList(TQuery &query)
{
    query.setSql(ListSql.arg(QString()));
}

void PreparePhoneBookSearchByName(TQuery &query, const QString &text)
{
    query.setSql(ListSql.arg(QStringLiteral(" WHERE Title LIKE :text ESCAPE '\\'")));
    query.bindValue(QStringLiteral(":text"), containsPattern(text));
}

void PreparePhoneBookSearchByTell(TQuery &query, const QString &text)
{
    query.setSql(ListSql.arg(QStringLiteral(" WHERE Mobile LIKE :text ESCAPE '\\' OR Tell LIKE :text ESCAPE '\\'")));
    query.bindValue(QStringLiteral(":text"), containsPattern(text));
}

int InsertPhoneBook(TDM &dm, const TPhoneBookMaper &maper)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM PhoneBook_tbl WHERE 1=0"));
    q->open();
    q->append();
    setColumns(*q, maper);
    q->post();
    return int(q->asInteger(QStringLiteral("PhoneBookID")));
}

void EditPhoneBook(TDM &dm, int phoneBookId, const TPhoneBookMaper &maper)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM PhoneBook_tbl WHERE PhoneBookID = %1").arg(phoneBookId));
    q->open();
    if (q->isEmpty())
        return;
    q->edit();
    setColumns(*q, maper);
    q->post();
}

void DeletePhoneBook(TDM &dm, int phoneBookId)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("DELETE FROM PhoneBook_tbl WHERE PhoneBookID = %1").arg(phoneBookId));
    q->execSql();
}
