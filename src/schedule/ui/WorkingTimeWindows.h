#pragma once
// Work periods: the list frmWorkingTime and its entry window frmWorkingTimeInsert.
#include "app/ui/BaseWindows.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "users/ui/ListWindow.h"

class QLineEdit;
class SolarDateEdit;
class TDataGrid;
class TfrmWorkingTimeInsert;

class TfrmWorkingTime : public TfrmListWindow {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 2;

    explicit TfrmWorkingTime(TDM &dm, QWidget *parent = nullptr);

    TQuery qryWorkingTime;
    TDataGrid *dbgWorkingTime = nullptr;
    TfrmWorkingTimeInsert *frmWorkingTimeInsert = nullptr;
    // How the entry window is shown (modal in the program).
    TShowWindow showEntry = ModalShow();

protected:
    void onInsert() override;
    void onEdit() override;
    void openQuery(TQuery &list) override;
    void deleteRecord(qint64 id) override;

private:
    void backFromEntry();
};

class TfrmWorkingTimeInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmWorkingTimeInsert(TDM &dm, QWidget *parent = nullptr);

    // Set by the list before it shows the window.
    int WorkingTimeID = 0;

    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtDescription = nullptr;
    SolarDateEdit *edtStartDate = nullptr;   // its line edit is named edtStartDate
    SolarDateEdit *edtEndDate = nullptr;     // edtEndDate

Q_SIGNALS:
    // A row was written (its key); the list re-runs its query.
    void written(int workingTimeId);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onOk() override;

private:
    TDM &m_dm;
};
