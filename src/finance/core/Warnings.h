#pragma once
// Warnings given to employees (Warning_tbl). A warning keeps the employee's name as it was
// shown when it was saved (PersonalName), so it reads the same after the personnel record
// changes.
#include "app/core/Check.h"
#include "app/core/DataModule.h"

#include <QString>
#include <QVector>
#include <optional>

struct TMessageMaper {
    int PersonalCode = 0;
    QString PersonalName;   // the employee's name as shown when saved (LastName)
    QString Date;           // "YYYY/MM/DD"
    int intDate = 0;
    QString Warning;        // the text (Desc)
};

// What the entry window (or the command line) hands over to be saved.
struct TWarningInput {
    int personalCode = 0;   // 0: no employee chosen
    QString personalName;   // as the person box shows it
    QString date;
    QString text;
};

// Control names the warning checks point at.
namespace WarningControls {
inline const QString Date = QStringLiteral("edtDate");
inline const QString Person = QStringLiteral("cmbPersonalName");
inline const QString Text = QStringLiteral("edtDesc");
} // namespace WarningControls

// The save's checks: a text that is not blank, an employee chosen (and existing), the date.
TCheck ValidationWarning(TDM &dm, const TWarningInput &in, TMessageMaper *maper);

struct TWarningSave {
    TCheck check;   // failed: nothing was written
    int id = 0;
};
// Checks and writes one warning: a new one when `editId` is 0, else the row `editId` (its five
// columns rewritten).
TWarningSave SaveWarning(TDM &dm, int editId, const TWarningInput &in);

void DeleteWarning(TDM &dm, int id);

struct TWarningRow {
    int id = 0;
    TMessageMaper warning;
};
std::optional<TWarningRow> LoadWarning(TDM &dm, int id);
// Every warning in table order; only those of `personalCode` when it is not 0.
QVector<TWarningRow> Warnings(TDM &dm, int personalCode = 0);

// Opens the warnings list (all rows of Warning_tbl, table order) on `query`.
void OpenWarningList(TQuery &query);
