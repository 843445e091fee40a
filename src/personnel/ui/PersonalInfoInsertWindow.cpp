/*
 * Enters a new person or edits a stored one on three tabs: personal data, wage items and contract.
 * The tab builders create the boxes through addText(), addNumber(), addCombo() and addDate(),
 * which file them in hashes by column name; loading, clearing, checking and saving then find them
 * there by the column tables of the record. The opener sets FormMode, and PersonalID for an edit,
 * before showing the window, which fills the combo boxes first and then loads or clears. A save
 * validates, checks the number and date boxes, collects a TPersonalMaper, writes it and closes.
 * Hiding the window emits closed() and returns it to the mode for a new person.
 */
#include "app/core/InputRules.h"
#include "personnel/ui/PersonalInfoInsertWindow.h"

#include "app/ui/NumberBoxes.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "common/Convert.h"
#include "common/NumberText.h"
#include "personnel/core/Dic.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "schedule/ui/PeriodShiftChooser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

using namespace PersonnelText;

namespace {

// The wage items that are amounts of money: all but the counts, ratios and years.
bool IsMoneyColumn(const QString &column)
{
    // These are wage columns too, but addNumber() gives them a plain signed box with no thousands
    // separators. A column outside PersonalWageColumns() is never money, whether it is listed here
    // or not.
    static const QStringList notMoney = {
        QStringLiteral("RewardRatio"), QStringLiteral("PremiumPercent"), QStringLiteral("JobGroup"),
        QStringLiteral("YearsOld"), QStringLiteral("YearsNew"),
    };
    return PersonalWageColumns().contains(column) && !notMoney.contains(column);
}

// Boxes of codes written with digits: they read left to right whole, at the right edge.
const QStringList &CodeColumns()
{
    // Listing a column here changes only how its box behaves and how wide it is. The box stays
    // among the text boxes, so its content is handled as text and not turned into a number.
    static const QStringList columns = {
        QStringLiteral("NationalCode"), QStringLiteral("NumberSh"), QStringLiteral("Tell"),
        QStringLiteral("HomeTell"), QStringLiteral("EnsuranceNum"), QStringLiteral("AccountNumber"),
        QStringLiteral("ShabaNumber"), QStringLiteral("CartBank"), QStringLiteral("ContractNumber"),
        QStringLiteral("NumberHealthCard"), QStringLiteral("NumberNoWrong"), QStringLiteral("NumberNoAddiction"),
        QStringLiteral("JobCode"),
    };
    return columns;
}

// The label of each box, by the column it fills.
const QHash<QString, QString> &labels()
{
    // CheckBoxes() uses these captions as well, to name the box that stopped a save. A new box
    // therefore needs its entry here even if its tab takes the label straight from a constant.
    static const QHash<QString, QString> l = {
        {QStringLiteral("PersonalCode"), LabelPersonalCode}, {QStringLiteral("Name"), LabelName},
        {QStringLiteral("LastName"), LabelLastName}, {QStringLiteral("FatherName"), LabelFatherName},
        {QStringLiteral("NationalCode"), LabelNationalCode}, {QStringLiteral("NumberSh"), LabelNumberSh},
        {QStringLiteral("Place"), LabelPlace}, {QStringLiteral("BirthDate"), LabelBirthDate},
        {QStringLiteral("Sex"), LabelSex}, {QStringLiteral("Married"), LabelMarried},
        {QStringLiteral("NumChild"), LabelNumChild}, {QStringLiteral("PepoleOfDependent"), LabelPepoleOfDependent},
        {QStringLiteral("Tell"), LabelTell}, {QStringLiteral("HomeTell"), LabelHomeTell},
        {QStringLiteral("Address"), LabelAddress}, {QStringLiteral("Description"), LabelDescription},
        {QStringLiteral("Education"), LabelEducation}, {QStringLiteral("FieldOfStudy"), LabelFieldOfStudy},
        {QStringLiteral("Insurance"), LabelInsurance}, {QStringLiteral("EmploymentType"), LabelEmploymentType},
        {QStringLiteral("Unit"), LabelUnit}, {QStringLiteral("Bank"), LabelBank},
        {QStringLiteral("WorkingTimeID"), QStringLiteral("دوره کاری پیش فرض")},
        {QStringLiteral("WorkingShiftID"), QStringLiteral("شیفت کاری پیش فرض")},
        {QStringLiteral("Schooling"), LabelSchooling}, {QStringLiteral("EnsuranceNum"), LabelEnsuranceNum},
        {QStringLiteral("Post"), LabelPost}, {QStringLiteral("JobCode"), LabelJobCode},
        {QStringLiteral("Nationality"), LabelNationality}, {QStringLiteral("ServisPlace"), LabelServisPlace},
        {QStringLiteral("AccountNumber"), LabelAccountNumber}, {QStringLiteral("ShabaNumber"), LabelShabaNumber},
        {QStringLiteral("CartBank"), LabelCartBank}, {QStringLiteral("ContractNumber"), LabelContractNumber},
        {QStringLiteral("DatePickerStart"), LabelDatePickerStart}, {QStringLiteral("DatePickerEnd"), LabelDatePickerEnd},
        {QStringLiteral("NumberHealthCard"), LabelNumberHealthCard},
        {QStringLiteral("EndDateHealthCard"), LabelEndDateHealthCard},
        {QStringLiteral("NumberNoWrong"), LabelNumberNoWrong}, {QStringLiteral("EndDateNoWrong"), LabelEndDateNoWrong},
        {QStringLiteral("NumberNoAddiction"), LabelNumberNoAddiction},
        {QStringLiteral("EndDateNoAddiction"), LabelEndDateNoAddiction},
        {QStringLiteral("BaseSalary"), LabelBaseSalary}, {QStringLiteral("BaseYears"), LabelBaseYears},
        {QStringLiteral("RightOfChildren"), LabelRightOfChildren}, {QStringLiteral("RightOfHome"), LabelRightOfHome},
        {QStringLiteral("RightOfInsurance"), LabelRightOfInsurance}, {QStringLiteral("Loan"), LabelLoan},
        {QStringLiteral("ProductionReward"), LabelProductionReward}, {QStringLiteral("Beans"), LabelBeans},
        {QStringLiteral("Help"), LabelHelp}, {QStringLiteral("Other"), LabelOther},
        {QStringLiteral("Additions"), LabelAdditions}, {QStringLiteral("Bon"), LabelBon},
        {QStringLiteral("RewardRatio"), LabelRewardRatio}, {QStringLiteral("PremiumPercent"), LabelPremiumPercent},
        {QStringLiteral("MissingAmount"), LabelMissingAmount}, {QStringLiteral("MissionAmountDay"), LabelMissionAmountDay},
        {QStringLiteral("MissionAmountHour"), LabelMissionAmountHour},
        {QStringLiteral("OvertimeAmount"), LabelOvertimeAmount},
        {QStringLiteral("HolydayOvertimeAmount"), LabelHolydayOvertimeAmount},
        {QStringLiteral("KasreKarAmount"), LabelKasreKarAmount}, {QStringLiteral("JobGroup"), LabelJobGroup},
        {QStringLiteral("YearsOld"), LabelYearsOld}, {QStringLiteral("YearsNew"), LabelYearsNew},
        {QStringLiteral("TotalMozd"), LabelTotalMozd},
    };
    return l;
}

// The reference list behind each combo box.
const QHash<QString, int> &comboKinds()
{
    // WorkingTimeID and WorkingShiftID are combo boxes too but are left out, because
    // FillPeriodShiftCombos() fills them from elsewhere. A column listed in ComboFillOrder must
    // have its kind here, or value() yields 0 and the wrong rows are selected.
    static const QHash<QString, int> k = {
        {QStringLiteral("Insurance"), dkInsurance}, {QStringLiteral("Unit"), dkUnit},
        {QStringLiteral("Education"), dkEducation}, {QStringLiteral("EmploymentType"), dkEmploymentType},
        {QStringLiteral("FieldOfStudy"), dkFieldOfStudy}, {QStringLiteral("Bank"), dkBank},
    };
    return k;
}

// The order the lists are filled in on show.
const QStringList ComboFillOrder = {QStringLiteral("Insurance"), QStringLiteral("Unit"),
                                    QStringLiteral("Education"), QStringLiteral("EmploymentType"),
                                    QStringLiteral("FieldOfStudy"), QStringLiteral("Bank")};

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// Places label/box pairs into `grid`, `columns` pairs a row.
class PairGrid {
public:
    // The caller keeps ownership of the layout; this object only remembers where the next pair
    // goes.
    PairGrid(QGridLayout *grid, int columns) : m_grid(grid), m_columns(columns) {}
    void add(QLabel *label, QWidget *box, int span = 1)
    {
        // A pair that does not fit in the rest of the row moves to the next one: with three
        // columns, a span of 3 at column 1 gives 1 + 3 > 3 and wraps. A span must not exceed the
        // number of columns.
        if (m_col + span > m_columns) {
            ++m_row;
            m_col = 0;
        }
        // Each pair takes two grid columns, label then box. The pair at column 2 lands in grid
        // columns 4 and 5; one with span 3 at column 0 has its label in 0 and its box over 3 * 2 -
        // 1 = 5 columns, 1 to 5.
        m_grid->addWidget(label, m_row, m_col * 2);
        m_grid->addWidget(box, m_row, m_col * 2 + 1, 1, span * 2 - 1);
        m_col += span;
        // Wrapping right after a full row keeps m_col below m_columns between calls, so newRow()
        // can tell a started row from an untouched one.
        if (m_col >= m_columns) {
            ++m_row;
            m_col = 0;
        }
    }
    // Does nothing at the start of a row, so calling it after a full row leaves no blank line.
    void newRow()
    {
        if (m_col > 0) {
            ++m_row;
            m_col = 0;
        }
    }

private:
    QGridLayout *m_grid;
    int m_columns;
    int m_row = 0;
    // Counted in pairs, not in grid columns.
    int m_col = 0;
};

// Prepares a grid for PairGrid with the same number of pairs. The layout comes back without a
// parent, so the caller has to add it to the layout of the page.
QGridLayout *pairLayout(QWidget *page, int columns)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // Only the box columns stretch, 1, 3 and 5 for three pairs, so the labels keep their natural
    // width.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    (void)page;
    return grid;
}

} // namespace

