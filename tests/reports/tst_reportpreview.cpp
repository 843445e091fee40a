// The report preview: page navigation, zoom, find, printing to a printer, page setup, export
// to PDF and PNG and saving / reopening a prepared report (file names through the file port).
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/engine/ui/ReportDialogs.h"
#include "reports/engine/ui/ReportPreview.h"

#include "support/PortDoubles.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace rpt;

namespace {

// Builds a report that is not prepared yet: the sample list template with one in-memory dataset
// under the name frxDBDataset1. Row i gets code 1000 + i, and the last row alone gets its own last
// name, so a search for that name can match in one place. listOf(3) gives codes 1000, 1001 and
// 1002 with the odd name at 1002.
Report listOf(int rows)
{
    Report report(sampleListTemplate());
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("frxDBDataset1"),
                                              QStringList{QStringLiteral("PersonalCode"), QStringLiteral("LastName"),
                                                          QStringLiteral("Price")});
    for (int i = 0; i < rows; ++i)
        ds->appendRow({1000 + i, i == rows - 1 ? QStringLiteral("آخرین") : QStringLiteral("کریمی"), 10});
    report.addDataset(ds);
    return report;
}

// Finds a child action by its objectName. findChild gives null for an unknown name and the callers
// use the result unchecked, so the name must match exactly.
QAction *action(QWidget *w, const char *name)
{
    return w->findChild<QAction *>(QLatin1String(name));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Each slot builds its own preview
// and its own port doubles, so no slot depends on what an earlier one left behind. A double is
// never handed to the preview: it takes effect by being alive, which is why it is declared before
// the preview that will ask it.
class TestReportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigation();
    void zoom();
    void find();
    void printsEveryPage();
    void pageSetupLaysOutAgain();
    void exportsThroughFilePort();
    void previewPort();
    void titleOutlineAndEsc();
    void printAndPageSetupThroughThePort();
    void pageLimitIsReported();
};

// Walks the pages through the actions, the spin box and goToPage, which must agree on one current
// page. currentPage() counts from 0 while the spin box counts from 1, so page index 1 is shown as
// 2.
void TestReportPreview::navigation()
{
    ReportPreview preview;
    preview.setReport(listOf(100));
    preview.show();
    const int pages = preview.pageCount();
    // With three pages or more, the step to index 1 lands on neither the first nor the last page,
    // so next and last can be told apart.
    QVERIFY(pages >= 3);
    QCOMPARE(preview.currentPage(), 0);
    QVERIFY(!action(&preview, "actPriorPage")->isEnabled());
    action(&preview, "actNextPage")->trigger();
    QCOMPARE(preview.currentPage(), 1);
    action(&preview, "actLastPage")->trigger();
    QCOMPARE(preview.currentPage(), pages - 1);
    QVERIFY(!action(&preview, "actNextPage")->isEnabled());
    // Triggered again while disabled: the page must stay at the last index and not run past it.
    action(&preview, "actNextPage")->trigger();
    QCOMPARE(preview.currentPage(), pages - 1);
    action(&preview, "actFirstPage")->trigger();
    QCOMPARE(preview.currentPage(), 0);
    auto *box = preview.findChild<QSpinBox *>(QStringLiteral("spnPage"));
    QCOMPARE(box->maximum(), pages);
    box->setValue(2);
    QCOMPARE(preview.currentPage(), 1);
    // Index 99 lies past the end, since 100 rows fit on far fewer pages. The request is cut back
    // to the last page, and the spin box has to follow a jump it did not start.
    preview.goToPage(99);
    QCOMPARE(preview.currentPage(), pages - 1);
    QCOMPARE(box->value(), pages);
}

void TestReportPreview::zoom()
{
    ReportPreview preview;
    preview.setReport(listOf(5));
    preview.resize(800, 600);
    preview.show();
    QCOMPARE(preview.zoom(), 1.0);
    action(&preview, "actZoomIn")->trigger();
    // QCOMPARE compares doubles with a relative tolerance, so a factor that is reached by
    // multiplying or dividing may differ in its last bits.
    QCOMPARE(preview.zoom(), 1.25);
    action(&preview, "actZoomOut")->trigger();
    // Two steps out from 1.25 pass 1.0 and end at 0.8.
    action(&preview, "actZoomOut")->trigger();
    QCOMPARE(preview.zoom(), 0.8);
    auto *combo = preview.findChild<QComboBox *>(QStringLiteral("cmbZoom"));
    const int twice = combo->findData(2.0);
    QVERIFY(twice >= 0);
    // Emits the signal that a user's choice would send; setCurrentIndex() would not emit it. The
    // emission does not move the combo by itself, so the "200%" checked below shows that the
    // preview writes its zoom back to the combo.
    combo->activated(twice);
    QCOMPARE(preview.zoom(), 2.0);
    QCOMPARE(combo->currentText(), QStringLiteral("200%"));
    preview.fitPage();
    // A whole portrait page is taller than a 600 pixel window at full size, so fitting it needs a
    // factor below 1.
    QVERIFY(preview.zoom() < 1.0);
}

