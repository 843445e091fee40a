/*
 * Shows a filtered report of financial records in a grid and hands the same rows to printing. The
 * constructor builds the filter rows and an empty grid model, and each non-spontaneous show
 * reloads the employee and type lists. A search collects the filter boxes into one filter value,
 * runs the report and, if its check passes, replaces the model's rows. Printing takes its data
 * from that model, not from the filter boxes.
 */
#include "finance/ui/FinancialReportWindow.h"

#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/ui/SolarDateEdit.h"
#include "reports/ui/ReportFilters.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/ui/ReportWindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

TfrmReportFinancial::TfrmReportFinancial(TDM &dm, QWidget *parent)
    : TfrmReportEntryWindow(dm, SearchBy::OkButton, {FinancialReportData::ReportName, 31, true, QStringLiteral("Search")},
                            parent)
    , m_lookup(dm)
{
    setObjectName(QStringLiteral("frmReportFinancial"));
    setWindowTitle(QStringLiteral("گزارش کارکرد مالی کارمندان"));
    setLayoutDirection(Qt::RightToLeft);

    auto *pnlFilter = new QWidget(Content);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filters = new QVBoxLayout(pnlFilter);
    dates = new TDateFilter(QStringLiteral("تاریخ ثبت از"), QStringLiteral("تا "), pnlFilter);
    filters->addWidget(dates);

    auto *sheets = new QHBoxLayout;
    chbSheetNum = new QCheckBox(QStringLiteral("شماره برگه از"), pnlFilter);
    chbSheetNum->setObjectName(QStringLiteral("chbSheetNum"));
    edtFromNumber = new QLineEdit(pnlFilter);
    edtFromNumber->setObjectName(QStringLiteral("edtFromNumber"));
    edtToNumber = new QLineEdit(pnlFilter);
    edtToNumber->setObjectName(QStringLiteral("edtToNumber"));
    edtFromNumber->setMaximumWidth(110);
    edtToNumber->setMaximumWidth(110);
    sheets->addWidget(chbSheetNum);
    sheets->addWidget(edtFromNumber);
    sheets->addWidget(new QLabel(QStringLiteral("تا "), pnlFilter));
    sheets->addWidget(edtToNumber);
    sheets->addStretch(1);
    filters->addLayout(sheets);

    auto *kinds = new QHBoxLayout;
    chbFinancial = new QCheckBox(QStringLiteral("نوع کارکرد مالی"), pnlFilter);
    chbFinancial->setObjectName(QStringLiteral("chbFinancial"));
    // The box stays empty here; showEvent fills it, so types added while the window was hidden
    // appear the next time it opens.
    cmbFinancialType = new QComboBox(pnlFilter);
    cmbFinancialType->setObjectName(QStringLiteral("cmbFinancialType"));
    cmbFinancialType->setMinimumWidth(180);
    kinds->addWidget(chbFinancial);
    kinds->addWidget(cmbFinancialType);
    kinds->addStretch(1);
    filters->addLayout(kinds);

    auto *people = new QHBoxLayout;
    chbPersonalCode = new QCheckBox(pnlFilter);
    chbPersonalCode->setObjectName(QStringLiteral("chbPersonalCode"));
    picker = new TEmployeePicker(dm, pnlFilter);
    people->addWidget(chbPersonalCode);
    people->addWidget(picker, 1);
    filters->addLayout(people);
    ContentLayout->addWidget(pnlFilter);

    // The model is created first because the grid is built around it. It belongs to the window and
    // gets no rows here, a state canPrint relies on.
    m_model = new TReportGridModel(FinancialReportColumns(), this);
    dbgFinancial = MakeReportGrid(Content, QStringLiteral("dbgFinancial"), m_model);
    ContentLayout->addWidget(dbgFinancial, 1);
    resize(950, 600);
}

void TfrmReportFinancial::showEvent(QShowEvent *event)
{
    TfrmReportEntryWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. The lists need no reload then.
    if (event->spontaneous())
        return;
    // Filters and the last result stay; the lists are read again.
    const int kind = ComboKeyOrZero(cmbFinancialType);
    // Both choices are remembered before their lists are reloaded, then selected again by key,
    // because positions may shift when entries are added or removed.
    const int person = picker->personalCode();
    picker->reload();
    if (person >= 0)
        picker->choose(person);
    FillDualComboBox(m_lookup, cmbFinancialType, QStringLiteral("FinancialType_tbl"), QStringLiteral("Title"),
                     QStringLiteral("ID"));
    if (kind > 0)
        SetComboKey(cmbFinancialType, kind);
    else
        cmbFinancialType->setCurrentIndex(-1);
}

void TfrmReportFinancial::search()
{
    TFinancialReportFilter f;
    f.byDate = dates->isActive();
    f.fromInt = dates->fromInt();
    f.toInt = dates->toInt();
    // A date of 0 marks an end that is not usable. It matters only while the date filter is on, so
    // an empty date box does not block a search by other criteria.
    if (f.byDate && (f.fromInt == 0 || f.toInt == 0)) {
        ShowMessage(QStringLiteral("تاریخ وارد شده معتبر نیست"), mtWarning);
        return;
    }
    f.bySheet = chbSheetNum->isChecked();
    // The sheet numbers go over as typed text; the report's own check judges them and names the
    // box at fault through check.field.
    f.fromSheet = edtFromNumber->text();
    f.toSheet = edtToNumber->text();
    f.byPerson = chbPersonalCode->isChecked();
    f.personalCode = picker->hasEmployee() ? picker->personalCode() : 0;
    f.byKind = chbFinancial->isChecked();
    f.kindId = ComboKeyOrZero(cmbFinancialType);
    const TFinancialReport r = FinancialReport(frame()->dm(), f);
    if (!r.check.passed()) {
        ShowMessage(r.check.message, mtWarning);
        // Maps the field named by the failed check to its box, so the user lands where the
        // correction is needed. Any name not listed here falls through to the type box. The early
        // return keeps the previous result in the grid.
        QWidget *box = r.check.field == u"FromSheet" ? static_cast<QWidget *>(edtFromNumber)
                       : r.check.field == u"ToSheet" ? static_cast<QWidget *>(edtToNumber)
                       : r.check.field == u"PersonalCode" ? static_cast<QWidget *>(picker->cmbPersonalName)
                                                          : static_cast<QWidget *>(cmbFinancialType);
        box->setFocus();
        return;
    }
    m_model->setRows(r.rows);
}

bool TfrmReportFinancial::canPrint()
{
    // Null rows mean no search has run yet, so the report is loaded with a default filter. A
    // search that found nothing has set a dataset already; it is not replaced, and the hasRows
    // test below refuses to print it.
    if (!m_model->rows())
        m_model->setRows(FinancialReport(frame()->dm(), {}).rows);
    if (!m_model->hasRows()) {
        ShowMessage(ReportTexts::kMsgNothingToPrint, mtWarning);
        return false;
    }
    return true;
}

QVector<rpt::DatasetPtr> TfrmReportFinancial::reportDatasets()
{
    // This is the dataset the grid holds, so filter boxes changed since the last search do not
    // affect the print.
    return {m_model->rows()};
}

std::optional<rpt::ReportTemplate> TfrmReportFinancial::ownTemplate() const
{
    return FinancialReportTemplate();
}