TfrmPersonalInfoInsert::TfrmPersonalInfoInsert(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
    , m_qryCombo(dm)
{
    setObjectName(QStringLiteral("frmPersonalInfoInsert"));
    setWindowTitle(PersonalEntryTitle);
    resize(1080, 640);
    PlaceholderPath = PlaceholderPhotoPath(QCoreApplication::applicationDirPath());

    pgcPersonal = new QTabWidget(Content);
    pgcPersonal->setObjectName(QStringLiteral("pgcPersonal"));
    // The builders also fill the hashes and m_calendarPages, so all three must have run before the
    // filters and connections below, which look things up there.
    pgcPersonal->addTab(buildPersonalTab(), TabPersonal);
    pgcPersonal->addTab(buildWageTab(), TabWage);
    pgcPersonal->addTab(buildContractTab(), TabContract);
    ContentLayout->addWidget(pgcPersonal, 1);

    // A click on the background of the first or the third tab closes any open calendar.
    for (QWidget *page : std::as_const(m_calendarPages))
        page->installEventFilter(this);

    // Connected once the boxes and edtTotalMozd exist, since updateTotalMozd() uses all of them
    // without a null check. The three names must be among PersonalWageColumns(), as that is where
    // their boxes come from.
    for (const QString &column : {QStringLiteral("JobGroup"), QStringLiteral("YearsOld"), QStringLiteral("YearsNew")})
        connect(m_numbers.value(column), &QLineEdit::textChanged, this, &TfrmPersonalInfoInsert::updateTotalMozd);

    setTabOrder(edtPersonalCode, edtName);
    setTabOrder(edtName, edtLastName);
}

QLineEdit *TfrmPersonalInfoInsert::addText(const QString &column)
{
    // Made without a parent; adding it to a page's layout gives it one. The object name, "edt"
    // plus the column, is what a failed check refers to.
    auto *box = new QLineEdit;
    box->setObjectName(QStringLiteral("edt") + column);
    if (CodeColumns().contains(column)) {
        MakeNumberBox(box, TNumberBoxKind::Code);
        // An IBAN is 26 characters: the box shows it whole.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("IR000000000000000000000000")) + 16);
    }
    m_texts.insert(column, box);
    return box;
}

QLineEdit *TfrmPersonalInfoInsert::addNumber(const QString &column)
{
    auto *box = new QLineEdit;
    box->setObjectName(QStringLiteral("edt") + column);
    // Amounts show thousands separators; counts, ratios and years are plain numbers.
    MakeNumberBox(box, IsMoneyColumn(column) ? TNumberBoxKind::Money : TNumberBoxKind::Signed);
    // A number box starts at 0 and ClearForNew() puts it back to 0, so an untouched box reads as a
    // number.
    box->setText(QStringLiteral("0"));
    m_numbers.insert(column, box);
    return box;
}

QComboBox *TfrmPersonalInfoInsert::addCombo(const QString &column)
{
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("cmb") + column);
    // The width follows the minimum of eight characters and not the longest entry, so a long name
    // in a reference list cannot push the three-column grid apart.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    m_combos.insert(column, box);
    return box;
}

