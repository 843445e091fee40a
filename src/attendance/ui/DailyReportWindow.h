#pragma once
// The daily report window: one person's evaluated days under a work period and shift over a
// date range, the twelve totals, the explanation of the selected day, and two prints (the
// daily report with its summary, and the landscape list of arrival and exit times).
//
// The rows are the run's own result held by the window (never a shared scratch table), so
// two users or two copies of the program never see each other's rows.
#include "attendance/core/DailyStatusEngine.h"
#include "attendance/core/DailyReportPrint.h"
#include "reports/ui/ReportWindows.h"

#include <QAbstractTableModel>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSortFilterProxyModel;
class SolarDateEdit;
class TEmployeePicker;

// The built-in templates are DailyReportPrint::Template() and ListTemplate() (report names
// DayliNew and DayliNewList; user copies Report/rptDayliNew and Report/rptDayliNewList).

// The evaluated days as a grid model: the grid columns of the window in order.
class TDailyRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDailyRowsModel(QObject *parent = nullptr);
    void setRows(const QVector<DailyStatusRow> &rows, const QString &personalName);
    const QVector<DailyStatusRow> &rows() const { return m_rows; }
    const QString &personalName() const { return m_name; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<DailyStatusRow> m_rows;
    QString m_name;
};

class TfrmReportDayliNew : public TfrmReportWindow {
    Q_OBJECT
public:
    static inline const QString kReportName = QStringLiteral("DayliNew");
    static inline const QString kListReportName = QStringLiteral("DayliNewList");

    explicit TfrmReportDayliNew(TDM &dm, QWidget *parent = nullptr);

    QWidget *pnlFilter = nullptr;
    SolarDateEdit *edtFromDate = nullptr;
    SolarDateEdit *edtToDate = nullptr;
    TEmployeePicker *picker = nullptr;       // cmbPersonalName, edtPersonalCode, btnSearchPersonal
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QLineEdit *edtGridSearch = nullptr;      // filters the grid as the user types
    QPlainTextEdit *memoExplanation = nullptr;
    QToolButton *btnPrintList = nullptr;     // the list print (no shortcut, no right)
    QAction *actDesignList = nullptr;        // design menu entry of the list template

    // Value labels of the totals panel, in the panel's order.
    QLabel *lblTotalDay = nullptr, *lblTatilBa = nullptr, *lblTatil = nullptr, *lblGheybat = nullptr;
    QLabel *lblDayLeave = nullptr, *lblDayMission = nullptr, *lblLeaveHour = nullptr, *lblMissionHour = nullptr;
    QLabel *lblTimeAttendance = nullptr, *lblOverTime = nullptr, *lblHolidayOverTime = nullptr, *lblLowTime = nullptr;

    const QVector<DailyStatusRow> &rows() const { return m_model->rows(); }
    TDailyRowsModel *rowsModel() const { return m_model; }

    // The list print (the second print button).
    void printList();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onPrint() override;

    void search() override;
    QVector<rpt::DatasetPtr> reportDatasets() override;
    void fillReport(rpt::Report &report) override;
    std::optional<rpt::ReportTemplate> ownTemplate() const override;

private:
    QVector<QLabel *> totalLabels() const;
    void clearResult();
    void showTotals(const DailyTotals &totals);
    void showExplanation();

    TDM &m_dm;
    TDailyRowsModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
};
