/*
 * Builds the two report window bases and wires their buttons and shortcuts to a report frame. Each
 * window passes itself to its frame as the hooks, so a print goes from button to frame and back
 * into the window's overrides for the check, the datasets and the fields. Searching stays in the
 * window: a click runs the virtual search(). Each time a window is shown, the frame applies the
 * user's rights before the base class handles the event.
 */
#include "reports/ui/ReportWindows.h"

#include "reports/ui/ReportWindowTexts.h"

#include <QShowEvent>

namespace {

QKeySequence searchShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_R);
}

QKeySequence printShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_P);
}

} // namespace

// ---------------------------------------------------------------------------------------

TfrmReportWindow::TfrmReportWindow(TDM &dm, const TReportSetup &setup, QWidget *parent)
    : TfrmBaseReport(dm, parent)
{
    // Created first, because the connections below need it as their receiver.
    m_frame = new TReportFrame(this, dm, *this, setup);
    btnSearch = addBarButton(QStringLiteral("btnSearch"), ReportIcon(QStringLiteral("search")), ReportTexts::kTipSearch,
                             BarSide::Start);
    btnDesignReport = addBarButton(QStringLiteral("btnDesignReport"), ReportIcon(QStringLiteral("design")),
                                   ReportTexts::kTipDesign, BarSide::Start);
    Search = addWindowAction(setup.searchActionName, searchShortcut(), btnSearch);
    connect(btnSearch, &QToolButton::clicked, this, [this] { search(); });
    connect(btnDesignReport, &QToolButton::clicked, m_frame, &TReportFrame::popupDesignMenu);
    // In this kind the base's OK button and Print action are the printing pair, so the print right
    // governs them.
    m_frame->setControls(btnSearch, btnDesignReport, btnOk, Search, Print);
}

void TfrmReportWindow::showEvent(QShowEvent *event)
{
    m_frame->applyAccess();
    TfrmBaseReport::showEvent(event);
}

void TfrmReportWindow::onPrint()
{
    m_frame->print();
}

// ---------------------------------------------------------------------------------------

TfrmReportEntryWindow::TfrmReportEntryWindow(TDM &dm, SearchBy searchBy, const TReportSetup &setup, QWidget *parent)
    : TfrmBaseInsert(parent), m_searchBy(searchBy)
{
    m_frame = new TReportFrame(this, dm, *this, setup);
    if (searchBy == SearchBy::SearchButton) {
        // Hidden rather than deleted, since the base class still holds the button.
        btnOk->hide();
        btnSearch = addBarButton(QStringLiteral("btnSearch"), ReportIcon(QStringLiteral("search")),
                                 ReportTexts::kTipSearch, BarSide::Start);
        connect(btnSearch, &QToolButton::clicked, this, [this] { search(); });
    } else {
        // No click connection is made here: OK comes to search() through onOk(), and a second
        // connection would search twice.
        btnOk->setIcon(ReportIcon(QStringLiteral("search")));
        btnOk->setToolTip(ReportTexts::kTipSearch);
    }
    sImage2 = addBarButton(QStringLiteral("sImage2"), BaseIcon(QStringLiteral("print")), ReportTexts::kTipPrintEntry,
                           BarSide::Start);
    btnDesignReport = addBarButton(QStringLiteral("btnDesignReport"), ReportIcon(QStringLiteral("design")),
                                   ReportTexts::kTipDesign, BarSide::Start);
    // Must follow the branch above: searchButton() returns btnSearch, which is still null until
    // that branch has created it.
    Search = addWindowAction(setup.searchActionName, searchShortcut(), searchButton());

    // The base's Insert (F2 -> OK) becomes the print key.
    QObject::disconnect(Insert, &QAction::triggered, nullptr, nullptr);
    Insert->setShortcut(printShortcut());
    // Connected after the disconnect, which removes all receivers of the signal and would take
    // this one too. Left connected, the base's handler would run OK as well on Ctrl+P.
    connect(Insert, &QAction::triggered, this, &TfrmReportEntryWindow::printKey);

    connect(sImage2, &QToolButton::clicked, m_frame, &TReportFrame::print);
    connect(btnDesignReport, &QToolButton::clicked, m_frame, &TReportFrame::popupDesignMenu);
    m_frame->setControls(searchButton(), btnDesignReport, sImage2, Search, Insert);
}

void TfrmReportEntryWindow::printKey()
{
    // Where OK searches, the print key searches with the current filters first.
    if (m_searchBy == SearchBy::OkButton)
        btnOk->click();
    // Clicks the button instead of calling print(), because click() does nothing on a disabled
    // button and so the key follows the button's state.
    sImage2->click();
}

// With a separate search button OK does nothing, so a trigger that still reaches the hidden button
// neither searches nor prints.
void TfrmReportEntryWindow::onOk()
{
    if (m_searchBy == SearchBy::OkButton)
        search();
}

void TfrmReportEntryWindow::showEvent(QShowEvent *event)
{
    // Runs on every show, so a change of user between two shows takes effect the next time the
    // window appears.
    m_frame->applyAccess();
    TfrmBaseInsert::showEvent(event);
}
