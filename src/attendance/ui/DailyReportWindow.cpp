#include "attendance/ui/DailyReportWindow.h"

#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "personnel/core/People.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "attendance/core/DailyReportTexts.h"
#include "attendance/core/DailyReportPrint.h"
#include "reports/ui/ReportFilters.h"
#include "schedule/ui/PeriodShiftChooser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QTextDocument>
#include <QTextOption>

namespace {

const QString kZero = QStringLiteral("00:00");

} // namespace

// ---------------------------------------------------------------------------------------------

TDailyRowsModel::TDailyRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void TDailyRowsModel::setRows(const QVector<DailyStatusRow> &rows, const QString &personalName)
{
    beginResetModel();
    m_rows = rows;
    m_name = personalName;
    endResetModel();
}

int TDailyRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDailyRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(DailyReportTexts::kGridColumns.size());
}

QVariant TDailyRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return {};
    const DailyStatusRow &r = m_rows.at(index.row());
    const QString column = DailyReportTexts::kGridColumns.at(index.column());
    if (role == Qt::DisplayRole)
        return column == u"PersonalName" ? QVariant(m_name) : r.value(column);
    if (role == Qt::ToolTipRole)
        return r.Explanation;
    if (role == Qt::TextAlignmentRole && column != u"Status" && column != u"PersonalName")
        return int(Qt::AlignCenter);
    return {};
}

QVariant TDailyRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < DailyReportTexts::kGridTitles.size())
        return DailyReportTexts::kGridTitles.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------------------------

