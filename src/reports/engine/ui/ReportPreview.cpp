/*
 * Shows a prepared report one page at a time and prints, exports, saves or reopens it. The window
 * keeps the prepared pages, the current page index, the zoom and the find mark; changes to them
 * end in showPage, which hands the page to the painting widget and brings the toolbar up to date.
 * Content enters through setReport, which also keeps the source report so that page setup can lay
 * it out again, or through setPrepared, which has only pages. Printing goes through the same
 * paintPage call as the screen, with millimetres as the unit.
 */
#include "reports/engine/ui/ReportPreview.h"

#include "app/ui/Ports.h"
#include "reports/engine/ui/ReportDialogs.h"
#include "reports/engine/core/Units.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QTreeWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QRegularExpression>
#include <cmath>

namespace rpt {

// Paints one page of the model at the preview's zoom.
class PageView : public QWidget {
public:
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself, even without a page.
    explicit PageView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // Keeps the pointer without copying the page, so the owner must call this again whenever its
    // pages are replaced. A null page gives a small blank area.
    void show(const Page *page, double pixelsPerMm, const QRectF &mark)
    {
        m_page = page;
        m_scale = pixelsPerMm;
        m_mark = mark;
        // Rounds up so that the last partial pixel of paper is not cut off, then adds the gap on
        // both sides. At 96 dpi and zoom 1, a 210 mm wide page takes 793.7 pixels, so 794 + 24 =
        // 818.
        const QSize size = page ? QSize(int(std::ceil(page->widthMm * m_scale)) + 2 * kGap,
                                        int(std::ceil(page->heightMm * m_scale)) + 2 * kGap)
                                : QSize(100, 100);
        setFixedSize(size);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!m_page)
            return;
        const QRectF paper(kGap, kGap, m_page->widthMm * m_scale, m_page->heightMm * m_scale);
        p.fillRect(paper, Qt::white);
        // From here on the origin is the paper's corner and one unit is a millimetre, which is how
        // page items and the find mark are measured. The order matters: the gap is in pixels and
        // must be applied before the scale.
        p.translate(kGap, kGap);
        p.scale(m_scale, m_scale);
        p.setClipRect(QRectF(0, 0, m_page->widthMm, m_page->heightMm));
        paintPage(p, *m_page);
        // A default rectangle is not valid and means that nothing is marked. The mark is drawn
        // after the page with a translucent fill, so the text under it stays readable.
        if (m_mark.isValid()) {
            // The pen width is in millimetres too, so the outline grows with the zoom.
            p.setPen(QPen(QColor(0xd0, 0x30, 0x30), 0.4));
            p.setBrush(QColor(0xff, 0xe0, 0x40, 90));
            p.drawRect(m_mark);
        }
    }

private:
    // Border around the paper in pixels, independent of zoom. The 24 subtracted in fitWidth and
    // fitPage is this gap on both sides and has to change with it.
    static constexpr int kGap = 12;
    const Page *m_page = nullptr;
    double m_scale = 4;
    QRectF m_mark;
};

