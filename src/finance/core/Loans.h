#pragma once
// Loans granted to employees (Loan_tbl) and the instalments paid on them (LoanPayment_tbl,
// one row per payment with its date and amount).
//
// A loan's instalment is Loan div Ghest + Persent × (Loan div Ghest) div 100 and its final
// amount Loan + Persent × Loan div 100, in 64-bit arithmetic with truncating division. The fee
// is not part of what is paid back against Remain: Remain = Loan − Recived, so paying every
// instalment of a loan with a fee drives it below zero, and a loan is settled once Remain < 1.
//
// Recived, Remain, RemainGhest and DateGhest of a loan row always follow its payments: they
// are recomputed from the payment rows after every payment, every payment taken back and every
// edit of the loan (an edit keeps the payments already made).
#include "app/core/Check.h"
#include "app/core/DataModule.h"

#include <QString>
#include <QVector>
#include <optional>

struct TLoanMaper {
    int PersonalCode = 0;
    qint64 Loan = 0;
    qint64 Ghest = 1;          // number of instalments, at least 1
    qint64 Persent = 0;        // fee percentage
    int intDate = 0;
    qint64 Recived = 0;        // total paid so far
    qint64 Remain = 0;         // Loan − Recived
    qint64 RemainGhest = 0;    // instalments still to pay (Ghest − payments)
    QString Date;              // "YYYY/MM/DD" the loan was granted
};

struct TLoanFigures {
    qint64 instalment = 0;
    qint64 finalAmount = 0;
};

// The instalment and the final amount; `ghest` below 1 counts as 1. Nothing when the final
// amount would be larger than the largest amount the program keeps.
std::optional<TLoanFigures> LoanFigures(qint64 loan, qint64 ghest, qint64 persent);

// The boxes' texts as the loan window keeps them: an emptied amount or percentage is "0", an
// emptied number of instalments or "0" is "1"; anything else stays as typed.
QString NormalisedAmountText(const QString &text);
QString NormalisedInstalmentsText(const QString &text);

struct TLoanPayment {
    int id = 0;
    QString date;
    int intDate = 0;
    qint64 amount = 0;
};

// A loan as its window shows it.
struct TLoanState {
    int id = 0;
    TLoanMaper loan;
    QString lastPaymentDate;   // DateGhest, empty before the first payment
    QVector<TLoanPayment> payments;   // oldest first
    TLoanFigures figures;

    bool settled() const { return loan.Remain < 1; }
};

// What the loan window (or the command line) hands over to be saved.
struct TLoanInput {
    int personalCode = 0;      // 0: no employee chosen
    QString amount;
    QString instalments;
    QString percent;
    QString date;              // "YYYY/MM/DD"
};

// Control names the loan checks point at.
namespace LoanControls {
inline const QString Person = QStringLiteral("cmbPersonalName");
inline const QString Amount = QStringLiteral("edtLoan");
inline const QString Instalments = QStringLiteral("edtGhest");
inline const QString Percent = QStringLiteral("edtPersent");
inline const QString Date = QStringLiteral("edtDate");
inline const QString PaymentAmount = QStringLiteral("edtGhestPrice");
inline const QString PaymentDate = QStringLiteral("edtDateGhest");
} // namespace LoanControls

// The save's checks: an employee chosen (and existing), the amount, the instalments (0 or
// empty count as 1), the percentage, the date, and a final amount the program can keep.
TCheck ValidationLoan(TDM &dm, const TLoanInput &in, TLoanMaper *maper);

struct TLoanResult {
    TCheck check;   // failed: nothing was written
    int id = 0;     // the loan
};

// Saves a new loan (`editId` 0: nothing received, every instalment to pay) or rewrites the
// loan `editId`, whose received total, remaining amount and instalments still to pay are then
// recomputed from the payments it keeps.
TLoanResult SaveLoan(TDM &dm, int editId, const TLoanInput &in);

// Records a payment of `amountText` on `date` against loan `loanId`. Refused when no
// instalment is left to pay.
TLoanResult PayInstalment(TDM &dm, int loanId, const QString &date, const QString &amountText);

// Takes back the last payment of the loan (the one entered last). Refused when it has none.
TLoanResult TakeBackLastPayment(TDM &dm, int loanId);

// Deletes the loan with its payments.
void DeleteLoan(TDM &dm, int loanId);

std::optional<TLoanState> LoadLoan(TDM &dm, int loanId);
// Every loan in table order; only those of `personalCode` when it is not 0.
QVector<TLoanState> Loans(TDM &dm, int personalCode = 0);

struct TPersonLoanCounts {
    int loans = 0;       // loans the employee was granted
    int unsettled = 0;   // of them, those with Remain above 0
};
TPersonLoanCounts LoanCountsOf(TDM &dm, int personalCode);

// Opens the loan list (all rows of Loan_tbl, table order) on `query`.
void OpenLoanList(TQuery &query);
// Opens the payments of loan `loanId` (ID, Date, intDate, Amount; oldest first) on `query`.
void OpenLoanPayments(TQuery &query, int loanId);
