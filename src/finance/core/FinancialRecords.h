#pragma once
// Financial types (FinancialType_tbl: a title and a default amount) and financial records
// (FinancialInfo_tbl: numbered sheets noting an amount of one type for one employee).
//
// Sheet numbers are unique among records: the save checks it first with its own message, and
// the schema's unique index refuses a second row of the same number that two computers save
// at the same moment (EDuplicateRow with the same message). Deleting a type leaves its records
// in place; the records list joins types and employees with inner joins and so hides them.
#include "app/core/Check.h"
#include "app/core/DataModule.h"
#include "app/core/FormModes.h"

#include <QString>
#include <QVector>
#include <optional>

// ---- types ---------------------------------------------------------------------------------

struct TFinancialMaper {
    QString Title;
    qint64 Price = 0;
};

struct TFinancialTypeRow {
    int id = 0;
    QString title;
    qint64 price = 0;
};

// Control names the type checks point at.
namespace FinancialTypeControls {
inline const QString Title = QStringLiteral("edtTitle");
inline const QString Price = QStringLiteral("edtPrice");
} // namespace FinancialTypeControls

// The entry's boxes read into a record: an empty title is refused, the amount is a money
// amount (empty is 0).
TCheck ValidationFinancialType(const QString &title, const QString &priceText, TFinancialMaper *maper);

int InsertFinancialType(TDM &dm, const TFinancialMaper &maper);
// Rewrites the row `id`; raises EDatabaseError when it was deleted meanwhile.
void EditFinancialType(TDM &dm, int id, const TFinancialMaper &maper);
// Deletes the type only; its records stay and drop out of the records list.
void DeleteFinancialType(TDM &dm, int id);

std::optional<TFinancialTypeRow> LoadFinancialType(TDM &dm, int id);
// Every type in table order.
QVector<TFinancialTypeRow> FinancialTypes(TDM &dm);
// Opens the types list (all rows, table order) on `query`.
void OpenFinancialTypeList(TQuery &query);

// ---- records -------------------------------------------------------------------------------

struct TFinancialInfoMaper {
    qint64 SheetNumber = 0;
    qint64 Price = 0;
    int intRegisterDate = 0;
    int PersonnelID = 0;       // the employee's PersonalCode
    int FinancialTypeID = 0;
    QString RegisterDate;
    QString Description;
};

// What the entry window (or the command line) hands over to be saved.
struct TFinancialInfoInput {
    QString sheetNumber;
    QString registerDate;      // "YYYY/MM/DD"
    QString price;
    QString description;
    int personalCode = 0;      // 0: no employee chosen
    int financialTypeId = 0;   // 0: no type chosen
};

// Control names the record checks point at.
namespace FinancialInfoControls {
inline const QString SheetNumber = QStringLiteral("edtSheetNumber");
inline const QString RegisterDate = QStringLiteral("edtRegisterDate");
inline const QString Person = QStringLiteral("cmbPersonalName");
inline const QString Type = QStringLiteral("cmbFinancialType");
inline const QString Price = QStringLiteral("edtPrice");
} // namespace FinancialInfoControls

// The sheet number a new record is offered: the largest in use plus 1 (1 for none), even
// when lower numbers are free.
qint64 NextSheetNumber(TDM &dm);

// The checks of a save, in order: sheet number given (and a number), employee chosen, type
// chosen (and existing), the date, the amount, then the sheet number unused by any other row
// (`editId` is the record being edited, 0 for a new one). On success `maper` is filled.
TCheck ValidationFinancialInfo(TDM &dm, int editId, const TFinancialInfoInput &in, TFinancialInfoMaper *maper);

int InsertFinancialInfo(TDM &dm, const TFinancialInfoMaper &maper);
void EditFinancialInfo(TDM &dm, int id, const TFinancialInfoMaper &maper);
void DeleteFinancialInfo(TDM &dm, int id);
std::optional<TFinancialInfoMaper> LoadFinancialInfo(TDM &dm, int id);

struct TFinanceSave {
    TCheck check;   // failed: nothing was written
    int id = 0;     // the record saved
};
// Checks and writes one record in one transaction: a new one when `editId` is 0, else the row
// `editId`.
TFinanceSave SaveFinancialInfo(TDM &dm, int editId, const TFinancialInfoInput &in);

// The columns of the records list beyond the table's own.
namespace FinancialInfoField {
inline const QString Name = QStringLiteral("Name");
inline const QString LastName = QStringLiteral("LastName");
inline const QString TypeName = QStringLiteral("FinancialTypeName");
} // namespace FinancialInfoField

// Opens the records list on `query`: every record whose employee and type exist, with the
// employee's Name and LastName and the type's title as FinancialTypeName, in table order;
// only the records of `personalCode` when it is not 0.
void OpenFinancialInfoList(TQuery &query, int personalCode = 0);
