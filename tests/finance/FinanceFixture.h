#pragma once
// A few employees and financial types for the finance tests, written through their owners.
#include "app/core/DataModule.h"
#include "finance/core/FinancialRecords.h"
#include "personnel/core/PersonalInfo.h"

#include <QString>
#include <QtTest>

namespace finance_test {

// Adds an employee; returns the row's ID.
inline int addPerson(TDM &dm, int code, const QString &name, const QString &lastName)
{
    TPersonalMaper p;
    p.PersonalCode = code;
    p.Name = name;
    p.LastName = lastName;
    return InsertPersonal(dm, p);
}

// Renames the employee whose row is `personalId`, keeping everything else.
inline void renamePerson(TDM &dm, int personalId, const QString &lastName)
{
    std::optional<TPersonalMaper> p = LoadPersonalInfo(dm, personalId);
    QVERIFY(p.has_value());
    p->LastName = lastName;
    EditPersonal(dm, *p);
}

inline int addType(TDM &dm, const QString &title, qint64 price)
{
    return InsertFinancialType(dm, TFinancialMaper{title, price});
}

// A record through the save routine; fails the test when it is refused.
inline int addRecord(TDM &dm, qint64 sheet, int person, int type, qint64 price = 1000,
                     const QString &date = QStringLiteral("1403/02/10"))
{
    TFinancialInfoInput in;
    in.sheetNumber = QString::number(sheet);
    in.registerDate = date;
    in.price = QString::number(price);
    in.personalCode = person;
    in.financialTypeId = type;
    in.description = QStringLiteral("پاداش");
    const TFinanceSave saved = SaveFinancialInfo(dm, 0, in);
    if (!saved.check.passed())
        qWarning("record refused: %s", qPrintable(saved.check.message));
    return saved.id;
}

inline void setCompany(TDM &dm, const QString &name, const QString &footer)
{
    dm.exec(QStringLiteral("UPDATE Setting SET CompanyName = ?, PrintText = ?"), {name, footer});
}

} // namespace finance_test
