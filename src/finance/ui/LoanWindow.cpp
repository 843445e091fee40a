/*
 * Builds the loans window and carries out its actions. A row chosen in the list reaches loadLoan
 * through m_record, which fills the boxes and the information column. From then on loadedLoan() is
 * the shared state: it decides whether Save rewrites or adds a loan, and which loan a payment, a
 * take-back or a delete acts on. Save, payment and take-back return a check result, and the list
 * is reopened only after it passes. Database work runs inside Guarded; where later steps depend on
 * it, a false result ends the handler.
 */
#include "finance/ui/LoanWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/ListEntryWindow.h"
#include "app/ui/NumberBoxes.h"
#include "app/ui/Ports.h"
#include "calendar/ui/SolarDateEdit.h"
#include "common/NumberText.h"
#include "finance/core/FinanceTexts.h"
#include "finance/ui/FinanceUi.h"
#include "users/ui/AccessControl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

using namespace FinanceText;

namespace {

// Kept as text because clearEntry puts it straight into the box: a new loan starts with 12
// instalments.
const QString kInstalmentsAtStart = QStringLiteral("12");

// The kind chosen here has to agree with the reader used in recompute: Money boxes go through
// ReadMoney, Whole boxes through ReadWholeNumber.
QLineEdit *numberBox(QWidget *parent, const QString &name, TNumberBoxKind kind, int width = 150)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(width);
    MakeNumberBox(e, kind);
    return e;
}

// A box with "ریال" after it.
QWidget *withRial(QWidget *parent, QWidget *box)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // Adding the box to this layout moves it from its first parent to w, which owns it from then
    // on.
    h->addWidget(box, 1);
    h->addWidget(new QLabel(Rial, w));
    return w;
}

QLabel *infoValue(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(140);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    return l;
}

// For labels only. The entry boxes get the bare FormatMoney text, because recompute reads it back
// through ReadMoney.
QString moneyText(qint64 amount) { return FormatMoney(amount) + QLatin1Char(' ') + Rial; }

} // namespace

