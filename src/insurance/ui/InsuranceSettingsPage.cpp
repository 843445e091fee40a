/*
 * Builds the form for the social-security settings, fills it from the stored settings and turns it
 * back into a settings record. The constructor creates empty widgets; load() puts the stored
 * values into them, check() reports the first wrong entry, and save() stores what collect() reads.
 * The widgets hold the state between these calls, so edits live in the boxes until save(). check()
 * has to pass before collect() or save(), as neither of those tests whether a text could be read.
 */
#include "insurance/ui/InsuranceSettingsPage.h"

#include "app/ui/NumberBoxes.h"
#include "app/ui/Ports.h"
#include "common/NumberText.h"
#include "insurance/core/InsuranceTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString LblWorkshopCode = QStringLiteral("کد کارگاه :");
const QString LblWorkshopName = QStringLiteral("نام کارگاه :");
const QString LblEmployer = QStringLiteral("نام کارفرما :");
const QString LblWorkshopAddress = QStringLiteral("نشانی کارگاه :");
const QString LblListNumber = QStringLiteral("شماره لیست :");
const QString LblContractRow = QStringLiteral("ردیف پیمان :");
const QString LblWorkerShare = QStringLiteral("سهم بیمه کارگر (درصد) :");
const QString LblEmployerShare = QStringLiteral("سهم بیمه کارفرما (درصد) :");
const QString LblUnemploymentShare = QStringLiteral("بیمه بیکاری (درصد) :");
const QString LblCeilings = QStringLiteral("سقف دستمزد روزانه مشمول بیمه :");
const QString ColYear = QStringLiteral("سال");
const QString ColCeiling = QStringLiteral("سقف روزانه (ریال)");
const QString BtnAddYear = QStringLiteral("افزودن سال");
const QString BtnRemoveYear = QStringLiteral("حذف سال");
// check() shows these messages, so a limit changed there needs its wording changed here: shares
// run from 0 to 100, years are accepted from 1300 to 1999, and a ceiling must be above zero.
const QString MsgShare = QStringLiteral("لطفا سهم را به صورت عددی صحیح از 0 تا 100 وارد نمایید");
const QString MsgYear = QStringLiteral("لطفا سال را به صورت چهار رقم (مانند 1404) وارد نمایید");
const QString MsgYearTwice = QStringLiteral("سقف هر سال را یک بار وارد نمایید");
const QString MsgCeiling = QStringLiteral("لطفا سقف دستمزد روزانه را به صورت عددی صحیح و بزرگ‌تر از صفر وارد نمایید");
} // namespace

