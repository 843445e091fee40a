/*
 * Shows the monthly insurance list, writes its files and prints it. search() turns the filters
 * into a request, keeps the computed result in m_list and lets showList() fill the table, totals
 * and problem box. Writing and printing work from that same m_list and call search() themselves
 * only when nothing has been computed yet, which m_computed records. Changed filters therefore
 * take effect at the next search. Printing runs through the report frame, which is handed this
 * window and its buttons.
 */
#include "insurance/ui/InsuranceListWindow.h"

#include "app/core/DirectionMarks.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "common/NumberText.h"
#include "insurance/core/InsurancePrint.h"
#include "insurance/core/InsuranceTexts.h"
#include "schedule/ui/PeriodShiftChooser.h"
#include "users/ui/AccessControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QString LblYear = QStringLiteral("سال :");
const QString LblMonth = QStringLiteral("ماه :");
const QString ChbPeriodShift = QStringLiteral("دوره کاری / شیفت :");
const QString ChbSkipIncomplete = QStringLiteral("کارکنان بدون شماره بیمه، کد ملی یا کد شغل کنار گذاشته شوند");
const QString LblFolder = QStringLiteral("پوشه فایل‌ها :");
const QString TipChooseFolder = QStringLiteral("انتخاب پوشه");
const QString TipSearch = QStringLiteral("نمایش لیست Ctrl+R");
const QString TipWrite = QStringLiteral("نوشتن فایل‌های DSKKAR00.DBF و DSKWOR00.DBF");
const QString TipPrint = QStringLiteral("چاپ لیست Ctrl+P");
const QString TipDesign = QStringLiteral("طراحی گزارش");
const QString CapWorkers = QStringLiteral("تعداد کارکنان :");
const QString CapDays = QStringLiteral("جمع روزهای کارکرد :");
const QString CapInsurable = QStringLiteral("جمع دستمزد و مزایای مشمول :");
const QString CapWorkerShare = QStringLiteral("سهم بیمه کارگر :");
const QString CapEmployerShare = QStringLiteral("سهم بیمه کارفرما :");
const QString CapUnemployment = QStringLiteral("بیمه بیکاری :");
const QString CapTotal = QStringLiteral("جمع کل دستمزد :");
const QString MsgNothingToPrint = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
const QString MsgChooseFolder = QStringLiteral("لطفا پوشه فایل‌های لیست را انتخاب نمایید");
const QString MsgChoosePeriodShift = QStringLiteral("لطفا دوره کاری و شیفت را انتخاب نمایید");
const QString MsgNotWritten = QStringLiteral("لیست نوشته نشد:");
const QString CapLeftOut = QStringLiteral("کنار گذاشته‌شده‌ها:");

QString writtenMessage(const QString &dir, int workers)
{
    // The path goes in last, so a percent sign in a folder name is not taken for a marker.
    return QStringLiteral("فایل‌های لیست بیمه (%1 نفر) در پوشه %2 نوشته شد")
        .arg(workers)
        .arg(LeftToRightRun(QDir::toNativeSeparators(dir)));
}
} // namespace