// Builds the widgets first and connects them last, since recompute reads three boxes and writes
// two labels that must exist by then. No loans are read here: startNew opens the list when the
// window is shown.
TfrmLoan::TfrmLoan(TDM &dm, QWidget *parent)
    : TfrmBase(parent)
    , qryLoan(dm)
    , qryPayments(dm)
    , m_dm(dm)
{
    using namespace LoanControls;
    setObjectName(QStringLiteral("frmLoan"));
    setWindowTitle(LoanTitle);
    resize(1120, 880);

    // Entry boxes.
    auto *entry = new QGroupBox(Content);
    entry->setObjectName(QStringLiteral("grpLoan"));
    auto *entryForm = new QFormLayout(entry);
    entryForm->setHorizontalSpacing(12);
    entryForm->setVerticalSpacing(8);
    edtDate = new SolarDateEdit(entry);
    edtDate->lineEdit()->setObjectName(Date);
    edtPersonalCode = new QLineEdit(entry);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    // The code follows the person box and is not typed, so each place that changes the person must
    // also update it.
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setMaximumWidth(80);
    cmbPersonalName = FinanceUi::newPersonBox(entry, Person);
    btnSearch = FinanceUi::newSearchButton(entry);
    auto *person = new QHBoxLayout;
    person->addWidget(edtPersonalCode);
    person->addWidget(cmbPersonalName, 1);
    person->addWidget(btnSearch);
    edtLoan = numberBox(entry, Amount, TNumberBoxKind::Money);
    edtGhest = numberBox(entry, Instalments, TNumberBoxKind::Whole, 80);
    edtPersent = numberBox(entry, Percent, TNumberBoxKind::Whole, 80);
    entryForm->addRow(RptDate, edtDate);
    entryForm->addRow(LblEmployee, person);
    entryForm->addRow(ColLoan, withRial(entry, edtLoan));
    entryForm->addRow(LblInstalments, edtGhest);
    entryForm->addRow(LblPercent, edtPersent);

    // Payment box.
    auto *payment = new QGroupBox(GrpPayment, Content);
    payment->setObjectName(QStringLiteral("grpPayment"));
    auto *paymentForm = new QFormLayout(payment);
    paymentForm->setHorizontalSpacing(12);
    paymentForm->setVerticalSpacing(8);
    edtDateGhest = new SolarDateEdit(payment);
    edtDateGhest->lineEdit()->setObjectName(PaymentDate);
    cmbPersonalName2 = FinanceUi::newPersonBox(payment, QStringLiteral("cmbPersonalName2"));
    btnSearch2 = FinanceUi::newSearchButton(payment, QStringLiteral("btnSearch2"));
    auto *payer = new QHBoxLayout;
    payer->addWidget(cmbPersonalName2, 1);
    payer->addWidget(btnSearch2);
    edtGhestPrice = numberBox(payment, PaymentAmount, TNumberBoxKind::Money);
    btnPay = new QPushButton(BtnPay, payment);
    btnPay->setObjectName(QStringLiteral("btnPay"));
    // In a dialog, Enter in a nearby box could otherwise press this button and record a payment.
    btnPay->setAutoDefault(false);
    paymentForm->addRow(LblPaymentDate, edtDateGhest);
    paymentForm->addRow(LblEmployee, payer);
    paymentForm->addRow(LblPaymentAmount, withRial(payment, edtGhestPrice));
    paymentForm->addRow(QString(), btnPay);

    auto *boxes = new QVBoxLayout;
    boxes->addWidget(entry);
    boxes->addWidget(payment);
    boxes->addStretch(1);

    // Information column.
    auto *info = new QGroupBox(Content);
    info->setObjectName(QStringLiteral("grpInfo"));
    auto *infoForm = new QFormLayout(info);
    infoForm->setVerticalSpacing(9);
    lblGhestPrice = infoValue(info, QStringLiteral("lblGhestPrice"));
    lblRecived = infoValue(info, QStringLiteral("lblRecived"));
    lblRemainGhest = infoValue(info, QStringLiteral("lblRemainGhest"));
    lblRemain = infoValue(info, QStringLiteral("lblRemain"));
    lblFinal = infoValue(info, QStringLiteral("lblFinal"));
    lblStartDate = infoValue(info, QStringLiteral("lblStartDate"));
    lblLastDate = infoValue(info, QStringLiteral("lblLastDate"));
    lblLoanCount = infoValue(info, QStringLiteral("lblLoanCount"));
    lblUnsettled = infoValue(info, QStringLiteral("lblUnsettled"));
    lblState = infoValue(info, QStringLiteral("lblState"));
    lblState->setAlignment(Qt::AlignCenter);
    lblState->setMinimumHeight(26);
    infoForm->addRow(InfoInstalment, lblGhestPrice);
    infoForm->addRow(InfoReceived, lblRecived);
    infoForm->addRow(InfoInstalmentsLeft, lblRemainGhest);
    infoForm->addRow(InfoRemaining, lblRemain);
    infoForm->addRow(InfoFinal, lblFinal);
    infoForm->addRow(InfoStart, lblStartDate);
    infoForm->addRow(InfoLastPayment, lblLastDate);
    infoForm->addRow(InfoLoanCount, lblLoanCount);
    infoForm->addRow(InfoUnsettledCount, lblUnsettled);
    infoForm->addRow(InfoState, lblState);

    // Payment history.
    auto *history = new QGroupBox(GrpPayments, Content);
    history->setObjectName(QStringLiteral("grpPayments"));
    auto *historyLayout = new QVBoxLayout(history);
    dbgPayments = new TDataGrid(QStringLiteral("dbgPayments"), history);
    dbgPayments->setColumns({TGridColumn::hidden(QStringLiteral("ID")),
                             {QStringLiteral("Date"), LblPaymentDate, TColumnKind::Date},
                             {QStringLiteral("Amount"), LblPaymentAmount, TColumnKind::Money}});
    dbgPayments->bind(qryPayments);
    dbgPayments->searchBox()->hide();
    btnUndoPayment = new QToolButton(history);
    btnUndoPayment->setObjectName(QStringLiteral("btnUndoPayment"));
    btnUndoPayment->setText(TipUndoPayment);
    btnUndoPayment->setToolTip(TipUndoPayment);
    btnUndoPayment->setIcon(BaseIcon(QStringLiteral("cancel")));
    btnUndoPayment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    historyLayout->addWidget(dbgPayments, 1);
    historyLayout->addWidget(btnUndoPayment, 0, Qt::AlignLeading);

    auto *top = new QHBoxLayout;
    // Stretch shares 3:2:2: of 700 spare pixels the boxes get about 300, the two other columns
    // about 200 each.
    top->addLayout(boxes, 3);
    top->addWidget(info, 2);
    top->addWidget(history, 2);
    ContentLayout->addLayout(top);

    dbgLoan = new TDataGrid(QStringLiteral("dbgLoan"), Content);
    // The hidden ID column carries the key: m_record is given its name, and openList finds a row
    // by it.
    dbgLoan->setColumns({TGridColumn::hidden(QStringLiteral("ID")),
                         {QStringLiteral("PersonalCode"), RptEmployeeCode, TColumnKind::Integer},
                         {QStringLiteral("Loan"), ColLoan, TColumnKind::Money},
                         {QStringLiteral("Ghest"), ColInstalments, TColumnKind::Integer},
                         {QStringLiteral("Date"), ColLoanDate, TColumnKind::Date},
                         {QStringLiteral("RemainGhest"), ColInstalmentsLeft, TColumnKind::Integer}});
    dbgLoan->bind(qryLoan);
    dbgLoan->setMinimumHeight(220);   // room for several loans under the boxes
    ContentLayout->addWidget(dbgLoan, 1);

    // The bar: New, Save, Delete, Back.
    btnInsert->setToolTip(TipNew + QStringLiteral(" F1"));
    // The base window's Edit button serves as Save here, because onEdit writes the boxes; hence
    // the other tip and icon.
    btnEdit->setToolTip(TipSave + QStringLiteral(" F2"));
    btnEdit->setIcon(BaseIcon(QStringLiteral("ok")));

    m_record = new TLoadedRecord(dbgLoan, QStringLiteral("ID"), this);
    connect(m_record, &TLoadedRecord::loadRequested, this, &TfrmLoan::loadLoan);

    // activated fires only when the user picks an item, not when code changes the box. That is why
    // loadLoan and clearEntry set the code box themselves.
    connect(cmbPersonalName, qOverload<int>(&QComboBox::activated), this, [this] {
        const int code = FinanceUi::chosenPerson(cmbPersonalName);
        edtPersonalCode->setText(code > 0 ? QString::number(code) : QString());
    });
    // The code is read back from the person box instead of being copied from the picker, so both
    // boxes agree even if the choice was not taken.
    FinanceUi::connectPicker(this, btnSearch, FinanceUi::pnLoanEntry, [this](int code) {
        FinanceUi::choosePerson(cmbPersonalName, code);
        const int chosen = FinanceUi::chosenPerson(cmbPersonalName);
        edtPersonalCode->setText(chosen > 0 ? QString::number(chosen) : QString());
    });
    FinanceUi::connectPicker(this, btnSearch2, FinanceUi::pnLoanPayment,
                             [this](int code) { FinanceUi::choosePerson(cmbPersonalName2, code); });
    // textEdited reports typing only, so the setText inside normalise does not call it again.
    connect(edtLoan, &QLineEdit::textEdited, this, [this] { normalise(edtLoan, false); });
    connect(edtPersent, &QLineEdit::textEdited, this, [this] { normalise(edtPersent, false); });
    connect(edtGhest, &QLineEdit::textEdited, this, [this] { normalise(edtGhest, true); });
    // textChanged also fires for setText, so loading, clearing and normalising refresh the figures
    // as typing does.
    for (QLineEdit *box : {edtLoan, edtGhest, edtPersent, edtGhestPrice})
        connect(box, &QLineEdit::textChanged, this, &TfrmLoan::recompute);
    connect(btnPay, &QPushButton::clicked, this, &TfrmLoan::onPay);
    connect(btnUndoPayment, &QToolButton::clicked, this, &TfrmLoan::onUndoPayment);
    RegisterGovernedWindow(AccessFormId, this);
}

