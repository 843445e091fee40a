/*
 * Keeps loans and their payments, and works out instalment and final amounts. The payment rows are
 * the source for a loan's received total, remaining amount, open instalments and last payment
 * date, which are stored on the loan row as well. Paying, taking back a payment and editing a loan
 * therefore change their row first and then call syncWithPayments, all in one transaction. Input
 * errors come back as a failed check in the result, while a loan that has disappeared raises
 * EDatabaseError in paying and syncing.
 */
#include "finance/core/Loans.h"

#include "app/core/InputRules.h"
#include "app/core/RecordWrite.h"
#include "calendar/core/SolarDate.h"
#include "common/NumberText.h"
#include "finance/core/FinanceTexts.h"
#include "personnel/core/PersonalInfo.h"

using namespace FinanceText;

namespace {

const QString kLoans = QStringLiteral("Loan_tbl");
const QString kPayments = QStringLiteral("LoanPayment_tbl");
const QString kId = QStringLiteral("ID");

// Splits a yyyymmdd number: 14030215 gives 1403, 2 and 15.
QString dateText(int day)
{
    return FormatDateText(day / 10000, day / 100 % 100, day % 100);
}

// Needs a row with all columns of Loan_tbl. The last payment's date is not part of the maper;
// loadLoans reads it separately.
TLoanMaper loanOf(const TRow &r)
{
    TLoanMaper m;
    m.PersonalCode = int(r.asInteger(QStringLiteral("PersonalCode")));
    m.Loan = r.asInteger(QStringLiteral("Loan"));
    m.Ghest = r.asInteger(QStringLiteral("Ghest"));
    m.Persent = r.asInteger(QStringLiteral("Persent"));
    m.intDate = int(r.asInteger(QStringLiteral("intDate")));
    m.Recived = r.asInteger(QStringLiteral("Recived"));
    m.Remain = r.asInteger(QStringLiteral("Remain"));
    m.RemainGhest = r.asInteger(QStringLiteral("RemainGhest"));
    m.Date = r.asString(QStringLiteral("Date"));
    return m;
}

// The order by ID matters: callers take the final element as the latest payment entered, whatever
// date it carries.
QVector<TLoanPayment> paymentsOf(TDM &dm, int loanId)
{
    QVector<TLoanPayment> payments;
    dm.forEachRow(QStringLiteral("SELECT ID, Date, intDate, Amount FROM LoanPayment_tbl WHERE LoanID = ? ORDER BY ID"),
                  {loanId}, [&](const TRow &r) {
                      payments.push_back({int(r.asInteger(kId)), r.asString(QStringLiteral("Date")),
                                          int(r.asInteger(QStringLiteral("intDate"))),
                                          r.asInteger(QStringLiteral("Amount"))});
                  });
    return payments;
}

// Received total, remaining amount, instalments still to pay and the last payment's date of
// the loan, from its payments.
void syncWithPayments(TDM &dm, int loanId)
{
    // Reads the loan again so that the row just changed by the caller is what gets counted. The
    // function opens no transaction of its own and relies on the caller's.
    const std::optional<TLoanState> state = LoadLoan(dm, loanId);
    if (!state)
        throw EDatabaseError(RecordGoneMessage());
    qint64 received = 0;
    for (const TLoanPayment &p : state->payments)
        received += p.amount;   // each payment was checked to keep the total in range
    const TLoanPayment *last = state->payments.isEmpty() ? nullptr : &state->payments.constLast();
    // The figures are recomputed in full, so they cannot drift. A loan of 1000 in 4 instalments
    // with payments of 250 and 300 gets Recived 550, Remain 450 and RemainGhest 2.
    UpdateRecord(dm, kLoans, kId, loanId, [&](TQuery &q) {
        q.setValue(QStringLiteral("Recived"), received);
        q.setValue(QStringLiteral("Remain"), state->loan.Loan - received);
        // Falls below zero when an edit leaves fewer instalments than payments already made: 2
        // instalments with 3 payments give -1.
        q.setValue(QStringLiteral("RemainGhest"), state->loan.Ghest - state->payments.size());
        // Without payments the date columns go back to the empty text and 0 that a new loan starts
        // with.
        q.setValue(QStringLiteral("DateGhest"), last ? last->date : QString());
        q.setValue(QStringLiteral("intDateGhest"), last ? last->intDate : 0);
    });
}

TLoanResult refused(const QString &message, const QString &control)
{
    return TLoanResult{TCheck::fail(message, control), 0};
}

} // namespace

