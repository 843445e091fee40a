#pragma once
// The window of the monthly social-security list: month, optionally a work period and shift,
// the worker records as they will be written, the totals, the writing of the pair of files
// into a chosen folder and the print.
#include "app/ui/BaseWindows.h"
#include "insurance/core/InsuranceList.h"
#include "reports/ui/ReportFrame.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStandardItemModel;
class QTableView;

class TfrmInsuranceList : public TfrmBaseWindow, public TReportHooks {
    Q_OBJECT
public:
    // The payslip list's rights govern it: the list is made of its payslips.
    static constexpr int FormId = 16;

    explicit TfrmInsuranceList(TDM &dm, QWidget *parent = nullptr);

    QSpinBox *spnYear = nullptr;
    QComboBox *cmbMonth = nullptr;
    QCheckBox *chbPeriodShift = nullptr;
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QCheckBox *chbSkipIncomplete = nullptr;
    QTableView *dbgInsurance = nullptr;
    QPlainTextEdit *memProblems = nullptr;
    QLabel *lblWorkers = nullptr, *lblDays = nullptr, *lblInsurable = nullptr, *lblWorkerShare = nullptr;
    QLabel *lblEmployerShare = nullptr, *lblUnemployment = nullptr, *lblTotal = nullptr;
    QLineEdit *edtFolder = nullptr;
    QToolButton *btnChooseFolder = nullptr;
    QToolButton *btnSearch = nullptr;         // Ctrl+R: compute the list
    QToolButton *btnWrite = nullptr;          // write the pair into the folder
    QToolButton *btnPrint = nullptr;          // Ctrl+P
    QToolButton *btnDesignReport = nullptr;
    TReportFrame *frame = nullptr;

    // Asks for a folder (the real dialog unless a test sets it).
    std::function<QString(const QString &current)> chooseFolder;

    const TInsuranceList &list() const { return m_list; }

    // TReportHooks
    void search() override;
    bool canPrint() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    void fillReport(rpt::Report &report) override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void write();
    void showList();

    TDM &m_dm;
    QStandardItemModel *m_model = nullptr;
    TInsuranceList m_list;
    bool m_computed = false;
};