int TfrmLoan::loadedLoan() const
{
    return m_record->key();
}

void TfrmLoan::chooseCurrentLoan()
{
    m_record->loadCurrent();
}

// The take-back button copies the state of btnDelete, so ApplyUserAccess has to come first.
void TfrmLoan::applyRights()
{
    ApplyUserAccess(this, AccessFormId);
    // Taking a payment back removes a row, as Delete does.
    btnUndoPayment->setEnabled(btnDelete->isEnabled());
}

void TfrmLoan::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Starting anew then would wipe a half-typed loan.
    if (!event->spontaneous()) {
        applyRights();
        startNew();
    }
    TfrmBase::showEvent(event);
}

// Reopens the list and, for a standOn above 0, moves to that loan. Following is off meanwhile, so
// that the changing row is not taken for the user's choice and loaded over the boxes.
void TfrmLoan::openList(int standOn)
{
    m_record->setFollowing(false);
    OpenLoanList(qryLoan);
    dbgLoan->refresh();
    if (standOn > 0)
        dbgLoan->locate(QStringLiteral("ID"), standOn);
    m_record->setFollowing(true);
}

// Call this after clearEntry, not before: emptying the boxes runs recompute, which writes the
// instalment and final labels again.
void TfrmLoan::clearInfo()
{
    for (QLabel *l : {lblGhestPrice, lblRecived, lblRemainGhest, lblRemain, lblFinal, lblStartDate, lblLastDate,
                      lblLoanCount, lblUnsettled, lblState})
        l->clear();
    // Drops the coloured background that showLoanInfo gave the state label, which would otherwise
    // remain as an empty coloured bar.
    lblState->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    qryPayments.close();
    dbgPayments->refresh();
}

