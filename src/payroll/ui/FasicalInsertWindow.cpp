/*
 * Runs the window in which a payslip is computed, corrected by hand and saved. The boxes hold the
 * working copy: ComputePayslip and Load spread a TFasicalMaper over them through fill, and
 * FinalSums and Save collect it again through ReadMaper. Typing runs the rules set up in
 * connectRules, where an input changes its amount and the amount changes the sums. m_loading
 * silences these rules while code fills the boxes, and m_tooLarge keeps the amounts that could not
 * be computed. The build methods must come before connectRules, which connects the boxes they
 * create.
 */
#include "payroll/ui/FasicalInsertWindow.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "payroll/core/PayrollTexts.h"
#include "payroll/core/PayslipEngine.h"
#include "payroll/ui/PayrollFields.h"
#include "payroll/ui/PayrollUi.h"
#include "personnel/core/People.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "app/ui/Ports.h"
#include "schedule/core/Durations.h"
#include "schedule/ui/PeriodShiftChooser.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

using namespace PayrollText;
using namespace PayslipMath;

namespace {

// AlignLeading follows the layout direction, so in a right-to-left window the caption stands at
// the right.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    return l;
}

QLabel *sign(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A side-panel value: large, centred, in a framed box.
QLabel *sideValue(const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignCenter);
    // Numbers keep their left-to-right order inside a right-to-left window, so a minus sign or the
    // colon of a time stays in its place.
    l->setLayoutDirection(Qt::LeftToRight);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() + 2);
    f.setBold(true);
    l->setFont(f);
    l->setMinimumHeight(30);
    l->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #c8d2da; border-radius: 3px; }"));
    return l;
}

} // namespace

