#pragma once
// The access-rights window: for a chosen user, the level of each of the 35 governed windows
// and the five advanced permissions, on five tabs. Administrators only.
#include "app/ui/BaseWindows.h"
#include "users/core/AccessRights.h"

#include <QVector>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

class TfrmUserAcssess : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmUserAcssess(TDM &dm, QWidget *parent = nullptr);

    QComboBox *cmbUser = nullptr; // items carry the UsersID
    QLabel *lblTitle = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QToolButton *btnInsert = nullptr;
    QAction *New = nullptr; // F1 -> btnInsert

    // The boxes of window number `formId`: cmb<n> and the five check boxes in permission
    // order (chbNew<n>, chbInsert<n>, chbDelete<n>, btnPrint<n>, chbOther<n>).
    QComboBox *levelBox(int formId) const;
    QCheckBox *permissionBox(int formId, Permission permission) const;

    // Shows the chosen user's rows (nothing chosen: nothing happens).
    void Load();
    // Writes the boxes to the chosen user's rows.
    void InsertUserAccess();

    // The note under the user box.
    static QString advancedNote();

protected:
    void showEvent(QShowEvent *event) override;

protected Q_SLOTS:
    void onOk() override;
    void onNew();

private:
    struct Row {
        int formId = 0;
        QComboBox *level = nullptr;
        std::array<QCheckBox *, kPermissionCount> permissions{};
    };
    const Row *rowOf(int formId) const;
    void clearBoxes();

    TDM &m_dm;
    TQuery qryUser;
    QVector<Row> m_rows;
};
