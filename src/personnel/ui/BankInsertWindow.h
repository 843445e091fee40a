#pragma once
// frmBankInsert: the one window for the six reference lists. The opener sets FormState to the
// kind (1..6) and the window shows, adds, edits and deletes entries of that kind only; its
// title, the name box's label and the rights it applies follow the kind.
#include "app/ui/ListEntryWindow.h"
#include "personnel/core/Dic.h"

class QLabel;
class QLineEdit;
class TDataGrid;

class TfrmBankInsert : public TfrmListEntry {
    Q_OBJECT
public:
    explicit TfrmBankInsert(TDM &dm, QWidget *parent = nullptr);

    // The kind shown, 1..6; set before showing (or through openKind).
    int FormState = dkBank;
    TDicMaper Dicmaper;

    // What the dashboard buttons do before showing the window: the kind, its title and its
    // name-box label.
    void openKind(int kind);

    QLabel *lblTitle = nullptr;        // the kind's title in the band
    QLabel *lblBaseInfo = nullptr;     // label of the name box
    QLineEdit *edtBaseInfo = nullptr;
    QLineEdit *edtDesc = nullptr;
    TDataGrid *dbLeave = nullptr;
    TQuery qryDic;

    QAction *del = nullptr;            // Ctrl+Del -> btnDelete

    // Reopens the grid on the kind's rows.
    void OpenList();

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

    void onNew() override;
    void onDelete() override;

private:
    void loadRecord(int id) override;
    void clearRecord() override;

    TDM &m_dm;
};