// The data module is kept by reference and used again in load() and save(), so it must outlive the
// page.
TInsuranceSettingsPage::TInsuranceSettingsPage(TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("tabInsurance"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(9);
    int line = 0;
    auto add = [&](const char *name, const QString &caption, int column = 0) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        form->addWidget(label, line, column);
        form->addWidget(edit, line, column + 1);
        if (column == 2)
            ++line;
        return edit;
    };
    edtWorkshopCode = add("edtWorkshopCode", LblWorkshopCode);
    edtListNumber = add("edtListNumber", LblListNumber, 2);
    edtWorkshopName = add("edtWorkshopName", LblWorkshopName);
    edtContractRow = add("edtContractRow", LblContractRow, 2);
    edtEmployer = add("edtEmployer", LblEmployer);
    edtWorkerShare = add("edtWorkerShare", LblWorkerShare, 2);
    edtWorkshopAddress = add("edtWorkshopAddress", LblWorkshopAddress);
    edtEmployerShare = add("edtEmployerShare", LblEmployerShare, 2);
    edtUnemploymentShare = add("edtUnemploymentShare", LblUnemploymentShare, 2);
    // load() and collect() copy these three as text rather than as numbers, so neither drops
    // leading zeros.
    for (QLineEdit *code : {edtWorkshopCode, edtListNumber, edtContractRow})
        MakeNumberBox(code, TNumberBoxKind::Code);
    for (QLineEdit *share : {edtWorkerShare, edtEmployerShare, edtUnemploymentShare}) {
        MakeNumberBox(share, TNumberBoxKind::Whole);
        share->setMaximumWidth(90);
    }
    // QLineEdit applies these limits to setText() too, so load() shows a longer stored text cut to
    // its limit.
    edtWorkshopCode->setMaxLength(10);
    edtListNumber->setMaxLength(12);
    edtContractRow->setMaxLength(3);
    edtWorkshopName->setMaxLength(30);
    edtEmployer->setMaxLength(30);
    edtWorkshopAddress->setMaxLength(40);
    form->setColumnStretch(1, 1);
    layout->addLayout(form);

    auto *ceilingsTitle = new QLabel(LblCeilings, this);
    layout->addWidget(ceilingsTitle);
    auto *ceilingsRow = new QHBoxLayout;
    grdCeilings = new QTableWidget(0, 2, this);
    grdCeilings->setObjectName(QStringLiteral("grdCeilings"));
    grdCeilings->setHorizontalHeaderLabels({ColYear, ColCeiling});
    grdCeilings->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdCeilings->verticalHeader()->hide();
    grdCeilings->setMaximumWidth(420);
    grdCeilings->setMinimumHeight(150);
    ceilingsRow->addWidget(grdCeilings);
    auto *buttons = new QVBoxLayout;
    btnAddCeilingYear = new QToolButton(this);
    btnAddCeilingYear->setObjectName(QStringLiteral("btnAddCeilingYear"));
    btnAddCeilingYear->setText(BtnAddYear);
    btnRemoveCeilingYear = new QToolButton(this);
    btnRemoveCeilingYear->setObjectName(QStringLiteral("btnRemoveCeilingYear"));
    btnRemoveCeilingYear->setText(BtnRemoveYear);
    buttons->addWidget(btnAddCeilingYear);
    buttons->addWidget(btnRemoveCeilingYear);
    buttons->addStretch(1);
    ceilingsRow->addLayout(buttons);
    ceilingsRow->addStretch(1);
    layout->addLayout(ceilingsRow);
    layout->addStretch(1);

    connect(btnAddCeilingYear, &QToolButton::clicked, this, [this] {
        // The year after the last one listed, its figure to be typed.
        int last = 0;
        // The highest year counts, not the bottom row, since the rows may stand in any order: 1404
        // above 1402 offers 1405. A missing cell is read as empty text.
        for (int r = 0; r < grdCeilings->rowCount(); ++r)
            last = qMax(last, int(ReadWholeNumber(grdCeilings->item(r, 0) ? grdCeilings->item(r, 0)->text() : QString()).value));
        // When no year above 0 is found, the new row starts at 1404. The ceiling of 0 makes
        // addCeilingRow() leave that cell blank for typing.
        addCeilingRow(last > 0 ? last + 1 : 1404, 0);
        grdCeilings->setCurrentCell(grdCeilings->rowCount() - 1, 1);
        grdCeilings->editItem(grdCeilings->item(grdCeilings->rowCount() - 1, 1));
    });
    connect(btnRemoveCeilingYear, &QToolButton::clicked, this, [this] {
        if (grdCeilings->currentRow() >= 0)
            grdCeilings->removeRow(grdCeilings->currentRow());
    });
}

// Appends a row and gives it both items at once, because insertRow() creates cells without items
// and collect() reads the items without a null test. A ceiling of 0 or less is shown as a blank
// cell.
void TInsuranceSettingsPage::addCeilingRow(int year, qint64 ceiling)
{
    const int r = grdCeilings->rowCount();
    grdCeilings->insertRow(r);
    auto *yearItem = new QTableWidgetItem(QString::number(year));
    yearItem->setTextAlignment(Qt::AlignCenter);
    auto *ceilingItem = new QTableWidgetItem(ceiling > 0 ? FormatMoney(ceiling) : QString());
    ceilingItem->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
    grdCeilings->setItem(r, 0, yearItem);
    grdCeilings->setItem(r, 1, ceilingItem);
}

