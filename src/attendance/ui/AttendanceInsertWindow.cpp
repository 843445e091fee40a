/*
 * Collects one working day from the user, hands it to SaveAttendance and reports what came of it.
 * The constructor builds the panels and connects the boxes; showEvent then fills the lists and
 * calls Load, which either empties the form or brings the preset edit values into view. Choosing a
 * shift puts its lengths into strTime and strTimeKhas, and onOk sends them along with the contents
 * of the boxes, so shiftChosen has to run before a save. In edit mode the ids, date, ticks and
 * times must be in place before the window is shown, because Load reads or keeps them.
 */
#include "attendance/ui/AttendanceInsertWindow.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "attendance/core/Attendance.h"
#include "attendance/core/AttendanceTexts.h"
#include "attendance/ui/AttendanceUi.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "maintenance/core/Settings.h"
#include "personnel/core/People.h"
#include "personnel/core/PersonnelCheck.h"
#include "app/ui/Ports.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"
#include "schedule/ui/PeriodShiftChooser.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "schedule/ui/WorkingShiftWindows.h"
#include "users/ui/JpegPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>

using namespace AttendanceText;

// Builds and connects the controls without querying the database. The person, period and shift
// boxes stay empty until showEvent fills them.
TfrmAttendanceInsert::TfrmAttendanceInsert(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmAttendanceInsert"));
    setWindowTitle(EntryTitle);

    // -- upper panel: person, period and shift -------------------------------------------
    auto *pnlTop = NewAttendancePanel(QStringLiteral("pnlTop"), Content);
    auto *top = new QGridLayout(pnlTop);
    top->setHorizontalSpacing(10);
    cmbPersonalName = new QComboBox(pnlTop);
    cmbPersonalName->setObjectName(QStringLiteral("cmbPersonalName"));
    cmbPersonalName->setMinimumWidth(220);
    cmbPersonalName->setMaximumWidth(360);
    edtPersonalCode = new QLineEdit(pnlTop);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setFixedWidth(90);
    btnSearchPersonal = NewAttendanceToolButton(QStringLiteral("btnSearchPersonal"),
                                                QStringLiteral(":/icons/reports/person-search.svg"), QString(), pnlTop);
    top->addWidget(new QLabel(LblPerson, pnlTop), 0, 0);
    top->addWidget(cmbPersonalName, 0, 1);
    top->addWidget(edtPersonalCode, 0, 2);
    top->addWidget(btnSearchPersonal, 0, 3);

    cmbWorkingTime = new QComboBox(pnlTop);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingShift = new QComboBox(pnlTop);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    auto *periodShift = new QHBoxLayout;
    periodShift->addWidget(cmbWorkingTime, 1);
    periodShift->addWidget(cmbWorkingShift, 1);
    top->addWidget(new QLabel(LblPeriodShift, pnlTop), 1, 0);
    // Spans columns 1 to 3, so the two boxes together take the width of the person box, the code
    // box and the search button above them.
    top->addLayout(periodShift, 1, 1, 1, 3);
    lblWorkingTime = new QLabel(pnlTop);
    lblWorkingTime->setObjectName(QStringLiteral("lblWorkingTime"));
    lblWorkingShift = new QLabel(pnlTop);
    lblWorkingShift->setObjectName(QStringLiteral("lblWorkingShift"));
    for (QLabel *line : {lblWorkingTime, lblWorkingShift}) {
        line->setStyleSheet(QStringLiteral("color: #1F5F6C;"));
        line->setWordWrap(true);
    }
    top->addWidget(lblWorkingTime, 2, 0, 1, 5);
    top->addWidget(lblWorkingShift, 3, 0, 1, 5);
    // Column 4 takes the spare width, which keeps the controls of the first row together when the
    // window is widened.
    top->setColumnStretch(4, 1);
    top->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 0, 4);

    // -- middle panel: date, special day, three pairs ------------------------------------
    auto *middleRow = new QHBoxLayout;
    auto *pnlMiddle = NewAttendancePanel(QStringLiteral("pnlMiddle"), Content);
    auto *middle = new QGridLayout(pnlMiddle);
    middle->setHorizontalSpacing(8);
    edtDate = new SolarDateEdit(pnlMiddle);
    edtDate->setObjectName(QStringLiteral("dtpDate"));
    edtDate->lineEdit()->setObjectName(QStringLiteral("edtDate"));
    chbSpecificTime = new QCheckBox(LblSpecialDay, pnlMiddle);
    chbSpecificTime->setObjectName(QStringLiteral("chbSpecificTime"));
    chbSpecificTime->setLayoutDirection(Qt::RightToLeft);
    middle->addWidget(new QLabel(LblDate, pnlMiddle), 0, 0);
    middle->addWidget(edtDate, 0, 1, 1, 2);
    middle->addWidget(chbSpecificTime, 0, 3, 1, 3);

    const QString pairCaptions[3] = {LblPair1, LblPair2, LblPair3};
    const QString inCaptions[3] = {BtnIn1, BtnIn2, BtnIn3};
    const QString outCaptions[3] = {BtnOut1, BtnOut2, BtnOut3};
    for (int k = 0; k < 3; ++k) {
        // Row 0 holds the date and the special-day box, so pair k goes to row 1 + k: the third
        // pair, k = 2, lands in row 3.
        const int row = 1 + k;
        chbPair[k] = new QCheckBox(pairCaptions[k], pnlMiddle);
        // Object names count from 1 while the arrays count from 0: chbPair[0] is named chbPair1.
        chbPair[k]->setObjectName(QStringLiteral("chbPair%1").arg(k + 1));
        edtArrivalTime[k] = NewTimeBox(QStringLiteral("edtArrivalTime%1").arg(k + 1), pnlMiddle);
        edtExitTime[k] = NewTimeBox(QStringLiteral("edtExitTime%1").arg(k + 1), pnlMiddle);
        btnIn[k] = new QPushButton(inCaptions[k], pnlMiddle);
        btnIn[k]->setObjectName(QStringLiteral("btnIn%1").arg(k + 1));
        btnOut[k] = new QPushButton(outCaptions[k], pnlMiddle);
        btnOut[k]->setObjectName(QStringLiteral("btnOut%1").arg(k + 1));
        for (QPushButton *b : {btnIn[k], btnOut[k]}) {
            // Stamps are clicked; the keyboard goes from box to box.
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus);
        }
        middle->addWidget(chbPair[k], row, 0, 1, 2);
        middle->addWidget(new QLabel(LblFromHour, pnlMiddle), row, 2);
        middle->addWidget(edtArrivalTime[k], row, 3);
        middle->addWidget(btnIn[k], row, 4);
        middle->addWidget(new QLabel(LblToHour, pnlMiddle), row, 5);
        middle->addWidget(edtExitTime[k], row, 6);
        middle->addWidget(btnOut[k], row, 7);

        // k is captured by value, because the loop variable is gone when the signal arrives and
        // each box must keep the index of its own pair.
        connect(chbPair[k], &QCheckBox::toggled, this, [this, k] { pairToggled(k); });
        // Calls now at the click rather than here, so a clock put in after construction is the one
        // used. HH:mm is the two-digit 24-hour form: five past eight in the morning gives 08:05.
        connect(btnIn[k], &QPushButton::clicked, this,
                [this, k] { edtArrivalTime[k]->setText(now().toString(QStringLiteral("HH:mm"))); });
        connect(btnOut[k], &QPushButton::clicked, this,
                [this, k] { edtExitTime[k]->setText(now().toString(QStringLiteral("HH:mm"))); });
    }
    middleRow->addWidget(pnlMiddle, 1);

    // -- person panel ----------------------------------------------------------------------
    auto *pnlPerson = new QGroupBox(LblPersonPanel, Content);
    pnlPerson->setObjectName(QStringLiteral("pnlPerson"));
    auto *personLayout = new QVBoxLayout(pnlPerson);
    imgPersonal = new QLabel(pnlPerson);
    imgPersonal->setObjectName(QStringLiteral("imgPersonal"));
    imgPersonal->setFixedSize(110, 130);
    imgPersonal->setAlignment(Qt::AlignCenter);
    imgPersonal->setFrameShape(QFrame::StyledPanel);
    personLayout->addWidget(imgPersonal, 0, Qt::AlignHCenter);
    auto *details = new QFormLayout;
    // Adds a captioned row and returns its value label for the member to keep; the form layout
    // makes the caption's own label.
    auto detail = [&](const QString &name, const QString &caption) {
        auto *value = new QLabel(pnlPerson);
        value->setObjectName(name);
        details->addRow(caption, value);
        return value;
    };
    lblNationalCode = detail(QStringLiteral("lblNationalCode"), LblNationalCode);
    lblUnit = detail(QStringLiteral("lblUnit"), LblUnit);
    lblDateStart = detail(QStringLiteral("lblDateStart"), LblDateStart);
    lblPost = detail(QStringLiteral("lblPost"), LblPost);
    personLayout->addLayout(details);
    personLayout->addStretch(1);
    middleRow->addWidget(pnlPerson);

    ContentLayout->addWidget(pnlTop);
    ContentLayout->addLayout(middleRow, 1);

    // Tab goes through the choices in reading order.
    edtPersonalCode->setFocusPolicy(Qt::NoFocus);
    // The stamp buttons and the code box are left out because they take no keyboard focus.
    QWidget *order[] = {cmbPersonalName, btnSearchPersonal, cmbWorkingTime, cmbWorkingShift, edtDate->lineEdit(),
                        chbSpecificTime, chbPair[0], edtArrivalTime[0], edtExitTime[0], chbPair[1],
                        edtArrivalTime[1], edtExitTime[1], chbPair[2], edtArrivalTime[2], edtExitTime[2]};
    // Starts at 1 because each call links a control to the one before it: 15 entries make 14
    // links.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    btnOk->setToolTip(TipSave);
    btnCancel->setToolTip(TipBack);

    // A click on the panels hides the calendar.
    for (QWidget *w : {static_cast<QWidget *>(pnlTop), static_cast<QWidget *>(pnlMiddle),
                       static_cast<QWidget *>(pnlPerson)})
        HideCalendarOnClick(w, edtDate);

    // activated is sent when the user chooses an item, not when code sets the index. Code that
    // changes the person must therefore call FillData itself, as setPerson and Load do.
    connect(cmbPersonalName, QOverload<int>::of(&QComboBox::activated), this, [this] { FillData(); });
    // currentIndexChanged is also sent when code moves the index, so the description lines and the
    // shift lengths follow choices made by SetComboKey too. It stays silent when the index is
    // already the wanted one.
    connect(cmbWorkingShift, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { shiftChosen(); });
    connect(cmbWorkingTime, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { periodChosen(); });
    // A picker that returns no code leaves the chosen person as it was.
    connect(btnSearchPersonal, &QToolButton::clicked, this, [this] {
        if (const auto code = PickPerson(this))
            setPerson(*code);
    });

    setMinimumWidth(860);
}