// Works in whole numbers and drops fractions at each division. A loan of 1000 in 3 instalments at
// 10 percent has the final amount 1000 + 100 = 1100; the share is 333 and the instalment 333 + 33
// = 366. An empty result means a figure lies outside the range of LargestAmount.
std::optional<TLoanFigures> LoanFigures(qint64 loan, qint64 ghest, qint64 persent)
{
    // Guards the division below against 0.
    if (ghest < 1)
        ghest = 1;
    // Products are taken in full before the division; 128 bits hold any of them.
    const __int128 finalAmount = __int128(loan) + __int128(persent) * loan / 100;
    const qint64 share = loan / ghest;
    const __int128 instalment = __int128(share) + __int128(persent) * share / 100;
    // Compared while still 128 bits wide; after narrowing to 64 bits a value that is too large
    // could look like one in range.
    if (finalAmount > LargestAmount || finalAmount < -LargestAmount || instalment > LargestAmount
        || instalment < -LargestAmount)
        return std::nullopt;
    return TLoanFigures{qint64(instalment), qint64(finalAmount)};
}

QString NormalisedAmountText(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
}

// A blank box or one that reads as 0 becomes 1, in line with the lower limit in ValidationLoan and
// LoanFigures. Text that is not a number comes back unchanged, so the later check can refuse it.
QString NormalisedInstalmentsText(const QString &text)
{
    const TNumberRead n = ReadWholeNumber(text);
    if (text.trimmed().isEmpty() || (n.ok() && n.value == 0))
        return QStringLiteral("1");
    return text;
}

TCheck ValidationLoan(TDM &dm, const TLoanInput &in, TLoanMaper *maper)
{
    using namespace LoanControls;
    if (in.personalCode <= 0 || CountPersonalCode(dm, in.personalCode) == 0)
        return TCheck::fail(MsgLoanPersonRequired, Person);
    qint64 amount = 0, instalments = 0, percent = 0;
    TCheck check = CheckMoneyBox(in.amount, ColLoan, Amount, &amount, LargestAmount);
    if (!check.passed())
        return check;
    check = CheckWholeNumberBox(in.instalments, LblInstalments, Instalments, &instalments);
    if (!check.passed())
        return check;
    if (instalments < 1)
        instalments = 1;
    check = CheckWholeNumberBox(in.percent, LblPercent, Percent, &percent);
    if (!check.passed())
        return check;
    int day = 0;
    check = CheckDateBox(in.date, RptDate, Date, &day);
    if (!check.passed())
        return check;
    // Called only to find out whether the figures fit. They are not stored; loadLoans computes
    // them again from the amount, the instalments and the percentage.
    if (!LoanFigures(amount, instalments, percent))
        return TCheck::fail(InputText::tooLarge(InfoFinal), Amount);
    if (maper) {
        maper->PersonalCode = in.personalCode;
        maper->Loan = amount;
        maper->Ghest = instalments;
        maper->Persent = percent;
        maper->intDate = day;
        maper->Date = dateText(day);
        // The starting figures of a loan without payments. Remain begins at the bare amount
        // without the percentage, the same basis syncWithPayments uses. SaveLoan writes these
        // three only for a new loan.
        maper->Recived = 0;
        maper->Remain = amount;
        maper->RemainGhest = instalments;
    }
    return TCheck::pass();
}