// Builds the whole window in code, top to bottom, then connects it. dm is kept by reference and
// must outlive the window. The report frame is created after the bar buttons and actions because
// setControls() needs them.
TfrmInsuranceList::TfrmInsuranceList(TDM &dm, QWidget *parent)
    : TfrmBaseWindow(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmInsuranceList"));
    setWindowTitle(InsuranceText::WindowTitle);
    resize(1180, 700);

    // The month, period and shift.
    auto *filters = new QHBoxLayout;
    filters->setSpacing(8);
    spnYear = new QSpinBox(Content);
    spnYear->setObjectName(QStringLiteral("spnYear"));
    // Keeps the year at four digits.
    spnYear->setRange(1300, 1999);
    cmbMonth = new QComboBox(Content);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    for (int m = 1; m <= 12; ++m)
        cmbMonth->addItem(Date_SolarMonthName(m), m);
    // The year is read from the first four characters and the month from the two after the
    // separator. For 1402/05/17 that gives 1402 and 5, and index 4, since the combo counts from 0
    // and its item data from 1.
    const QString today = Date_CurrentDate(dbSolar);
    spnYear->setValue(today.left(4).toInt());
    cmbMonth->setCurrentIndex(today.mid(5, 2).toInt() - 1);
    chbPeriodShift = new QCheckBox(ChbPeriodShift, Content);
    chbPeriodShift->setObjectName(QStringLiteral("chbPeriodShift"));
    cmbWorkingTime = new QComboBox(Content);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingShift = new QComboBox(Content);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    // Both combos start disabled to match the unchecked box; its toggled signal switches them from
    // then on.
    for (QComboBox *c : {cmbWorkingTime, cmbWorkingShift}) {
        c->setMinimumContentsLength(10);
        c->setEnabled(false);
    }
    connect(chbPeriodShift, &QCheckBox::toggled, cmbWorkingTime, &QWidget::setEnabled);
    connect(chbPeriodShift, &QCheckBox::toggled, cmbWorkingShift, &QWidget::setEnabled);
    filters->addWidget(new QLabel(LblYear, Content));
    filters->addWidget(spnYear);
    filters->addSpacing(6);
    filters->addWidget(new QLabel(LblMonth, Content));
    filters->addWidget(cmbMonth);
    filters->addSpacing(16);
    filters->addWidget(chbPeriodShift);
    filters->addWidget(cmbWorkingTime);
    filters->addWidget(cmbWorkingShift);
    filters->addStretch(1);
    ContentLayout->addLayout(filters);

    chbSkipIncomplete = new QCheckBox(ChbSkipIncomplete, Content);
    chbSkipIncomplete->setObjectName(QStringLiteral("chbSkipIncomplete"));
    ContentLayout->addWidget(chbSkipIncomplete);

    // The worker records, field by field as they will be written.
    m_model = new QStandardItemModel(this);
    // Column i of the table is field i of WorkerFields(). showList() fills rows by the same index,
    // so headers and cells follow a change of the field list together.
    QStringList headers;
    for (const TInsuranceField &f : WorkerFields())
        headers << f.label;
    m_model->setHorizontalHeaderLabels(headers);
    dbgInsurance = new QTableView(Content);
    dbgInsurance->setObjectName(QStringLiteral("dbgInsurance"));
    dbgInsurance->setModel(m_model);
    dbgInsurance->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgInsurance->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgInsurance->setAlternatingRowColors(true);
    dbgInsurance->verticalHeader()->setDefaultSectionSize(24);
    dbgInsurance->horizontalHeader()->setDefaultSectionSize(96);
    // The workshop's code, year, month and list number are the same on every row.
    for (const char *same : {"DSW_ID", "DSW_YY", "DSW_MM", "DSW_LISTNO", "DSW_PRATE", "DSW_SPOUSE", "DSW_IDATE"})
        dbgInsurance->setColumnHidden(FieldIndex(WorkerFields(), QLatin1String(same)), true);
    ContentLayout->addWidget(dbgInsurance, 1);

    // Totals of the workshop record.
    auto *totals = new QGridLayout;
    totals->setHorizontalSpacing(8);
    int column = 0;
    // Adds a caption and its value side by side. column is captured by reference and moves on two
    // places after a row 1 call, so the calls below have to alternate between rows 0 and 1; two
    // calls in a row with 0 would put labels on top of each other.
    auto total = [&](const QString &caption, const char *name, int row) {
        auto *value = new QLabel(QStringLiteral("0"), Content);
        value->setObjectName(QLatin1String(name));
        value->setStyleSheet(QStringLiteral("font-weight: bold; color: #0b3c49;"));
        totals->addWidget(new QLabel(caption, Content), row, column);
        totals->addWidget(value, row, column + 1);
        if (row == 1)
            column += 2;
        return value;
    };
    lblWorkers = total(CapWorkers, "lblWorkers", 0);
    lblDays = total(CapDays, "lblDays", 1);
    lblInsurable = total(CapInsurable, "lblInsurable", 0);
    lblTotal = total(CapTotal, "lblTotal", 1);
    lblWorkerShare = total(CapWorkerShare, "lblWorkerShare", 0);
    lblEmployerShare = total(CapEmployerShare, "lblEmployerShare", 1);
    lblUnemployment = total(CapUnemployment, "lblUnemployment", 0);
    // Unemployment is the seventh total and sits alone in row 0, in columns 6 and 7. column is
    // still 6, so the stretch goes to column 8, the first free one, and pushes the totals
    // together.
    totals->setColumnStretch(column + 2, 1);
    ContentLayout->addLayout(totals);

    memProblems = new QPlainTextEdit(Content);
    memProblems->setObjectName(QStringLiteral("memProblems"));
    memProblems->setReadOnly(true);
    memProblems->setMaximumHeight(90);
    memProblems->setStyleSheet(QStringLiteral("color: #a4262c;"));
    // Stays hidden until showList() has lines for it.
    memProblems->hide();
    ContentLayout->addWidget(memProblems);

    auto *folder = new QHBoxLayout;
    edtFolder = new QLineEdit(Content);
    edtFolder->setObjectName(QStringLiteral("edtFolder"));
    btnChooseFolder = new QToolButton(Content);
    btnChooseFolder->setObjectName(QStringLiteral("btnChooseFolder"));
    btnChooseFolder->setText(QStringLiteral("..."));
    btnChooseFolder->setToolTip(TipChooseFolder);
    folder->addWidget(new QLabel(LblFolder, Content));
    folder->addWidget(edtFolder, 1);
    folder->addWidget(btnChooseFolder);
    ContentLayout->addLayout(folder);

    btnSearch = addBarButton(QStringLiteral("btnSearch"), ReportIcon(QStringLiteral("search")), TipSearch, BarSide::Start);
    btnWrite = addBarButton(QStringLiteral("btnWrite"), BaseIcon(QStringLiteral("ok")), TipWrite, BarSide::Start);
    btnPrint = addBarButton(QStringLiteral("btnPrint"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    btnDesignReport = addBarButton(QStringLiteral("btnDesignReport"), ReportIcon(QStringLiteral("design")), TipDesign,
                                   BarSide::Start);
    QAction *searchAction = addWindowAction(QStringLiteral("Search"), QKeySequence(Qt::CTRL | Qt::Key_R), btnSearch);
    QAction *printAction = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), btnPrint);

    // The same FormId is registered for the window at the end of the constructor, so the report
    // setup and the window use one access id.
    TReportSetup setup;
    setup.reportName = InsurancePrint::ReportName;
    setup.accessFormId = FormId;
    frame = new TReportFrame(this, dm, *this, setup);
    frame->setControls(btnSearch, btnDesignReport, btnPrint, searchAction, printAction);

    // Kept as a replaceable member, through which both the folder button and write() ask for a
    // folder. An empty result means the dialog was cancelled.
    chooseFolder = [this](const QString &current) {
        return QFileDialog::getExistingDirectory(this, TipChooseFolder, current);
    };
    connect(btnSearch, &QToolButton::clicked, this, [this] { search(); });
    connect(btnWrite, &QToolButton::clicked, this, [this] { write(); });
    connect(btnPrint, &QToolButton::clicked, frame, [this] { frame->print(); });
    connect(btnDesignReport, &QToolButton::clicked, frame, [this] { frame->popupDesignMenu(); });
    connect(btnChooseFolder, &QToolButton::clicked, this, [this] {
        // The member is looked up at each click, so a replacement set after construction is used.
        // Cancelling leaves the typed folder as it was.
        const QString chosen = chooseFolder(edtFolder->text());
        if (!chosen.isEmpty())
            edtFolder->setText(QDir::toNativeSeparators(chosen));
    });
    RegisterGovernedWindow(FormId, this);
}