// Keeps references to the data module and the list, so both must outlive the window. Load later
// reads the payslip to edit from the list's current row.
TfrmFasicalInsert::TfrmFasicalInsert(TDM &dm, TQuery &list, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
    , m_list(list)
{
    setObjectName(QStringLiteral("frmFasicalInsert"));
    setWindowTitle(Title);

    buildHeader();
    auto *middle = new QHBoxLayout;
    middle->setSpacing(10);
    pgcFasical = new QTabWidget(Content);
    pgcFasical->setObjectName(QStringLiteral("pgcFasical"));
    pgcFasical->addTab(buildBaseTab(), TabBase);
    pgcFasical->addTab(buildWorkTab(), TabWork);
    middle->addWidget(pgcFasical, 1);
    middle->addWidget(buildSidePanel());
    ContentLayout->addLayout(middle, 1);

    btnCompute = addBarButton(QStringLiteral("btnCompute"), PayrollUi::Icon(QStringLiteral("compute")), HintCompute,
                              BarSide::Start);
    Compute = addWindowAction(QStringLiteral("Compute"), QKeySequence(Qt::CTRL | Qt::Key_J), btnCompute);
    connect(btnCompute, &QToolButton::clicked, this, &TfrmFasicalInsert::ComputePayslip);
    // Pressing the button is the one case where an overflow of the sums is reported in a message.
    // When the sums follow typing, FinalSums just records the error and shows dashes, so no box
    // interrupts the user.
    connect(btnFinalSums, &QPushButton::clicked, this, [this] {
        FinalSums();
        if (!m_sumsError.isEmpty())
            ShowMessage(m_sumsError, mtWarning);
    });

    connectRules();
    // The source of the worked quantities is a replaceable function; by default it evaluates the
    // range from the database.
    quantitiesSource = [this](qint64 code, qint64 period, qint64 shift, const QString &from, const QString &to) {
        return EvaluateRange(m_dm, code, period, shift, from, to);
    };
    // Comes last, as it finds the boxes through the widget tree, where the two tabs have to be in
    // place already.
    clearFields();
}


void TfrmFasicalInsert::buildHeader()
{
    pnlHeader = new QFrame(Content);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(pnlHeader);
    grid->setHorizontalSpacing(8);

    cmbWorkingTime = new QComboBox(pnlHeader);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingTime->setMinimumWidth(180);
    cmbWorkingShift = new QComboBox(pnlHeader);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    cmbWorkingShift->setMinimumWidth(180);
    grid->addWidget(caption(LblPeriodShift, pnlHeader), 0, 0);
    grid->addWidget(cmbWorkingTime, 0, 1, 1, 2);
    grid->addWidget(cmbWorkingShift, 0, 3, 1, 2);

    edtPersonalCode = new QLineEdit(pnlHeader);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    edtPersonalCode->setLayoutDirection(Qt::LeftToRight);
    edtPersonalCode->setAlignment(Qt::AlignCenter);
    edtPersonalCode->setMaximumWidth(90);
    cmbPersonalName = new QComboBox(pnlHeader);
    cmbPersonalName->setObjectName(QStringLiteral("cmbPersonalName"));
    cmbPersonalName->setMinimumWidth(180);
    btnSearchPersonal = new QToolButton(pnlHeader);
    btnSearchPersonal->setObjectName(QStringLiteral("btnSearchPersonal"));
    btnSearchPersonal->setIcon(PersonnelUi::Icon(QStringLiteral("search")));
    btnSearchPersonal->setAutoRaise(true);
    grid->addWidget(caption(LblPerson, pnlHeader), 1, 0);
    grid->addWidget(edtPersonalCode, 1, 1);
    grid->addWidget(cmbPersonalName, 1, 2, 1, 2);
    grid->addWidget(btnSearchPersonal, 1, 4, Qt::AlignLeading);

    edtStartDate = new SolarDateEdit(pnlHeader);
    edtStartDate->lineEdit()->setObjectName(QStringLiteral("edtStartDate"));
    edtFinishDate = new SolarDateEdit(pnlHeader);
    edtFinishDate->lineEdit()->setObjectName(QStringLiteral("edtFinishDate"));
    grid->addWidget(caption(LblRangeFrom, pnlHeader), 2, 0);
    grid->addWidget(edtStartDate, 2, 1, 1, 2);
    grid->addWidget(sign(LblTo, pnlHeader), 2, 3);
    grid->addWidget(edtFinishDate, 2, 4);
    grid->setColumnStretch(5, 1);
    ContentLayout->addWidget(pnlHeader);

    // A click on the header panel or the banner closes the two calendars.
    pnlHeader->installEventFilter(this);
    Band->installEventFilter(this);

    // Shows the key of the chosen person, or nothing when none is chosen. It is connected to two
    // signals: currentIndexChanged also covers choices made by code, and activated also fires when
    // the same person is picked again, which restores a code that was typed over.
    auto fillCode = [this] {
        const int code = ComboKeyOrZero(cmbPersonalName);
        edtPersonalCode->setText(code > 0 ? QString::number(code) : QString());
    };
    connect(cmbPersonalName, &QComboBox::activated, this, fillCode);
    connect(cmbPersonalName, &QComboBox::currentIndexChanged, this, fillCode);
    // A code typed in the box chooses that person.
    connect(edtPersonalCode, &QLineEdit::editingFinished, this, [this] {
        // Text that is not a positive number leaves the chosen person as it was.
        bool ok = false;
        const int code = edtPersonalCode->text().trimmed().toInt(&ok);
        if (ok && code > 0)
            SetComboKey(cmbPersonalName, code);
    });
    connect(btnSearchPersonal, &QToolButton::clicked, this, [this] {
        // PickPerson gives no value when nobody was picked, and the header then stays unchanged.
        if (const auto code = PickPerson(this))
            choosePerson(*code);
    });
}

QWidget *TfrmFasicalInsert::buildBaseTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int row = 0;
    // label | value | × | factor | unit | = | amount
    auto line = [&](const QString &text, TNumberEdit *value, TNumberEdit *factor, const QString &unit,
                    TNumberEdit *amount) {
        grid->addWidget(caption(text, page), row, 0);
        grid->addWidget(value, row, 1);
        // Without a factor the row is just a caption and a value, and the unit and amount
        // arguments are ignored; the plain allowances and deductions use it so.
        if (factor) {
            grid->addWidget(sign(Times, page), row, 2);
            grid->addWidget(factor, row, 3);
            if (!unit.isEmpty())
                grid->addWidget(sign(unit, page), row, 4);
            grid->addWidget(sign(Equals, page), row, 5);
            grid->addWidget(amount, row, 6);
        }
        ++row;
    };
    auto n = [page](const char *name) { return new TNumberEdit(QLatin1String(name), page); };
    edtBaseSallery = n("edtBaseSallery");
    edtTotalDay = n("edtTotalDay");
    edtTotalBaseSalary = n("edtTotalBaseSalary");
    edtBaseYears = n("edtBaseYears");
    edtTotalDay2 = n("edtTotalDay2");
    edtTotalBaseYears = n("edtTotalBaseYears");
    edtBimeSallery = n("edtBimeSallery");
    edtPercentBimeSallery = n("edtPercentBimeSallery");
    edtTotalBimeSallery = n("edtTotalBimeSallery");
    edtRewardPrice = n("edtRewardPrice");
    edtRatioReward = n("edtRatioReward");
    edtTotalReward = n("edtTotalReward");
    edtHomeSallery = n("edtHomeSallery");
    edtGrocery = n("edtGrocery");
    edtChildSallery = n("edtChildSallery");
    edtOtherAdd = n("edtOtherAdd");
    edtOtherFraction = n("edtOtherFraction");
    edtVam = n("edtVam");
    edtMosaedeFraction = n("edtMosaedeFraction");
    for (TNumberEdit *days : {edtTotalDay, edtTotalDay2, edtPercentBimeSallery, edtRatioReward})
        days->setMaximumWidth(70);
    // These boxes hold sums of money; day counts, the insurance percentage and the bonus ratio are
    // left out.
    for (TNumberEdit *amount : {edtBaseSallery, edtTotalBaseSalary, edtBaseYears, edtTotalBaseYears, edtBimeSallery,
                                edtTotalBimeSallery, edtRewardPrice, edtTotalReward, edtHomeSallery, edtGrocery,
                                edtChildSallery, edtOtherAdd, edtOtherFraction, edtVam, edtMosaedeFraction})
        amount->setMoney(true);

    // The row counter advances inside the lambda, so the order of these calls is the order on the
    // page, and the note takes the row after them.
    line(LineBaseSallery, edtBaseSallery, edtTotalDay, Day, edtTotalBaseSalary);
    line(LineBaseYears, edtBaseYears, edtTotalDay2, Day, edtTotalBaseYears);
    line(LineBime, edtBimeSallery, edtPercentBimeSallery, Percent, edtTotalBimeSallery);
    line(LineReward, edtRewardPrice, edtRatioReward, QString(), edtTotalReward);
    line(LineHome, edtHomeSallery, nullptr, {}, nullptr);
    line(LineGrocery, edtGrocery, nullptr, {}, nullptr);
    line(LineChild, edtChildSallery, nullptr, {}, nullptr);
    line(LineOtherAdd, edtOtherAdd, nullptr, {}, nullptr);
    line(LineOtherFraction, edtOtherFraction, nullptr, {}, nullptr);
    line(LineVam, edtVam, nullptr, {}, nullptr);
    line(LineMosaede, edtMosaedeFraction, nullptr, {}, nullptr);

    edtUnderText = new QLineEdit(page);
    edtUnderText->setObjectName(QStringLiteral("edtUnderText"));
    grid->addWidget(caption(LineUnderText, page), row, 0);
    grid->addWidget(edtUnderText, row, 1, 1, 6);
    // The empty row below the note takes the spare height, and the unused column 7 the spare
    // width, so the boxes stay together at the top.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(7, 1);
    return page;
}

