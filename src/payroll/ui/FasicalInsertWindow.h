#pragma once
// frmFasicalInsert: one employee's payslip for a date range. Compute (Ctrl+J) evaluates the
// range day by day and fills the pay figures, the work figures, their amounts and the sums;
// every figure stays editable, each amount follows its quantity and rate, the sums follow
// the amounts. OK (F2) saves a new payslip or rewrites the one being edited, and the window
// stays open, empty, for the next payslip.
#include "app/ui/BaseWindows.h"
#include "payroll/core/Fasical.h"
#include "payroll/core/PayrollRun.h"

#include <QSet>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SolarDateEdit;
class TDurationEdit;
class TNumberEdit;

class TfrmFasicalInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    // `list` is the payslip list's query: edit mode loads its current row.
    TfrmFasicalInsert(TDM &dm, TQuery &list, QWidget *parent = nullptr);

    // The day evaluation of a range: the daily status engine.
    TQuantitiesSource quantitiesSource;

    // Header.
    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QComboBox *cmbPersonalName = nullptr;
    QToolButton *btnSearchPersonal = nullptr;
    SolarDateEdit *edtStartDate = nullptr;
    SolarDateEdit *edtFinishDate = nullptr;
    QFrame *pnlHeader = nullptr;
    QTabWidget *pgcFasical = nullptr;

    // Tab of pay figures.
    TNumberEdit *edtBaseSallery, *edtTotalDay, *edtTotalBaseSalary;
    TNumberEdit *edtBaseYears, *edtTotalDay2, *edtTotalBaseYears;
    TNumberEdit *edtBimeSallery, *edtPercentBimeSallery, *edtTotalBimeSallery;
    TNumberEdit *edtRewardPrice, *edtRatioReward, *edtTotalReward;
    TNumberEdit *edtHomeSallery, *edtGrocery, *edtChildSallery, *edtOtherAdd;
    TNumberEdit *edtOtherFraction, *edtVam, *edtMosaedeFraction;
    QLineEdit *edtUnderText;

    // Tab of work figures.
    TNumberEdit *edtLeaveDay, *edtDayLeaveRafte, *edtLeaveDayMazad, *edtDayLeaveMande;
    TDurationEdit *edtLeaveHour, *edtHourLeaveRafte, *edtLeaveHourMazad, *edtHourLeaveMande;
    TDurationEdit *edtMissionHour;
    TNumberEdit *edtRatioMissionHour, *edtPriceMissionHour;
    TNumberEdit *edtMissionDay, *edtRatioMissionDay, *edtPriceMissionDay;
    TNumberEdit *edtGhayBat, *edtRatioGhayBat, *edtPriceGhayBat;
    TDurationEdit *edtEzafekar;
    TNumberEdit *edtRatioEzafekar, *edtPriceEzafekar;
    TDurationEdit *edtEzafekarHoliday;
    TNumberEdit *edtRatioEzafekarHoliday, *edtPriceEzafekarHoliday;
    TDurationEdit *edtKasreKar;
    TNumberEdit *edtRatioKasreKar, *edtPriceKasreKar;

    // Side panel.
    QLabel *lblTotalDay = nullptr;
    QLabel *lblPresence = nullptr;
    QLabel *lblPositivePrice = nullptr;
    QLabel *lblNegativePrice = nullptr;
    QLabel *lblTotalPrice = nullptr;
    QFrame *pnlTotalPrice = nullptr;
    QPushButton *btnFinalSums = nullptr;

    QToolButton *btnCompute = nullptr;
    QAction *Compute = nullptr;   // Ctrl+J

    // The payslip being edited (edit mode), 0 for a new one.
    qint64 FiscalID = 0;

    // The colours of the net panel: maroon below zero, otherwise dark blue.
    static QColor netNegativeColor() { return QColor(128, 0, 0); }
    static QColor netColor() { return QColor(0, 74, 111); }
    QColor netPanelColor() const;

    // The record of what the window shows (how a save reads it).
    TFasicalMaper ReadMaper() const;
    // Chooses the person by code and fills the code box (the search window's hand-back).
    void choosePerson(int personalCode);

    // Compute, final sums and save, as the buttons run them.
    void ComputePayslip();
    void FinalSums();
    void Save();

Q_SIGNALS:
    // A payslip was written (the list re-reads itself).
    void written(qint64 fiscalId);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onOk() override;

private:
    void buildHeader();
    QWidget *buildBaseTab();
    QWidget *buildWorkTab();
    QWidget *buildSidePanel();
    void connectRules();
    void reloadLists();
    void Load();
    void clearFields();
    void fill(const TFasicalMaper &m);
    bool checkHeader();
    bool checkAllowedHours();
    bool checkDates();
    // Runs an amount rule; an amount too large to keep empties the box and is remembered
    // (the save refuses it with its message).
    void applyRule(TNumberEdit *amount, const QString &line, const std::function<qint64()> &rule);
    void applyLeaveDays();
    void applyLeaveHours();
    void setNet(qint64 net);

    TDM &m_dm;
    TQuery &m_list;
    bool m_loading = false;
    QHash<TNumberEdit *, QString> m_tooLarge;   // amount box -> its line
    QString m_sumsError;
};