ReportPreview::ReportPreview(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setLayoutDirection(Qt::RightToLeft);
    // The widgets must exist before updateActions, which dereferences them. With no report yet it
    // disables navigation and output.
    buildUi();
    updateActions();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildUi()
{
    QToolBar *bar = addToolBar(QStringLiteral("preview"));
    bar->setObjectName(QStringLiteral("tbPreview"));
    bar->setMovable(false);
    // Adds a named toolbar button and connects it. `slot` may be a member function or a lambda,
    // and an empty key leaves the action without a shortcut.
    auto action = [&](const char *name, const QString &text, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_print = action("actPrint", QStringLiteral("چاپ"), QKeySequence::Print, &ReportPreview::print);
    m_setup = action("actPageSetup", QStringLiteral("تنظیم صفحه"), QKeySequence(), &ReportPreview::pageSetup);
    m_pdf = action("actExportPdf", QStringLiteral("PDF"), QKeySequence(), &ReportPreview::exportPdfAsk);
    m_png = action("actExportPng", QStringLiteral("PNG"), QKeySequence(), &ReportPreview::exportPngAsk);
    m_save = action("actSave", QStringLiteral("ذخیره"), QKeySequence::Save, &ReportPreview::saveAsk);
    m_open = action("actOpen", QStringLiteral("باز کردن"), QKeySequence::Open, &ReportPreview::openAsk);
    bar->addSeparator();
    // The navigation lambdas pass indexes unchecked, because goToPage brings them into range.
    m_first = action("actFirstPage", QStringLiteral("صفحه اول"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goToPage(0); });
    m_prior = action("actPriorPage", QStringLiteral("صفحه قبل"), QKeySequence(Qt::Key_PageUp), [this] { goToPage(m_page - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("spnPage"));
    m_pageBox->setMinimum(1);
    bar->addWidget(m_pageBox);
    // The box counts from 1, m_page from 0. updateActions writes the box with its signals blocked,
    // so this runs only for changes made elsewhere, such as by the user.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });
    m_pageTotal = new QLabel(bar);
    m_pageTotal->setObjectName(QStringLiteral("lblPageCount"));
    bar->addWidget(m_pageTotal);
    m_next = action("actNextPage", QStringLiteral("صفحه بعد"), QKeySequence(Qt::Key_PageDown), [this] { goToPage(m_page + 1); });
    m_last = action("actLastPage", QStringLiteral("صفحه آخر"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { goToPage(pageCount() - 1); });
    bar->addSeparator();
    m_zoomOut = action("actZoomOut", QStringLiteral("-"), QKeySequence::ZoomOut, [this] { setZoom(m_zoom / 1.25); });
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    m_zoomBox->setEditable(true);
    // Each entry carries its factor as item data, 1.25 for "125%", so the handler below need not
    // parse the text.
    for (int percent : {50, 75, 100, 125, 150, 200, 300})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        setZoom(m_zoomBox->itemData(index).toDouble());
    });
    m_zoomIn = action("actZoomIn", QStringLiteral("+"), QKeySequence::ZoomIn, [this] { setZoom(m_zoom * 1.25); });
    bar->addSeparator();
    m_findBox = new QLineEdit(bar);
    m_findBox->setObjectName(QStringLiteral("edtFind"));
    m_findBox->setMaximumWidth(180);
    bar->addWidget(m_findBox);
    connect(m_findBox, &QLineEdit::returnPressed, this, &ReportPreview::findNext);
    m_find = action("actFind", QStringLiteral("جستجو"), QKeySequence::FindNext, &ReportPreview::findNext);
    bar->addSeparator();
    m_close = action("actClose", QStringLiteral("بستن"), QKeySequence(Qt::Key_Escape), [this] { close(); });
    m_close->setShortcutContext(Qt::WindowShortcut);

    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("treeOutline"));
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    // fillOutline stores the 0-based page index in the user role of each row.
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        goToPage(item->data(0, Qt::UserRole).toInt());
    });
    auto *dock = new QDockWidget(QStringLiteral("فهرست"), this);
    dock->setObjectName(QStringLiteral("dockOutline"));
    dock->setWidget(m_outline);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The view fixes its own size on each show, and the scroll area derives its scroll bars from
    // that size.
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    setCentralWidget(m_scroll);
    resize(900, 700);
}

// Prepares the report, shows the result from its first page and remembers the report for page
// setup. `report` must not refer to m_report's own content, because setPrepared resets that before
// it is read again here.
void ReportPreview::setReport(const Report &report)
{
    m_report = report;
    QString error;
    setPrepared(report.prepare(&error));
    m_report = report;   // setPrepared forgets the report; keep it for page setup
    // The pages that prepare returned are already on show at this point; the error only adds the
    // warning, in the status bar and as a message.
    if (!error.isEmpty()) {
        const QString text = QStringLiteral("گزارش بیش از %1 صفحه می‌شود و آماده نشد.").arg(limits::kMaxPages);
        statusBar()->showMessage(text);
        ShowMessage(text, mtWarning);
    }
    // setPrepared refreshed the actions while m_report was empty, so without this call page setup
    // would stay disabled.
    updateActions();
}

QString ReportPreview::reportTitle() const
{
    return m_prepared.title.isEmpty() ? m_prepared.name : m_prepared.title;
}

// Builds a suggested file name from the title: "Hours 1/2" with ".pdf" becomes "Hours 1-2.pdf".
// Trimming comes before the suffix, so no blank is left in front of it.
QString ReportPreview::exportName(const QString &suffix) const
{
    QString name = reportTitle();
    // Characters no file name may hold on either system.
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|])"));
    name.replace(unsafe, QStringLiteral("-"));
    return name.trimmed() + suffix;
}