// Searches in two ways, through the box with its action and through find() directly. Both move the
// current page and set foundRect() to the place of the match.
void TestReportPreview::find()
{
    ReportPreview preview;
    preview.setReport(listOf(100));
    preview.show();
    auto *edit = preview.findChild<QLineEdit *>(QStringLiteral("edtFind"));
    QVERIFY(edit);
    // Only the last row holds this name: find goes to the last page and marks it.
    edit->setText(QStringLiteral("آخرین"));
    action(&preview, "actFind")->trigger();
    QCOMPARE(preview.currentPage(), preview.pageCount() - 1);
    QVERIFY(preview.foundRect().isValid());
    // The caption of the page number is on every page: each find moves one page on.
    preview.goToPage(0);
    // The first search after goToPage(0) may match on the current page, so it stays at index 0.
    // The same text again goes on behind that match and reaches index 1.
    QVERIFY(preview.find(kPageNumberCaption));
    QCOMPARE(preview.currentPage(), 0);
    QVERIFY(preview.find(kPageNumberCaption));
    QCOMPARE(preview.currentPage(), 1);
    QVERIFY(!preview.find(QStringLiteral("نیست در گزارش")));
    // A failed search also drops the mark of the search before it, so no old match stays
    // highlighted.
    QVERIFY(!preview.foundRect().isValid());
}

// Prints to a PDF file, so no real printer is needed, and counts the pages with the external
// program pdfinfo, which must be on the path.
void TestReportPreview::printsEveryPage()
{
    ReportPreview preview;
    preview.setReport(listOf(100));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    QVERIFY(preview.printTo(&printer));
    // A size above 1000 bytes rules out a missing or empty file; the page count is checked
    // separately below.
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 1000);

    // The printed file has as many pages as the preview.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {printer.outputFileName()});
    // Also false when pdfinfo cannot be started, so a missing program fails here and not in the
    // pattern below.
    QVERIFY(info.waitForFinished(60000));
    // For 4 pages the pattern is "Pages:", blanks, "4" and a line end. The blanks before and the
    // line end after the number keep 14 and 40 from matching.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(preview.pageCount()))));
}

// A new page setup has to prepare the report again from its template and data, so it depends on
// the preview having been filled by setReport() and not by setPrepared().
void TestReportPreview::pageSetupLaysOutAgain()
{
    ReportPreview preview;
    preview.setReport(listOf(100));
    QVERIFY(action(&preview, "actPageSetup")->isEnabled());
    const int a4 = preview.pageCount();
    // An A5 sheet has half the area of A4, so the same 100 rows need more pages.
    QVERIFY(preview.applyPageSetup(pageOf(QStringLiteral("A5"), false)));
    QVERIFY(preview.pageCount() > a4);
    QCOMPARE(preview.prepared().pages.first().widthMm, 148.0);
    // The second change starts from the A5 result. The true asks for landscape, which turns the
    // 297 mm side of A4 into the width.
    QVERIFY(preview.applyPageSetup(pageOf(QStringLiteral("A4"), true)));
    QCOMPARE(preview.prepared().pages.first().widthMm, 297.0);

    // A prepared report opened from a file has no template to lay out again.
    ReportPreview opened;
    opened.setPrepared(listOf(3).prepare());
    QVERIFY(!action(&opened, "actPageSetup")->isEnabled());
    // The call itself must refuse too, because code can reach it without the disabled action.
    QVERIFY(!opened.applyPageSetup(pageOf(QStringLiteral("A5"), false)));
}