// Prepares the form each time the program shows the window, then lets the base class handle the
// event in either case.
void TfrmAttendanceInsert::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored. Loading again then would overwrite what the user has already entered.
    if (!event->spontaneous()) {
        // The lists first, so Load can choose in them.
        FillPersonComboBox(cmbPersonalName, ListPeople(m_dm));
        FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
        applyManualEntry();
        Load();
        edtDate->hideCalendar();
        edtDate->calendar()->setSelectedDate(TodaySolar());
        MakeRoomForCalendar(this, edtDate);
        cmbPersonalName->setFocus(Qt::OtherFocusReason);
    }
    TfrmBaseInsert::showEvent(event);
}

// Makes the time boxes typable or read-only as the setting says. It runs from showEvent, so a
// changed setting takes effect the next time the window is opened.
void TfrmAttendanceInsert::applyManualEntry()
{
    // The settings' "typed times" option: off, the times can only be stamped.
    const bool typed = LoadSetting(m_dm).values.FullScreen;
    // A box that cannot be typed in says why and where that is changed.
    const QString tip = typed ? QString() : TipStampsOnly.arg(LblManualEntrySetting);
    for (int k = 0; k < 3; ++k) {
        // Read-only stops the keyboard but not setText, so the stamp buttons can still write into
        // the box.
        edtArrivalTime[k]->setReadOnly(!typed);
        edtExitTime[k]->setReadOnly(!typed);
        edtArrivalTime[k]->setToolTip(tip);
        edtExitTime[k]->setToolTip(tip);
    }
}

