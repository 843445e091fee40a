/*
 * Lists employees by the ticked filters and prints or designs the result in one of several
 * layouts. A search collects the boxes into a filter, checks the dates, runs the report and puts
 * the rows into the grid's model, which also supplies the print data. Choosing a layout from a
 * menu stores it in m_print before the report frame is started, because the dataset and template
 * methods depend on that choice. A failed check leaves the previous rows in the grid.
 */
#include "personnel/ui/ReportPersonalWindow.h"

#include "app/core/InputRules.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/ui/SolarDateEdit.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/ui/ReportWindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QTableView>

namespace {

// The index ties these captions to dateNames in the constructor and to the ranges array in
// search(); all three must keep the same order, or a date would filter by another date's field.
const char *const kDateCaptions[5] = {"تاریخ استخدامی از", "تاریخ پایان قرارداد از", "تاریخ اعتبار کارت بهداشت از",
                                      "تاریخ اعتبار سوء پیشینه از", "تاریخ اعتبار عدم اعتیاد از"};

} // namespace

TfrmReportPersonal::TfrmReportPersonal(TDM &dm, QWidget *parent)
    : TfrmReportWindow(dm, {PersonnelPrintName(TPersonnelPrint::List1), 32, true, QStringLiteral("Search")}, parent)
    , m_lookup(dm)
{
    setObjectName(QStringLiteral("frmReportPersonal"));
    setWindowTitle(QStringLiteral("گزارش کارمندان"));
    setLayoutDirection(Qt::RightToLeft);

    auto *pnlFilter = new QWidget(Content);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *grid = new QGridLayout(pnlFilter);
    grid->setContentsMargins(4, 4, 4, 4);
    const auto check = [&](const QString &caption, const char *name) {
        auto *c = new QCheckBox(caption, pnlFilter);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto edit = [&](const char *name) {
        auto *e = new QLineEdit(pnlFilter);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto combo = [&](const char *name) {
        auto *c = new QComboBox(pnlFilter);
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(140);
        return c;
    };
    chbName = check(QStringLiteral("نام و نام خانوادگی"), "chbName");
    edtName = edit("edtName");
    chbNationalCode = check(QStringLiteral("کد ملی"), "chbNationalCode");
    edtNationalCode = edit("edtNationalCode");
    chbMobile = check(QStringLiteral("موبایل"), "chbMobile");
    edtMobile = edit("edtMobile");
    chbEmploymentType = check(QStringLiteral("نوع استخدام"), "chbEmploymentType");
    cmbEmploymentType = combo("cmbEmploymentType");
    chbPost = check(QStringLiteral("سمت"), "chbPost");
    edtPost = edit("edtPost");
    chbUnit = check(QStringLiteral("واحد سازمانی"), "chbUnit");
    cmbUnit = combo("cmbUnit");
    // Six checkbox and input pairs, laid out three to a row, each pair taking two grid columns.
    // Index 4, the post, lands in row 4 / 3 = 1, with its checkbox in column (4 % 3) * 2 = 2 and
    // its box in column 3.
    const QVector<QPair<QCheckBox *, QWidget *>> simple = {
        {chbName, edtName}, {chbNationalCode, edtNationalCode}, {chbMobile, edtMobile},
        {chbEmploymentType, cmbEmploymentType}, {chbPost, edtPost}, {chbUnit, cmbUnit}};
    for (int i = 0; i < simple.size(); ++i) {
        grid->addWidget(simple[i].first, i / 3, (i % 3) * 2);
        grid->addWidget(simple[i].second, i / 3, (i % 3) * 2 + 1);
    }
    chbCode = check(QStringLiteral("کد کارمند از"), "chbCode");
    edtFromCode = edit("edtFromCode");
    edtToCode = edit("edtToCode");
    auto *codes = new QHBoxLayout;
    codes->addWidget(edtFromCode);
    codes->addWidget(new QLabel(QStringLiteral("تا"), pnlFilter));
    codes->addWidget(edtToCode);
    // The code range takes the first place of row 2; the dates continue from there.
    grid->addWidget(chbCode, 2, 0);
    grid->addLayout(codes, 2, 1);
    const char *dateNames[5] = {"Start", "End", "HealthCard", "NoWrong", "NoAddiction"};
    for (int i = 0; i < 5; ++i) {
        chbDates[i] = new QCheckBox(QString::fromUtf8(kDateCaptions[i]), pnlFilter);
        chbDates[i]->setObjectName(QStringLiteral("chbDate") + QLatin1String(dateNames[i]));
        edtDateFrom[i] = new SolarDateEdit(pnlFilter);
        edtDateFrom[i]->setObjectName(QStringLiteral("edtFrom") + QLatin1String(dateNames[i]));
        edtDateTo[i] = new SolarDateEdit(pnlFilter);
        edtDateTo[i]->setObjectName(QStringLiteral("edtTo") + QLatin1String(dateNames[i]));
        auto *pair = new QHBoxLayout;
        pair->addWidget(edtDateFrom[i]);
        pair->addWidget(new QLabel(QStringLiteral("تا"), pnlFilter));
        pair->addWidget(edtDateTo[i]);
        // The first date has slot 1 and sits in row 2, columns 2 and 3. The third has slot 3 and
        // wraps to row 3, column 0; the fifth has slot 5 and ends in row 3, columns 4 and 5.
        const int slot = i + 1;   // after the code range
        grid->addWidget(chbDates[i], 2 + slot / 3, (slot % 3) * 2);
        grid->addLayout(pair, 2 + slot / 3, (slot % 3) * 2 + 1);
    }
    ContentLayout->insertWidget(0, pnlFilter);

    // The inherited grid is hidden and one backed by m_model takes its place; search(), canPrint()
    // and reportDatasets() all work on that model.
    DBGrid1->hide();
    m_model = new TReportGridModel(PersonnelReportColumns(), this);
    dbgPersonal = MakeReportGrid(Content, QStringLiteral("dbgPersonal"), m_model);
    ContentLayout->addWidget(dbgPersonal, 1);

    // The print menu and the design menu: one entry a layout.
    printMenu = new QMenu(this);
    printMenu->setObjectName(QStringLiteral("pmPrint"));
    // The single design action gives way to a menu with one entry a layout, since a design has to
    // know which layout it opens.
    frame()->designAction()->setVisible(false);
    int index = 0;
    for (TPersonnelPrint p : PersonnelPrints()) {
        QAction *print = printMenu->addAction(PersonnelPrintMenuText(p));
        // The number is raised here and reused for the design action, so both actions of a layout
        // share it: actPrint1 goes with actDesign1.
        print->setObjectName(QStringLiteral("actPrint%1").arg(++index));
        // The layout is captured by value because the loop variable is gone by the time the action
        // is triggered.
        connect(print, &QAction::triggered, this, [this, p] { printLayout(p); });
        QAction *design = frame()->designMenu()->addAction(PersonnelDesignMenuText(p));
        design->setObjectName(QStringLiteral("actDesign%1").arg(index));
        connect(design, &QAction::triggered, this, [this, p] { designLayout(p); });
    }
    resize(1150, 650);
}

void TfrmReportPersonal::showEvent(QShowEvent *event)
{
    TfrmReportWindow::showEvent(event);
    // The base class sees every show event, but the refill and search are skipped for those from
    // the window system, such as a restore from minimized.
    if (event->spontaneous())
        return;
    // Both combos are filled from Dic_tbl, told apart by Parent, and before search() reads their
    // current text. Ticks and typed texts aren't reset here, so the search on show uses whatever
    // is still ticked.
    FillComboBox(m_lookup, cmbEmploymentType, QStringLiteral("Dic_tbl"), QStringLiteral("Comment"),
                 QStringLiteral("Parent = 5"));
    FillComboBox(m_lookup, cmbUnit, QStringLiteral("Dic_tbl"), QStringLiteral("Comment"), QStringLiteral("Parent = 6"));
    search();
}

void TfrmReportPersonal::search()
{
    // Values are copied whether or not their box is ticked; the by... flags carry the ticks
    // alongside them.
    TPersonnelReportFilter f;
    f.byName = chbName->isChecked();
    f.name = edtName->text();
    f.byNationalCode = chbNationalCode->isChecked();
    f.nationalCode = edtNationalCode->text();
    f.byMobile = chbMobile->isChecked();
    f.mobile = edtMobile->text();
    f.byEmploymentType = chbEmploymentType->isChecked();
    f.employmentType = cmbEmploymentType->currentText();
    f.byPost = chbPost->isChecked();
    f.post = edtPost->text();
    f.byUnit = chbUnit->isChecked();
    f.unit = cmbUnit->currentText();
    f.byCode = chbCode->isChecked();
    f.fromCode = edtFromCode->text();
    f.toCode = edtToCode->text();
    // Pointers to the filter's ranges in the order of the date boxes, so that one loop can check
    // and fill all five.
    TPersonnelDateRange *ranges[5] = {&f.hired, &f.contractEnd, &f.healthCard, &f.noWrong, &f.noAddiction};
    for (int i = 0; i < 5; ++i) {
        // An unticked date is neither checked nor copied, so a half-typed date in it can't block
        // the search.
        if (!chbDates[i]->isChecked())
            continue;
        for (SolarDateEdit *e : {edtDateFrom[i], edtDateTo[i]}) {
            // The start is checked before the end, with the checkbox caption passed along for the
            // message. The first bad box gets the focus and the whole search is dropped, including
            // dates that had already passed.
            const TCheck c = CheckDateBox(e->text(), chbDates[i]->text(), QString());
            if (!c.passed()) {
                ShowMessage(c.message, mtWarning);
                e->setFocus();
                return;
            }
        }
        *ranges[i] = {true, DateTextToInt(edtDateFrom[i]->text()), DateTextToInt(edtDateTo[i]->text())};
    }
    const TPersonnelReport r = PersonnelReport(frame()->dm(), f);
    // The report checks the filter itself. A failure naming ToCode sends the focus to the end of
    // the code range, any other to its start.
    if (!r.check.passed()) {
        ShowMessage(r.check.message, mtWarning);
        (r.check.field == u"ToCode" ? edtToCode : edtFromCode)->setFocus();
        return;
    }
    m_model->setRows(r.rows);
    // Selecting the first row gives the card layout an employee to print without a click in the
    // grid.
    if (m_model->hasRows())
        dbgPersonal->setCurrentIndex(m_model->index(0, 0));
}

void TfrmReportPersonal::onPrint()
{
    // Printing needs a layout first, so this only opens the menu at the mouse pointer; the chosen
    // entry goes on to printLayout.
    printMenu->popup(QCursor::pos());
}

void TfrmReportPersonal::printLayout(TPersonnelPrint print)
{
    // m_print and the report name must both be set before print(): the name tells the frame which
    // report it handles, while m_print decides the rows and the template.
    m_print = print;
    frame()->setReportName(PersonnelPrintName(print));
    frame()->print();
}

void TfrmReportPersonal::designLayout(TPersonnelPrint print)
{
    // Same order as for printing, so that the designer opens with the chosen layout's template and
    // data.
    m_print = print;
    frame()->setReportName(PersonnelPrintName(print));
    frame()->design();
}

bool TfrmReportPersonal::canPrint()
{
    // Looks at the rows of the last successful search, not at the filter boxes, which may have
    // been changed since.
    if (!m_model->hasRows()) {
        ShowMessage(ReportTexts::kMsgNothingToPrint, mtWarning);
        return false;
    }
    return true;
}

QVector<rpt::DatasetPtr> TfrmReportPersonal::reportDatasets()
{
    // Until a search has set rows there is nothing to hand over, and the check also protects the
    // dereference in the card case.
    if (!m_model->rows())
        return {};
    // The card covers one employee: the current grid row, or row 0 when none is current. The other
    // layouts get the model's whole row set.
    if (m_print == TPersonnelPrint::Card) {
        const int row = dbgPersonal->currentIndex().isValid() ? dbgPersonal->currentIndex().row() : 0;
        return {PersonnelRow(*m_model->rows(), row)};
    }
    return {m_model->rows()};
}

std::optional<rpt::ReportTemplate> TfrmReportPersonal::ownTemplate() const
{
    // Follows m_print, so the template matches the rows that reportDatasets() hands over for the
    // same layout.
    return PersonnelReportTemplate(m_print);
}