void TInsuranceSettingsPage::load()
{
    const TInsuranceSettings s = LoadInsuranceSettings(m_dm);
    edtWorkshopCode->setText(s.workshopCode);
    edtWorkshopName->setText(s.workshopName);
    edtEmployer->setText(s.employer);
    edtWorkshopAddress->setText(s.address);
    edtListNumber->setText(s.listNumber);
    edtContractRow->setText(s.contractRow);
    edtWorkerShare->setText(QString::number(s.workerShare));
    edtEmployerShare->setText(QString::number(s.employerShare));
    edtUnemploymentShare->setText(QString::number(s.unemploymentShare));
    // Clears the earlier rows first, so a second load() does not list the years twice.
    grdCeilings->setRowCount(0);
    for (auto it = s.ceilings.begin(); it != s.ceilings.end(); ++it)
        addCeilingRow(it.key(), it.value());
}

bool TInsuranceSettingsPage::check()
{
    for (QLineEdit *share : {edtWorkerShare, edtEmployerShare, edtUnemploymentShare})
        if (!ReadWholeNumber(share->text(), 100).ok()) {
            ShowMessage(MsgShare, mtWarning);
            share->setFocus();
            return false;
        }
    // The years accepted so far. A row enters after passing its tests, so the later of two equal
    // years is the one reported: with rows 1403, 1404 and 1403, the third gets MsgYearTwice.
    QSet<qint64> years;
    for (int r = 0; r < grdCeilings->rowCount(); ++r) {
        const QString yearText = grdCeilings->item(r, 0) ? grdCeilings->item(r, 0)->text() : QString();
        const QString ceilingText = grdCeilings->item(r, 1) ? grdCeilings->item(r, 1)->text() : QString();
        const TNumberRead year = ReadWholeNumber(yearText, 1999);
        const TNumberRead ceiling = ReadMoney(ceilingText, false, LargestAmount);
        QString message;
        int column = 0;
        // The order of the tests matters: a year is looked up among the others once it is known to
        // be valid, and the ceiling is tested last, the one case that moves the cursor to column
        // 1.
        if (!year.ok() || year.value < 1300) {
            message = MsgYear;
        } else if (years.contains(year.value)) {
            message = MsgYearTwice;
        } else if (!ceiling.ok() || ceiling.value == 0) {
            message = MsgCeiling;
            column = 1;
        }
        if (!message.isEmpty()) {
            ShowMessage(message, mtWarning);
            grdCeilings->setFocus();
            grdCeilings->setCurrentCell(r, column);
            return false;
        }
        years.insert(year.value);
    }
    return true;
}

// Reads the boxes with the same limits as check(), so that both read a text alike. It starts from
// a default record: a setting without a line here would be saved with its default value, so a new
// one needs a line in load() and in collect().
TInsuranceSettings TInsuranceSettingsPage::collect() const
{
    TInsuranceSettings s;
    s.workshopCode = edtWorkshopCode->text().trimmed();
    s.workshopName = edtWorkshopName->text().trimmed();
    s.employer = edtEmployer->text().trimmed();
    s.address = edtWorkshopAddress->text().trimmed();
    s.listNumber = edtListNumber->text().trimmed();
    s.contractRow = edtContractRow->text().trimmed();
    s.workerShare = int(ReadWholeNumber(edtWorkerShare->text(), 100).value);
    s.employerShare = int(ReadWholeNumber(edtEmployerShare->text(), 100).value);
    s.unemploymentShare = int(ReadWholeNumber(edtUnemploymentShare->text(), 100).value);
    // insert() replaces the value of an equal key, so a year listed twice would keep the lower
    // row's ceiling; check() rules that out beforehand.
    for (int r = 0; r < grdCeilings->rowCount(); ++r)
        s.ceilings.insert(int(ReadWholeNumber(grdCeilings->item(r, 0)->text(), 1999).value),
                          ReadMoney(grdCeilings->item(r, 1)->text(), false, LargestAmount).value);
    return s;
}

void TInsuranceSettingsPage::save()
{
    SaveInsuranceSettings(m_dm, collect());
}
