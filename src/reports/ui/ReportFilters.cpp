/*
 * Supplies the filter panels of the report windows: an employee choice, an optional period and
 * shift, and an optional date range. The constructors leave the employee, period and shift lists
 * empty, so reload has to run before a choice can be made. The optional panels carry a check box
 * that reports whether they apply. For period and shift, condition adds the SQL text and
 * bindValues fills its placeholders, so both belong to the same query and the check box must not
 * change between them.
 */
#include "reports/ui/ReportFilters.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "personnel/core/People.h"
#include "reports/ui/ReportFrame.h"
#include "reports/ui/ReportWindowTexts.h"
#include "schedule/ui/PeriodShiftChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// -- employee picker ----------------------------------------------------------------------

TEmployeePicker::TEmployeePicker(TDM &dm, QWidget *parent)
    : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pnlEmployee"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblPersonal = new QLabel(ReportTexts::kEmployeeLabel, this);
    lblPersonal->setObjectName(QStringLiteral("lblPersonal"));
    edtPersonalCode = new QLineEdit(this);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    // Display only: reload and FillData write the code, and the employee is picked in the list or
    // by search.
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setMaximumWidth(90);
    cmbPersonalName = new QComboBox(this);
    cmbPersonalName->setObjectName(QStringLiteral("cmbPersonalName"));
    cmbPersonalName->setMinimumWidth(180);
    btnSearchPersonal = new QToolButton(this);
    btnSearchPersonal->setObjectName(QStringLiteral("btnSearchPersonal"));
    btnSearchPersonal->setIcon(ReportIcon(QStringLiteral("person-search")));
    btnSearchPersonal->setIconSize(QSize(22, 22));
    btnSearchPersonal->setAutoRaise(true);
    layout->addWidget(lblPersonal);
    layout->addWidget(edtPersonalCode);
    layout->addWidget(cmbPersonalName, 1);
    layout->addWidget(btnSearchPersonal);
    lblPersonal->setBuddy(cmbPersonalName);

    // activated fires on the user's choice but not on setCurrentIndex, which is why choose calls
    // FillData itself.
    connect(cmbPersonalName, &QComboBox::activated, this, [this] { FillData(); });
    connect(btnSearchPersonal, &QToolButton::clicked, this, [this] { openSearch(); });
}

void TEmployeePicker::reload()
{
    FillPersonComboBox(cmbPersonalName, ListPeople(m_dm));
    // Leaves nobody selected after filling, so the user has to choose. employeeChanged is not
    // emitted here.
    cmbPersonalName->setCurrentIndex(-1);
    edtPersonalCode->clear();
}

int TEmployeePicker::personalCode() const
{
    return ComboKey(cmbPersonalName);
}

QString TEmployeePicker::personalName() const
{
    return ComboPersonName(cmbPersonalName);
}

void TEmployeePicker::choose(int code)
{
    // findData returns -1 for a code that is not in the list, which clears the selection. FillData
    // still runs, so the code field and listeners follow.
    cmbPersonalName->setCurrentIndex(cmbPersonalName->findData(code));
    FillData();
}

// Brings the code field in line with the list and tells listeners which key is selected.
void TEmployeePicker::FillData()
{
    // With no people to choose from, listeners get -1 without a database lookup.
    if (cmbPersonalName->count() == 0) {
        cmbPersonalName->setCurrentIndex(-1);
        edtPersonalCode->clear();
        emit employeeChanged(-1);
        return;
    }
    const int key = personalCode();
    QString code;
    // The list may be older than the database, so the code is shown only for a person who still
    // exists. The signal carries the key in either case.
    if (key >= 0 && PersonExists(m_dm, key))
        code = QString::number(key);
    edtPersonalCode->setText(code);
    emit employeeChanged(key);
}

// Guard to call before running a report: without an employee it warns, moves the focus to the list
// and returns false.
bool TEmployeePicker::requireEmployee()
{
    if (hasEmployee())
        return true;
    ShowMessage(ReportTexts::kMsgChooseEmployee, mtWarning);
    cmbPersonalName->setFocus();
    return false;
}

bool TEmployeePicker::openSearch()
{
    // An empty result means nobody was picked; the current selection then stays and the caller
    // gets false.
    const std::optional<int> code = PickPerson(window());
    if (code)
        choose(*code);
    return code.has_value();
}

// -- period and shift -------------------------------------------------------------------------