void TfrmInsuranceList::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them avoids refilling the combos then; each show by the program applies
    // access and reloads the periods and shifts.
    if (!event->spontaneous()) {
        frame->applyAccess();
        FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
    }
    TfrmBaseWindow::showEvent(event);
}

// Computes the list afresh from the filters and replaces the previous one. When the period and
// shift box is unchecked, both ids stay at the request's defaults.
void TfrmInsuranceList::search()
{
    TInsuranceListRequest r;
    r.year = spnYear->value();
    r.month = cmbMonth->currentData().toInt();
    if (chbPeriodShift->isChecked()) {
        r.workingTimeId = ComboKeyOrZero(cmbWorkingTime);
        r.workingShiftId = ComboKeyOrZero(cmbWorkingShift);
        // Both have to be chosen once the box is checked. Returning here leaves m_list and
        // m_computed untouched, so an earlier list stays on screen and in use.
        if (r.workingTimeId <= 0 || r.workingShiftId <= 0) {
            ShowMessage(MsgChoosePeriodShift, mtWarning);
            return;
        }
    }
    r.skipIncomplete = chbSkipIncomplete->isChecked();
    m_list = ComputeInsuranceList(m_dm, r);
    // Set even when the list came back with problems; it says that a computation ran, not that its
    // result can be written.
    m_computed = true;
    showList();
}