SolarDateEdit *TfrmPersonalInfoInsert::addDate(const QString &column)
{
    auto *box = new SolarDateEdit;
    box->setObjectName(QStringLiteral("dtp") + column);
    // The inner line edit has a name of its own, and that is the one CheckBoxes() reports for a
    // bad date.
    box->lineEdit()->setObjectName(QStringLiteral("edt") + column);
    m_dates.insert(column, box);
    return box;
}

QWidget *TfrmPersonalInfoInsert::buildPersonalTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabPersonal"));
    // Marks the page as one holding date boxes; the constructor then watches it for clicks that
    // should close an open calendar.
    m_calendarPages << page;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(16);

    auto *grid = pairLayout(page, 3);
    PairGrid pairs(grid, 3);
    // Both helpers make the box, file it by column and place it after its label. They return
    // nothing, so a box needed later by pointer is fetched from the hash.
    const auto text = [&](const QString &column) { pairs.add(fieldLabel(labels().value(column), page), addText(column)); };
    const auto combo = [&](const QString &column) { pairs.add(fieldLabel(labels().value(column), page), addCombo(column)); };

    pairs.add(fieldLabel(LabelPersonalCode, page), edtPersonalCode = addText(QStringLiteral("PersonalCode")));
    // PersonalCode is not in CodeColumns(), so addText() has left it a plain box and the number
    // kind is set here.
    MakeNumberBox(edtPersonalCode, TNumberBoxKind::Whole);
    // The code box is not a text column of the record: it is read as a number.
    m_texts.remove(QStringLiteral("PersonalCode"));
    text(QStringLiteral("Name"));
    edtName = m_texts.value(QStringLiteral("Name"));
    text(QStringLiteral("LastName"));
    edtLastName = m_texts.value(QStringLiteral("LastName"));
    text(QStringLiteral("FatherName"));
    text(QStringLiteral("NationalCode"));
    text(QStringLiteral("NumberSh"));
    text(QStringLiteral("Place"));
    pairs.add(fieldLabel(LabelBirthDate, page), addDate(QStringLiteral("BirthDate")));
    text(QStringLiteral("Sex"));
    text(QStringLiteral("Nationality"));
    text(QStringLiteral("Married"));
    text(QStringLiteral("NumChild"));
    text(QStringLiteral("PepoleOfDependent"));
    text(QStringLiteral("Tell"));
    text(QStringLiteral("HomeTell"));
    text(QStringLiteral("Schooling"));
    combo(QStringLiteral("Education"));
    combo(QStringLiteral("FieldOfStudy"));
    combo(QStringLiteral("EmploymentType"));
    combo(QStringLiteral("Unit"));
    text(QStringLiteral("Post"));
    text(QStringLiteral("JobCode"));
    text(QStringLiteral("ServisPlace"));
    // The person's own period and shift: the device import files the person's days there.
    combo(QStringLiteral("WorkingTimeID"));
    combo(QStringLiteral("WorkingShiftID"));
    combo(QStringLiteral("Insurance"));
    text(QStringLiteral("EnsuranceNum"));
    combo(QStringLiteral("Bank"));
    text(QStringLiteral("AccountNumber"));
    text(QStringLiteral("ShabaNumber"));
    text(QStringLiteral("CartBank"));
    // The 31 pairs above fill rows 0 to 9 and leave one in row 10. Address then starts in row 11
    // and Description in row 12, each box reaching across the full width.
    pairs.newRow();
    pairs.add(fieldLabel(LabelAddress, page), addText(QStringLiteral("Address")), 3);
    pairs.add(fieldLabel(LabelDescription, page), addText(QStringLiteral("Description")), 3);
    auto *fields = new QVBoxLayout;
    fields->addLayout(grid);
    // The social-security list takes eight digits: a longer number is pointed out as it is typed.
    lblInsuranceNumberNote = new QLabel(NoteLongInsuranceNumber, page);
    lblInsuranceNumberNote->setObjectName(QStringLiteral("lblInsuranceNumberNote"));
    lblInsuranceNumberNote->setStyleSheet(QStringLiteral("color: #a4262c;"));
    lblInsuranceNumberNote->setWordWrap(true);
    lblInsuranceNumberNote->hide();
    fields->addWidget(lblInsuranceNumberNote);
    QLineEdit *insuranceNumber = m_texts.value(QStringLiteral("EnsuranceNum"));
    // textChanged also fires when the program sets the text, so the note is right after loading a
    // person and goes away when the boxes are cleared.
    connect(insuranceNumber, &QLineEdit::textChanged, this, [this](const QString &typed) {
        int digits = 0;
        for (QChar c : typed)
            digits += c.isDigit() ? 1 : 0;
        // Digits alone are counted, so separators do not matter: eight digits keep the note
        // hidden, nine show it. It is only a hint and does not stop the save.
        lblInsuranceNumberNote->setVisible(digits > 8);
    });
    fields->addStretch(1);
    row->addLayout(fields, 1);

    // The photo at the end side.
    auto *photo = new QGroupBox(PhotoCaption, page);
    photo->setObjectName(QStringLiteral("grpPhoto"));
    auto *photoLayout = new QVBoxLayout(photo);
    imgPersonal = new TPictureBox(photo);
    imgPersonal->setObjectName(QStringLiteral("imgPersonal"));
    imgPersonal->setFixedSize(168, 210);
    imgPersonal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    photoLayout->addWidget(imgPersonal, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    btnChoosePhoto = new QToolButton(photo);
    btnChoosePhoto->setObjectName(QStringLiteral("btnChoosePhoto"));
    btnChoosePhoto->setText(PhotoChoose);
    btnChoosePhoto->setIcon(PersonnelUi::Icon(QStringLiteral("photo")));
    btnChoosePhoto->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnChoosePhoto->setIconSize(QSize(22, 22));
    btnDefaultPhoto = new QToolButton(photo);
    btnDefaultPhoto->setObjectName(QStringLiteral("btnDefaultPhoto"));
    btnDefaultPhoto->setIcon(PersonnelUi::Icon(QStringLiteral("photo-reset")));
    btnDefaultPhoto->setIconSize(QSize(22, 22));
    buttons->addWidget(btnChoosePhoto, 1);
    buttons->addWidget(btnDefaultPhoto);
    photoLayout->addLayout(buttons);
    // Takes up the space left under the buttons, so the picture and its buttons stay together at
    // the top of the group.
    photoLayout->addStretch(1);
    row->addWidget(photo, 0, Qt::AlignTop);

    connect(btnChoosePhoto, &QToolButton::clicked, this,
            [this] { ChoosePictureInto(this, imgPersonal, PhotoCaption); });
    // Goes back to the placeholder instead of an empty box, the same picture a new person starts
    // with.
    connect(btnDefaultPhoto, &QToolButton::clicked, this, &TfrmPersonalInfoInsert::ShowPlaceholder);
    return page;
}

