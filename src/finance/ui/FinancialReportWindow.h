#pragma once
// The financial report window: financial records filtered by registration date, sheet number,
// employee and kind, each filter switched on by its check box; the base OK button searches.
#include "finance/core/FinancialReport.h"
#include "reports/ui/ReportWindows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class TDateFilter;
class TEmployeePicker;
class TReportGridModel;

class TfrmReportFinancial : public TfrmReportEntryWindow {
    Q_OBJECT
public:
    explicit TfrmReportFinancial(TDM &dm, QWidget *parent = nullptr);

    TDateFilter *dates = nullptr;              // chbDate, edtDateFrom, edtDateTo
    QCheckBox *chbSheetNum = nullptr;
    QLineEdit *edtFromNumber = nullptr;
    QLineEdit *edtToNumber = nullptr;
    QCheckBox *chbFinancial = nullptr;
    QComboBox *cmbFinancialType = nullptr;
    QCheckBox *chbPersonalCode = nullptr;
    TEmployeePicker *picker = nullptr;
    QTableView *dbgFinancial = nullptr;
    TReportGridModel *gridModel() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    void search() override;
    bool canPrint() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

private:
    TQuery m_lookup;
    TReportGridModel *m_model = nullptr;
};
