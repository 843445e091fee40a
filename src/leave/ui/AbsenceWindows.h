#pragma once
// The leave windows (frmLeave, frmLeaveInsert) and the mission windows (frmMission,
// frmMissionInsert): one list window and one entry window, with what differs between leave and
// missions given as data (TAbsenceWindowSpec): tables, columns, captions, messages, the
// replacement employee of leave, the prints (three leave requests behind a pop-up menu, or the
// mission order of the chosen kind), rights and picker numbers.
#include "app/ui/BaseWindows.h"
#include "leave/core/AbsenceList.h"
#include "leave/core/LeaveRecords.h"
#include "leave/core/LeavePrints.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class SolarDateEdit;
class TDataGrid;
class TPictureBox;
class TfrmAbsenceInsert;

struct TAbsenceWindowSpec {
    const TAbsenceKindInfo *info;
    QString listName, entryName, gridName;
    QString listTitle, entryTitle;
    int accessFormId;
    QString kindCaption, kindComboName;
    QString hourRadioName, hourCaption, dayRadioName, dayCaption;
    QString colDate, colFromDate, colToDate;
    QString employeeCaption;
    QString dateBoxName, toDateBoxName;   // the hourly record's day, the daily record's last day
};

const TAbsenceWindowSpec &LeaveWindowSpec();
const TAbsenceWindowSpec &MissionWindowSpec();

class TfrmAbsenceList : public TfrmBase {
    Q_OBJECT
public:
    TfrmAbsenceList(TDM &dm, const TAbsenceWindowSpec &spec, QWidget *parent = nullptr);

    const TAbsenceWindowSpec &spec() const { return m_spec; }
    TQuery qryList;
    TDataGrid *grid = nullptr;             // dbLeave / dbMiss
    QCheckBox *chbPersonalCode = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearchPersonal = nullptr;
    QCheckBox *chbDate = nullptr;
    SolarDateEdit *edtDateFrom = nullptr;
    SolarDateEdit *edtDateTo = nullptr;
    QToolButton *btnSearch = nullptr;
    QToolButton *btnShowAll = nullptr;
    QToolButton *sImage2 = nullptr;         // print
    QAction *Print = nullptr;               // Ctrl+P
    TfrmAbsenceInsert *entry = nullptr;
    TShowWindow showEntry = ModalShow();

    // The filters in force (kept until the next search or show-all).
    TAbsenceFilter filter() const { return m_filter; }
    // Re-runs the list with the filters in force.
    void OpenList();
    void Search();
    void ShowAll();
    // The picker's hand-back: the employee box and the code box.
    void FillData(int personalCode);

protected:
    void showEvent(QShowEvent *event) override;
    void onInsert() override;
    void onEdit() override;
    void onDelete() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onPrint();
    void backFromEntry();
    TDM &m_dm;
    const TAbsenceWindowSpec &m_spec;
    TAbsenceFilter m_filter;
};

class TfrmAbsenceInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    TfrmAbsenceInsert(TDM &dm, const TAbsenceWindowSpec &spec, QWidget *parent = nullptr);

    const TAbsenceWindowSpec &spec() const { return m_spec; }
    // The row edited in fmEdit (set by the list).
    int EditID = 0;

    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearchPersonal = nullptr;
    QLineEdit *edtPersonal2Name = nullptr;   // leave: the replacement's code
    QComboBox *cmbPersonalName2 = nullptr;
    QToolButton *btnSearchPersonal2 = nullptr;
    QGroupBox *grpEmployee = nullptr;
    TPictureBox *imgPersonal = nullptr;
    QLabel *lblNationalCode = nullptr, *lblUnit = nullptr, *lblHireDate = nullptr, *lblPost = nullptr;
    QComboBox *cmbKind = nullptr;            // cmbLeaveType / cmbMissionType
    QLineEdit *edtDescription = nullptr;
    QRadioButton *rdbHour = nullptr;         // rdbHourLeave / rdbHourMission
    QRadioButton *rdbDay = nullptr;          // rdbDayLeave / rdbDayMission
    QLabel *lblSumHour = nullptr;
    QLabel *lblSumDay = nullptr;
    QWidget *pnlHour = nullptr;
    QWidget *pnlDay = nullptr;
    SolarDateEdit *edtDate = nullptr;        // edtLeaveDate / edtMissionDate
    QLineEdit *edtFromHour = nullptr;
    QLineEdit *edtToHour = nullptr;
    SolarDateEdit *edtFromDate = nullptr;
    SolarDateEdit *edtToDate = nullptr;      // edtToDate / edtDateTo
    QToolButton *sImage2 = nullptr;          // print
    QAction *Print = nullptr;                // Ctrl+P
    QMenu *PopupMenu1 = nullptr;             // leave: the three request layouts

    // The placeholder picture of an employee without one (Help/Employe.jpg by default).
    QString PlaceholderPath;

    // The boxes as entry-window input.
    TAbsenceInput Input() const;
    // The kind change of a click on a radio button.
    void KindChanged();
    // Refreshes the two labels the way a print does (showing the message of a wrong time).
    void RefreshLabels();
    // Prints request layout 1..3 (leave) or the mission order of the chosen kind (layout 0).
    void PrintRequest(int layout);
    // The values the prints fill, from the window.
    LeavePrints::TPrintValues PrintValues() const;

Q_SIGNALS:
    void written(int id);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onOk() override;

private:
    void fillLookups();
    void setEmployee(int code);
    void setReplacement(int code);
    void showEmployee(int code);
    void clearEmployee();
    void enablePanels();
    void onPrintButton();
    TDM &m_dm;
    const TAbsenceWindowSpec &m_spec;
    TQuery m_qryLookup;
};

class TfrmLeave : public TfrmAbsenceList {
    Q_OBJECT
public:
    explicit TfrmLeave(TDM &dm, QWidget *parent = nullptr) : TfrmAbsenceList(dm, LeaveWindowSpec(), parent) {}
};

class TfrmMission : public TfrmAbsenceList {
    Q_OBJECT
public:
    explicit TfrmMission(TDM &dm, QWidget *parent = nullptr) : TfrmAbsenceList(dm, MissionWindowSpec(), parent) {}
};