QWidget *TfrmPersonalInfoInsert::buildWageTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabWage"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(12, 12, 12, 12);
    auto *grid = pairLayout(page, 3);
    PairGrid pairs(grid, 3);
    // The wage boxes come from the column table, so a column added there appears here without
    // further code; it still needs a caption in labels().
    for (const QString &column : PersonalWageColumns())
        pairs.add(fieldLabel(labels().value(column), page), addNumber(column));
    edtTotalMozd = addNumber(QStringLiteral("TotalMozd"));
    // The total is worked out by updateTotalMozd() and not typed. With click focus the Tab key
    // passes over it, while the mouse can still select its text.
    edtTotalMozd->setReadOnly(true);
    edtTotalMozd->setFocusPolicy(Qt::ClickFocus);
    pairs.add(fieldLabel(LabelTotalMozd, page), edtTotalMozd);
    outer->addLayout(grid);
    outer->addStretch(1);
    return page;
}

QWidget *TfrmPersonalInfoInsert::buildContractTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabContract"));
    m_calendarPages << page;
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(12, 12, 12, 12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // The page uses five grid columns: label, number, letter date, label, end date. Columns 1 and
    // 4 take the spare width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    int row = 0;
    grid->addWidget(fieldLabel(LabelContractNumber, page), row, 0);
    // Spans the number and the letter-date column, so its edge lines up with the certificate rows,
    // which use the two separately.
    grid->addWidget(addText(QStringLiteral("ContractNumber")), row, 1, 1, 2);
    ++row;
    grid->addWidget(fieldLabel(LabelDatePickerStart, page), row, 0);
    grid->addWidget(addDate(QStringLiteral("DatePickerStart")), row, 1, 1, 2);
    grid->addWidget(fieldLabel(LabelDatePickerEnd, page), row, 3);
    grid->addWidget(addDate(QStringLiteral("DatePickerEnd")), row, 4);
    ++row;

    // Each certificate: letter number and letter date under one label, then valid-until.
    const struct { QString number, date, end, numberLabel, endLabel; } certificates[] = {
        {QStringLiteral("NumberHealthCard"), QStringLiteral("DateHealthCard"), QStringLiteral("EndDateHealthCard"),
         LabelNumberHealthCard, LabelEndDateHealthCard},
        {QStringLiteral("NumberNoWrong"), QStringLiteral("DateNoWrong"), QStringLiteral("EndDateNoWrong"),
         LabelNumberNoWrong, LabelEndDateNoWrong},
        {QStringLiteral("NumberNoAddiction"), QStringLiteral("DateNoAddiction"), QStringLiteral("EndDateNoAddiction"),
         LabelNumberNoAddiction, LabelEndDateNoAddiction},
    };
    // Fills rows 2 to 4, after the contract number in row 0 and the contract dates in row 1. The
    // letter date has no label of its own, being read together with the number beside it.
    for (const auto &c : certificates) {
        grid->addWidget(fieldLabel(c.numberLabel, page), row, 0);
        grid->addWidget(addText(c.number), row, 1);
        grid->addWidget(addDate(c.date), row, 2);
        grid->addWidget(fieldLabel(c.endLabel, page), row, 3);
        grid->addWidget(addDate(c.end), row, 4);
        ++row;
    }
    outer->addLayout(grid);
    outer->addStretch(1);
    return page;
}

