/*
 * Declares two pairs of windows, each made of a list and the entry window it points to. The lists
 * fill in the insert, edit, query and delete hooks of TfrmListWindow, while the entries fill in
 * onOk and announce an id through written. What an entry is to edit travels through its public
 * fields, so they have to be set before it is shown.
 */
#pragma once
// The financial types (frmFinancialType with its entry frmFinancialTypeInsert) and the
// financial records (frmFinancialInfo with its entry frmFinancialInfoInsert, and the print of
// the list).
#include "app/ui/BaseWindows.h"
#include "app/ui/WindowHelpers.h"
#include "users/ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class SolarDateEdit;
class TDataGrid;
class TfrmFinancialTypeInsert;
class TfrmFinancialInfoInsert;

class TfrmFinancialType : public TfrmListWindow {
    Q_OBJECT
public:
    // A compile-time constant, so it can go to the base constructor before any member exists. The
    // records list below has its own number, 13.
    static constexpr int AccessFormId = 11;

    explicit TfrmFinancialType(TDM &dm, QWidget *parent = nullptr);

    TQuery qryList;
    TDataGrid *grid = nullptr;                 // dbgFinancialType
    TfrmFinancialTypeInsert *entry = nullptr;
    // A replaceable callable: another way of showing the entry can be put here without changing
    // the list's code.
    TShowWindow showEntry = ModalShow();

protected:
    void onInsert() override;
    void onEdit() override;
    // Work on the query handed in, not on qryList by name.
    void openQuery(TQuery &list) override;
    void deleteRecord(qint64 id) override;

private:
    // Held by reference, so dm must outlive the window.
    TDM &m_dm;
};

class TfrmFinancialTypeInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmFinancialTypeInsert(TDM &dm, QWidget *parent = nullptr);

    int ID = 0;                     // the type edited (fmEdit)
    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtPrice = nullptr;

Q_SIGNALS:
    void written(int id);

protected:
    void onOk() override;

private:
    TDM &m_dm;
};

class TfrmFinancialInfo : public TfrmListWindow {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 13;

    explicit TfrmFinancialInfo(TDM &dm, QWidget *parent = nullptr);

    TQuery qryList;
    TDataGrid *grid = nullptr;                 // dbgFinancialInfo
    QToolButton *btnPrint = nullptr;           // Ctrl+P
    QAction *Print = nullptr;
    TfrmFinancialInfoInsert *entry = nullptr;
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

class TfrmFinancialInfoInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmFinancialInfoInsert(TDM &dm, QWidget *parent = nullptr);

    int ID = 0;                     // the record edited (fmEdit)
    // Plain codes rather than combo positions, so they can be set while the boxes are still
    // unfilled.
    int EditPersonalCode = 0;       // handed over by the list for an edit
    int EditFinancialTypeID = 0;

    QLineEdit *edtSheetNumber = nullptr;
    SolarDateEdit *edtRegisterDate = nullptr;
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearch = nullptr;
    QComboBox *cmbFinancialType = nullptr;
    QLineEdit *edtPrice = nullptr;
    QLineEdit *edtDescription = nullptr;

    // The picker's choice: sets the person box only.
    void setPerson(int personalCode);

Q_SIGNALS:
    void written(int id);

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void onTypeChosen();
    TDM &m_dm;
};
