#pragma once
// Filter pieces of the report windows: the employee picker, the period and shift filter and
// the date filter. Each is a small widget the window puts in its filter panel.
#include "app/core/DataModule.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class SolarDateEdit;

// The employee box (a lookup over all of PersonalInfo_tbl showing LastName, keyed by
// PersonalCode), the read-only code box and the button that lets the user pick a person
// (PickPerson).
class TEmployeePicker : public QWidget {
    Q_OBJECT
public:
    explicit TEmployeePicker(TDM &dm, QWidget *parent = nullptr);

    QLabel *lblPersonal = nullptr;
    QLineEdit *edtPersonalCode = nullptr;       // read-only
    QComboBox *cmbPersonalName = nullptr;       // the employee box
    QToolButton *btnSearchPersonal = nullptr;

    // Reopens the lookup; no employee is chosen and the code box is empty.
    void reload();
    // The chosen employee's PersonalCode; -1 when none.
    int personalCode() const;
    bool hasEmployee() const { return personalCode() >= 0; }
    // The text of the employee box (the last name).
    QString personalName() const;
    // Chooses the employee by PersonalCode (the search window's hand-back) and runs FillData.
    void choose(int personalCode);
    // Shows the chosen employee's PersonalCode in the code box; with an empty lookup the box
    // is set to no employee.
    void FillData();
    // For searches that need an employee: with none chosen shows the message, puts the focus
    // in the employee box and returns false.
    bool requireEmployee();
    // Lets the user pick a person (the search button does this) and chooses the one picked;
    // false when nobody was picked.
    bool openSearch();

Q_SIGNALS:
    void employeeChanged(int personalCode);

private:
    TDM &m_dm;
};

// The check box with the period box (WorkingTime_tbl) and the shift box (WorkingShift_tbl).
class TPeriodShiftFilter : public QWidget {
    Q_OBJECT
public:
    explicit TPeriodShiftFilter(TDM &dm, QWidget *parent = nullptr);

    QCheckBox *chbWorkingTime = nullptr;
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;

    // Reopens both lookups and sets them to no selection.
    void reload();
    bool isActive() const;
    int workingTimeId() const;     // -1 when none is chosen
    int workingShiftId() const;
    // " And <timeColumn> = :WorkingTimeID And <shiftColumn> = :WorkingShiftID" when ticked,
    // else nothing; bindValues binds the two keys when ticked.
    QString condition(const QString &timeColumn, const QString &shiftColumn) const;
    void bindValues(TQuery &query) const;

private:
    TDM &m_dm;
};

// The check box and two solar date pickers; dates enter queries in their integer form.
class TDateFilter : public QWidget {
    Q_OBJECT
public:
    // Captions default to the report windows' "from" check box and "to" label.
    explicit TDateFilter(QWidget *parent = nullptr);
    TDateFilter(const QString &fromCaption, const QString &toCaption, QWidget *parent = nullptr);

    QCheckBox *chbDate = nullptr;
    SolarDateEdit *edtDateFrom = nullptr;
    QLabel *lblDateTo = nullptr;
    SolarDateEdit *edtDateTo = nullptr;

    bool isActive() const;
    QString fromDate() const;      // "yyyy/mm/dd"
    QString toDate() const;
    // The integer forms (yyyymmdd); 0 for a date that is not valid.
    int fromInt() const;
    int toInt() const;
};