// Rebuilds the side tree from the report's outline, or with one row per page when the outline is
// empty. Either way each row holds the 0-based page that a click goes to.
void ReportPreview::fillOutline()
{
    m_outline->clear();
    if (!m_prepared.outline.isEmpty()) {
        QVector<QTreeWidgetItem *> parents;
        for (const OutlineEntry &e : m_prepared.outline) {
            // parents[n] is the latest item at level n. Cutting the list to e.level drops the
            // finished deeper branches: after levels 0, 1, 2 a new level 1 entry keeps only the
            // level 0 item and goes under it.
            parents.resize(e.level);
            // When a level was skipped, resize filled the hole with null pointers, and the entry
            // becomes a top-level row instead of being lost.
            QTreeWidgetItem *parent = e.level > 0 && e.level - 1 < parents.size() ? parents.at(e.level - 1) : nullptr;
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_outline);
            item->setText(0, e.text);
            item->setData(0, Qt::UserRole, e.page);
            parents.push_back(item);
        }
        m_outline->expandAll();
        return;
    }
    for (int i = 0; i < pageCount(); ++i) {
        auto *item = new QTreeWidgetItem(m_outline);
        // The text counts pages from 1, the stored index from 0.
        item->setText(0, QStringLiteral("صفحه %1").arg(i + 1));
        item->setData(0, Qt::UserRole, i);
    }
}

// Replaces the pages and resets whatever referred to the old ones: the source report, the page
// index, the mark and the find position. The zoom stays. showPage must follow, since the view
// still points at the former page until then.
void ReportPreview::setPrepared(const PreparedReport &prepared)
{
    m_report.reset();
    m_prepared = prepared;
    m_page = 0;
    m_found = QRectF();
    m_findPage = m_findItem = -1;
    setWindowTitle(reportTitle());
    fillOutline();
    showPage();
}

void ReportPreview::goToPage(int page)
{
    // With no pages the upper bound of the clamp would be -1, below its lower bound, which
    // std::clamp does not allow.
    if (m_prepared.isEmpty())
        return;
    // Out-of-range requests stop at the ends: in a report of 5 pages, index 9 becomes 4 and -1
    // becomes 0.
    page = std::clamp(page, 0, pageCount() - 1);
    // The mark is a rectangle on the page it was found on and would highlight unrelated content on
    // another. The find position is kept, so repeating a search goes on from the last match, not
    // from the page now shown.
    if (page != m_page)
        m_found = QRectF();
    m_page = page;
    showPage();
}

void ReportPreview::setZoom(double zoom)
{
    // Limits the factor to 10% through 800%, so repeated zoom steps can neither shrink the page to
    // nothing nor grow the widget without bound.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    showPage();
}

void ReportPreview::fitWidth()
{
    if (m_prepared.isEmpty())
        return;
    // The paper's share of the viewport, without the gaps beside it. Dividing by the page width in
    // pixels at zoom 1 gives the factor: a viewport of 818 pixels with a 210 mm page at 96 dpi
    // gives 794 / 793.7, about 1.
    const double width = m_scroll->viewport()->width() - 24;
    setZoom(width / (m_prepared.pages.at(m_page).widthMm * logicalDpiX() / kMmPerInch));
}

void ReportPreview::fitPage()
{
    if (m_prepared.isEmpty())
        return;
    const Page &page = m_prepared.pages.at(m_page);
    const double w = (m_scroll->viewport()->width() - 24) / (page.widthMm * logicalDpiX() / kMmPerInch);
    const double h = (m_scroll->viewport()->height() - 24) / (page.heightMm * logicalDpiY() / kMmPerInch);
    // The smaller ratio wins, because the larger one would push the page out of the viewport in
    // the other direction.
    setZoom(std::min(w, h));
}

// Brings the view and toolbar in line with the current state. The view gets a pointer into
// m_prepared, so m_page must be a valid index whenever there are pages.
void ReportPreview::showPage()
{
    const Page *page = m_prepared.isEmpty() ? nullptr : &m_prepared.pages.at(m_page);
    // Zoom 1 is actual size by the screen's logical resolution: 96 dpi gives about 3.78 pixels per
    // millimetre.
    m_view->show(page, m_zoom * logicalDpiX() / kMmPerInch, m_found);
    updateActions();
}

void ReportPreview::updateActions()
{
    const bool any = !m_prepared.isEmpty();
    m_first->setEnabled(any && m_page > 0);
    m_prior->setEnabled(any && m_page > 0);
    m_next->setEnabled(any && m_page + 1 < pageCount());
    m_last->setEnabled(any && m_page + 1 < pageCount());
    for (QAction *a : {m_print, m_pdf, m_png, m_save, m_find})
        a->setEnabled(any);
    // Page setup needs the source report; pages that were prepared elsewhere or loaded from a file
    // cannot be laid out again.
    m_setup->setEnabled(m_report.has_value());
    // Changing the maximum or the value would emit valueChanged and re-enter goToPage, which leads
    // back here.
    const QSignalBlocker block(m_pageBox);
    // Without pages the box still shows 1, as its minimum is 1, while the total beside it reads 0.
    m_pageBox->setMaximum(std::max(1, pageCount()));
    m_pageBox->setValue(m_page + 1);
    m_pageTotal->setText(QStringLiteral(" / %1 ").arg(pageCount()));
    m_zoomBox->setEditText(QStringLiteral("%1%").arg(std::lround(m_zoom * 100)));
}

