#pragma once
// The catalogues of leave kinds (frmLeaveType / frmLeaveTypeInsert, with the pay flag) and of
// mission kinds (frmMissionType / frmMissionTypeInsert): one list window and one entry window,
// their differences given as data.
#include "app/ui/BaseWindows.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "users/ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class TDataGrid;
class TfrmKindInsert;

struct TKindWindowSpec {
    bool withPay;              // the leave kinds' pay flag (cmbLeaveType)
    QString table;             // LeaveType_tbl / MissionType_tbl
    QString listName, entryName, gridName;
    QString listTitle, entryTitle, titleCaption;
    int accessFormId;
    bool focusTitleOnShow;     // the leave-kind entry puts the focus in the title
};

const TKindWindowSpec &LeaveTypeSpec();
const TKindWindowSpec &MissionTypeSpec();

class TfrmKindList : public TfrmListWindow {
    Q_OBJECT
public:
    TfrmKindList(TDM &dm, const TKindWindowSpec &spec, QWidget *parent = nullptr);

    const TKindWindowSpec &spec() const { return m_spec; }
    TQuery qryList;
    TDataGrid *grid = nullptr;          // dbgLeaveType / dbgMissionType
    TfrmKindInsert *entry = nullptr;
    TShowWindow showEntry = ModalShow();

protected:
    void onInsert() override;
    void onEdit() override;
    void openQuery(TQuery &list) override;
    void deleteRecord(qint64 id) override;

private:
    TDM &m_dm;
    const TKindWindowSpec &m_spec;
};

class TfrmKindInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    TfrmKindInsert(TDM &dm, const TKindWindowSpec &spec, QWidget *parent = nullptr);

    int ID = 0;                          // the row edited (fmEdit)
    QLineEdit *edtTitle = nullptr;
    QComboBox *cmbLeaveType = nullptr;   // leave kinds only
    QLineEdit *edtDescription = nullptr;

Q_SIGNALS:
    void written(int id);

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    TDM &m_dm;
    const TKindWindowSpec &m_spec;
};

class TfrmLeaveType : public TfrmKindList {
    Q_OBJECT
public:
    explicit TfrmLeaveType(TDM &dm, QWidget *parent = nullptr) : TfrmKindList(dm, LeaveTypeSpec(), parent) {}
};

class TfrmMissionType : public TfrmKindList {
    Q_OBJECT
public:
    explicit TfrmMissionType(TDM &dm, QWidget *parent = nullptr) : TfrmKindList(dm, MissionTypeSpec(), parent) {}
};
