#pragma once
// The six reference lists in Dic_tbl (banks, supplementary insurers, fields of study,
// degrees, employment types, units), told apart by the kind code in Parent.
#include "app/core/DataModule.h"
#include "personnel/core/PersonnelCheck.h"

#include <QString>
#include <QVector>

enum TDicKind {
    dkBank = 1,
    dkInsurance = 2,
    dkFieldOfStudy = 3,
    dkEducation = 4,
    dkEmploymentType = 5,
    dkUnit = 6,
};

// How the reference-list window presents a kind, and who governs it.
struct TDicKindInfo {
    int parent;               // 1..6
    QString title;            // window title (lblTitle), also stored in each row's Title
    QString label;            // label of the name box
    int formId;               // access-rights window number
    QString dashboardButton;  // the main window's button that opens it
};

const QVector<TDicKindInfo> &DicKinds();
// nullptr for a code outside 1..6.
const TDicKindInfo *FindDicKind(int parent);

// The values gathered from the window before a write.
struct TDicMaper {
    int ID = 0;
    QString Parent;   // "1".."6"
    QString Comment;  // the entry's name
    QString Title;    // the window's title
    QString Desc;
};

namespace DicFields {
inline const QString BaseInfo = QStringLiteral("Title");
}

// Only an empty name is refused (a name of spaces passes).
TCheck ValidationDic(const QString &name);

// The rows of one kind, in the order they were entered.
QString DicListSql(int parent);

// Appends the row; returns its ID.
int InsertDic(TDM &dm, const TDicMaper &maper);
// Rewrites Title, Comment, Parent and Desc of row `id`.
void EditDic(TDM &dm, int id, const TDicMaper &maper);
// Deletes row `id`; the persons that refer to it keep its ID and the name they copied.
void DeleteDic(TDM &dm, int id);
