#pragma once
// The preview of a prepared report: page navigation, zoom, find, print, page setup, export to
// PDF and PNG, and saving / reopening the prepared report. It paints the same page model as
// the PDF and PNG output. File names are asked through the file port.
#include "reports/engine/core/Report.h"

#include <QMainWindow>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QLabel;
class QTreeWidget;

namespace rpt {

class PageView;

class ReportPreview : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Shows `report` prepared now; page setup can lay it out again.
    void setReport(const Report &report);
    // Shows pages prepared elsewhere (page setup is then unavailable).
    void setPrepared(const PreparedReport &prepared);
    const PreparedReport &prepared() const { return m_prepared; }

    int pageCount() const { return m_prepared.pageCount(); }
    int currentPage() const { return m_page; }          // 0-based
    void goToPage(int page);

    double zoom() const { return m_zoom; }              // 1.0 = actual size
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();

    // Finds `text` from the page after the last match on (wrapping round); goes to its page and
    // marks it. False when no page holds it.
    bool find(const QString &text);
    QRectF foundRect() const { return m_found; }        // millimetres on the current page

    // Output. False with a message shown in the preview's status bar on failure.
    bool printTo(QPrinter *printer);
    bool exportPdf(const QString &path);
    bool exportPng(const QString &dir, double dpi = 150);
    bool savePrepared(const QString &path);
    bool openPrepared(const QString &path);
    // New page size, orientation and margins: the report is laid out again, its objects
    // spread over the new width.
    bool applyPageSetup(const PageSetup &page);

    // The title the window shows and the export files are named after: the report's own
    // title, else its template name.
    QString reportTitle() const;
    // The outline: the groups of the report (with the page each starts on), else its pages.
    QTreeWidget *outline() const { return m_outline; }

public Q_SLOTS:
    void print();        // Qt's print dialog
    void pageSetup();    // Qt's page setup dialog
    void exportPdfAsk();
    void exportPngAsk();
    void saveAsk();
    void openAsk();
    void findNext();

private:
    void buildUi();
    void fillOutline();
    QString exportName(const QString &suffix) const;
    void showPage();
    void updateActions();

    std::optional<Report> m_report;
    PreparedReport m_prepared;
    int m_page = 0;
    double m_zoom = 1.0;
    QRectF m_found;
    int m_findPage = -1, m_findItem = -1;
    QString m_findText;

    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findBox = nullptr;
    QAction *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
    QAction *m_print = nullptr, *m_setup = nullptr, *m_pdf = nullptr, *m_png = nullptr;
    QAction *m_save = nullptr, *m_open = nullptr, *m_zoomIn = nullptr, *m_zoomOut = nullptr;
    QAction *m_find = nullptr, *m_close = nullptr;
    QTreeWidget *m_outline = nullptr;
};

} // namespace rpt