void TfrmInsuranceList::showList()
{
    // Removes only the rows; clear() would also drop the header labels.
    m_model->removeRows(0, m_model->rowCount());
    const QVector<TInsuranceField> &fields = WorkerFields();
    for (const TInsuranceRecord &w : m_list.workers) {
        QList<QStandardItem *> row;
        for (int i = 0; i < fields.size(); ++i) {
            // A record with fewer values than there are fields gives an empty variant here, shown
            // as 0 in a numeric column and as blank text elsewhere.
            const QVariant &v = w.values.value(i);
            auto *item = new QStandardItem;
            if (fields[i].dbf.type == 'N') {
                // The field width decides the look: a numeric field wider than 5 is formatted as
                // money, while a narrower one, such as a width of 2 holding 31, is shown as plain
                // 31.
                item->setText(fields[i].dbf.width > 5 ? FormatMoney(v.toLongLong()) : QString::number(v.toLongLong()));
                item->setTextAlignment(Qt::AlignVCenter | Qt::AlignLeft);
            } else {
                item->setText(v.toString());
            }
            // Marks only the DSW_MASH cell of a worker whose record is flagged as capped, so the
            // reader can see why that amount is lower.
            if (w.capped && fields[i].dbf.name == QLatin1String("DSW_MASH"))
                item->setToolTip(QStringLiteral("به سقف دستمزد روزانه سال محدود شد"));
            row << item;
        }
        // The model takes ownership of the items, so they are not deleted here.
        m_model->appendRow(row);
    }
    // Replaces the default column width given in the constructor with one that fits the content.
    dbgInsurance->resizeColumnsToContents();

    // Reads a total from the workshop record by field name, so the labels show the figures of that
    // record and are not added up again here.
    const auto value = [&](const char *field) {
        return m_list.workshop.value(WorkshopFields(), QString::fromLatin1(field)).toLongLong();
    };
    lblWorkers->setText(QString::number(m_list.workers.size()));
    lblDays->setText(QString::number(value("DSK_TDD")));
    lblInsurable->setText(FormatMoney(value("DSK_TMASH")));
    lblWorkerShare->setText(FormatMoney(value("DSK_TBIME")));
    lblEmployerShare->setText(FormatMoney(value("DSK_TKOSO")));
    lblUnemployment->setText(FormatMoney(value("DSK_BIC")));
    lblTotal->setText(FormatMoney(value("DSK_TTOTL")));

    // Problems come first, then the people left out under their own caption. With neither, the box
    // is hidden again, which also removes the messages of an earlier search.
    QStringList lines = m_list.problems;
    if (!m_list.leftOut.isEmpty())
        lines << CapLeftOut << m_list.leftOut;
    memProblems->setPlainText(lines.join(QLatin1Char('\n')));
    memProblems->setVisible(!lines.isEmpty());
}

// Goes through its checks in order: a computed list, a list without problems, a folder, and only
// then the writing. Each failure ends the method before the next step.
void TfrmInsuranceList::write()
{
    // An already computed list is used as it stands, so the files match the table and not filters
    // changed since.
    if (!m_computed)
        search();
    // Still false when search() stopped over a missing period or shift. That message has already
    // been shown, so this return is silent.
    if (!m_computed)
        return;
    if (!m_list.ok()) {
        ShowMessage(MsgNotWritten + QLatin1Char('\n') + m_list.problems.join(QLatin1Char('\n')), mtWarning);
        return;
    }
    QString dir = edtFolder->text().trimmed();
    if (dir.isEmpty()) {
        dir = chooseFolder(QString());
        if (dir.isEmpty()) {
            ShowMessage(MsgChooseFolder, mtWarning);
            return;
        }
        // Keeps the picked folder in the box, so the next write does not ask again.
        edtFolder->setText(QDir::toNativeSeparators(dir));
    }
    QStringList problems;
    // mkpath() creates missing parent folders and succeeds if the folder exists. If it fails, the
    // writer is not called. The box holds native separators, so the path is turned back to forward
    // slashes for the writer.
    if (!QDir().mkpath(dir) || !WriteInsuranceList(m_list, QDir::fromNativeSeparators(dir), &problems)) {
        ShowMessage(MsgNotWritten + QLatin1Char('\n') + problems.join(QLatin1Char('\n')), mtWarning);
        return;
    }
    ShowMessage(writtenMessage(dir, int(m_list.workers.size())), mtOk);
}

// Asks for at least one worker but, unlike write(), not for ok(), so a list with problems can
// still be printed for checking.
bool TfrmInsuranceList::canPrint()
{
    if (!m_computed)
        search();
    if (m_list.workers.isEmpty()) {
        ShowMessage(MsgNothingToPrint, mtWarning);
        return false;
    }
    return true;
}

// Computes nothing itself; it relies on m_list having been filled, which canPrint() takes care of.
QVector<rpt::DatasetPtr> TfrmInsuranceList::reportDatasets()
{
    return {InsurancePrint::WorkersDataset(m_list)};
}

void TfrmInsuranceList::fillReport(rpt::Report &report)
{
    // The heading comes from the same m_list as the rows, so the two describe one computation even
    // if the filters have changed since.
    report.setField(InsurancePrint::HeadingField, InsurancePrint::Heading(m_list));
}

std::optional<rpt::ReportTemplate> TfrmInsuranceList::ownTemplate() const
{
    // The template, the heading field and the dataset all come from InsurancePrint, so a field
    // renamed in one has to be renamed in the others.
    return InsurancePrint::Template();
}
