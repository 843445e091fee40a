#pragma once
// Per-user, per-window access rights: the table of the 35 governed windows (what each level
// enables and which permission governs which control) and the reading and writing of a
// user's UserAccess rows. Windows apply the outcome through ApplyUserAccess (users_ui).
#include "app/core/DataModule.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

enum AccessLevel { alFull = 0, alAdvanced = 1, alNone = 2, alUnset = -1 };

enum class Permission { AccessNew, AccessInsert, AccessDelete, AccessPrint, AccessOther };
constexpr int kPermissionCount = 5;
// Column name of a permission in UserAccess.
QString PermissionColumn(Permission permission);

struct AccessWindow {
    int formId;
    QString label;            // caption of its row in the access-rights window
    QString tab;              // tab of the access-rights window it sits on
    QString dashboardButton;  // objectName of the main window's button
    QString window;           // objectName of the window behind it
    int referenceKind;        // FormState of the reference-list window (1..6), 0 for others
    QStringList fullAccessControls;                       // buttons and actions full access enables
    std::vector<std::pair<Permission, QStringList>> governs; // advanced access: permission -> controls
};

// The 35 windows in the order of the access-rights window's tabs.
const std::vector<AccessWindow> &AccessWindows();
const AccessWindow *FindAccessWindow(int formId);
// The window number the reference-list window consults for its kind 1..6 (0 for another kind).
int ReferenceListFormId(int kind);

struct UserAccessRow {
    int formId = 0;
    int accessType = alFull;
    std::array<bool, kPermissionCount> permissions{}; // indexed by Permission
    bool has(Permission p) const { return permissions[size_t(p)]; }
};

// A user's rows in table order.
QVector<UserAccessRow> LoadUserAccessRows(TDM &dm, int usersId);
// The user's row for `formId` when it is of the advanced kind (read through qryUserAccess).
std::optional<UserAccessRow> AdvancedAccessRow(TDM &dm, int usersId, int formId);
// Writes the level and the five permissions of every existing row of the user (rows the user
// lacks are not added).
void InsertUserAccess(TDM &dm, int usersId, const QVector<UserAccessRow> &rows);

// Under advanced access: the enabled state of every control a permission governs.
QHash<QString, bool> AdvancedControlStates(const AccessWindow &window, const UserAccessRow &row);

// What the dashboard does with one rights row after login.
enum class DashboardEffect { Unchanged, EnableButton, DisableButton, EnableButtonAndWindow };
DashboardEffect DashboardEffectOf(int accessType);