bool ReportPreview::find(const QString &text)
{
    if (text.isEmpty() || m_prepared.isEmpty())
        return false;
    // A new text starts at the first item of the page on show. The same text goes on after its
    // last match.
    if (text != m_findText) {
        m_findText = text;
        m_findPage = m_page;
        m_findItem = -1;
    }
    // From the item after the last match, through every page once, wrapping round.
    int page = m_findPage < 0 ? m_page : m_findPage;
    int item = m_findItem + 1;
    // One step more than there are pages, so the starting page is visited twice: first from `item`
    // to its end, last from its beginning. With 3 pages and a last match on page index 1, the
    // order is 1 (rest), 2, 0, 1 (whole). A text that occurs once is therefore found again instead
    // of being reported missing.
    for (int steps = 0; steps <= pageCount(); ++steps) {
        const QVector<PageItem> &items = m_prepared.pages.at(page).items;
        for (; item < items.size(); ++item) {
            // Items are tested one by one, ignoring case, so a phrase that is split over two items
            // does not match.
            if (items.at(item).type == PageItem::Text
                && items.at(item).plainText().contains(text, Qt::CaseInsensitive)) {
                m_findPage = page;
                m_findItem = item;
                // Set directly, because goToPage clears the mark when the page changes.
                m_page = page;
                m_found = items.at(item).rect;
                showPage();
                return true;
            }
        }
        page = (page + 1) % pageCount();
        item = 0;
    }
    // A failed search removes the old mark but stays on the current page.
    m_found = QRectF();
    showPage();
    statusBar()->showMessage(QStringLiteral("«%1» پیدا نشد").arg(text), 4000);
    return false;
}

void ReportPreview::findNext()
{
    find(m_findBox->text());
}

// Prints the printer's page range, or the whole report when no range is set, giving each sheet the
// size and orientation of its own page.
bool ReportPreview::printTo(QPrinter *printer)
{
    if (m_prepared.isEmpty())
        return false;
    // QPrinter counts pages from 1 and uses 0 for "no range". In a report of 5 pages, 2 to 3
    // becomes indexes 1 to 2, and 0 to 0 becomes 0 to 4.
    int from = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
    int to = printer->toPage() > 0 ? printer->toPage() - 1 : pageCount() - 1;
    to = std::min(to, pageCount() - 1);
    // Passes the paper upright and leaves the turning to the orientation: a page of 297 x 210 mm
    // becomes 210 x 297 with Landscape. Margins are zero because item positions count from the
    // paper's edge.
    auto layoutFor = [](const Page &page) {
        const bool landscape = page.widthMm > page.heightMm;
        const QSizeF portrait(std::min(page.widthMm, page.heightMm), std::max(page.widthMm, page.heightMm));
        return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    // Puts the origin at the paper's corner instead of the printable area, matching the page
    // model. The first layout has to be in place before the painter begins, since begin starts the
    // first sheet.
    printer->setFullPage(true);
    printer->setPageLayout(layoutFor(m_prepared.pages.at(from)));
    QPainter painter;
    if (!painter.begin(printer)) {
        statusBar()->showMessage(QStringLiteral("چاپگر در دسترس نیست"), 4000);
        return false;
    }
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            // A layout applies from the next sheet on, so it is set before newPage.
            printer->setPageLayout(layoutFor(m_prepared.pages.at(i)));
            printer->newPage();
        }
        // Saved and restored around each page so that the scale does not multiply from one page to
        // the next.
        painter.save();
        // Dots per inch over millimetres per inch gives dots per millimetre, about 23.6 at 600
        // dpi.
        const double scale = printer->resolution() / kMmPerInch;
        painter.scale(scale, scale);
        paintPage(painter, m_prepared.pages.at(i));
        painter.restore();
    }
    return painter.end();
}

void ReportPreview::print()
{
    if (m_prepared.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_prepared.name);
    // The dialog writes the chosen printer and page range into this object, where printTo reads
    // them.
    if (reportDialogs().choosePrinter(&printer, pageCount(), this))
        printTo(&printer);
}

bool ReportPreview::applyPageSetup(const PageSetup &page)
{
    if (!m_report)
        return false;
    // Works on a copy, because setReport empties m_report before it reads its argument for the
    // last time.
    Report report = *m_report;
    report.setTemplate(withPage(report.reportTemplate(), page));
    // setReport returns to the first page. goToPage then restores the position, or stops at the
    // last page if the new layout has fewer.
    const int keep = m_page;
    setReport(report);
    goToPage(keep);
    return true;
}

