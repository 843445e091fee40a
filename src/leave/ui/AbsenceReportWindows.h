/*
 * Declares two report windows on top of TfrmReportEntryWindow, one for a single person's history
 * and one for a plain list, and six thin subclasses that do nothing but fix the constructor
 * arguments. The subject, and for lists also the pair, is stored at construction and has no
 * setter, so a window keeps its subject for life. Both classes plug into the base window through
 * the same overridden hooks for showing, searching, supplying datasets and choosing a template.
 * The history class also overrides fillReport, while the list class overrides canPrint instead.
 */
#pragma once
// The six leave and mission report windows: three pairs, each pair one class over the
// subject's data (tables, wording, report names, rights).
//  - history (TfrmReportLeave, TfrmReportMission): two lists and two totals of one employee;
//  - overall (TfrmReportLeaveKol, TfrmReportMissionKol) and short (TfrmReportLeaveShort,
//    TfrmReportMissionShort): one list of one employee's records, optionally within dates.
#include "leave/core/AbsenceReports.h"
#include "reports/ui/ReportWindows.h"

class QLabel;
class QTableView;
class TDateFilter;
class TEmployeePicker;
class TPeriodShiftFilter;
class TReportGridModel;

class TfrmAbsenceHistoryReport : public TfrmReportEntryWindow {
    Q_OBJECT
public:
    TfrmAbsenceHistoryReport(TDM &dm, TAbsenceSubject subject, QWidget *parent = nullptr);

    // These pointers are null until the constructor body sets them, because in-class initialisers
    // run first. They are public, so code outside the class can reach the controls directly.
    TEmployeePicker *picker = nullptr;
    TPeriodShiftFilter *periodShift = nullptr;
    QTableView *dbgHourly = nullptr;
    QTableView *dbgDaily = nullptr;
    QLabel *lblHour = nullptr;   // hours total
    QLabel *lblDay = nullptr;    // days total
    // A const getter that still hands out a modifiable model: changes made through it act on the
    // window's own rows, not on a copy.
    TReportGridModel *hourlyModel() const { return m_hourly; }
    TReportGridModel *dailyModel() const { return m_daily; }

protected:
    void showEvent(QShowEvent *event) override;
    void search() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    void fillReport(rpt::Report &report) override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

private:
    TAbsenceSubject m_subject;
    TReportGridModel *m_hourly = nullptr;
    TReportGridModel *m_daily = nullptr;
};

class TfrmAbsenceListReport : public TfrmReportEntryWindow {
    Q_OBJECT
public:
    // The subclasses below pass just Overall or Short as the pair; history reports have their own
    // class above.
    TfrmAbsenceListReport(TDM &dm, TAbsenceReportPair pair, TAbsenceSubject subject, QWidget *parent = nullptr);

    TEmployeePicker *picker = nullptr;
    TPeriodShiftFilter *periodShift = nullptr;
    TDateFilter *dates = nullptr;
    QTableView *dbgList = nullptr;
    TReportGridModel *listModel() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    void search() override;
    bool canPrint() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

private:
    TAbsenceReportPair m_pair;
    TAbsenceSubject m_subject;
    TReportGridModel *m_model = nullptr;
};

// The six windows by their names.
class TfrmReportLeave : public TfrmAbsenceHistoryReport {
public:
    // Neither this class nor its five siblings carries Q_OBJECT, so metaObject()->className()
    // gives the base class name for them. Add the macro before declaring signals or slots in one
    // of them.
    explicit TfrmReportLeave(TDM &dm, QWidget *parent = nullptr)
        : TfrmAbsenceHistoryReport(dm, TAbsenceSubject::Leave, parent) {}
};
class TfrmReportMission : public TfrmAbsenceHistoryReport {
public:
    explicit TfrmReportMission(TDM &dm, QWidget *parent = nullptr)
        : TfrmAbsenceHistoryReport(dm, TAbsenceSubject::Mission, parent) {}
};
class TfrmReportLeaveKol : public TfrmAbsenceListReport {
public:
    explicit TfrmReportLeaveKol(TDM &dm, QWidget *parent = nullptr)
        : TfrmAbsenceListReport(dm, TAbsenceReportPair::Overall, TAbsenceSubject::Leave, parent) {}
};
class TfrmReportMissionKol : public TfrmAbsenceListReport {
public:
    explicit TfrmReportMissionKol(TDM &dm, QWidget *parent = nullptr)
        : TfrmAbsenceListReport(dm, TAbsenceReportPair::Overall, TAbsenceSubject::Mission, parent) {}
};
class TfrmReportLeaveShort : public TfrmAbsenceListReport {
public:
    explicit TfrmReportLeaveShort(TDM &dm, QWidget *parent = nullptr)
        : TfrmAbsenceListReport(dm, TAbsenceReportPair::Short, TAbsenceSubject::Leave, parent) {}
};
class TfrmReportMissionShort : public TfrmAbsenceListReport {
public:
    explicit TfrmReportMissionShort(TDM &dm, QWidget *parent = nullptr)
        : TfrmAbsenceListReport(dm, TAbsenceReportPair::Short, TAbsenceSubject::Mission, parent) {}
};