// Sets the starting state for the form mode. Edit mode selects the records by the ids the list has
// set and leaves the date, the times and the ticks as they stand; otherwise the form is emptied
// and dated today.
void TfrmAttendanceInsert::Load()
{
    if (FormMode == fmEdit) {
        SetComboKey(cmbWorkingTime, intWorkingTimeID);
        SetComboKey(cmbPersonalName, intPersonalCode);
        SetComboKey(cmbWorkingShift, intWorkingShiftID);
        // Called directly because SetComboKey brings no signal when the index does not change, and
        // strTime and strTimeKhas must be set even then.
        shiftChosen();
        periodChosen();
        // Brings the enabled state of the boxes in line with the ticks. A pair that is not ticked
        // at this point has its times emptied, so the ticks have to be set before the window is
        // shown.
        for (int k = 0; k < 3; ++k)
            pairToggled(k);
        FillData();
        return;
    }
    edtPersonalCode->clear();
    SetComboKey(cmbPersonalName, 0);
    SetComboKey(cmbWorkingTime, 0);
    SetComboKey(cmbWorkingShift, 0);
    for (int k = 0; k < 3; ++k) {
        edtArrivalTime[k]->setText(EmptyAttendanceTime);
        edtExitTime[k]->setText(EmptyAttendanceTime);
        // Unticking a box that is already unticked sends no toggled signal. On the first opening
        // the time boxes would stay enabled without the direct call to pairToggled that follows.
        chbPair[k]->setChecked(false);
        pairToggled(k);
    }
    edtDate->setText(TodaySolar());
    chbSpecificTime->setChecked(false);
    lblWorkingTime->clear();
    lblWorkingShift->clear();
    strTime.clear();
    strTimeKhas.clear();
    for (QLabel *line : {lblNationalCode, lblUnit, lblDateStart, lblPost})
        line->clear();
    // An empty picture leads showPhoto to the placeholder.
    showPhoto({});
}