// Each export asks the file port for a name, and the double answers with saveAnswer or openAnswer.
// The answer is therefore set before each trigger.
void TestReportPreview::exportsThroughFilePort()
{
    AnsweringFiles files;
    QTemporaryDir dir;
    ReportPreview preview;
    preview.setReport(listOf(60));

    files.saveAnswer = dir.filePath(QStringLiteral("list.pdf"));
    action(&preview, "actExportPdf")->trigger();
    QVERIFY(QFileInfo(files.saveAnswer).size() > 1000);

    files.saveAnswer = dir.filePath(QStringLiteral("pages.png"));
    action(&preview, "actExportPng")->trigger();
    // The chosen name pages.png becomes a folder "pages" that holds one page-*.png for each page.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("pages"))).entryList({QStringLiteral("page-*.png")}).size(),
             preview.pageCount());

    files.saveAnswer = dir.filePath(QStringLiteral("list.rprep"));
    action(&preview, "actSave")->trigger();
    QVERIFY(QFile::exists(files.saveAnswer));

    ReportPreview other;
    files.openAnswer = files.saveAnswer;
    action(&other, "actOpen")->trigger();
    QCOMPARE(other.pageCount(), preview.pageCount());
    // Index 1 is the second page, so the comparison reaches past the first page of the reopened
    // report.
    QCOMPARE(other.prepared().texts(1), preview.prepared().texts(1));

    // A cancelled dialog writes nothing.
    files.saveAnswer.clear();
    const int before = QDir(dir.path()).count();
    action(&preview, "actExportPdf")->trigger();
    QCOMPARE(int(QDir(dir.path()).count()), before);
    // One caption for each question asked: PDF, PNG, save, open and the cancelled PDF make 5. A
    // cancelled dialog counts as well.
    QCOMPARE(files.captions.size(), 5);
}

void TestReportPreview::previewPort()
{
    // The program's port opens the preview window on the prepared report and returns.
    QWidget owner;
    ShowReport(listOf(30), &owner);
    // The window is found as a child of owner, so Qt deletes it together with owner at the end of
    // the slot.
    auto *window = owner.findChild<ReportPreview *>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->pageCount() >= 1);
    // Compares with a freshly built report, which works because the same rows prepare to the same
    // texts.
    QCOMPARE(window->prepared().texts(0), listOf(30).prepare().texts(0));
    window->close();

    // A test's double records what would have been shown.
    {
        RecordingPreview recorder;
        Report report = listOf(3);
        // Fills a text object by its name. The checks below look for the value both in the report
        // that was handed over and in the pages prepared from it.
        report.setField(QStringLiteral("MemoDate"), QStringLiteral("1403/01/01"));
        ShowReport(report);
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.reports.first().field(QStringLiteral("MemoDate")), QStringLiteral("1403/01/01"));
        QVERIFY(recorder.shown.first().texts(0).contains(QStringLiteral("1403/01/01")));
    }
    // Gone with the double: the window port is back.
    QVERIFY(dynamic_cast<RecordingPreview *>(&rpt::previewPort()) == nullptr);
}