TLoanResult SaveLoan(TDM &dm, int editId, const TLoanInput &in)
{
    TLoanResult result;
    dm.transaction([&] {
        TLoanMaper m;
        result.check = ValidationLoan(dm, in, &m);
        if (!result.check.passed())
            return;
        // Holds only the columns the user enters. The payment figures are left out so that editing
        // a loan with payments does not reset them.
        auto fill = [&](TQuery &q) {
            q.setValue(QStringLiteral("PersonalCode"), m.PersonalCode);
            q.setValue(QStringLiteral("Loan"), m.Loan);
            q.setValue(QStringLiteral("Ghest"), m.Ghest);
            q.setValue(QStringLiteral("Persent"), m.Persent);
            q.setValue(QStringLiteral("Date"), m.Date);
            q.setValue(QStringLiteral("intDate"), m.intDate);
        };
        if (editId == 0) {
            result.id = int(InsertRecord(dm, kLoans, kId, [&](TQuery &q) {
                fill(q);
                q.setValue(QStringLiteral("Recived"), m.Recived);
                q.setValue(QStringLiteral("Remain"), m.Remain);
                q.setValue(QStringLiteral("RemainGhest"), m.RemainGhest);
                q.setValue(QStringLiteral("DateGhest"), QString());
                q.setValue(QStringLiteral("intDateGhest"), 0);
            }));
        } else {
            UpdateRecord(dm, kLoans, kId, editId, fill);
            // Has to follow the update, because it reads the new amount and instalment count from
            // the row. Raising a loan from 1000 to 1500 with 550 received moves Remain from 450 to
            // 950.
            syncWithPayments(dm, editId);
            result.id = editId;
        }
    });
    return result;
}

// Adds one payment and refreshes the loan. Each payment uses up one instalment whatever its
// amount, because the open instalments are counted by payment rows.
TLoanResult PayInstalment(TDM &dm, int loanId, const QString &date, const QString &amountText)
{
    using namespace LoanControls;
    TLoanResult result;
    dm.transaction([&] {
        const std::optional<TLoanState> state = LoadLoan(dm, loanId);
        if (!state)
            throw EDatabaseError(RecordGoneMessage());
        // Tested before the boxes are read, so a loan with no instalments left gets this message
        // even if the date or amount is wrong too. The count can be negative, hence not just a
        // test for 0.
        if (state->loan.RemainGhest <= 0) {
            result = refused(MsgNoInstalmentsLeft, PaymentAmount);
            return;
        }
        int day = 0;
        TCheck check = CheckDateBox(date, LblPaymentDate, PaymentDate, &day);
        if (!check.passed()) {
            result.check = check;
            return;
        }
        qint64 amount = 0;
        check = CheckMoneyBox(amountText, LblPaymentAmount, PaymentAmount, &amount, LargestAmount);
        if (!check.passed()) {
            result.check = check;
            return;
        }
        qint64 received = 0;
        for (const TLoanPayment &p : state->payments)
            received += p.amount;
        // Keeps the received total within LargestAmount, which syncWithPayments counts on when it
        // adds up the payments.
        if (received + amount > LargestAmount) {
            result = refused(InputText::tooLarge(InfoReceived), PaymentAmount);
            return;
        }
        InsertRecord(dm, kPayments, kId, [&](TQuery &q) {
            q.setValue(QStringLiteral("LoanID"), loanId);
            q.setValue(QStringLiteral("Date"), dateText(day));
            q.setValue(QStringLiteral("intDate"), day);
            q.setValue(QStringLiteral("Amount"), amount);
        });
        syncWithPayments(dm, loanId);
        // The id returned is the loan's, not that of the new payment.
        result.id = loanId;
    });
    return result;
}

