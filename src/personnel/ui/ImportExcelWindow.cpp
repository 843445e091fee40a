/*
 * Takes an Excel workbook chosen by the user, shows one of its sheets and hands the file to the
 * import along with the optional columns that are ticked. The grid is for viewing only: the save
 * passes the file name, not the grid's contents, and afterwards the workbook is read again for
 * display. m_fileName joins the two steps, as it is set only after a successful load and a save
 * without it does nothing. The result of a save goes to showOutcome(), which fills the summary and
 * the list of skipped rows and reports by message.
 */
#include "personnel/ui/ImportExcelWindow.h"

#include "app/ui/Ports.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "platform/core/Shell.h"
#include "users/ui/AccessControl.h"
#include "workbook/SheetModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QUrl>

namespace {

const QString Title = QStringLiteral("ورود اطلاعات پرسنل از اکسل");
const QString ColumnsTitle = QStringLiteral("در صورتی که مقدار مورد نظر در فایل اکسل وجود ندارد تیک مربوط به آن گزینه را بردارید");
const QString Note = QStringLiteral("توجه  :  مقادیر کد کارمند نمیتواند خالی و یا تکراری باشد .");
const QString SampleCaption = QStringLiteral("نمونه فایل اکسل    >>>");
const QString TipChoose = QStringLiteral("انتخاب فایل");
const QString TipSave = QStringLiteral("ثبت اطلاعات");
const QString FileFilter = QStringLiteral("Excel (*.xls *.xlsx);;xls (*.xls);;xlsx (*.xlsx)");
const QString SkippedBelow = QStringLiteral("ردیف هایی که ثبت نشد و دلیل آن در پایین پنجره آمده است.");
const QString NoDocFolder = QStringLiteral("پوشه نمونه فایل اکسل پیدا نشد :");
const QString SampleIsHere = QStringLiteral("پوشه فایل باز نشد. نمونه فایل اکسل در این پوشه است :");
const QString SelectAll = QStringLiteral("انتخاب همه");

// Tick boxes in one row of the group; the select-all box spans this many columns too.
constexpr int TickColumns = 5;

} // namespace