// Leaves the date alone; startNew and onEdit set it themselves. The code box needs its own clear
// because choosePerson does not raise activated.
void TfrmLoan::clearEntry()
{
    FinanceUi::choosePerson(cmbPersonalName, 0);
    edtPersonalCode->clear();
    edtLoan->clear();
    edtGhest->setText(kInstalmentsAtStart);
    edtPersent->clear();
}

void TfrmLoan::startNew()
{
    const QString today = TodaySolar();
    for (SolarDateEdit *d : {edtDate, edtDateGhest}) {
        d->hideCalendar();
        d->calendar()->setSelectedDate(today);
        d->setText(today);
    }
    // The persons and the list have separate guards, so a failure to fill the boxes does not keep
    // the loans from being opened.
    Guarded([this] {
        FinanceUi::fillPersons(m_dm, cmbPersonalName);
        FinanceUi::fillPersons(m_dm, cmbPersonalName2);
    });
    clearEntry();
    FinanceUi::choosePerson(cmbPersonalName2, 0);
    edtGhestPrice->clear();
    // From here loadedLoan() is 0, so a Save adds a loan instead of rewriting the one shown
    // before.
    m_record->forget();
    FormMode = fmNew;
    Guarded([this] { openList(); });
    clearInfo();
}

// Rewrites the box only when the normal form differs, so ordinary typing keeps its cursor. A
// replaced text is selected whole, and the next key typed overwrites it.
void TfrmLoan::normalise(QLineEdit *box, bool instalments)
{
    const QString normal = instalments ? NormalisedInstalmentsText(box->text()) : NormalisedAmountText(box->text());
    if (normal != box->text()) {
        box->setText(normal);
        box->selectAll();
    }
}

