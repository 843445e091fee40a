#pragma once
// frmAttendance: the attendance list with its filters, the entry window for a new or the
// selected row, delete, the list print (and its design), and the import from attendance
// devices.
#include "app/ui/BaseWindows.h"
#include "reports/ui/ReportFrame.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SolarDateEdit;
class TDataGrid;
class TfrmAttendanceInsert;
class TfrmAttendanceImport;

class TfrmAttendance : public TfrmBase, private TReportHooks {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 10;

    explicit TfrmAttendance(TDM &dm, QWidget *parent = nullptr);

    TQuery qryAttendance;
    TDataGrid *dbgAttendance = nullptr;
    TfrmAttendanceInsert *frmAttendanceInsert = nullptr;
    TfrmAttendanceImport *frmAttendanceImport = nullptr;
    TShowWindow showEntry = ModalShow();

    // The ID of the row last clicked or opened for editing.
    int intAttendanceID = 0;

    QCheckBox *chbDate = nullptr;
    SolarDateEdit *edtFromDate = nullptr;
    SolarDateEdit *edtToDate = nullptr;
    QCheckBox *chbPerson = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearchPersonal = nullptr;
    QCheckBox *chbPeriodShift = nullptr;
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QCheckBox *chbStatus = nullptr;
    QComboBox *cmbStatus = nullptr;
    QToolButton *btnSearch = nullptr;
    QToolButton *btnShowAll = nullptr;
    QToolButton *btnImport = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnDesign = nullptr;
    QAction *Print = nullptr;   // Ctrl+P -> btnPrint

    TReportFrame *reportFrame() const { return m_frame; }

    // The list over the ticked filters (all rows when none is ticked), standing on `id` when
    // it is listed.
    void Search(int id = 0);
    void ShowAll();
    // The person filter's choice, as the person picker makes it.
    void FillData();

protected:
    void showEvent(QShowEvent *event) override;
    void onInsert() override;
    void onEdit() override;
    void onDelete() override;

private:
    void onPrint();
    void backFromEntry();
    void openList(const QString &fromDate, const QString &toDate, bool useFilters, int id);
    // TReportHooks
    bool canPrint() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

    TDM &m_dm;
    TReportFrame *m_frame = nullptr;
    bool m_resetting = false;  // filters being reset: no self-ticking
};
