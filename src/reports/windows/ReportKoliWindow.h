#pragma once
// The overall report window: one employee, period and shift over a date range; the search
// writes the totals into this session's tempRptKol, which the grid and the print show.
#include "reports/core/OverallReport.h"
#include "reports/ui/ReportWindows.h"

class QComboBox;
class QTableView;
class SolarDateEdit;
class TEmployeePicker;
class TReportGridModel;

class TfrmReportKoli : public TfrmReportWindow {
    Q_OBJECT
public:
    explicit TfrmReportKoli(TDM &dm, QWidget *parent = nullptr);

    TEmployeePicker *picker = nullptr;     // cmbPersonal
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    SolarDateEdit *edtDateFrom = nullptr;
    SolarDateEdit *edtDateTo = nullptr;
    QTableView *dbgKoli = nullptr;
    TReportGridModel *gridModel() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    void search() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

private:
    TDM &m_dm;
    TReportGridModel *m_model = nullptr;
};
