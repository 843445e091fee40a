#pragma once
// The phone book (PhoneBook_tbl): contacts independent of the personnel records.
#include "app/core/DataModule.h"
#include "personnel/core/PersonnelCheck.h"

#include <QString>

struct TPhoneBookMaper {
    QString Title;        // the contact's name
    QString CompanyName;
    QString Tell;         // required
    QString Mobile;
    QString Fax;
    QString Address;
    QString Website;
    QString Email;
};

namespace PhoneBookFields {
inline const QString Tell = QStringLiteral("Tell");
}

// The telephone is required; every other box may stay empty.
TCheck PhoneBookValidation(const QString &tell);

// The whole list, in the order the contacts were entered.
void PreparePhoneBookList(TQuery &query);
// Contacts whose Title contains `text` (all of them for an empty text).
void PreparePhoneBookSearchByName(TQuery &query, const QString &text);
// Contacts whose Mobile or Tell contains `text` (all of them for an empty text).
void PreparePhoneBookSearchByTell(TQuery &query, const QString &text);

// Writes the row; returns its PhoneBookID. A caller reports success only after this returns.
int InsertPhoneBook(TDM &dm, const TPhoneBookMaper &maper);
// Rewrites the eight columns of `phoneBookId`.
void EditPhoneBook(TDM &dm, int phoneBookId, const TPhoneBookMaper &maper);
void DeletePhoneBook(TDM &dm, int phoneBookId);