void TfrmPersonalInfoInsert::FillCombos()
{
    // One query object serves the lists in turn; each reads the Dic_tbl rows whose Parent is the
    // kind of that combo box, showing Comment and keeping ID as the key.
    for (const QString &column : ComboFillOrder)
        FillDualComboBox(m_qryCombo, m_combos.value(column), QStringLiteral("Dic_tbl"), QStringLiteral("Comment"),
                         QStringLiteral("ID"), QStringLiteral("Parent = %1").arg(comboKinds().value(column)));
    FillPeriodShiftCombos(m_qryCombo.dm(), m_combos.value(QStringLiteral("WorkingTimeID")), m_combos.value(QStringLiteral("WorkingShiftID")));
}

void TfrmPersonalInfoInsert::ShowPlaceholder()
{
    // If the placeholder file cannot be loaded the box is emptied, so the photo shown before does
    // not stay and get saved with another person.
    if (!imgPersonal->loadJpegFile(PlaceholderPath))
        imgPersonal->clearPicture();
}

void TfrmPersonalInfoInsert::ClearForNew()
{
    // The code box keeps what the opener put in it.
    for (QLineEdit *box : std::as_const(m_texts))
        box->clear();
    for (QLineEdit *box : std::as_const(m_numbers))
        box->setText(QStringLiteral("0"));
    // Read once, so the date boxes agree even if midnight passes while they are being filled.
    const QString today = TodaySolar();
    for (SolarDateEdit *box : std::as_const(m_dates))
        box->setText(today);
    // Key 0 stands for no choice, the same value FillMaper() gets from ComboKeyOrZero() for a box
    // without one.
    for (QComboBox *box : std::as_const(m_combos))
        SetComboKey(box, 0);
    ShowPlaceholder();
}