QWidget *TfrmFasicalInsert::buildWorkTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto n = [page](const char *name) { return new TNumberEdit(QLatin1String(name), page); };
    auto d = [page](const char *name) { return new TDurationEdit(QLatin1String(name), page); };
    edtLeaveDay = n("edtLeaveDay");
    edtLeaveHour = d("edtLeaveHour");
    edtDayLeaveRafte = n("edtDayLeaveRafte");
    edtHourLeaveRafte = d("edtHourLeaveRafte");
    edtLeaveDayMazad = n("edtLeaveDayMazad");
    edtLeaveHourMazad = d("edtLeaveHourMazad");
    edtDayLeaveMande = n("edtDayLeaveMande");
    edtHourLeaveMande = d("edtHourLeaveMande");
    edtMissionHour = d("edtMissionHour");
    edtRatioMissionHour = n("edtRatioMissionHour");
    edtPriceMissionHour = n("edtPriceMissionHour");
    edtMissionDay = n("edtMissionDay");
    edtRatioMissionDay = n("edtRatioMissionDay");
    edtPriceMissionDay = n("edtPriceMissionDay");
    edtGhayBat = n("edtGhayBat");
    edtRatioGhayBat = n("edtRatioGhayBat");
    edtPriceGhayBat = n("edtPriceGhayBat");
    edtEzafekar = d("edtEzafekar");
    edtRatioEzafekar = n("edtRatioEzafekar");
    edtPriceEzafekar = n("edtPriceEzafekar");
    edtEzafekarHoliday = d("edtEzafekarHoliday");
    edtRatioEzafekarHoliday = n("edtRatioEzafekarHoliday");
    edtPriceEzafekarHoliday = n("edtPriceEzafekarHoliday");
    edtKasreKar = d("edtKasreKar");
    edtRatioKasreKar = n("edtRatioKasreKar");
    edtPriceKasreKar = n("edtPriceKasreKar");
    // The rates per hour or day and the amounts they give.
    for (TNumberEdit *amount : {edtRatioMissionHour, edtPriceMissionHour, edtRatioMissionDay, edtPriceMissionDay,
                                edtRatioGhayBat, edtPriceGhayBat, edtRatioEzafekar, edtPriceEzafekar,
                                edtRatioEzafekarHoliday, edtPriceEzafekarHoliday, edtRatioKasreKar, edtPriceKasreKar})
        amount->setMoney(true);
    // The balances follow from the allowance and the leave taken.
    for (QLineEdit *computed : {static_cast<QLineEdit *>(edtLeaveDayMazad), static_cast<QLineEdit *>(edtDayLeaveMande),
                                static_cast<QLineEdit *>(edtLeaveHourMazad), static_cast<QLineEdit *>(edtHourLeaveMande)}) {
        // The user cannot type in these four or tab into them; applyLeaveDays and applyLeaveHours
        // write them, and so does fill.
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit *days : {static_cast<QLineEdit *>(edtLeaveDay), static_cast<QLineEdit *>(edtDayLeaveRafte),
                            static_cast<QLineEdit *>(edtLeaveDayMazad), static_cast<QLineEdit *>(edtDayLeaveMande),
                            static_cast<QLineEdit *>(edtMissionDay), static_cast<QLineEdit *>(edtGhayBat)})
        days->setMaximumWidth(90);

    int row = 0;
    // Lays out a leave row: days, the day sign, then hours. It shares the row counter with the
    // priced rows below, which therefore continue under the four leave rows.
    auto leave = [&](const QString &text, QLineEdit *days, QLineEdit *hours) {
        grid->addWidget(caption(text, page), row, 0);
        grid->addWidget(days, row, 1);
        grid->addWidget(sign(Day, page), row, 2);
        grid->addWidget(hours, row, 3);
        ++row;
    };
    leave(LineLeaveAllowed, edtLeaveDay, edtLeaveHour);
    leave(LineLeaveTaken, edtDayLeaveRafte, edtHourLeaveRafte);
    leave(LineLeaveExcess, edtLeaveDayMazad, edtLeaveHourMazad);
    leave(LineLeaveLeft, edtDayLeaveMande, edtHourLeaveMande);

    // Quantity times rate gives amount. The quantity is a plain QLineEdit here because some rows
    // count days and others hold a duration.
    auto priced = [&](const QString &text, QLineEdit *quantity, TNumberEdit *rate, TNumberEdit *amount) {
        grid->addWidget(caption(text, page), row, 0);
        grid->addWidget(quantity, row, 1);
        grid->addWidget(sign(Times, page), row, 2);
        grid->addWidget(rate, row, 3);
        grid->addWidget(sign(Equals, page), row, 4);
        grid->addWidget(amount, row, 5);
        ++row;
    };
    priced(LineMissionHour, edtMissionHour, edtRatioMissionHour, edtPriceMissionHour);
    priced(LineMissionDay, edtMissionDay, edtRatioMissionDay, edtPriceMissionDay);
    priced(LineGhayBat, edtGhayBat, edtRatioGhayBat, edtPriceGhayBat);
    priced(LineEzafekar, edtEzafekar, edtRatioEzafekar, edtPriceEzafekar);
    priced(LineEzafekarHoliday, edtEzafekarHoliday, edtRatioEzafekarHoliday, edtPriceEzafekarHoliday);
    priced(LineKasreKar, edtKasreKar, edtRatioKasreKar, edtPriceKasreKar);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(6, 1);
    return page;
}