// Removes the payment with the highest ID, the last one entered, even if another carries a later
// date. A loan that does not exist has no payments either and gets the same refusal.
TLoanResult TakeBackLastPayment(TDM &dm, int loanId)
{
    TLoanResult result;
    dm.transaction([&] {
        const QVector<TLoanPayment> payments = paymentsOf(dm, loanId);
        if (payments.isEmpty()) {
            result = refused(MsgNoPaymentToTakeBack, LoanControls::PaymentAmount);
            return;
        }
        dm.exec(QStringLiteral("DELETE FROM LoanPayment_tbl WHERE ID = ?"), {payments.constLast().id});
        // Frees the instalment again and brings back the date of the payment before, or clears it
        // if none is left.
        syncWithPayments(dm, loanId);
        result.id = loanId;
    });
    return result;
}

void DeleteLoan(TDM &dm, int loanId)
{
    // Payments go first, so no payment row is ever left pointing at a missing loan, and the
    // transaction keeps a failure between the two from removing the payments alone.
    dm.transaction([&] {
        dm.exec(QStringLiteral("DELETE FROM LoanPayment_tbl WHERE LoanID = ?"), {loanId});
        dm.exec(QStringLiteral("DELETE FROM Loan_tbl WHERE ID = ?"), {loanId});
    });
}

namespace {

// The where text goes into the SQL as it is, so it must be a fixed text with question marks, and
// the values belong in params. An empty text loads all loans.
QVector<TLoanState> loadLoans(TDM &dm, const QString &where, const QVariantList &params)
{
    QVector<TLoanState> loans;
    dm.forEachRow(QStringLiteral("SELECT * FROM Loan_tbl %1 ORDER BY ID").arg(where), params, [&](const TRow &r) {
        TLoanState s;
        s.id = int(r.asInteger(kId));
        s.loan = loanOf(r);
        s.lastPaymentDate = r.asString(QStringLiteral("DateGhest"));
        // A stored loan whose figures are out of range still loads, with default figures in their
        // place.
        s.figures = LoanFigures(s.loan.Loan, s.loan.Ghest, s.loan.Persent).value_or(TLoanFigures{});
        loans.push_back(s);
    });
    // Payments are fetched after the loan rows have been read, so no second query starts inside
    // the row callback. This costs one query per loan.
    for (TLoanState &s : loans)
        s.payments = paymentsOf(dm, s.id);
    return loans;
}

} // namespace

std::optional<TLoanState> LoadLoan(TDM &dm, int loanId)
{
    const QVector<TLoanState> found = loadLoans(dm, QStringLiteral("WHERE ID = ?"), {loanId});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Code 0 stands for all employees.
QVector<TLoanState> Loans(TDM &dm, int personalCode)
{
    if (personalCode == 0)
        return loadLoans(dm, QString(), {});
    return loadLoans(dm, QStringLiteral("WHERE PersonalCode = ?"), {personalCode});
}

TPersonLoanCounts LoanCountsOf(TDM &dm, int personalCode)
{
    TPersonLoanCounts counts;
    counts.loans = dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Loan_tbl WHERE PersonalCode = ?"), {personalCode}).toInt();
    // Unsettled means that Remain is above 0; a loan paid off or overpaid is not counted.
    counts.unsettled =
        dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Loan_tbl WHERE PersonalCode = ? AND Remain > 0"), {personalCode})
            .toInt();
    return counts;
}

void OpenLoanList(TQuery &query)
{
    query.setSql(QStringLiteral("SELECT * FROM Loan_tbl ORDER BY ID"));
    query.open();
}

// Same columns and order as paymentsOf, so the last row listed is the one TakeBackLastPayment
// removes.
void OpenLoanPayments(TQuery &query, int loanId)
{
    query.setSql(QStringLiteral("SELECT ID, Date, intDate, Amount FROM LoanPayment_tbl WHERE LoanID = %1 ORDER BY ID")
                     .arg(loanId));
    query.open();
}