TfrmImportExcel::TfrmImportExcel(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmImportExcel"));
    setWindowTitle(Title);
    Band->setCaption(Title);
    resize(1180, 780);
    // Only a default: DocFolder is public and is read when the sample button is clicked, so it can
    // be changed after construction.
    DocFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Doc"));

    lblFileName = new QLabel(Content);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    ContentLayout->addWidget(lblFileName);

    m_model = new TSheetTableModel(this);
    // The workbook above the reasons of the last save; the user moves the border between
    // them, and the reasons never take more than their share.
    splGrid = new QSplitter(Qt::Vertical, Content);
    splGrid->setObjectName(QStringLiteral("splGrid"));
    splGrid->setChildrenCollapsible(false);
    AdvStringGrid1 = new QTableView(splGrid);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setModel(m_model);
    AdvStringGrid1->setAlternatingRowColors(true);
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->horizontalHeader()->setDefaultSectionSize(120);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(24);
    AdvStringGrid1->setMinimumHeight(160);
    // The order of the two addWidget() calls matters, because the stretch factors below go by
    // index: 0 is the workbook, 1 the reasons.
    splGrid->addWidget(AdvStringGrid1);

    lblSummary = new QLabel(Content);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lstSkipped = new QListWidget(splGrid);
    lstSkipped->setObjectName(QStringLiteral("lstSkipped"));
    lstSkipped->setMinimumHeight(60);
    splGrid->addWidget(lstSkipped);
    splGrid->setStretchFactor(0, 3);
    splGrid->setStretchFactor(1, 1);
    // Summary and reasons stay hidden until a save has something to report; LoadWorkbook() hides
    // them again for the next file.
    lblSummary->hide();
    lstSkipped->hide();
    ContentLayout->addWidget(splGrid, 1);
    ContentLayout->addWidget(lblSummary);

    gpbColumns = new QGroupBox(ColumnsTitle, Content);
    gpbColumns->setObjectName(QStringLiteral("gpbColumns"));
    auto *ticks = new QGridLayout(gpbColumns);
    ticks->setHorizontalSpacing(18);
    ticks->setVerticalSpacing(2);
    ticks->setContentsMargins(8, 4, 8, 4);
    // The grid takes the height the tick boxes leave.
    gpbColumns->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // One box ticks or unticks all 33; it shows a partial tick while some are ticked.
    chbAll = new QCheckBox(SelectAll, gpbColumns);
    chbAll->setObjectName(QStringLiteral("chbAll"));
    chbAll->setTristate(false);
    QFont allFont = chbAll->font();
    allFont.setBold(true);
    chbAll->setFont(allFont);
    ticks->addWidget(chbAll, 0, 0, 1, TickColumns);
    // Connected to clicked, which only a user's action emits, so the state set by
    // updateSelectAll() does not come back here as a command.
    connect(chbAll, &QCheckBox::clicked, this, [this] {
        // A click on a partial tick ticks everything.
        const bool on = chbAll->checkState() != Qt::Unchecked;
        for (QCheckBox *box : std::as_const(m_ticks))
            box->setChecked(on);
        updateSelectAll();
    });
    int at = 0;
    for (const TExcelOptionalColumn &col : ExcelOptionalColumns()) {
        auto *box = new QCheckBox(col.caption, gpbColumns);
        const QString column = QLatin1String(col.column);
        box->setObjectName(QStringLiteral("chb") + column);
        box->setChecked(false);
        // Row 0 belongs to the select-all box, hence the 1. With five columns the box at index 7
        // goes to row 1 + 7 / 5 = 2, column 7 % 5 = 2.
        ticks->addWidget(box, 1 + at / TickColumns, at % TickColumns);
        // Keyed by the table column's name, the same key tickBox() takes and chosenColumns()
        // passes on.
        m_ticks.insert(column, box);
        connect(box, &QCheckBox::toggled, this, &TfrmImportExcel::updateSelectAll);
        ++at;
    }
    ContentLayout->addWidget(gpbColumns);

    auto *bottom = new QHBoxLayout;
    lblNote = new QLabel(Note, Content);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblSample = new QLabel(SampleCaption, Content);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    btnSample = new QToolButton(Content);
    btnSample->setObjectName(QStringLiteral("btnSample"));
    btnSample->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnSample->setIconSize(QSize(22, 22));
    btnSample->setAutoRaise(true);
    // The tooltip is the caption up to its first '>', without the spaces before it, so the arrows
    // are not repeated there.
    btnSample->setToolTip(SampleCaption.section(QLatin1Char('>'), 0, 0).trimmed());
    bottom->addWidget(lblNote);
    bottom->addStretch(1);
    bottom->addWidget(lblSample);
    bottom->addWidget(btnSample);
    ContentLayout->addLayout(bottom);
    connect(btnSample, &QToolButton::clicked, this, &TfrmImportExcel::onSample);

    btnOk->setToolTip(TipSave);
    btnExcel = addBarButton(QStringLiteral("btnExcel"), style()->standardIcon(QStyle::SP_DialogOpenButton), TipChoose,
                            BarSide::Start);
    connect(btnExcel, &QToolButton::clicked, this, &TfrmImportExcel::onChooseFile);

    // The number must be the one showEvent() gives to ApplyUserAccess(), or the rights would be
    // looked up for another window.
    RegisterGovernedWindow(AccessFormId, this);
}

void TfrmImportExcel::updateSelectAll()
{
    int ticked = 0;
    for (QCheckBox *box : std::as_const(m_ticks))
        ticked += box->isChecked() ? 1 : 0;
    const QSignalBlocker block(chbAll);
    // Zero is tested first, so an empty set of boxes shows as unticked although 0 also equals its
    // size. With 33 boxes, 33 ticked gives a full tick and 1 to 32 a partial one. Signals are
    // blocked so that this change of display stays silent.
    chbAll->setCheckState(ticked == 0 ? Qt::Unchecked : ticked == int(m_ticks.size()) ? Qt::Checked : Qt::PartiallyChecked);
}

TExcelChoice TfrmImportExcel::chosenColumns() const
{
    TExcelChoice chosen;
    // The hash is walked in no particular order, so the sequence in which columns are added means
    // nothing.
    for (auto it = m_ticks.cbegin(); it != m_ticks.cend(); ++it)
        if (it.value()->isChecked())
            chosen.insert(it.key());
    return chosen;
}

void TfrmImportExcel::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        ApplyUserAccess(this, AccessFormId);
    TfrmBaseInsert::showEvent(event);
}