QWidget *TfrmFasicalInsert::buildSidePanel()
{
    auto *panel = new QFrame(Content);
    panel->setObjectName(QStringLiteral("pnlSide"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(210);
    auto *box = new QVBoxLayout(panel);
    box->setSpacing(4);
    auto add = [&](const QString &text, QLabel *value) {
        box->addWidget(caption(text, panel));
        box->addWidget(value);
        box->addSpacing(6);
    };
    lblTotalDay = sideValue(QStringLiteral("lblTotalDay"), panel);
    lblPresence = sideValue(QStringLiteral("lblPresence"), panel);
    lblPositivePrice = sideValue(QStringLiteral("lblPositivePrice"), panel);
    lblNegativePrice = sideValue(QStringLiteral("lblNegativePrice"), panel);
    add(SideDays, lblTotalDay);
    add(SidePresence, lblPresence);
    add(SideEarnings, lblPositivePrice);
    add(SideDeductions, lblNegativePrice);

    pnlTotalPrice = new QFrame(panel);
    pnlTotalPrice->setObjectName(QStringLiteral("pnlTotalPrice"));
    pnlTotalPrice->setAutoFillBackground(true);
    auto *net = new QVBoxLayout(pnlTotalPrice);
    auto *netCaption = new QLabel(SideNet, pnlTotalPrice);
    netCaption->setAlignment(Qt::AlignCenter);
    lblTotalPrice = new QLabel(QStringLiteral("0"), pnlTotalPrice);
    lblTotalPrice->setObjectName(QStringLiteral("lblTotalPrice"));
    lblTotalPrice->setAlignment(Qt::AlignCenter);
    lblTotalPrice->setLayoutDirection(Qt::LeftToRight);
    QFont f = lblTotalPrice->font();
    f.setPointSizeF(f.pointSizeF() + 4);
    f.setBold(true);
    lblTotalPrice->setFont(f);
    net->addWidget(netCaption);
    net->addWidget(lblTotalPrice);
    box->addWidget(pnlTotalPrice);
    box->addStretch(1);

    btnFinalSums = new QPushButton(BtnFinalSums, panel);
    btnFinalSums->setObjectName(QStringLiteral("btnFinalSums"));
    // In a dialog, an auto-default button can be pressed by the Enter key; this one reacts to a
    // direct press.
    btnFinalSums->setAutoDefault(false);
    box->addWidget(btnFinalSums);
    // Needs both the panel and its label, so it runs after they are created.
    setNet(0);
    return panel;
}

QColor TfrmFasicalInsert::netPanelColor() const
{
    return pnlTotalPrice->palette().color(QPalette::Window);
}

void TfrmFasicalInsert::setNet(qint64 net)
{
    // Text and colour change together, so the panel's colour tells the sign of the net. Zero
    // counts as not negative.
    lblTotalPrice->setText(Money::grouped(net));
    QPalette p = pnlTotalPrice->palette();
    p.setColor(QPalette::Window, net < 0 ? netNegativeColor() : netColor());
    p.setColor(QPalette::WindowText, Qt::white);
    pnlTotalPrice->setPalette(p);
}

// ---- amount rules -------------------------------------------------------------------------

void TfrmFasicalInsert::applyRule(TNumberEdit *amount, const QString &line, const std::function<qint64()> &rule)
{
    // While fill or clearFields runs, the boxes hold a mixture of old and new values, and an
    // amount computed from them would overwrite the one being loaded.
    if (m_loading)
        return;
    try {
        // The rule runs before the box is touched. If it throws, the catch below records the line
        // and empties the box. The record goes when the rule next succeeds, or when fill or
        // clearFields empties the whole map; until then Save refuses.
        amount->setValue(rule());
        m_tooLarge.remove(amount);
    } catch (const EAmountTooLarge &) {
        // Shown empty; the save names the line.
        m_tooLarge.insert(amount, line);
        amount->clear();
    }
}

void TfrmFasicalInsert::applyLeaveDays()
{
    if (m_loading)
        return;
    // One balance gives both results, what is left of the allowance and what was taken beyond it,
    // so the two boxes change together.
    const TLeaveDays b = LeaveDaysBalance(edtLeaveDay->value(), edtDayLeaveRafte->value());
    edtDayLeaveMande->setValue(b.left);
    edtLeaveDayMazad->setValue(b.excess);
}

void TfrmFasicalInsert::applyLeaveHours()
{
    // While the allowed hours are not acceptable, the last balance stays on show instead of one
    // made from a half-typed time.
    if (m_loading || !AllowedLeaveHoursAccepted(edtLeaveHour->text()))
        return;
    const TLeaveMinutes b = LeaveMinutesBalance(edtLeaveHour->minutes(), edtHourLeaveRafte->minutes());
    edtHourLeaveMande->setMinutes(b.left);
    edtLeaveHourMazad->setMinutes(b.excess);
}

void TfrmFasicalInsert::connectRules()
{
    // One row of the table: the amount box, the core's line that computes it, the boxes whose
    // change starts it, a function for the quantity and the box of the rate.
    struct Rule {
        TNumberEdit *amount;
        TAmountLine line;
        QList<QLineEdit *> inputs;
        std::function<qint64()> quantity;
        TNumberEdit *rate;
    };
    // The boxes of each line; the amount itself is the core's rule for that line.
    auto count = [](TNumberEdit *box) { return [box] { return box->value(); }; };
    // Like count, this returns a function that reads the box when the rule runs, not when the
    // table is built. Durations go to LineAmount in minutes, and the line tells it how they are
    // priced.
    auto minutes = [](TDurationEdit *box) { return [box] { return box->minutes(); }; };
    const QList<Rule> rules = {
        {edtTotalBaseSalary, TAmountLine::BaseSalary, {edtBaseSallery, edtTotalDay}, count(edtTotalDay), edtBaseSallery},
        {edtTotalBaseYears, TAmountLine::BaseYears, {edtBaseYears, edtTotalDay2}, count(edtTotalDay2), edtBaseYears},
        {edtTotalBimeSallery, TAmountLine::Insurance, {edtBimeSallery, edtPercentBimeSallery}, count(edtBimeSallery),
         edtPercentBimeSallery},
        {edtTotalReward, TAmountLine::Reward, {edtRewardPrice, edtRatioReward}, count(edtRewardPrice), edtRatioReward},
        {edtPriceMissionDay, TAmountLine::MissionDay, {edtMissionDay, edtRatioMissionDay}, count(edtMissionDay),
         edtRatioMissionDay},
        {edtPriceGhayBat, TAmountLine::Absence, {edtGhayBat, edtRatioGhayBat}, count(edtGhayBat), edtRatioGhayBat},
        {edtPriceMissionHour, TAmountLine::MissionHour, {edtMissionHour, edtRatioMissionHour}, minutes(edtMissionHour),
         edtRatioMissionHour},
        {edtPriceEzafekar, TAmountLine::Overtime, {edtEzafekar, edtRatioEzafekar}, minutes(edtEzafekar), edtRatioEzafekar},
        {edtPriceEzafekarHoliday, TAmountLine::HolidayOvertime, {edtEzafekarHoliday, edtRatioEzafekarHoliday},
         minutes(edtEzafekarHoliday), edtRatioEzafekarHoliday},
        {edtPriceKasreKar, TAmountLine::Deficit, {edtKasreKar, edtRatioKasreKar}, minutes(edtKasreKar), edtRatioKasreKar},
    };
    // Each amount follows every field it is made of, so an amount never disagrees with its
    // quantity and rate unless the user typed it last.
    for (const Rule &rule : rules)
        for (QLineEdit *input : rule.inputs)
            connect(input, &QLineEdit::textChanged, this,
                    [this, rule] {
                        // The lambda holds its own copy of the rule, because the table is a local
                        // that ends with this method. Values are read at the moment of the change:
                        // a new number of days is multiplied by whatever rate its box holds then.
                        applyRule(rule.amount, AmountLineName(rule.line),
                                  [rule] { return LineAmount(rule.line, rule.quantity(), rule.rate->value()); });
                    });

    // Days and hours are balanced separately; hours are not carried over into days here.
    connect(edtLeaveDay, &QLineEdit::textChanged, this, &TfrmFasicalInsert::applyLeaveDays);
    connect(edtDayLeaveRafte, &QLineEdit::textChanged, this, &TfrmFasicalInsert::applyLeaveDays);
    connect(edtHourLeaveRafte, &QLineEdit::textChanged, this, &TfrmFasicalInsert::applyLeaveHours);
    // The allowed hours wait for editingFinished, as a time is incomplete while it is being typed.
    // A box also loses focus when its window closes, so a hidden window neither warns nor
    // recomputes.
    connect(edtLeaveHour, &QLineEdit::editingFinished, this, [this] {
        if (m_loading || !isVisible())
            return;
        if (checkAllowedHours())
            applyLeaveHours();
    });
    // The other durations: minutes above 59 are refused when the box is left.
    for (TDurationEdit *duration : {edtHourLeaveRafte, edtMissionHour, edtEzafekar, edtEzafekarHoliday, edtKasreKar})
        connect(duration, &QLineEdit::editingFinished, this, [this, duration] {
            if (m_loading || !isVisible())
                return;
            const QString t = duration->text();
            // Takes what follows the colon: "08:75" gives 75 and is refused, "08:45" gives 45 and
            // passes. A text without a colon gives an empty part, which reads as 0.
            if (t.section(u':', 1).toInt() > 59) {
                ShowMessage(MsgWrongHour, mtWarning);
                duration->setFocus();
            }
        });

    // The sums follow every amount they add up.
    for (TNumberEdit *amount : {edtChildSallery, edtHomeSallery, edtTotalReward, edtGrocery, edtOtherAdd,
                                edtPriceMissionHour, edtPriceMissionDay, edtPriceEzafekar, edtPriceEzafekarHoliday,
                                edtTotalBimeSallery, edtTotalBaseSalary, edtTotalBaseYears, edtVam,
                                edtMosaedeFraction, edtOtherFraction, edtPriceGhayBat, edtPriceKasreKar, edtTotalDay})
        connect(amount, &QLineEdit::textChanged, this, [this] {
            // edtTotalDay is in the list because FinalSums also writes the day label. The rules
            // were connected earlier and Qt calls slots in the order of connection, so when the
            // days change, the base salary is already recomputed when the sums are added.
            if (!m_loading)
                FinalSums();
        });
}

// ---- show, load -----------------------------------------------------------------------------

void TfrmFasicalInsert::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Reloading then would throw away what the user had typed.
    if (!event->spontaneous()) {
        // The lists come before Load, because fill selects the person, period and shift by their
        // keys in these combos.
        reloadLists();
        lblTotalDay->setText(QStringLiteral("0"));
        lblPresence->setText(QStringLiteral("00:00"));
        lblPositivePrice->setText(QStringLiteral("0"));
        lblNegativePrice->setText(QStringLiteral("0"));
        setNet(0);
        Load();
        // fill and clearFields keep the rules silent, so the sums have to be added up explicitly
        // afterwards.
        FinalSums();
    }
    TfrmBaseInsert::showEvent(event);
}

bool TfrmFasicalInsert::eventFilter(QObject *watched, QEvent *event)
{
    // The press is just observed: the event goes on to the base class, and the click still reaches
    // its target.
    if ((watched == pnlHeader || watched == Band) && event->type() == QEvent::MouseButtonPress) {
        edtStartDate->hideCalendar();
        edtFinishDate->hideCalendar();
    }
    return TfrmBaseInsert::eventFilter(watched, event);
}

void TfrmFasicalInsert::reloadLists()
{
    FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
    FillPersonComboBox(cmbPersonalName, ListPeople(m_dm));
}

void TfrmFasicalInsert::clearFields()
{
    // Setting a box to 0 changes its text and would start the rules box by box. With everything at
    // zero no amount is too large, so the map is emptied as well.
    m_loading = true;
    for (TNumberEdit *box : findChildren<TNumberEdit *>())
        box->setValue(0);
    for (TDurationEdit *box : findChildren<TDurationEdit *>())
        box->setMinutes(0);
    edtUnderText->clear();
    m_loading = false;
    m_tooLarge.clear();
}

void TfrmFasicalInsert::Load()
{
    // Editing needs an open list with a row to read. Otherwise the window falls through to a new
    // payslip, even if it was asked to edit.
    if (FormMode == fmEdit && m_list.isOpen() && !m_list.isEmpty()) {
        FiscalID = m_list.asInteger(QStringLiteral("FiscalID"));
        fill(FasicalFromQuery(m_list));
        // The insurance and bonus amounts follow their stored base and rate.
        applyRule(edtTotalBimeSallery, LineBime, [this] {
            return LineAmount(TAmountLine::Insurance, edtBimeSallery->value(), edtPercentBimeSallery->value());
        });
        applyRule(edtTotalReward, LineReward,
                  [this] { return LineAmount(TAmountLine::Reward, edtRewardPrice->value(), edtRatioReward->value()); });
        return;
    }
    FormMode = fmNew;
    // Forgets the payslip edited before, so its key cannot be taken for the new one's.
    FiscalID = 0;
    clearFields();
    // The presence total belongs to the last computation: a new payslip has none yet.
    lblPresence->setText(QStringLiteral("00:00"));
    SetComboKey(cmbWorkingTime, 0);
    SetComboKey(cmbWorkingShift, 0);
    SetComboKey(cmbPersonalName, 0);
    edtPersonalCode->clear();
    const QString today = Date_CurrentDate(dbSolar);
    edtStartDate->setText(today);
    edtFinishDate->setText(today);
}

void TfrmFasicalInsert::fill(const TFasicalMaper &m)
{
    // Stored amounts are shown as they are, including those typed by hand, since no rule runs
    // until the flag is cleared. The sums are silenced too, so callers run FinalSums afterwards.
    m_loading = true;
    SetComboKey(cmbWorkingTime, int(m.WorkingTimeID));
    SetComboKey(cmbWorkingShift, int(m.WorkingShiftID));
    SetComboKey(cmbPersonalName, int(m.PersonalCode));
    // Written after the combo's choice, because the combo's own handler also writes this box and
    // would replace the text.
    edtPersonalCode->setText(m.PersonalCode > 0 ? QString::number(m.PersonalCode) : QString());
    edtStartDate->setText(m.StartDate);
    edtFinishDate->setText(m.FinishDate);

    edtBaseSallery->setValue(m.BaseSallery);
    edtTotalDay->setValue(m.TotalDay);
    // Both day boxes show the one stored TotalDay; ReadMaper takes it back from edtTotalDay.
    edtTotalDay2->setValue(m.TotalDay);
    edtTotalBaseSalary->setValue(m.TotalBaseSalary);
    edtBaseYears->setValue(m.BaseYears);
    edtTotalBaseYears->setValue(m.TotalBaseYears);
    edtBimeSallery->setValue(m.BimeSallery);
    edtPercentBimeSallery->setValue(m.PercentBimeSallery);
    edtTotalBimeSallery->setValue(m.TotalBimeSallery);
    edtRewardPrice->setValue(m.Reward);
    edtRatioReward->setValue(m.RatioReward);
    edtTotalReward->setValue(m.TotalReward);
    edtHomeSallery->setValue(m.HomeSallery);
    edtGrocery->setValue(m.Grocery);
    edtChildSallery->setValue(m.ChildSallery);
    edtOtherAdd->setValue(m.OtherAdd);
    edtOtherFraction->setValue(m.OtherFraction);
    edtVam->setValue(m.Vam);
    edtMosaedeFraction->setValue(m.MosaedeFraction);
    edtUnderText->setText(m.UnderText);

    edtLeaveDay->setValue(m.LeaveDay);
    edtLeaveHour->setText(m.LeaveHour);
    edtDayLeaveRafte->setValue(m.DayLeaveRafte);
    edtHourLeaveRafte->setText(m.HourLeaveRafte);
    edtLeaveDayMazad->setValue(m.LeaveDayMazad);
    edtLeaveHourMazad->setText(m.LeaveHourMazad);
    edtDayLeaveMande->setValue(m.DayLeaveMande);
    edtHourLeaveMande->setText(m.HourLeaveMande);
    edtMissionHour->setText(m.MissionHour);
    edtRatioMissionHour->setValue(m.RatioMissionHour);
    edtPriceMissionHour->setValue(m.PriceMissionHour);
    edtMissionDay->setValue(m.MissionDay);
    edtRatioMissionDay->setValue(m.RatioMissionDay);
    edtPriceMissionDay->setValue(m.PriceMissionDay);
    edtGhayBat->setValue(m.GhayBat);
    edtRatioGhayBat->setValue(m.RatioGhayBat);
    edtPriceGhayBat->setValue(m.PriceGhayBat);
    edtEzafekar->setText(m.Ezafekar);
    edtRatioEzafekar->setValue(m.RatioEzafekar);
    edtPriceEzafekar->setValue(m.PriceEzafekar);
    edtEzafekarHoliday->setText(m.EzafekarHoliday);
    edtRatioEzafekarHoliday->setValue(m.RatioEzafekarHoliday);
    edtPriceEzafekarHoliday->setValue(m.PriceEzafekarHoliday);
    edtKasreKar->setText(m.KasreKar);
    edtRatioKasreKar->setValue(m.RatioKasreKar);
    edtPriceKasreKar->setValue(m.PriceKasreKar);
    m_loading = false;
    // The amounts now come from the payslip just shown, so records of earlier failures no longer
    // apply.
    m_tooLarge.clear();
}

TFasicalMaper TfrmFasicalInsert::ReadMaper() const
{
    // Gathers what the boxes hold without checking it, so it can serve FinalSums in the middle of
    // typing. The earnings, deductions and net have no boxes and are not set here; ApplyFinalSums
    // fills them.
    TFasicalMaper m;
    m.PersonalCode = ComboKeyOrZero(cmbPersonalName);
    m.WorkingTimeID = ComboKeyOrZero(cmbWorkingTime);
    m.WorkingShiftID = ComboKeyOrZero(cmbWorkingShift);
    m.StartDate = edtStartDate->text();
    m.FinishDate = edtFinishDate->text();
    // A half-typed date becomes 0 instead of going through the conversion. Save has already
    // refused such dates through checkDates.
    m.intStartDate = IsSolarDate(m.StartDate) ? intDate(m.StartDate).toLongLong() : 0;
    m.intFinishDate = IsSolarDate(m.FinishDate) ? intDate(m.FinishDate).toLongLong() : 0;

    m.BaseSallery = edtBaseSallery->value();
    m.TotalDay = edtTotalDay->value();
    m.TotalBaseSalary = edtTotalBaseSalary->value();
    m.BaseYears = edtBaseYears->value();
    m.TotalBaseYears = edtTotalBaseYears->value();
    m.BimeSallery = edtBimeSallery->value();
    m.PercentBimeSallery = edtPercentBimeSallery->value();
    m.TotalBimeSallery = edtTotalBimeSallery->value();
    m.Reward = edtRewardPrice->value();
    m.RatioReward = edtRatioReward->value();
    m.TotalReward = edtTotalReward->value();
    m.HomeSallery = edtHomeSallery->value();
    m.Grocery = edtGrocery->value();
    m.ChildSallery = edtChildSallery->value();
    m.OtherAdd = edtOtherAdd->value();
    m.OtherFraction = edtOtherFraction->value();
    m.Vam = edtVam->value();
    m.MosaedeFraction = edtMosaedeFraction->value();
    m.UnderText = edtUnderText->text();

    // Durations are written from their minutes, not copied from the text, so they are stored in
    // one form however they were typed.
    auto duration = [](const TDurationEdit *box) { return DurationText(box->minutes()); };
    m.LeaveDay = edtLeaveDay->value();
    m.LeaveHour = duration(edtLeaveHour);
    m.DayLeaveRafte = edtDayLeaveRafte->value();
    m.HourLeaveRafte = duration(edtHourLeaveRafte);
    m.LeaveDayMazad = edtLeaveDayMazad->value();
    m.LeaveHourMazad = duration(edtLeaveHourMazad);
    m.DayLeaveMande = edtDayLeaveMande->value();
    m.HourLeaveMande = duration(edtHourLeaveMande);
    m.MissionHour = duration(edtMissionHour);
    m.RatioMissionHour = edtRatioMissionHour->value();
    m.PriceMissionHour = edtPriceMissionHour->value();
    m.MissionDay = edtMissionDay->value();
    m.RatioMissionDay = edtRatioMissionDay->value();
    m.PriceMissionDay = edtPriceMissionDay->value();
    m.GhayBat = edtGhayBat->value();
    m.RatioGhayBat = edtRatioGhayBat->value();
    m.PriceGhayBat = edtPriceGhayBat->value();
    m.Ezafekar = duration(edtEzafekar);
    m.RatioEzafekar = edtRatioEzafekar->value();
    m.PriceEzafekar = edtPriceEzafekar->value();
    m.EzafekarHoliday = duration(edtEzafekarHoliday);
    m.RatioEzafekarHoliday = edtRatioEzafekarHoliday->value();
    m.PriceEzafekarHoliday = edtPriceEzafekarHoliday->value();
    m.KasreKar = duration(edtKasreKar);
    m.RatioKasreKar = edtRatioKasreKar->value();
    m.PriceKasreKar = edtPriceKasreKar->value();
    return m;
}

void TfrmFasicalInsert::choosePerson(int personalCode)
{
    SetComboKey(cmbPersonalName, personalCode);
    // The key is read back from the combo, so the code box shows the person really selected, or
    // stays empty if there is none.
    const int chosen = ComboKeyOrZero(cmbPersonalName);
    edtPersonalCode->setText(chosen > 0 ? QString::number(chosen) : QString());
}

// ---- checks -----------------------------------------------------------------------------------

bool TfrmFasicalInsert::checkHeader()
{
    // An emptied name counts as no person, even if the combo still has a key behind it.
    const qint64 person = cmbPersonalName->currentText().isEmpty() ? 0 : ComboKeyOrZero(cmbPersonalName);
    const TPayrollCheck check = ValidationFasical(person, ComboKeyOrZero(cmbWorkingTime),
                                                  ComboKeyOrZero(cmbWorkingShift));
    if (check.passed())
        return true;
    ShowMessage(check.message, mtWarning);
    const FieldControls fields{{FasicalFields::PersonalName, cmbPersonalName},
                               {FasicalFields::WorkingTime, cmbWorkingTime},
                               {FasicalFields::WorkingShift, cmbWorkingShift},
                               {FasicalFields::LeaveHour, edtLeaveHour}};
    // The check names the field at fault and the table turns that name into its box, so the rule
    // itself needs no knowledge of this window.
    if (QWidget *w = fields.control(this, check.field))
        w->setFocus();
    return false;
}

bool TfrmFasicalInsert::checkDates()
{
    const QString from = edtStartDate->text();
    const QString to = edtFinishDate->text();
    // Validity comes first, since the comparison below needs two real dates. The focus goes to the
    // finish date when the start is valid, and to the start date when that one is wrong or both
    // are.
    if (!IsSolarDate(from) || !IsSolarDate(to)) {
        ShowMessage(MsgWrongDate, mtWarning);
        (IsSolarDate(from) ? edtFinishDate : edtStartDate)->lineEdit()->setFocus();
        return false;
    }
    // Dates are compared as numbers. Equal dates pass, which allows a payslip for a single day.
    if (intDate(from).toLongLong() > intDate(to).toLongLong()) {
        ShowMessage(MsgFromAfterTo, mtWarning);
        edtStartDate->lineEdit()->setFocus();
        return false;
    }
    return true;
}

bool TfrmFasicalInsert::checkAllowedHours()
{
    if (AllowedLeaveHoursAccepted(edtLeaveHour->text()))
        return true;
    ShowMessage(MsgWrongHour, mtWarning);
    // Opens the work tab, the second one, before setting the focus: a box on a hidden page cannot
    // take the keyboard.
    pgcFasical->setCurrentIndex(1);
    edtLeaveHour->setFocus();
    return false;
}

// ---- compute, sums, save ----------------------------------------------------------------------

void TfrmFasicalInsert::ComputePayslip()
{
    // The checks stop at the first failure, so the user gets one message and one focused box at a
    // time.
    if (!checkHeader() || !checkDates() || !checkAllowedHours())
        return;
    TPayslipRequest request;
    request.personalCode = ComboKeyOrZero(cmbPersonalName);
    request.workingTimeId = ComboKeyOrZero(cmbWorkingTime);
    request.workingShiftId = ComboKeyOrZero(cmbWorkingShift);
    request.fromDate = edtStartDate->text();
    request.toDate = edtFinishDate->text();
    // The allowance and the note are the user's own entries. They travel with the request because
    // fill afterwards writes these boxes from the computed payslip.
    request.allowedLeaveDays = edtLeaveDay->value();
    request.allowedLeaveHours = edtLeaveHour->text();
    request.underText = edtUnderText->text();

    // An error of the evaluation reaches the error box; the fields keep what they held.
    TPayslipQuantities quantities;
    // Without a source the quantities keep their initial values. A failed evaluation makes Guarded
    // return false, and the method ends before any box is touched.
    bool evaluated = Guarded([&] {
        if (quantitiesSource)
            quantities = quantitiesSource(request.personalCode, request.workingTimeId, request.workingShiftId,
                                          request.fromDate, request.toDate);
    });
    if (!evaluated)
        return;
    TFasicalMaper m;
    try {
        // A person without stored pay figures is computed with default ones. The leading :: below
        // reaches the free function, which this method of the same name would otherwise hide.
        const TPayFigures figures = LoadPayFigures(m_dm, request.personalCode).value_or(TPayFigures{});
        m = ::ComputePayslip(request, figures, quantities);
    } catch (const EAmountTooLarge &e) {
        ShowMessage(e.userMessage(), mtWarning);
        return;
    }
    // Replaces the contents of the boxes, so corrections made by hand since the last computation
    // are lost. An amount that is too large has returned above, leaving the old contents in place.
    fill(m);
    // The presence total is not part of the payslip record, so it is shown straight from the
    // quantities.
    lblPresence->setText(GetHour(quantities.presenceMinutes));
    FinalSums();
}

void TfrmFasicalInsert::FinalSums()
{
    lblTotalDay->setText(QString::number(edtTotalDay->value()));
    // Adds up what the boxes show now, so an amount typed by hand counts as typed.
    TFasicalMaper m = ReadMaper();
    try {
        ApplyFinalSums(m);
        // Cleared only once the sums have succeeded, so the button's handler can tell from an
        // empty text that there is nothing to report.
        m_sumsError.clear();
        lblPositivePrice->setText(Money::grouped(m.PositivePrice));
        lblNegativePrice->setText(Money::grouped(m.NegativePrice));
        setNet(m.TotalPrice);
    } catch (const EAmountTooLarge &e) {
        // Dashes replace the three totals, so that old sums do not stand beside the new amounts.
        // The net panel keeps its last colour, as setNet is not called.
        m_sumsError = e.userMessage();
        lblPositivePrice->setText(QStringLiteral("-"));
        lblNegativePrice->setText(QStringLiteral("-"));
        lblTotalPrice->setText(QStringLiteral("-"));
    }
}

void TfrmFasicalInsert::onOk()
{
    Save();
}

void TfrmFasicalInsert::Save()
{
    if (!checkHeader() || !checkDates() || !checkAllowedHours())
        return;
    // Such a box was emptied by applyRule, so saving would store the payslip without that line's
    // computed amount. One line is named at a time, and the others come up at the next attempt.
    if (!m_tooLarge.isEmpty()) {
        TNumberEdit *box = m_tooLarge.constBegin().key();
        ShowMessage(MsgAmountTooLarge.arg(m_tooLarge.constBegin().value()), mtWarning);
        box->setFocus();
        return;
    }
    TFasicalMaper m = ReadMaper();
    // Starts as the edited payslip's key; a new payslip gets the one InsertFasical returns.
    qint64 key = FiscalID;
    try {
        // The sums are stored as the amounts add up, whatever the panel last showed.
        ApplyFinalSums(m);
        CheckAmounts(m);
    } catch (const EAmountTooLarge &e) {
        ShowMessage(e.userMessage(), mtWarning);
        return;
    }
    const bool isNew = FormMode != fmEdit;
    const bool saved = Guarded([&] {
        if (isNew)
            key = InsertFasical(m_dm, m);
        else
            EditFasical(m_dm, FiscalID, m);
    });
    // After a failed write the window keeps its contents and mode, so the user can try again.
    if (!saved)
        return;
    ShowMessage(isNew ? MsgInserted : MsgEdited, mtOk);
    // Sent before the window is reset. key is a local copy, so it is unaffected when Load sets
    // FiscalID back to 0.
    Q_EMIT written(key);
    // Ready for the next payslip.
    FormMode = fmNew;
    // With the mode set to new, Load empties the boxes and puts today in both dates; the sums then
    // return to zero.
    Load();
    FinalSums();
}