// Works from the boxes alone, saved or not. An empty box is accepted, but unreadable text in one
// of the three blanks both labels. With an amount, 12 instalments and no percent the figures are
// still computed; with an unreadable percent they disappear.
void TfrmLoan::recompute()
{
    const TNumberRead loan = ReadMoney(edtLoan->text());
    const TNumberRead ghest = ReadWholeNumber(edtGhest->text());
    const TNumberRead persent = ReadWholeNumber(edtPersent->text());
    std::optional<TLoanFigures> figures;
    if ((loan.ok() || loan.outcome == TNumberRead::Empty) && (ghest.ok() || ghest.outcome == TNumberRead::Empty)
        && (persent.ok() || persent.outcome == TNumberRead::Empty))
        figures = LoanFigures(loan.value, ghest.value, persent.value);
    lblGhestPrice->setText(figures ? moneyText(figures->instalment) : QString());
    lblFinal->setText(figures ? moneyText(figures->finalAmount) : QString());
}

// Reads the loan and the person's counts before touching a widget, so a failed read or a loan that
// is gone leaves the window as it was.
void TfrmLoan::loadLoan(int id)
{
    std::optional<TLoanState> loan;
    TPersonLoanCounts counts;
    if (!Guarded([&] {
            loan = LoadLoan(m_dm, id);
            if (loan)
                counts = LoanCountsOf(m_dm, loan->loan.PersonalCode);
        }))
        return;
    if (!loan)
        return;
    FormMode = fmEdit;
    lblLoanCount->setText(QString::number(counts.loans));
    lblUnsettled->setText(QString::number(counts.unsettled));
    FinanceUi::choosePerson(cmbPersonalName, loan->loan.PersonalCode);
    FinanceUi::choosePerson(cmbPersonalName2, loan->loan.PersonalCode);
    edtPersonalCode->setText(QString::number(loan->loan.PersonalCode));
    // Each of these setText calls may run recompute on a mix of old and new values; the call in
    // showLoanInfo settles the figures once all three boxes are filled.
    edtLoan->setText(FormatMoney(loan->loan.Loan));
    edtGhest->setText(QString::number(loan->loan.Ghest));
    edtPersent->setText(QString::number(loan->loan.Persent));
    edtDate->setText(loan->loan.Date);
    // The calendar is set along with the text because onEdit later puts the calendar's date back
    // into the box.
    edtDate->calendar()->setSelectedDate(loan->loan.Date);
    showLoanInfo(*loan);
    // Offers one full instalment as the next payment; the user may change it.
    edtGhestPrice->setText(FormatMoney(loan->figures.instalment));
}

// Instalment and final amount come from the boxes through recompute, the rest from the loan passed
// in. onPay and onUndoPayment call it without refilling the boxes, so unsaved edits there survive.
void TfrmLoan::showLoanInfo(const TLoanState &loan)
{
    recompute();
    lblRecived->setText(moneyText(loan.loan.Recived));
    // With a loan of 12,000,000 and 3,000,000 received, 9,000,000 remains.
    lblRemain->setText(moneyText(loan.loan.Loan - loan.loan.Recived));
    lblStartDate->setText(loan.loan.Date);
    lblLastDate->setText(loan.lastPaymentDate);
    lblRemainGhest->setText(QString::number(loan.loan.RemainGhest));
    // Nothing left or an overpayment both count as settled: 1,000 less 1,000 gives 0, settled;
    // 1,000 less 999 gives 1, unsettled.
    const bool settled = loan.loan.Loan - loan.loan.Recived < 1;
    lblState->setText(settled ? StateSettled : StateUnsettled);
    lblState->setStyleSheet(settled ? QStringLiteral("QLabel { font-weight: bold; color: white; background: #1e8c3a; }")
                                    : QStringLiteral("QLabel { font-weight: bold; color: white; background: #800000; }"));
    Guarded([&] { OpenLoanPayments(qryPayments, loan.id); });
    dbgPayments->refresh();
    dbgPayments->goLast();
}

void TfrmLoan::onInsert()
{
    startNew();
    cmbPersonalName->setFocus(Qt::OtherFocusReason);
}