// Puts a stored record into the boxes. The combo boxes must have been filled before, because their
// entries are picked here by key or by name.
void TfrmPersonalInfoInsert::ShowMaper(const TPersonalMaper &m)
{
    edtPersonalCode->setText(QString::number(m.PersonalCode));
    // A text column shown as a combo box has no entry in m_texts and is passed over here; the
    // reference lists are set further down.
    for (const auto &c : PersonalTextColumns())
        if (QLineEdit *box = m_texts.value(QLatin1String(c.column)))
            box->setText(m.*(c.member));
    for (const auto &c : PersonalIntColumns())
        if (QLineEdit *box = m_numbers.value(QLatin1String(c.column)))
            box->setText(QString::number(m.*(c.member)));
    for (const auto &c : PersonalAmountColumns())
        if (QLineEdit *box = m_numbers.value(QLatin1String(c.column)))
            box->setText(QString::number(m.*(c.member)));
    // Used without a null check, so each column in PersonalDateColumns() needs a box made with
    // addDate().
    for (const auto &c : PersonalDateColumns())
        m_dates.value(QLatin1String(c.column))->setText(m.*(c.text));
    // Each list by the ID kept, so a renamed entry shows its new name; a stored name that no
    // entry carries is shown as it is, never blanked.
    using PersonnelUi::SetComboKeyOrName;
    SetComboKeyOrName(m_combos.value(QStringLiteral("Education")), m.EducationID, m.Education);
    SetComboKeyOrName(m_combos.value(QStringLiteral("FieldOfStudy")), m.FieldOfStudyID, m.FieldOfStudy);
    SetComboKeyOrName(m_combos.value(QStringLiteral("Insurance")), m.InsuranceID, m.Insurance);
    SetComboKeyOrName(m_combos.value(QStringLiteral("EmploymentType")), m.EmploymentTypeID, m.EmploymentType);
    SetComboKeyOrName(m_combos.value(QStringLiteral("Unit")), m.untID, m.unt);
    SetComboKeyOrName(m_combos.value(QStringLiteral("Bank")), m.BankID, m.Bank);
    // These two have only a key in the record and no stored name to fall back on, unlike the lists
    // above.
    SetComboKey(m_combos.value(QStringLiteral("WorkingTimeID")), m.WorkingTimeID);
    SetComboKey(m_combos.value(QStringLiteral("WorkingShiftID")), m.WorkingShiftID);
    // Never the photo of the person shown before.
    if (m.Image.isEmpty() || !imgPersonal->setJpeg(m.Image))
        ShowPlaceholder();
}

