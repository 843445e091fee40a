#pragma once
// The two kinds of report window. A report window derives from one of them, declares its
// report (TReportSetup) and overrides the hooks it needs (TReportHooks: search, canPrint,
// reportDatasets, fillReport, ownTemplate):
//
//   class TfrmReportLeaveKol : public TfrmReportEntryWindow {
//   public:
//       TfrmReportLeaveKol(TDM &dm, QWidget *parent)
//           : TfrmReportEntryWindow(dm, SearchBy::OkButton,
//                                   {"LeaveKol", 28, true}, parent) {}
//   protected:
//       void search() override;                      // fills the grid
//       bool canPrint() override;                    // "nothing to print" check
//       QVector<rpt::DatasetPtr> reportDatasets() override { return {rpt::datasetFromQuery("frxDBDataset1", qry)}; }
//       void fillReport(rpt::Report &r) override { r.setField("MemoPersonalName", ...); }
//       void showEvent(QShowEvent *e) override { TfrmReportEntryWindow::showEvent(e); /* reload lookups */ }
//   };
//
// Report-based (on TfrmBaseReport): btnOk prints (Print, Ctrl+P), btnSearch searches
// (Ctrl+R), btnDesignReport opens the design menu.
// Entry-based (on TfrmBaseInsert): sImage2 prints; the base action Insert becomes Ctrl+P;
// either btnSearch searches with the base OK button hidden (SearchBy::SearchButton), or the
// base OK button itself searches (SearchBy::OkButton), and then Ctrl+P runs the OK button
// and then the print button. Both show the rights on show (TReportFrame::applyAccess).
#include "app/ui/BaseWindows.h"
#include "reports/ui/ReportFrame.h"

class TfrmReportWindow : public TfrmBaseReport, public TReportHooks {
    Q_OBJECT
public:
    TfrmReportWindow(TDM &dm, const TReportSetup &setup, QWidget *parent = nullptr);

    QToolButton *btnSearch = nullptr;        // Ctrl+R
    QToolButton *btnDesignReport = nullptr;  // the design menu
    QAction *Search = nullptr;               // Ctrl+R -> btnSearch

    TReportFrame *frame() const { return m_frame; }

protected:
    void showEvent(QShowEvent *event) override;
    void onPrint() override;

private:
    TReportFrame *m_frame;
};

class TfrmReportEntryWindow : public TfrmBaseInsert, public TReportHooks {
    Q_OBJECT
public:
    enum class SearchBy { SearchButton, OkButton };

    TfrmReportEntryWindow(TDM &dm, SearchBy searchBy, const TReportSetup &setup, QWidget *parent = nullptr);

    SearchBy searchBy() const { return m_searchBy; }
    QToolButton *btnSearch = nullptr;        // SearchButton kind only
    QToolButton *btnDesignReport = nullptr;
    QToolButton *sImage2 = nullptr;          // print
    QAction *Search = nullptr;               // Ctrl+R -> the search button
    // The base's Insert is the print key here: Ctrl+P.

    // The button that searches: btnSearch or the base OK button.
    QToolButton *searchButton() const { return m_searchBy == SearchBy::OkButton ? btnOk : btnSearch; }
    TReportFrame *frame() const { return m_frame; }

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void printKey();

    SearchBy m_searchBy;
    TReportFrame *m_frame;
};
