/*
 * Builds the absence report windows for leave and mission: a history window with hourly and daily
 * grids plus totals, and a list window that serves both the overall and the short report. Each
 * turns its filter panels into a TAbsenceFilter, runs the query in search() and puts the result
 * into grid models. Printing takes its rows from those same models, so it shows what the grids
 * hold. The subject, and for lists the pair, selects the captions, columns, access number and
 * template.
 */
#include "leave/ui/AbsenceReportWindows.h"

#include "app/ui/Ports.h"
#include "reports/ui/ReportFilters.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/ui/ReportWindowTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

namespace {

// Rights (window number) and the name of the Ctrl+R action of each window.
TReportSetup setupOf(TAbsenceReportPair pair, TAbsenceSubject subject)
{
    // Works from its arguments alone because it runs while the base class is still being
    // constructed, before m_pair and m_subject are set.
    const bool leave = subject == TAbsenceSubject::Leave;
    // Each pair has two neighbouring numbers, the mission window the odd one and the leave window
    // the next: Short gives 29 and 30. A new pair needs its own case, or the number stays 0.
    int form = 0;
    switch (pair) {
    case TAbsenceReportPair::History: form = leave ? 26 : 25; break;
    case TAbsenceReportPair::Overall: form = leave ? 28 : 27; break;
    case TAbsenceReportPair::Short: form = leave ? 30 : 29; break;
    }
    TReportSetup s;
    s.reportName = AbsenceReportName(pair, subject);
    s.accessFormId = form;
    // The overall mission window alone uses the lower-case spelling.
    s.searchActionName = pair == TAbsenceReportPair::Overall && !leave ? QStringLiteral("search") : QStringLiteral("Search");
    return s;
}

QLabel *boldLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(50);
    return l;
}

QString windowName(TAbsenceReportPair pair, TAbsenceSubject subject)
{
    return QStringLiteral("frmReport") + AbsenceReportName(pair, subject);
}

// The chosen employee, and the period and shift when that filter is ticked.
TAbsenceFilter PersonAndShiftFilter(const TEmployeePicker &picker, const TPeriodShiftFilter &periodShift)
{
    // The period and shift are copied even when their filter is not ticked; byPeriodShift tells
    // whether they count. The date part is left at its defaults for the caller to fill in.
    TAbsenceFilter f;
    f.byPerson = true;
    f.PersonalCode = picker.personalCode();
    f.byPeriodShift = periodShift.isActive();
    f.WorkingTimeID = periodShift.workingTimeId();
    f.WorkingShiftID = periodShift.workingShiftId();
    return f;
}

} // namespace

// -- history ----------------------------------------------------------------------------------

TfrmAbsenceHistoryReport::TfrmAbsenceHistoryReport(TDM &dm, TAbsenceSubject subject, QWidget *parent)
    : TfrmReportEntryWindow(dm, SearchBy::SearchButton, setupOf(TAbsenceReportPair::History, subject), parent)
    , m_subject(subject)
{
    const TAbsenceReportWords &w = AbsenceReportWords(subject);
    setObjectName(windowName(TAbsenceReportPair::History, subject));
    setWindowTitle(w.historyCaption);
    setLayoutDirection(Qt::RightToLeft);

    auto *pnlFilter = new QWidget(Content);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filters = new QVBoxLayout(pnlFilter);
    picker = new TEmployeePicker(dm, pnlFilter);
    periodShift = new TPeriodShiftFilter(dm, pnlFilter);
    filters->addWidget(picker);
    filters->addWidget(periodShift);
    ContentLayout->addWidget(pnlFilter);

    // The models are children of the window and start without rows until search() sets them.
    m_hourly = new TReportGridModel(AbsenceHistoryHourlyColumns(subject), this);
    m_daily = new TReportGridModel(AbsenceHistoryDailyColumns(subject), this);
    auto *hourlyTitle = new QLabel(w.hourlyListTitle, Content);
    hourlyTitle->setObjectName(QStringLiteral("lblHourlyList"));
    dbgHourly = MakeReportGrid(Content, QStringLiteral("dbgHourly"), m_hourly);
    auto *dailyTitle = new QLabel(w.dailyListTitle, Content);
    dailyTitle->setObjectName(QStringLiteral("lblDailyList"));
    dbgDaily = MakeReportGrid(Content, QStringLiteral("dbgDaily"), m_daily);
    ContentLayout->addWidget(hourlyTitle);
    // Both grids get the same stretch, so they share the spare height equally.
    ContentLayout->addWidget(dbgHourly, 1);
    ContentLayout->addWidget(dailyTitle);
    ContentLayout->addWidget(dbgDaily, 1);

    auto *totals = new QHBoxLayout;
    lblHour = boldLabel(Content, QStringLiteral("lblHour"));
    lblDay = boldLabel(Content, QStringLiteral("lblDay"));
    totals->addWidget(new QLabel(w.hourlyTotalCaption, Content));
    totals->addWidget(lblHour);
    totals->addWidget(new QLabel(AbsenceReportTexts::kHourUnit, Content));
    totals->addSpacing(30);
    totals->addWidget(new QLabel(w.dailyTotalCaption, Content));
    totals->addWidget(lblDay);
    totals->addWidget(new QLabel(AbsenceReportTexts::kDayUnit, Content));
    totals->addStretch(1);
    ContentLayout->addLayout(totals);
    resize(900, 620);
}

void TfrmAbsenceHistoryReport::showEvent(QShowEvent *event)
{
    TfrmReportEntryWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Returning here keeps the user's filters and results; only a show made by the
    // program resets them.
    if (event->spontaneous())
        return;
    picker->reload();
    periodShift->reload();
    // Rows and totals are cleared together, so the labels do not show sums of a list that is gone.
    m_hourly->setRows(nullptr);
    m_daily->setRows(nullptr);
    lblHour->clear();
    lblDay->clear();
}