TfrmReportDayliNew::TfrmReportDayliNew(TDM &dm, QWidget *parent)
    : TfrmReportWindow(dm, {kReportName, 24, true, QStringLiteral("Search")}, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmReportDayliNew"));
    setWindowTitle(DailyReportTexts::kTitle);
    setLayoutDirection(Qt::RightToLeft);
    btnSearch->setToolTip(DailyReportTexts::kTipSearch);
    btnOk->setToolTip(DailyReportTexts::kTipPrint);
    btnPrintList = addBarButton(QStringLiteral("btnPrintList"), BaseIcon(QStringLiteral("print")),
                                DailyReportTexts::kTipPrintList, BarSide::Start);
    connect(btnPrintList, &QToolButton::clicked, this, &TfrmReportDayliNew::printList);

    // Filter panel.
    pnlFilter = new QWidget(Content);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    pnlFilter->installEventFilter(this);
    auto *filters = new QGridLayout(pnlFilter);
    filters->setContentsMargins(4, 4, 4, 4);
    auto *lblFrom = new QLabel(DailyReportTexts::kDateFrom, pnlFilter);
    lblFrom->setObjectName(QStringLiteral("lblFromDate"));
    edtFromDate = new SolarDateEdit(pnlFilter);
    edtFromDate->setObjectName(QStringLiteral("edtFromDatePicker"));
    edtFromDate->lineEdit()->setObjectName(QStringLiteral("edtFromDate"));
    auto *lblTo = new QLabel(DailyReportTexts::kDateTo, pnlFilter);
    lblTo->setObjectName(QStringLiteral("lblToDate"));
    edtToDate = new SolarDateEdit(pnlFilter);
    edtToDate->setObjectName(QStringLiteral("edtToDatePicker"));
    edtToDate->lineEdit()->setObjectName(QStringLiteral("edtToDate"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(lblFrom);
    dates->addWidget(edtFromDate);
    dates->addSpacing(12);
    dates->addWidget(lblTo);
    dates->addWidget(edtToDate);
    dates->addStretch(1);
    filters->addLayout(dates, 0, 0, 1, 2);

    picker = new TEmployeePicker(dm, pnlFilter);
    picker->lblPersonal->setText(DailyReportTexts::kPersonLabel);
    filters->addWidget(picker, 1, 0, 1, 2);

    auto *lblPeriod = new QLabel(DailyReportTexts::kPeriodShiftLabel, pnlFilter);
    lblPeriod->setObjectName(QStringLiteral("lblWorkingTime"));
    cmbWorkingTime = new QComboBox(pnlFilter);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingTime->setMinimumWidth(160);
    cmbWorkingShift = new QComboBox(pnlFilter);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    cmbWorkingShift->setMinimumWidth(160);
    auto *periods = new QHBoxLayout;
    periods->addWidget(lblPeriod);
    periods->addWidget(cmbWorkingTime, 1);
    periods->addWidget(cmbWorkingShift, 1);
    periods->addStretch(1);
    filters->addLayout(periods, 2, 0, 1, 2);
    ContentLayout->insertWidget(0, pnlFilter);

    // Grid with its search box; even rows in the information-background colour.
    edtGridSearch = new QLineEdit(Content);
    edtGridSearch->setObjectName(QStringLiteral("edtGridSearch"));
    edtGridSearch->setClearButtonEnabled(true);
    edtGridSearch->setPlaceholderText(DailyReportTexts::kTipSearch);
    ContentLayout->insertWidget(1, edtGridSearch);
    // The rows are the run's, in a model of this window's own: the frame grid's search box
    // and row count, which follow a query, stay out of sight.
    DBGrid1->searchBox()->hide();
    if (auto *count = DBGrid1->findChild<QLabel *>(DBGrid1->view()->objectName() + QStringLiteral("Count")))
        count->hide();
    m_model = new TDailyRowsModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterKeyColumn(-1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(edtGridSearch, &QLineEdit::textChanged, m_proxy, &QSortFilterProxyModel::setFilterFixedString);
    DBGrid1->view()->setModel(m_proxy);
    DBGrid1->view()->setObjectName(QStringLiteral("dbgReportDayli"));
    QPalette grid = DBGrid1->view()->palette();
    grid.setColor(QPalette::AlternateBase, grid.color(QPalette::ToolTipBase));
    DBGrid1->view()->setPalette(grid);
    DBGrid1->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->view()->horizontalHeader()->setStretchLastSection(false);
    connect(DBGrid1->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmReportDayliNew::showExplanation);

    // The selected day's explanation.
    memoExplanation = new QPlainTextEdit(Content);
    memoExplanation->setObjectName(QStringLiteral("memoExplanation"));
    memoExplanation->setReadOnly(true);
    QTextOption rightToLeft;
    rightToLeft.setTextDirection(Qt::RightToLeft);
    rightToLeft.setAlignment(Qt::AlignRight);
    memoExplanation->document()->setDefaultTextOption(rightToLeft);
    memoExplanation->setMaximumHeight(memoExplanation->fontMetrics().height() * 4 + 14);
    // A month of days is the grid's work: room for eight rows before it scrolls.
    DBGrid1->view()->setMinimumHeight(DBGrid1->view()->verticalHeader()->defaultSectionSize() * 8
                                      + DBGrid1->view()->horizontalHeader()->sizeHint().height());
    ContentLayout->addWidget(memoExplanation);

    // Totals panel: three rows of four caption and value pairs.
    auto *pnlTotals = new QWidget(Content);
    pnlTotals->setObjectName(QStringLiteral("pnlTotals"));
    auto *totals = new QGridLayout(pnlTotals);
    totals->setContentsMargins(4, 2, 4, 2);
    totals->setHorizontalSpacing(24);
    const char *names[] = {"lblTotalDay", "lblTatilBa", "lblTatil", "lblGheybat",
                           "lblDayLeave", "lblDayMission", "lblLeaveHour", "lblMissionHour",
                           "lblTimeAttendance", "lblOverTime", "lblHolidayOverTime", "lblLowTime"};
    QLabel **targets[] = {&lblTotalDay, &lblTatilBa, &lblTatil, &lblGheybat,
                          &lblDayLeave, &lblDayMission, &lblLeaveHour, &lblMissionHour,
                          &lblTimeAttendance, &lblOverTime, &lblHolidayOverTime, &lblLowTime};
    for (int i = 0; i < 12; ++i) {
        auto *caption = new QLabel(DailyReportTexts::kTotalCaptions[i], pnlTotals);
        auto *value = new QLabel(pnlTotals);
        value->setObjectName(QLatin1String(names[i]));
        value->setMinimumWidth(50);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        // Caption and value side by side, the value right after its caption.
        auto *pair = new QHBoxLayout;
        pair->addWidget(caption);
        pair->addWidget(value);
        pair->addStretch(1);
        totals->addLayout(pair, i / 4, i % 4);
        *targets[i] = value;
    }
    ContentLayout->addWidget(pnlTotals);

    // The design menu: the daily report (the frame's entry) and the list.
    actDesignList = frame()->designMenu()->addAction(DailyReportTexts::kListTitle);
    actDesignList->setObjectName(QStringLiteral("actDesignList"));
    connect(frame()->designMenu(), &QMenu::aboutToShow, this, [this] { frame()->setReportName(kReportName); });
    connect(actDesignList, &QAction::triggered, this, [this] {
        frame()->setReportName(kListReportName);
        frame()->design();
        frame()->setReportName(kReportName);
    });

    resize(1100, 680);
    clearResult();
}

QVector<QLabel *> TfrmReportDayliNew::totalLabels() const
{
    return {lblTotalDay, lblTatilBa, lblTatil, lblGheybat, lblDayLeave, lblDayMission,
            lblLeaveHour, lblMissionHour, lblTimeAttendance, lblOverTime, lblHolidayOverTime, lblLowTime};
}

void TfrmReportDayliNew::clearResult()
{
    m_model->setRows({}, QString());
    memoExplanation->clear();
    const QVector<QLabel *> labels = totalLabels();
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(i < 6 ? QStringLiteral("0") : kZero);
}

void TfrmReportDayliNew::showTotals(const DailyTotals &t)
{
    const int counts[] = {t.daysWorked, t.holidaysWorked, t.holidays, t.absences, t.leaveDays, t.missionDays};
    const qint64 minutes[] = {t.leaveMinutes, t.missionMinutes, t.presenceMinutes,
                           t.overtimeMinutes, t.holidayOvertimeMinutes, t.deficitMinutes};
    const QVector<QLabel *> labels = totalLabels();
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(QString::number(counts[i]));
    for (int i = 0; i < 6; ++i)
        labels[6 + i]->setText(TDailyStatusEngine::GetHour(minutes[i]));
}

void TfrmReportDayliNew::showExplanation()
{
    const QModelIndex current = m_proxy->mapToSource(DBGrid1->view()->currentIndex());
    if (!current.isValid() || current.row() >= m_model->rows().size()) {
        memoExplanation->clear();
        return;
    }
    const DailyStatusRow &r = m_model->rows().at(current.row());
    // One part of the explanation a line.
    memoExplanation->setPlainText(r.RegisterDate + u'\n' + QString(r.Explanation).replace(QStringLiteral("؛ "), QStringLiteral("\n")));
}

void TfrmReportDayliNew::showEvent(QShowEvent *event)
{
    TfrmReportWindow::showEvent(event); // rights
    if (event->spontaneous())
        return;
    picker->reload();
    const QString today = Date_CurrentDate(dbSolar);
    edtFromDate->setText(today);
    edtToDate->setText(today);
    FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
    cmbWorkingTime->setCurrentIndex(-1);
    cmbWorkingShift->setCurrentIndex(-1);
    edtGridSearch->clear();
    clearResult();
}

bool TfrmReportDayliNew::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlFilter && event->type() == QEvent::MouseButtonPress) {
        edtFromDate->hideCalendar();
        edtToDate->hideCalendar();
    }
    return TfrmReportWindow::eventFilter(watched, event);
}

void TfrmReportDayliNew::search()
{
    if (!picker->requireEmployee())
        return;
    if (ComboKey(cmbWorkingTime) <= 0) {
        ShowMessage(DailyReportTexts::kMsgChoosePeriod, mtWarning);
        cmbWorkingTime->setFocus();
        return;
    }
    if (ComboKey(cmbWorkingShift) <= 0) {
        ShowMessage(DailyReportTexts::kMsgChooseShift, mtWarning);
        cmbWorkingShift->setFocus();
        return;
    }
    clearResult();
    for (SolarDateEdit *edit : {edtFromDate, edtToDate}) {
        if (!Date_IsValidDate(edit->text(), dbSolar)) {
            ShowMessage(QStringLiteral("تاریخ وارد شده معتبر نیست"), mtWarning);
            edit->lineEdit()->setFocus();
            return;
        }
    }

    const qint64 code = picker->personalCode();
    DailyStatusRun run;
    try {
        run = TDailyStatusEngine(frame()->dm())
                  .Run({code, ComboKey(cmbWorkingTime), ComboKey(cmbWorkingShift), edtFromDate->text(),
                        edtToDate->text()});
    } catch (const RostivalError &e) {
        Ports::errors().showError(e.userMessage());
        return;
    }
    const auto person = PersonOf(frame()->dm(), code);
    const QString name = person ? person->LastName : QString();
    m_model->setRows(run.rows, name);
    showTotals(run.totals);
    if (!run.rows.isEmpty())
        DBGrid1->view()->setCurrentIndex(m_proxy->index(0, 0));
}

QVector<rpt::DatasetPtr> TfrmReportDayliNew::reportDatasets()
{
    return {DailyReportPrint::DaysDataset(m_model->rows(), m_model->personalName())};
}

void TfrmReportDayliNew::fillReport(rpt::Report &report)
{
    // The summary shows exactly what the totals panel shows.
    const QVector<QLabel *> labels = totalLabels();
    const QStringList panelOrder = {QStringLiteral("memoTotalDay"), QStringLiteral("memoTatilBa"),
                                    QStringLiteral("memoTatil"), QStringLiteral("memoGheybat"),
                                    QStringLiteral("memoDayLeave"), QStringLiteral("memoDayMission"),
                                    QStringLiteral("memoLeaveHour"), QStringLiteral("memoMissionHour"),
                                    QStringLiteral("memoTimeAttendance"), QStringLiteral("memoOverTime"),
                                    QStringLiteral("memoHolidayOverTime"), QStringLiteral("memoLowTime")};
    for (int i = 0; i < labels.size(); ++i)
        report.setField(panelOrder[i], labels[i]->text());
    if (!m_model->rows().isEmpty())
        report.setField(QStringLiteral("MemoPersonal"),
                        QString::number(m_model->rows().first().PersonalCode) + QStringLiteral("  ")
                            + m_model->personalName());
}

std::optional<rpt::ReportTemplate> TfrmReportDayliNew::ownTemplate() const
{
    return frame()->reportName() == kListReportName ? DailyReportPrint::ListTemplate() : DailyReportPrint::Template();
}

void TfrmReportDayliNew::onPrint()
{
    frame()->setReportName(kReportName);
    frame()->print();
}

void TfrmReportDayliNew::printList()
{
    frame()->setReportName(kListReportName);
    frame()->print();
    frame()->setReportName(kReportName);
}