void TestReportPreview::titleOutlineAndEsc()
{
    AnsweringFiles files;
    ReportPreview preview;
    preview.setReport(listOf(100));
    preview.show();
    // Shortcuts fire only in an active window, and the slot ends with a key press.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    // The report's own title, without its parentheses, names the window and the export.
    const QString title = QStringLiteral("لیست کارکرد مالی");
    QCOMPARE(preview.windowTitle(), title);
    action(&preview, "actExportPdf")->trigger();
    QCOMPARE(files.captions.size(), 1);
    // value(0) gives an empty string when nothing was suggested, so a missing name fails the
    // comparison instead of stopping the program.
    QCOMPARE(files.suggested.value(0), title + QStringLiteral(".pdf"));

    // A list without groups: the outline lists the pages and leads to them.
    QTreeWidget *outline = preview.outline();
    QCOMPARE(outline->topLevelItemCount(), preview.pageCount());
    QCOMPARE(outline->topLevelItem(2)->text(0), QStringLiteral("صفحه 3"));
    // visualItemRect() is in viewport coordinates and item views take their mouse events there, so
    // the click goes to the viewport and not to the tree itself.
    const QRect place = outline->visualItemRect(outline->topLevelItem(2));
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(preview.currentPage(), 2);

    // Groups: the outline lists them with their pages.
    ReportTemplate grouped = sampleListTemplate();
    Band header;
    header.kind = BandKind::GroupHeader;
    header.name = QStringLiteral("GroupHeader1");
    header.heightMm = 8;
    header.condition = QStringLiteral("[frxDBDataset1.\"LastName\"]");
    ReportObject caption;
    caption.kind = ObjectKind::Text;
    caption.geometry = QRectF(0, 0, 100, 8);
    caption.text = QStringLiteral("گروه [frxDBDataset1.\"LastName\"]");
    header.objects << caption;
    grouped.bands.insert(2, header);
    Report report(grouped);
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("frxDBDataset1"),
                                              QStringList{QStringLiteral("LastName"), QStringLiteral("Price")});
    // Rows 0 to 59 carry one name and rows 60 to 89 the other. Equal names stand together, so the
    // group condition changes value once and gives two groups.
    for (int i = 0; i < 90; ++i)
        ds->appendRow({i < 60 ? QStringLiteral("کریمی") : QStringLiteral("رضایی"), 10});
    report.addDataset(ds);
    preview.setReport(report);
    // The outline pointer from above is still in use: setReport() refills the same tree.
    QCOMPARE(outline->topLevelItemCount(), 2);
    QCOMPARE(outline->topLevelItem(0)->text(0), QStringLiteral("گروه کریمی"));
    QCOMPARE(outline->topLevelItem(1)->text(0), QStringLiteral("گروه رضایی"));
    QCOMPARE(outline->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
    // The item data holds the page index counted from 0. The 60 rows of the first group fill more
    // than one page, so the second group cannot begin on index 0.
    QVERIFY(outline->topLevelItem(1)->data(0, Qt::UserRole).toInt() >= 1);

    // Esc closes the preview.
    QTest::keyClick(&preview, Qt::Key_Escape);
    QVERIFY(!preview.isVisible());
}

void TestReportPreview::printAndPageSetupThroughThePort()
{
    RecordingReportDialogs dialogs;
    QTemporaryDir dir;
    ReportPreview preview;
    preview.setReport(listOf(100));

    // Cancelled print dialog: nothing printed.
    dialogs.printFile = dir.filePath(QStringLiteral("printed.pdf"));
    action(&preview, "actPrint")->trigger();
    // The double counts the question even though its answer was to cancel.
    QCOMPARE(dialogs.printDialogs, 1);
    QVERIFY(!QFile::exists(dialogs.printFile));
    dialogs.printAnswer = true;
    action(&preview, "actPrint")->trigger();
    QVERIFY(QFileInfo(dialogs.printFile).size() > 1000);

    // Page setup to landscape lays the page out again over the whole width.
    dialogs.pageSetupAnswer = true;
    dialogs.landscape = true;
    action(&preview, "actPageSetup")->trigger();
    QCOMPARE(dialogs.pageSetupDialogs, 1);
    // Taken after the page setup, because laying out again replaces the prepared pages and an
    // earlier reference would not show the new one.
    const Page &page = preview.prepared().pages.first();
    QVERIFY(page.widthMm > page.heightMm);
    double right = 0;
    for (const PageItem &item : page.items)
        right = std::max(right, item.rect.right());
    // Allows a 10 mm margin and half a millimetre of rounding: on a page 297 mm wide the rightmost
    // item must end beyond 286.5 mm. The message prints the edge that was found.
    QVERIFY2(right > page.widthMm - 10 - 0.5, qPrintable(QString::number(right)));   // to the right margin
}

// A report that needs more pages than the limit ends with no pages at all and a single message,
// not with a cut-off report.
void TestReportPreview::pageLimitIsReported()
{
    RecordingMessages messages;
    ReportTemplate t = sampleListTemplate();
    // Each data row now starts a page of its own, so kMaxPages + 1 rows need one page more than is
    // allowed.
    t.findBand(QStringLiteral("MasterData1"))->startNewPage = true;
    Report report(t);
    auto ds = std::make_shared<MemoryDataset>(QStringLiteral("frxDBDataset1"), QStringList{QStringLiteral("Price")});
    for (int i = 0; i < limits::kMaxPages + 1; ++i)
        ds->appendRow({i});
    report.addDataset(ds);
    ReportPreview preview;
    preview.setReport(report);
    QCOMPARE(preview.pageCount(), 0);
    QCOMPARE(messages.count(), 1);
    // The number is written out here and not taken from kMaxPages, so a changed limit in the
    // message needs a change here too.
    QVERIFY(messages.lastText().contains(QStringLiteral("10000")));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