// Keeps the rule that an unticked pair holds no times: its boxes and stamp buttons are disabled
// and both times go back to EmptyAttendanceTime. Ticking the pair again starts from empty times,
// not from the earlier ones.
void TfrmAttendanceInsert::pairToggled(int k)
{
    const bool on = chbPair[k]->isChecked();
    // The casts give the list one element type; line edits and buttons share QWidget only as a
    // base.
    for (QWidget *w : {static_cast<QWidget *>(edtArrivalTime[k]), static_cast<QWidget *>(edtExitTime[k]),
                       static_cast<QWidget *>(btnIn[k]), static_cast<QWidget *>(btnOut[k])})
        w->setEnabled(on);
    if (!on) {
        edtArrivalTime[k]->setText(EmptyAttendanceTime);
        edtExitTime[k]->setText(EmptyAttendanceTime);
    }
}

// Shows the title and the date range of the chosen period. Key 0 stands for no choice and clears
// the line.
void TfrmAttendanceInsert::periodChosen()
{
    const int key = ComboKeyOrZero(cmbWorkingTime);
    if (key == 0) {
        lblWorkingTime->clear();
        return;
    }
    const auto period = WorkPeriodOf(m_dm, key);
    if (!period)
        return;
    lblWorkingTime->setText(period->Title + PeriodFromDate + QStringLiteral(" ( ") + period->StartDate
                            + QStringLiteral(" ) ") + PeriodToDate + QStringLiteral(" ( ") + period->EndDate
                            + QStringLiteral(" ) "));
}

// Describes the chosen shift and takes over its lengths for the save. With key 0 the lengths are
// cleared together with the line, so those of an earlier shift do not reach SaveAttendance.
void TfrmAttendanceInsert::shiftChosen()
{
    const int key = ComboKeyOrZero(cmbWorkingShift);
    if (key == 0) {
        lblWorkingShift->clear();
        strTime.clear();
        strTimeKhas.clear();
        return;
    }
    const auto shift = WorkShiftOf(m_dm, key);
    if (!shift)
        return;
    lblWorkingShift->setText(shift->Title + ShiftFromHour + QStringLiteral(" ( ") + shift->EntryTime
                             + QStringLiteral(" ) ") + ShiftToHour + QStringLiteral(" ( ") + shift->ExitTime
                             + QStringLiteral(" ) ") + ShiftSpecialFrom + shift->EntryTimeSpecific + ShiftSpecialTo
                             + shift->ExitTimeSpecific + QStringLiteral(")"));
    // Both lengths are read from the shift record, not worked out from the hours shown above; onOk
    // passes them on unchanged.
    strTime = shift->TimeDiff;
    strTimeKhas = shift->TimeDiffSpecific;
}