TPeriodShiftFilter::TPeriodShiftFilter(TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pnlWorkingTime"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chbWorkingTime = new QCheckBox(ReportTexts::kPeriodShiftCaption, this);
    chbWorkingTime->setObjectName(QStringLiteral("chbWorkingTime"));
    cmbWorkingTime = new QComboBox(this);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingTime->setMinimumWidth(140);
    cmbWorkingShift = new QComboBox(this);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    cmbWorkingShift->setMinimumWidth(140);
    layout->addWidget(chbWorkingTime);
    layout->addWidget(cmbWorkingTime, 1);
    layout->addWidget(cmbWorkingShift, 1);
}

void TPeriodShiftFilter::reload()
{
    FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
    // Both lists start without a selection, even when they have entries. The check box is left as
    // it was.
    cmbWorkingTime->setCurrentIndex(-1);
    cmbWorkingShift->setCurrentIndex(-1);
}

bool TPeriodShiftFilter::isActive() const
{
    return chbWorkingTime->isChecked();
}

int TPeriodShiftFilter::workingTimeId() const
{
    return ComboKey(cmbWorkingTime);
}

int TPeriodShiftFilter::workingShiftId() const
{
    return ComboKey(cmbWorkingShift);
}

// The text starts with " And ", so it must follow an existing condition in the query. Unchecked,
// it is empty and the query covers all periods and shifts. The column names are inserted as text;
// only the two ids are bound as values.
QString TPeriodShiftFilter::condition(const QString &timeColumn, const QString &shiftColumn) const
{
    if (!isActive())
        return QString();
    return QStringLiteral(" And %1 = :WorkingTimeID And %2 = :WorkingShiftID").arg(timeColumn, shiftColumn);
}

void TPeriodShiftFilter::bindValues(TQuery &query) const
{
    // The same test as in condition: without it, values would be bound to placeholders the query
    // does not contain.
    if (!isActive())
        return;
    query.bindValue(QStringLiteral(":WorkingTimeID"), workingTimeId());
    query.bindValue(QStringLiteral(":WorkingShiftID"), workingShiftId());
}

// -- dates ------------------------------------------------------------------------------------

TDateFilter::TDateFilter(QWidget *parent)
    : TDateFilter(ReportTexts::kDateFromCaption, ReportTexts::kDateToCaption, parent)
{
}

// The "from" caption sits on the check box, which switches the whole range and not just its start.
TDateFilter::TDateFilter(const QString &fromCaption, const QString &toCaption, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlDate"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chbDate = new QCheckBox(fromCaption, this);
    chbDate->setObjectName(QStringLiteral("chbDate"));
    edtDateFrom = new SolarDateEdit(this);
    edtDateFrom->setObjectName(QStringLiteral("DateFrom"));
    edtDateFrom->lineEdit()->setObjectName(QStringLiteral("edtDateFrom"));
    lblDateTo = new QLabel(toCaption, this);
    lblDateTo->setObjectName(QStringLiteral("lblDateTo"));
    edtDateTo = new SolarDateEdit(this);
    edtDateTo->setObjectName(QStringLiteral("DateTo"));
    edtDateTo->lineEdit()->setObjectName(QStringLiteral("edtDateTo"));
    // Both ends start at today in the solar calendar, so the initial range is a single day.
    const QString today = Date_CurrentDate(dbSolar);
    edtDateFrom->setText(today);
    edtDateTo->setText(today);
    layout->addWidget(chbDate);
    layout->addWidget(edtDateFrom);
    layout->addWidget(lblDateTo);
    layout->addWidget(edtDateTo);
    layout->addStretch(1);
}

bool TDateFilter::isActive() const
{
    return chbDate->isChecked();
}

QString TDateFilter::fromDate() const
{
    return edtDateFrom->dateText();
}

QString TDateFilter::toDate() const
{
    return edtDateTo->dateText();
}

namespace {

// A half-typed or blank date has no integer form.
int integerDate(const QString &date)
{
    // Positions 4 and 7 hold the separators of a date such as 1403/05/12; a blank or letter
    // anywhere else gives 0. An empty text passes this loop and is stopped by the length test.
    for (int i = 0; i < date.size(); ++i)
        if (i != 4 && i != 7 && !date.at(i).isDigit())
            return 0;
    // Ten digits and separators can still name a day that does not exist, such as month 13, so the
    // calendar check is needed too.
    if (date.size() != 10 || !Date_IsValidDate(date, dbSolar))
        return 0;
    return intDate(date).toInt();
}

} // namespace

// Returns 0 for an incomplete or invalid date. The check box is not consulted, so isActive has to
// be tested separately.
int TDateFilter::fromInt() const
{
    return integerDate(fromDate());
}

int TDateFilter::toInt() const
{
    return integerDate(toDate());
}