bool TfrmPersonalInfoInsert::LoadPersonalInfo()
{
    // The leading :: is needed: without it the name would be found in the class first and mean
    // this very method, which takes no arguments.
    const std::optional<TPersonalMaper> person = ::LoadPersonalInfo(m_dm, PersonalID);
    if (!person) {
        ShowMessage(MsgPersonalNotFound, mtWarning);
        return false;
    }
    ShowMaper(*person);
    return true;
}

void TfrmPersonalInfoInsert::showEvent(QShowEvent *event)
{
    TfrmBaseInsert::showEvent(event);
    // When the window system shows the window again, after minimising for instance, the rest is
    // skipped; it would replace typed data with the stored record or with empty boxes.
    if (event->spontaneous())
        return;
    hideCalendars();
    // Runs before loading or clearing, since both select entries in these lists. Filling them on
    // each show also brings in entries added to the reference lists meanwhile.
    FillCombos();
    edtPersonalCode->setFocus();
    if (FormMode == fmEdit) {
        // Stays false both when the person is missing and when the load fails inside Guarded(), so
        // either case closes the window instead of leaving an edit without a record.
        bool found = false;
        Guarded([&] { found = LoadPersonalInfo(); });
        if (!found)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    } else {
        ClearForNew();
    }
}

void TfrmPersonalInfoInsert::hideEvent(QHideEvent *event)
{
    TfrmBaseInsert::hideEvent(event);
    if (event->spontaneous())
        return;
    hideCalendars();
    // Sent before FormMode is reset, so a directly connected receiver can still see whether an
    // edit or a new entry has ended.
    Q_EMIT closed();
    // PersonalID is left alone, but outside fmEdit it is not used: the next show starts a new
    // person unless the opener sets the mode again.
    FormMode = fmNew;
}

bool TfrmPersonalInfoInsert::eventFilter(QObject *watched, QEvent *event)
{
    // Only the watched pages count. The press is passed on to the base class and not swallowed, so
    // closing a calendar costs the user no click.
    if (event->type() == QEvent::MouseButtonPress && m_calendarPages.contains(qobject_cast<QWidget *>(watched)))
        hideCalendars();
    return TfrmBaseInsert::eventFilter(watched, event);
}

void TfrmPersonalInfoInsert::hideCalendars()
{
    for (SolarDateEdit *box : std::as_const(m_dates))
        box->hideCalendar();
}

// Works from the raw text of three boxes on each change, also while ShowMaper() or ClearForNew()
// is setting them, so the total follows loaded values as well as typed ones.
void TfrmPersonalInfoInsert::updateTotalMozd()
{
    edtTotalMozd->setText(QString::number(TotalMozdOf(m_numbers.value(QStringLiteral("JobGroup"))->text(),
                                                      m_numbers.value(QStringLiteral("YearsOld"))->text(),
                                                      m_numbers.value(QStringLiteral("YearsNew"))->text())));
}

// Returns the first failure found, trying the counts, then the amounts, then the dates.
// FillMaper() takes the numbers without looking at how reading them went, so this check has to
// pass before it.
TCheck TfrmPersonalInfoInsert::CheckBoxes() const
{
    // Every number and date box in the order of the tabs: no number, a number too large for
    // its column, or no real date stops the save with a message naming the box.
    // Counts hold 32 bits, amounts 64 (up to the largest amount a payslip keeps).
    QVector<QPair<QString, qint64>> boxes;
    // Each column is paired with its own upper limit, so one loop can check both widths of number.
    for (const auto &c : PersonalIntColumns())
        boxes.push_back({QLatin1String(c.column), std::numeric_limits<int>::max()});
    for (const auto &c : PersonalAmountColumns())
        boxes.push_back({QLatin1String(c.column), LargestAmount});
    for (const auto &[column, largest] : boxes) {
        QLineEdit *box = m_numbers.value(column);
        // A column of the record that has no box in this window cannot be mistyped and is skipped.
        if (!box)
            continue;
        const TNumberRead read = ReadMoney(box->text(), true, largest);
        if (read.outcome == TNumberRead::NotANumber)
            return TCheck::fail(InputText::notANumber(labels().value(column)), box->objectName());
        // The limit is applied to both signs: for a count 2147483647 and -2147483647 pass, while
        // -2147483648 is refused.
        if (read.outcome == TNumberRead::TooLarge || read.value < -largest)
            return TCheck::fail(InputText::tooLarge(labels().value(column)), box->objectName());
    }
    for (const auto &c : PersonalDateColumns()) {
        const QString column = QLatin1String(c.column);
        SolarDateEdit *box = m_dates.value(column);
        const TCheck date = CheckDateBox(box->dateText(), labels().value(column), box->lineEdit()->objectName());
        if (!date.passed())
            return date;
    }
    return TCheck::pass();
}