// Selecting by key does not send activated, so the details are filled by a direct call.
void TfrmAttendanceInsert::setPerson(int personalCode)
{
    SetComboKey(cmbPersonalName, personalCode);
    FillData();
}

// Looks up the card of the person selected in the box. The labels, the code box and the photo are
// written together, and only once a card has been found.
void TfrmAttendanceInsert::FillData()
{
    if (cmbPersonalName->count() == 0)
        return;
    const int code = ComboKeyOrZero(cmbPersonalName);
    if (code == 0)
        return;
    const TPersonCard card = PersonCardOf(m_dm, code);
    if (!card.found)
        return;
    lblNationalCode->setText(card.NationalCode);
    lblUnit->setText(card.Unit);
    lblDateStart->setText(card.HireDate);
    lblPost->setText(card.Post);
    edtPersonalCode->setText(QString::number(code));
    showPhoto(card.Image);
}

// Shows the stored picture if it is recognised as a JPEG; empty or other data falls through to the
// placeholder.
void TfrmAttendanceInsert::showPhoto(const QByteArray &jpeg)
{
    if (!jpeg.isEmpty() && IsJpegPicture(jpeg)) {
        ShowJpegPicture(imgPersonal, jpeg);
        return;
    }
    // No photo: the placeholder picture beside the program (nothing when it is missing).
    const QPixmap placeholder(PlaceholderPhotoPath(QCoreApplication::applicationDirPath()));
    // Fits the placeholder into the fixed 110 by 130 label without distorting it: a 200 by 400
    // picture becomes 65 by 130. The null test comes first because a missing file has nothing to
    // scale.
    imgPersonal->setPixmap(placeholder.isNull() ? QPixmap()
                                                : placeholder.scaled(imgPersonal->size(), Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation));
}

// Gathers the boxes into one input and leaves checking and writing to SaveAttendance. A declined
// question or a failed check keeps the window open with its contents; a completed save announces
// the id and closes it.
void TfrmAttendanceInsert::onOk()
{
    TAttendanceInput in;
    in.PersonalCode = ComboKeyOrZero(cmbPersonalName);
    in.WorkingTimeID = ComboKeyOrZero(cmbWorkingTime);
    in.WorkingShiftID = ComboKeyOrZero(cmbWorkingShift);
    in.Date = edtDate->text();
    for (int k = 0; k < 3; ++k) {
        in.Arrival[k] = TimeBoxText(edtArrivalTime[k]);
        in.Exit[k] = TimeBoxText(edtExitTime[k]);
        // The tick travels beside the times, so the check can tell a ticked pair with empty times
        // from a pair that is not used.
        in.PairTicked[k] = chbPair[k]->isChecked();
    }
    in.SpecialDay = chbSpecificTime->isChecked();
    in.strTime = strTime;
    in.strTimeKhas = strTimeKhas;

    // A time or date that is no value raises here, before any message: the error box reports it.
    const TAttendanceSave saved =
        SaveAttendance(m_dm, FormMode, in, intAttendanceID, [](const QString &question) { return AskYesNo(question); });
    if (saved.declined)
        return; // the user keeps the window to correct the times
    if (!saved.check.passed()) {
        ShowMessage(saved.check.message, mtWarning);
        // Maps the field named by the check to its control, so that the focus goes to the box the
        // message is about. A new checked field needs an entry here as well.
        FieldControls fields{{AttendanceFields::Person, cmbPersonalName},
                             {AttendanceFields::WorkingTime, cmbWorkingTime},
                             {AttendanceFields::WorkingShift, cmbWorkingShift},
                             {AttendanceFields::Date, edtDate->lineEdit()},
                             {AttendanceFields::SpecialDay, chbSpecificTime}};
        for (int k = 0; k < 3; ++k) {
            fields.map(AttendanceFields::Arrival[k], edtArrivalTime[k]);
            fields.map(AttendanceFields::Exit[k], edtExitTime[k]);
            fields.map(AttendanceFields::Pair[k], chbPair[k]);
        }
        FocusField(this, fields, saved.check.field);
        return;
    }
    ShowMessage(FormMode == fmEdit ? MsgEdited : MsgInserted, mtOk);
    // Sent before close, so the receiver gets the id of the saved row while the window is still
    // open.
    Q_EMIT written(saved.id);
    close();
}
