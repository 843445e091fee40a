#pragma once
// frmFasical: the stored payslips with their employee, shift and period; filters by employee
// and date range; insert, edit and delete through the payslip window; the four prints and
// their designer; the payroll run for a whole period and shift, which can be undone right
// after. Window number 16 of the access rights.
#include "app/ui/BaseWindows.h"
#include "payroll/core/Fasical.h"
#include "payroll/core/PayrollRun.h"
#include "payroll/core/PayslipPrints.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class SolarDateEdit;
class TDataGrid;
class TfrmFasicalInsert;
class TfrmPayrollRun;
class TReportFrame;

class TfrmFasical : public TfrmBase {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 16;

    explicit TfrmFasical(TDM &dm, QWidget *parent = nullptr);
    ~TfrmFasical() override; // the print hooks are complete only in the .cpp

    TQuery qryFasical;
    TDataGrid *dbgFasical = nullptr;
    TfrmFasicalInsert *frmFasicalInsert = nullptr;
    TfrmPayrollRun *frmPayrollRun = nullptr;
    TShowWindow showEntry = ModalShow();

    // Filter panel.
    QCheckBox *chbPersonal = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearchPersonal = nullptr;
    QCheckBox *chbDate = nullptr;
    SolarDateEdit *edtFromDate = nullptr;
    SolarDateEdit *edtToDate = nullptr;
    QToolButton *btnSearch = nullptr;
    QToolButton *btnShowAll = nullptr;

    // Bar.
    QToolButton *btnMali = nullptr;
    QToolButton *btnDastmozdList = nullptr;
    QToolButton *btnFish = nullptr;
    QToolButton *btnGroupFish = nullptr;
    QToolButton *btnDesignReport = nullptr;
    QToolButton *btnPayrollRun = nullptr;
    QToolButton *btnUndoRun = nullptr;
    QAction *Print = nullptr;    // Ctrl+P, financial summary
    QAction *Print2 = nullptr;   // Ctrl+O, wage list
    QAction *Print3 = nullptr;   // Ctrl+I, payslip
    QAction *Print4 = nullptr;   // Ctrl+U, run of payslips
    QAction *Search = nullptr;   // Ctrl+R
    QAction *ShowAll = nullptr;  // Ctrl+A
    QMenu *mnuDesign = nullptr;

    // Re-runs the list with the filters last searched, standing on `fiscalId` when listed.
    void OpenList(qint64 fiscalId = 0);
    void SearchList();
    void ShowAllList();
    void PrintReport(PayslipPrints::Kind kind);
    // Loads the user file of `kind` into the designer (nothing on an empty list).
    void DesignReport(PayslipPrints::Kind kind);
    TReportFrame *reportFrame(PayslipPrints::Kind kind) const;
    void choosePerson(int personalCode);

    // The payslips of the last payroll run, until it is undone or the list is changed.
    QVector<qint64> lastRun() const { return m_lastRun.fiscalIds(); }
    void UndoRun();

protected:
    void showEvent(QShowEvent *event) override;
    void onInsert() override;
    void onEdit() override;
    void onDelete() override;

private:
    void buildFilters();
    void backFromEntry();
    void updateRunButtons();
    void afterRun(const TPayrollRunResult &result);

    TDM &m_dm;
    TFasicalFilter m_filter;
    class PrintHooks;
    std::vector<std::unique_ptr<PrintHooks>> m_hooks;
    std::vector<TReportFrame *> m_frames;
    TPayrollRunResult m_lastRun;   // what the last run saved, for its undo
};
