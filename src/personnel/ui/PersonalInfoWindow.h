#pragma once
// frmPersonalInfo: the personnel list. It filters and lists persons, opens the entry window
// for a new person (with the suggested code) or the selected one, deletes persons and opens
// the selected person's attachments.
#include "app/ui/BaseWindows.h"
#include "personnel/core/PersonalInfo.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDataGrid;
class TfrmAttachment;
class TfrmPersonalInfoInsert;

class TfrmPersonalInfo : public TfrmBase {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 1;

    explicit TfrmPersonalInfo(TDM &dm, QWidget *parent = nullptr);

    // Code of the current row; 0 while the list shows no row.
    int PerssonalCode = 0;
    // The current row (its ID), kept on every move; the list returns to it after an edit.
    int bm = 0;

    TDataGrid *dbgPersonnalInfo = nullptr;
    TQuery qryPersonalInfo;

    QCheckBox *chbName = nullptr;
    QLineEdit *edtSearchName = nullptr;
    QCheckBox *chbEmploymentType = nullptr;
    QComboBox *cmbEmploymentType = nullptr;
    QCheckBox *chbPost = nullptr;
    QLineEdit *edtPost = nullptr;
    QCheckBox *chbUnit = nullptr;
    QComboBox *cmbUnit = nullptr;

    QToolButton *btnSearch = nullptr;   // Ctrl+R, action Search
    QToolButton *btnShowAll = nullptr;  // Ctrl+A, action ShowAll
    QToolButton *btnAtt2 = nullptr;     // Ctrl+B, action att
    QAction *Search = nullptr;
    QAction *ShowAll = nullptr;
    QAction *att = nullptr;

    TfrmPersonalInfoInsert *frmPersonalInfoInsert = nullptr;
    TfrmAttachment *frmAttachment = nullptr;

    // How the entry and attachments windows are shown (modally unless a test says otherwise).
    TShowWindow showWindow = ModalShow();

    // Reopens the list with its current filter and stands on the row the entry window asks
    // for: the kept row after an edit, the last (newest) row otherwise.
    void OpenList();
    // The ticked filters as the search runs them.
    TPersonalFilter currentFilter() const;

protected:
    void showEvent(QShowEvent *event) override;
    void onInsert() override;
    void onEdit() override;
    void onDelete() override;

private:
    void onSearch();
    void onShowAll();
    void onAttachments();
    void onCurrentRowChanged();
    void Bookmark();

    TDM &m_dm;
    TQuery m_qryCombo;
};