// Without an employee nothing is queried and the earlier results stay. Both lists and both totals
// come from one AbsenceHistory result, so they belong to the same filter.
void TfrmAbsenceHistoryReport::search()
{
    if (!picker->requireEmployee())
        return;
    TAbsenceFilter f = PersonAndShiftFilter(*picker, *periodShift);
    const TAbsenceHistory h = AbsenceHistory(frame()->dm(), AbsenceKindInfo(m_subject), f);
    m_hourly->setRows(h.hourly);
    m_daily->setRows(h.daily);
    lblHour->setText(h.hoursText());
    lblDay->setText(QString::number(h.days));
}

// Before a search the models have no rows, so empty datasets with the expected names take their
// place and the report still receives both, hourly first.
QVector<rpt::DatasetPtr> TfrmAbsenceHistoryReport::reportDatasets()
{
    const auto empty = [](const QString &name) { return std::make_shared<rpt::MemoryDataset>(name, QStringList()); };
    return {m_hourly->rows() ? rpt::DatasetPtr(m_hourly->rows()) : empty(AbsenceReportData::Hourly),
            m_daily->rows() ? rpt::DatasetPtr(m_daily->rows()) : empty(AbsenceReportData::Daily)};
}

// The totals are copied from the labels that search() fills, not computed again, so they are blank
// until a search has run.
void TfrmAbsenceHistoryReport::fillReport(rpt::Report &report)
{
    report.setField(QStringLiteral("MemoDay"), lblDay->text());
    report.setField(QStringLiteral("MemoHour"), lblHour->text());
    report.setField(QStringLiteral("MemoPersonalCode"), picker->edtPersonalCode->text());
    report.setField(QStringLiteral("MemoPersonalName"), picker->personalName());
}

std::optional<rpt::ReportTemplate> TfrmAbsenceHistoryReport::ownTemplate() const
{
    return AbsenceReportTemplate(TAbsenceReportPair::History, m_subject);
}

// -- overall and short ------------------------------------------------------------------------

TfrmAbsenceListReport::TfrmAbsenceListReport(TDM &dm, TAbsenceReportPair pair, TAbsenceSubject subject,
                                             QWidget *parent)
    : TfrmReportEntryWindow(dm, SearchBy::OkButton, setupOf(pair, subject), parent)
    , m_pair(pair)
    , m_subject(subject)
{
    const TAbsenceReportWords &w = AbsenceReportWords(subject);
    setObjectName(windowName(pair, subject));
    // Any pair other than Overall gets the short caption here, and the narrower width below.
    setWindowTitle(pair == TAbsenceReportPair::Overall ? w.overallCaption : w.shortCaption);
    setLayoutDirection(Qt::RightToLeft);

    auto *pnlFilter = new QWidget(Content);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filters = new QVBoxLayout(pnlFilter);
    picker = new TEmployeePicker(dm, pnlFilter);
    periodShift = new TPeriodShiftFilter(dm, pnlFilter);
    dates = new TDateFilter(pnlFilter);
    filters->addWidget(picker);
    filters->addWidget(periodShift);
    filters->addWidget(dates);
    ContentLayout->addWidget(pnlFilter);

    m_model = new TReportGridModel(AbsenceListColumns(pair, subject), this);
    dbgList = MakeReportGrid(Content, QStringLiteral("dbgList"), m_model);
    ContentLayout->addWidget(dbgList, 1);
    resize(pair == TAbsenceReportPair::Overall ? 1100 : 850, 560);
}

void TfrmAbsenceListReport::showEvent(QShowEvent *event)
{
    TfrmReportEntryWindow::showEvent(event);
    // As in the history window, only a show made by the program reloads the filters.
    if (event->spontaneous())
        return;
    picker->reload();
    periodShift->reload();
}

void TfrmAbsenceListReport::search()
{
    if (!picker->requireEmployee())
        return;
    TAbsenceFilter f = PersonAndShiftFilter(*picker, *periodShift);
    // Adds the date range to the shared filter. The two dates are copied in either case, and
    // byDate decides whether they apply.
    f.byDate = dates->isActive();
    f.FromDate = dates->fromDate();
    f.ToDate = dates->toDate();
    // A zero from either box is taken as an unusable date. The test applies only while the date
    // filter is ticked, and it comes before the query, so a refused search leaves the grid as it
    // was.
    if (f.byDate && (dates->fromInt() == 0 || dates->toInt() == 0)) {
        ShowMessage(QStringLiteral("تاریخ وارد شده معتبر نیست"), mtWarning);
        return;
    }
    m_model->setRows(AbsenceReportList(frame()->dm(), AbsenceKindInfo(m_subject), f));
}

// Missing rows and an empty result are different here. Missing rows mean that no search has run,
// and the full list is loaded; a search that found nothing keeps its empty result and ends in the
// message, without being widened to all records.
bool TfrmAbsenceListReport::canPrint()
{
    // Before any search the print covers every record of every employee.
    if (!m_model->rows())
        m_model->setRows(AbsenceReportList(frame()->dm(), AbsenceKindInfo(m_subject), TAbsenceFilter{}));
    if (!m_model->hasRows()) {
        ShowMessage(ReportTexts::kMsgNothingToPrint, mtWarning);
        return false;
    }
    return true;
}

// There is no empty substitute as in the history window, so this relies on canPrint() or a search
// having set the rows beforehand.
QVector<rpt::DatasetPtr> TfrmAbsenceListReport::reportDatasets()
{
    return {m_model->rows()};
}

std::optional<rpt::ReportTemplate> TfrmAbsenceListReport::ownTemplate() const
{
    return AbsenceReportTemplate(m_pair, m_subject);
}
