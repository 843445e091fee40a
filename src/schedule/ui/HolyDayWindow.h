#pragma once
// The holiday calendar frmHolyDay: the holidays of one period and shift, their entry, the
// copy of all of them to another period and shift, and their print.
#include "app/ui/ListEntryWindow.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class SolarDateEdit;
class TDataGrid;

class TfrmHolyDay : public TfrmBase {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 5;

    explicit TfrmHolyDay(TDM &dm, QWidget *parent = nullptr);

    // The next key (GetHoliDay) and the date of the row picked in the grid.
    int HoliDay = 0;
    int RepeatDate = 0;

    // Top panel: the period and shift whose holidays are listed, and the shift's times.
    QFrame *pnlTop = nullptr;
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QLineEdit *edtEntryTime = nullptr;
    QLineEdit *edtExitTime = nullptr;
    QLineEdit *edtEntryTimeSpecific = nullptr;
    QLineEdit *edtExitTimeSpecific = nullptr;

    TQuery qryHolyDay;
    TDataGrid *DBGridEh1 = nullptr;

    // Entry panel.
    QFrame *pnlEntry = nullptr;
    SolarDateEdit *edtDateHoliday = nullptr;  // its line edit is named edtDateHoliday
    QLineEdit *edtDescription = nullptr;

    // Copy panel, hidden until the copy button opens it.
    QFrame *pnlCopy = nullptr;
    QComboBox *cmbTargetWorkingTime = nullptr;
    QComboBox *cmbTargetWorkingShift = nullptr;
    QPushButton *AdvMetroButton1 = nullptr;   // "ثبت": Reapet
    QPushButton *btnCopyBack = nullptr;

    // Bar buttons beyond the list window's: copy, print.
    QToolButton *AdvMetroButton3 = nullptr;
    QToolButton *sImage2 = nullptr;
    QAction *Print = nullptr;                 // Ctrl+P

    // Relists the grid for the chosen period and shift (empty while either is not chosen).
    void ListHolidays(int standOnHoliDayId = 0);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onInsert() override;
    void onEdit() override;
    void onDelete() override;

private:
    // The boxes of the fields the checks name.
    FieldControls fieldControls() const;
    void onWorkingTimeChosen();
    void onWorkingShiftChosen();
    void showShiftTimes();
    void loadHoliday();
    void onCopy();
    void onCopyOk();
    void onCopyBack();
    void onPrint();
    void closeCopyPanel();
    void fillLists(QComboBox *period, QComboBox *shift);
    void clearTimeLines();
    int workingTimeKey() const;
    int workingShiftKey() const;

    TDM &m_dm;
    TLoadedRecord *m_record = nullptr; // the holiday loaded into the boxes
};
