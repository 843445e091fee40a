#pragma once
// The personnel report window: employees selected by twelve criteria, each switched on by its
// check box, shown with every column, printed in six layouts chosen from a pop-up menu (the
// design button offers the same six).
#include "personnel/core/PersonnelReport.h"
#include "reports/ui/ReportWindows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;
class SolarDateEdit;
class TReportGridModel;

class TfrmReportPersonal : public TfrmReportWindow {
    Q_OBJECT
public:
    explicit TfrmReportPersonal(TDM &dm, QWidget *parent = nullptr);

    QCheckBox *chbName = nullptr;           QLineEdit *edtName = nullptr;
    QCheckBox *chbNationalCode = nullptr;   QLineEdit *edtNationalCode = nullptr;
    QCheckBox *chbMobile = nullptr;         QLineEdit *edtMobile = nullptr;
    QCheckBox *chbEmploymentType = nullptr; QComboBox *cmbEmploymentType = nullptr;
    QCheckBox *chbPost = nullptr;           QLineEdit *edtPost = nullptr;
    QCheckBox *chbUnit = nullptr;           QComboBox *cmbUnit = nullptr;
    QCheckBox *chbCode = nullptr;           QLineEdit *edtFromCode = nullptr; QLineEdit *edtToCode = nullptr;
    // The five date ranges: hired, contract end, health card, no record, no addiction.
    QCheckBox *chbDates[5] = {};
    SolarDateEdit *edtDateFrom[5] = {};
    SolarDateEdit *edtDateTo[5] = {};
    QTableView *dbgPersonal = nullptr;
    QMenu *printMenu = nullptr;             // the six layouts
    TReportGridModel *gridModel() const { return m_model; }

    // Prints one layout (what each entry of the print menu does).
    void printLayout(TPersonnelPrint print);
    // Opens the designer on one layout's user template (each entry of the design menu).
    void designLayout(TPersonnelPrint print);

protected:
    void showEvent(QShowEvent *event) override;
    void onPrint() override;
    void search() override;
    bool canPrint() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

private:
    TPersonnelPrint m_print = TPersonnelPrint::List1;
    TQuery m_lookup;
    TReportGridModel *m_model = nullptr;
};
