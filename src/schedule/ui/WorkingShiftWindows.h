#pragma once
// Work shifts: the list frmWorkingShift and its entry window frmWorkingShiftInsert.
#include "app/ui/BaseWindows.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "users/ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class TDataGrid;
class TfrmWorkingShiftInsert;

// A masked time box "HH:MM": five characters, the first hour digit optional, the colon kept;
// blanks read as spaces, and a one-digit hour reads with its blank in front (" 8:00"), the
// form the shift check refuses.
QLineEdit *NewTimeBox(const QString &objectName, QWidget *parent);
// The box's five characters, blanks as spaces.
QString TimeBoxText(const QLineEdit *box);

class TfrmWorkingShift : public TfrmListWindow {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 3;

    explicit TfrmWorkingShift(TDM &dm, QWidget *parent = nullptr);

    TQuery qryWorkingShift;
    TDataGrid *dbgWorkingShift = nullptr;
    TfrmWorkingShiftInsert *frmWorkingShiftInsert = nullptr;
    TShowWindow showEntry = ModalShow();

protected:
    void onInsert() override;
    void onEdit() override;
    void openQuery(TQuery &list) override;
    void deleteRecord(qint64 id) override;

private:
    void backFromEntry();
};

// An edit keeps the shift's period: attendance, leave, mission, holiday and payslip rows name
// the shift together with the period it had, and the daily computation finds the shift by
// both keys. The period box therefore shows the shift's period read-only while editing.
class TfrmWorkingShiftInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmWorkingShiftInsert(TDM &dm, TQuery &listQuery, QWidget *parent = nullptr);

    // Set by the list before it shows the window (edit mode).
    int WorkingShiftID = 0;
    int intWorkingTimeID = 0;

    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtDescription = nullptr;
    QComboBox *cmbWorkingTime = nullptr;
    QLineEdit *edtEntryTime = nullptr;
    QLineEdit *edtExitTime = nullptr;
    QLineEdit *edtEntryTimeSpecific = nullptr;
    QLineEdit *edtExitTimeSpecific = nullptr;
    TQuery qryWorkingTime;  // the period box's list

Q_SIGNALS:
    void written(int workingShiftId);

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void Load();

    TDM &m_dm;
    TQuery &m_list;
};