// Collects the boxes into a fresh record, the counterpart of ShowMaper(). It reports no errors, so
// onOk() runs the checks first.
TPersonalMaper TfrmPersonalInfoInsert::FillMaper() const
{
    TPersonalMaper m;
    // Outside an edit the ID is forced to 0, since PersonalID may still hold the person edited
    // last.
    m.PersonalID = FormMode == fmEdit ? PersonalID : 0;
    m.FormWageID = 0;
    m.PersonalCode = int(ReadWholeNumber(edtPersonalCode->text()).value);
    for (const auto &c : PersonalTextColumns()) {
        const QString column = QLatin1String(c.column);
        // The combo box is looked up first, so a column shown as a list takes the text of its
        // selected entry, or an empty string when nothing is selected.
        if (QComboBox *combo = m_combos.value(column))
            m.*(c.member) = combo->currentIndex() < 0 ? QString() : combo->currentText();
        else if (QLineEdit *box = m_texts.value(column))
            m.*(c.member) = box->text();
    }
    for (const auto &c : PersonalIntColumns()) {
        const QString column = QLatin1String(c.column);
        if (QLineEdit *box = m_numbers.value(column))
            m.*(c.member) = int(ReadMoney(box->text(), true, std::numeric_limits<int>::max()).value);
    }
    for (const auto &c : PersonalAmountColumns()) {
        if (QLineEdit *box = m_numbers.value(QLatin1String(c.column)))
            m.*(c.member) = ReadMoney(box->text(), true, LargestAmount).value;
    }
    // The key is stored beside the name taken above. ShowMaper() needs both: the key to follow a
    // renamed entry, the name for when no entry matches.
    m.EducationID = ComboKeyOrZero(m_combos.value(QStringLiteral("Education")));
    m.FieldOfStudyID = ComboKeyOrZero(m_combos.value(QStringLiteral("FieldOfStudy")));
    m.InsuranceID = ComboKeyOrZero(m_combos.value(QStringLiteral("Insurance")));
    m.EmploymentTypeID = ComboKeyOrZero(m_combos.value(QStringLiteral("EmploymentType")));
    m.untID = ComboKeyOrZero(m_combos.value(QStringLiteral("Unit")));
    m.BankID = ComboKeyOrZero(m_combos.value(QStringLiteral("Bank")));
    m.WorkingTimeID = ComboKeyOrZero(m_combos.value(QStringLiteral("WorkingTimeID")));
    m.WorkingShiftID = ComboKeyOrZero(m_combos.value(QStringLiteral("WorkingShiftID")));
    for (const auto &c : PersonalDateColumns()) {
        // Text and number are derived from one reading of the box, so the two forms of a date in
        // the record cannot disagree.
        const QString text = m_dates.value(QLatin1String(c.column))->dateText();
        m.*(c.text) = text;
        m.*(c.number) = DateTextToInt(text);
    }
    m.Image = imgPersonal->jpeg();
    m.TotalLeaveHour = TotalLeaveHourZero;
    return m;
}

void TfrmPersonalInfoInsert::onOk()
{
    // The names and the code are checked first, with the database at hand. The list passed to
    // ShowCheck() maps each field to its box, while the later CheckBoxes() result already carries
    // the object name of the box.
    const TCheck check = PersonalValidation(m_dm, FormMode, edtName->text(), edtLastName->text(),
                                                     edtPersonalCode->text(), PersonalCode);
    if (!check.passed()) {
        ShowCheck(this, check,
                  {{PersonalFields::Name, edtName},
                   {PersonalFields::LastName, edtLastName},
                   {PersonalFields::PersonalCode, edtPersonalCode}});
        return;
    }
    const TCheck boxes = CheckBoxes();
    if (!boxes.passed()) {
        ShowCheck(this, boxes);
        return;
    }
    // The record is collected inside the guard too, and the confirmation follows the write
    // directly, so it appears only if the write did not throw.
    const bool written = Guarded([this] {
        const TPersonalMaper maper = FillMaper();
        if (FormMode == fmEdit) {
            EditPersonal(m_dm, maper);
            ShowMessage(MsgPersonalEdited, mtOk);
        } else {
            InsertPersonal(m_dm, maper);
            ShowMessage(MsgPersonalInserted, mtOk);
        }
    });
    // After a failed write the window stays open with its boxes untouched for another try. Closing
    // leads through hideEvent(), which tells the opener and resets the mode.
    if (written)
        close();
}
