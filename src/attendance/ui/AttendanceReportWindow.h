#pragma once
// The attendance report window: attendance rows of every employee (one empty row for an
// employee without any) by dates, employee and work period and shift, and their print.
#include "attendance/core/AttendanceReport.h"
#include "reports/ui/ReportWindows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class TDateFilter;
class TEmployeePicker;
class TReportGridModel;

class TfrmAttendanceReport : public TfrmReportWindow {
    Q_OBJECT
public:
    explicit TfrmAttendanceReport(TDM &dm, QWidget *parent = nullptr);

    TDateFilter *dates = nullptr;           // chbDate
    QCheckBox *chbPersonalCode = nullptr;
    TEmployeePicker *picker = nullptr;      // cmbPersonalName, edtPersonalCode, btnSearchPersonal
    QCheckBox *chbShift = nullptr;
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QLabel *lblDore = nullptr;
    QLabel *lblShift = nullptr;
    QTableView *dbgAttendance = nullptr;
    TReportGridModel *gridModel() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    void search() override;
    bool canPrint() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

private:
    TAttendanceReportFilter filter() const;
    TDM &m_dm;
    TReportGridModel *m_model = nullptr;
};
