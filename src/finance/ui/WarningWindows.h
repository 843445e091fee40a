#pragma once
// The warnings list frmWarning (with its print) and the entry frmWarningInsert.
#include "app/ui/BaseWindows.h"
#include "users/ui/ListWindow.h"
#include "app/ui/WindowHelpers.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class SolarDateEdit;
class TDataGrid;
class TfrmWarningInsert;

class TfrmWarning : public TfrmListWindow {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 12;

    explicit TfrmWarning(TDM &dm, QWidget *parent = nullptr);

    TQuery qryList;
    TDataGrid *grid = nullptr;             // dbgWarning
    QToolButton *btnPrint = nullptr;       // Ctrl+P
    QAction *Print = nullptr;
    TfrmWarningInsert *entry = nullptr;
    TShowWindow showEntry = ModalShow();

protected:
    void onInsert() override;
    void onEdit() override;
    void openQuery(TQuery &list) override;
    void deleteRecord(qint64 id) override;

private:
    void onPrint();
    TDM &m_dm;
};

class TfrmWarningInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmWarningInsert(TDM &dm, QWidget *parent = nullptr);

    int ID = 0;                        // the warning edited (fmEdit)
    int EditPersonalCode = 0;          // handed over by the list for an edit

    SolarDateEdit *edtDate = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearch = nullptr;
    QPlainTextEdit *edtDesc = nullptr;

    // The picker's choice: sets the person box and fills the code.
    void setPerson(int personalCode);

Q_SIGNALS:
    void written(int id);

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void showCode();
    TDM &m_dm;
};
