#pragma once
// The loans window frmLoan: the list of loans, the entry boxes of one loan, the payment box,
// the information column of the loan in the boxes, and that loan's payment history with the
// taking back of its last payment.
//
// A loan clicked in the list is loaded into the boxes (fmEdit); Save rewrites that loan only,
// a payment and a take-back act on it too. New empties the boxes for a new loan (fmNew).
#include "app/ui/BaseWindows.h"
#include "app/ui/WindowHelpers.h"
#include "finance/core/Loans.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SolarDateEdit;
class TDataGrid;
class TLoadedRecord;

class TfrmLoan : public TfrmBase {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 17;

    explicit TfrmLoan(TDM &dm, QWidget *parent = nullptr);

    TQuery qryLoan;
    TDataGrid *dbgLoan = nullptr;

    // Entry.
    SolarDateEdit *edtDate = nullptr;
    QLineEdit *edtPersonalCode = nullptr;   // read-only
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearch = nullptr;
    QLineEdit *edtLoan = nullptr;
    QLineEdit *edtGhest = nullptr;
    QLineEdit *edtPersent = nullptr;

    // Payment box.
    SolarDateEdit *edtDateGhest = nullptr;
    QComboBox *cmbPersonalName2 = nullptr;
    QToolButton *btnSearch2 = nullptr;
    QLineEdit *edtGhestPrice = nullptr;
    QPushButton *btnPay = nullptr;

    // Information column: the values beside their captions.
    QLabel *lblGhestPrice = nullptr;
    QLabel *lblRecived = nullptr;
    QLabel *lblRemainGhest = nullptr;
    QLabel *lblRemain = nullptr;
    QLabel *lblFinal = nullptr;
    QLabel *lblStartDate = nullptr;
    QLabel *lblLastDate = nullptr;
    QLabel *lblLoanCount = nullptr;
    QLabel *lblUnsettled = nullptr;
    QLabel *lblState = nullptr;

    // Payment history of the loan in the boxes.
    TQuery qryPayments;
    TDataGrid *dbgPayments = nullptr;
    QToolButton *btnUndoPayment = nullptr;

    // The loan in the boxes, 0 for a new one.
    int loadedLoan() const;
    // Loads the loan the list stands on, as a click on it does.
    void chooseCurrentLoan();

protected:
    void showEvent(QShowEvent *event) override;
    void onInsert() override;   // New
    void onEdit() override;     // Save
    void onDelete() override;

private:
    void loadLoan(int id);
    void showLoanInfo(const TLoanState &loan);
    void clearInfo();
    void clearEntry();
    void startNew();
    void openList(int standOn = 0);
    void recompute();
    void normalise(QLineEdit *box, bool instalments);
    void onPay();
    void onUndoPayment();
    void applyRights();

    TDM &m_dm;
    TLoadedRecord *m_record = nullptr;
};
