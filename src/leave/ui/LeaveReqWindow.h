#pragma once
// frmLeaveReq: the blank leave-request forms. Three radio buttons choose a layout; print shows
// it with every value a line of dashes; the design button loads the layout's user file
// (Report/rptLeave1..3) into the designer. Designing here changes only this window's layouts.
#include "app/ui/BaseWindows.h"
#include "reports/ui/ReportFrame.h"

class QRadioButton;

class TfrmLeaveReq : public TfrmBaseWindow, private TReportHooks {
    Q_OBJECT
public:
    explicit TfrmLeaveReq(TDM &dm, QWidget *parent = nullptr);

    QRadioButton *rdbForm1 = nullptr;   // "نمونه فرم شماره ۱"
    QRadioButton *rdbForm2 = nullptr;
    QRadioButton *rdbForm3 = nullptr;
    QToolButton *sImage2 = nullptr;     // print
    QToolButton *btnLoad = nullptr;     // design
    TReportFrame *frame = nullptr;

    // The chosen layout, 1..3.
    int Layout() const;
    void PrintForm();
    rpt::TfrmReportDesigner *DesignForm();

private:
    std::optional<rpt::ReportTemplate> ownTemplate() const override;
    void chooseLayout();
};