void TfrmImportExcel::onChooseFile()
{
    const QString file = Ports::files().openFileName(this, TipChoose, FileFilter);
    // The keys (F2, Esc) belong to this window again once the file dialog is gone.
    activateWindow();
    // Cancelling the dialog keeps the workbook chosen before.
    if (file.isEmpty())
        return;
    LoadWorkbook(file);
}

bool TfrmImportExcel::LoadWorkbook(const QString &fileName)
{
    TWorkbook book;
    // Reads the error at the moment it is called, not when it is defined, so it serves both a
    // failed open and a failed read. It returns false for the caller to pass on.
    auto refuse = [&] {
        TExcelImport failed;
        failed.stop = TExcelStop::Unreadable;
        failed.workbookError = book.error();
        ShowMessage(ExcelStopText(failed), mtWarning);
        return false;
    };
    if (!book.open(fileName))
        return refuse();
    // The sheet the save reads, or the first one so the user sees what the file holds.
    const int index = std::max(0, book.sheetIndex(ExcelImport::SheetName));
    const TSheetGrid grid = book.sheetNames().isEmpty() ? TSheetGrid() : book.readSheet(index);
    // Opening can succeed and reading the sheet still fail, hence the second test. The members
    // change only below this point, so a refused file leaves the former name, grid and results in
    // place.
    if (book.error() != TWorkbook::Error::None)
        return refuse();
    m_fileName = fileName;
    m_model->setSheet(grid, true);
    lblFileName->setText(QDir::toNativeSeparators(fileName));
    lblSummary->hide();
    lstSkipped->clear();
    lstSkipped->hide();
    return true;
}

void TfrmImportExcel::onOk()
{
    if (m_fileName.isEmpty())
        return;
    TExcelImport result;
    const TExcelChoice chosen = chosenColumns();
    // The import opens the file by name itself, so changes saved to it since it was loaded into
    // the grid count. If the call fails, the window stays as it was.
    if (!Guarded([&] { result = ImportExcel(m_dm, m_fileName, chosen); }))
        return;
    showOutcome(result);
    // The grid shows the workbook as it is now.
    TWorkbook book;
    // If the file cannot be opened any more, the grid keeps its earlier contents without a second
    // message, as the outcome has already been reported.
    if (book.open(m_fileName)) {
        const int index = std::max(0, book.sheetIndex(ExcelImport::SheetName));
        if (!book.sheetNames().isEmpty())
            m_model->setSheet(book.readSheet(index), true);
    }
}

void TfrmImportExcel::showOutcome(const TExcelImport &result)
{
    // Cleared first, so the reasons of an earlier save are gone in each of the cases below.
    lstSkipped->clear();
    // A stopped import has no counts to show: only the reason for the stop is reported.
    if (result.stopped()) {
        lblSummary->hide();
        lstSkipped->hide();
        ShowMessage(ExcelStopText(result), mtWarning);
        return;
    }
    if (result.dataRows == 0) {
        lblSummary->hide();
        lstSkipped->hide();
        return;
    }
    lblSummary->setText(ExcelSummaryText(result));
    lblSummary->show();
    for (const TExcelSkippedRow &skipped : result.skipped)
        lstSkipped->addItem(ExcelSkipText(skipped));
    lstSkipped->setVisible(!result.skipped.isEmpty());
    QString text = ExcelDoneText(result);
    if (!result.skipped.isEmpty())
        text += QLatin1Char('\n') + SkippedBelow;
    // The icon follows the imported rows alone: 3 imported and 2 skipped still counts as done,
    // with a line pointing to the list, while 0 imported and 5 skipped is a warning.
    ShowMessage(text, result.imported > 0 ? mtOk : mtWarning);
}

void TfrmImportExcel::onSample()
{
    // A missing folder is told apart from one that cannot be opened, since in the second case the
    // path shown is still of use to the user.
    if (!QFileInfo(DocFolder).isDir()) {
        ShowMessage(NoDocFolder + QLatin1Char('\n') + QDir::toNativeSeparators(DocFolder), mtWarning);
        return;
    }
    // Without a file browser to open it, the user is told where the sample is.
    if (!Shell::openUrl(QUrl::fromLocalFile(DocFolder)))
        ShowMessage(SampleIsHere + QLatin1Char('\n') + QDir::toNativeSeparators(DocFolder), mtWarning);
}