// Loads the template's page into a temporary printer, lets the dialog edit it there, and turns the
// result back into a PageSetup. Nothing is printed.
void ReportPreview::pageSetup()
{
    if (!m_report)
        return;
    const PageSetup current = m_report->reportTemplate().page;
    QPrinter printer;
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(current.widthMm, current.heightMm), QPageSize::Millimeter),
                                      current.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(current.marginLeft, current.marginTop, current.marginRight,
                                                current.marginBottom),
                                      QPageLayout::Millimeter));
    if (!reportDialogs().setUpPage(&printer, this))
        return;
    const QPageLayout layout = printer.pageLayout();
    PageSetup page = current;
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    page.paper = QStringLiteral("Custom");
    // The size is kept upright, with the shorter side as width; `landscape` alone tells the
    // direction.
    page.widthMm = std::min(size.width(), size.height());
    page.heightMm = std::max(size.width(), size.height());
    for (const char *name : {"A4", "A5", "Letter"}) {
        PageSetup known;
        known.setPaper(QLatin1String(name));
        // Half a millimetre of tolerance absorbs rounding between units: 209.9 x 297.0 still
        // counts as A4. A size that matches no listed paper remains "Custom".
        if (qAbs(known.widthMm - page.widthMm) < 0.5 && qAbs(known.heightMm - page.heightMm) < 0.5)
            page.setPaper(QLatin1String(name));
    }
    // Orientation and margins are written after the paper is settled, so the dialog's values stand
    // whatever setPaper sets.
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    page.marginLeft = m.left();
    page.marginTop = m.top();
    page.marginRight = m.right();
    page.marginBottom = m.bottom();
    applyPageSetup(page);
}

bool ReportPreview::exportPdf(const QString &path)
{
    QString error;
    if (!writePdf(m_prepared, path, &error)) {
        statusBar()->showMessage(QStringLiteral("فایل PDF ساخته نشد: %1").arg(error), 6000);
        return false;
    }
    return true;
}

bool ReportPreview::exportPng(const QString &dir, double dpi)
{
    QString error;
    if (!writePngs(m_prepared, dir, dpi, nullptr, &error)) {
        statusBar()->showMessage(QStringLiteral("تصویر صفحه ها ساخته نشد: %1").arg(error), 6000);
        return false;
    }
    return true;
}

bool ReportPreview::savePrepared(const QString &path)
{
    QString error;
    // The qualifier is needed: inside the class, the plain name finds this member instead of the
    // free function.
    if (!rpt::savePrepared(m_prepared, path, &error)) {
        statusBar()->showMessage(QStringLiteral("گزارش ذخیره نشد: %1").arg(error), 6000);
        return false;
    }
    return true;
}

bool ReportPreview::openPrepared(const QString &path)
{
    // Loaded into a local first, so a file that cannot be read leaves the report on show
    // unchanged.
    PreparedReport loaded;
    QString error;
    if (!loadPrepared(path, &loaded, &error)) {
        statusBar()->showMessage(QStringLiteral("گزارش باز نشد: %1").arg(error), 6000);
        return false;
    }
    setPrepared(loaded);
    return true;
}

void ReportPreview::exportPdfAsk()
{
    const QString path = Ports::files().saveFileName(this, QStringLiteral("PDF"), exportName(QStringLiteral(".pdf")),
                                                     QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        exportPdf(path);
}

void ReportPreview::exportPngAsk()
{
    // The pages go beside the chosen name: NAME-001.png, ... in a folder named after it.
    const QString path = Ports::files().saveFileName(this, QStringLiteral("PNG"), exportName(QString()),
                                                     QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    // Only the last extension is removed: "hours.may.png" gives the folder "hours.may" beside the
    // chosen file.
    const QFileInfo info(path);
    exportPng(info.absolutePath() + QLatin1Char('/') + info.completeBaseName());
}

void ReportPreview::saveAsk()
{
    const QString path = Ports::files().saveFileName(this, QStringLiteral("Rostival"), exportName(QStringLiteral(".rprep")),
                                                     QStringLiteral("Rostival (*.rprep)"));
    if (!path.isEmpty())
        savePrepared(path);
}

void ReportPreview::openAsk()
{
    const QString path = Ports::files().openFileName(this, QStringLiteral("Rostival"), QStringLiteral("Rostival (*.rprep)"));
    if (!path.isEmpty())
        openPrepared(path);
}

} // namespace rpt