// Passes the box texts on as typed; SaveLoan reads them and reports through its check. If the
// check fails, the boxes stay filled for correction.
void TfrmLoan::onEdit()
{
    TLoanInput in;
    in.personalCode = FinanceUi::chosenPerson(cmbPersonalName);
    in.amount = edtLoan->text();
    in.instalments = edtGhest->text();
    in.percent = edtPersent->text();
    in.date = edtDate->text();
    // Noted before the save because the message depends on it and forget() later resets the loaded
    // loan.
    const bool editing = loadedLoan() != 0;
    TLoanResult saved;
    if (!Guarded([&] { saved = SaveLoan(m_dm, editing ? loadedLoan() : 0, in); }))
        return;
    if (!saved.check.passed()) {
        ShowCheck(this, saved.check);
        return;
    }
    ShowMessage(editing ? MsgEditedDouble : MsgInserted, mtOk);
    clearEntry();
    edtDate->setText(edtDate->calendar()->selectedDate());
    m_record->forget();
    FormMode = fmNew;
    clearInfo();
    // The list ends on the saved loan while the boxes are empty and ready for the next one.
    Guarded([&] { openList(saved.id); });
}

void TfrmLoan::onPay()
{
    if (dbgLoan->isEmpty())
        return;
    // The loan in the boxes comes first; the list's current row counts only when none is loaded.
    // onDelete chooses in the same way.
    const int id = loadedLoan() != 0 ? loadedLoan() : m_record->currentKey();
    if (id == 0) {
        ShowMessage(MsgChooseLoan, mtWarning);
        return;
    }
    TLoanResult paid;
    if (!Guarded([&] { paid = PayInstalment(m_dm, id, edtDateGhest->text(), edtGhestPrice->text()); }))
        return;
    if (!paid.check.passed()) {
        ShowCheck(this, paid.check);
        return;
    }
    ShowMessage(MsgPaid, mtOk);
    FinanceUi::choosePerson(cmbPersonalName2, 0);
    edtGhestPrice->clear();
    Guarded([&] { openList(id); });
    // The information column describes the loan in the boxes, so it is refreshed only if that is
    // the loan just paid. A payment on a merely highlighted row leaves it alone.
    if (loadedLoan() == id)
        Guarded([&] {
            if (const std::optional<TLoanState> loan = LoadLoan(m_dm, id))
                showLoanInfo(*loan);
        });
}

// Accepts only the loaded loan, without falling back on the list's row as onPay does, because the
// history on screen belongs to the loaded one.
void TfrmLoan::onUndoPayment()
{
    const int id = loadedLoan();
    if (id == 0) {
        ShowMessage(MsgChooseLoan, mtWarning);
        return;
    }
    TLoanResult undone;
    if (!Guarded([&] { undone = TakeBackLastPayment(m_dm, id); }))
        return;
    if (!undone.check.passed()) {
        ShowCheck(this, undone.check);
        return;
    }
    ShowMessage(MsgPaymentTakenBack, mtOk);
    Guarded([&] { openList(id); });
    Guarded([&] {
        if (const std::optional<TLoanState> loan = LoadLoan(m_dm, id))
            showLoanInfo(*loan);
    });
}

void TfrmLoan::onDelete()
{
    if (!confirmDelete(fmLoan, dbgLoan->isEmpty()))
        return;
    const int id = loadedLoan() != 0 ? loadedLoan() : m_record->currentKey();
    // The test for 0 comes first, so DeleteLoan is not called without a loan.
    if (id == 0 || !Guarded([&] { DeleteLoan(m_dm, id); }))
        return;
    // Removing the row makes the list stand on another loan; with following off, that one is not
    // loaded.
    m_record->setFollowing(false);
    Guarded([&] { ResetDataset(qryLoan); });
    dbgLoan->refresh();
    m_record->setFollowing(true);
    m_record->forget();
    FormMode = fmNew;
    clearEntry();
    clearInfo();
    dbgLoan->view()->setFocus();
}
