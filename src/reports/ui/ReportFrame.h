#pragma once
// What every report window shares beyond its base window: the template it prints with, the
// print command (MemoDate, the window's datasets and named fields, the preview), the design
// command (the design pop-up menu, the user template file, the designer), the user's rights
// on show, and the way to the personnel search window. The two window bases in
// ReportWindows.h own one TReportFrame each and wire their buttons to it.
#include "app/core/DataModule.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/ui/DesignerWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QIcon;
class QMenu;
class QWidget;

// -- where the user's templates are -------------------------------------------------------

// The folder of the user template files (<home>/Report). The program sets it at start; until
// then it is found next to the data module's database (<home>/Data/RostivalDB.db).
void SetReportFolder(const QString &dir);
QString ReportFolder();
// The user template file of report `reportName`: <folder>/rpt<reportName>.
QString UserTemplatePath(const QString &reportName);

// -- templates designed in this run --------------------------------------------------------

// A window that was designed prints with what the designer left, until the program ends; the
// templates are kept here by report name (nothing is written except by the designer's save).
namespace DesignedTemplates {
bool contains(const QString &reportName);
rpt::ReportTemplate get(const QString &reportName);
void set(const QString &reportName, const rpt::ReportTemplate &t);
// Forgets every designed template (a new run, for tests).
void clear();
} // namespace DesignedTemplates

// -- one report window ------------------------------------------------------------------------

// What a report window declares about itself.
struct TReportSetup {
    // The report's name: the user template file is Report/rpt<reportName> and the built-in
    // template the resource rpt<reportName> (unless the window builds its own).
    QString reportName;
    // The window number of its rights (UserAccess.FormID); 0 for none.
    int accessFormId = 0;
    // False for a window whose rights only the main window applies (nothing on show).
    bool accessOnShow = true;
    // objectName of the Ctrl+R action, as the rights table names it ("Search" or "search").
    QString searchActionName = QStringLiteral("Search");
};

// What the window supplies to the frame: its search, its print check, its datasets and
// named fields, and optionally a built-in template made in code.
class TReportHooks {
public:
    virtual ~TReportHooks() = default;
    // Fills the grids and totals from the filters.
    virtual void search() {}
    // Checks before printing; false stops the print (the window has said why).
    virtual bool canPrint() { return true; }
    // The datasets the template reads (frxDBSetting is added by the frame).
    virtual QVector<rpt::DatasetPtr> reportDatasets() { return {}; }
    // Named fields beyond MemoDate (totals, employee name and code...).
    virtual void fillReport(rpt::Report &) {}
    // A built-in template made in code; none: the resource rpt<reportName>.
    virtual std::optional<rpt::ReportTemplate> ownTemplate() const { return std::nullopt; }
};

class TReportFrame : public QObject {
    Q_OBJECT
public:
    TReportFrame(QWidget *window, TDM &dm, TReportHooks &hooks, const TReportSetup &setup);

    const TReportSetup &setup() const { return m_setup; }
    TDM &dm() const { return m_dm; }
    QWidget *window() const { return m_window; }

    // A window with several templates chooses the one to print or design.
    void setReportName(const QString &name) { m_setup.reportName = name; }
    QString reportName() const { return m_setup.reportName; }
    QString userTemplatePath() const { return UserTemplatePath(m_setup.reportName); }

    // The template built into the window (empty when there is none).
    rpt::ReportTemplate builtinTemplate() const;
    // The template the window prints with: the one designed in this run, else the user's file
    // Report/rpt<reportName> when there is one (as `rostival-cli print` finds it), else the
    // built-in. A user file that cannot be read gives the built-in, with the reader's reason
    // in `damaged`.
    rpt::ReportTemplate currentTemplate(QString *damaged = nullptr) const;
    bool isDesigned() const { return DesignedTemplates::contains(m_setup.reportName); }

    // The report of `t` with the window's datasets, frxDBSetting, MemoDate (today) and the
    // window's named fields.
    rpt::Report buildReport(const rpt::ReportTemplate &t);
    // Print: the window's check, then the report of the current template in the preview.
    void print();

    // The buttons and actions the frame's own rights rule governs.
    void setControls(QAbstractButton *search, QAbstractButton *design, QAbstractButton *printButton,
                     QAction *searchAction, QAction *printAction);
    // On show: the rights table's controls through ApplyUserAccess, and then, for an
    // advanced row, AccessOther -> search, design and Ctrl+R; AccessPrint -> print and Ctrl+P.
    void applyAccess();

    // The design pop-up menu with its single entry (ReportTexts::kMenuDesignPrint).
    QMenu *designMenu() const { return m_menu; }
    QAction *designAction() const { return m_designAction; }
    // Opens the menu at the mouse position (the design button does this).
    void popupDesignMenu();
    // Loads the user template file (a missing file gives an empty template), makes it the
    // window's template for the rest of the run and opens the designer on it.
    rpt::TfrmReportDesigner *design();
    rpt::TfrmReportDesigner *designer() const { return m_designer; }

    // The datasets the designer's field list offers.
    QVector<rpt::DatasetPtr> designDatasets();

private:
    QWidget *m_window;
    TDM &m_dm;
    TReportHooks &m_hooks;
    TReportSetup m_setup;
    QMenu *m_menu = nullptr;
    QAction *m_designAction = nullptr;
    QPointer<rpt::TfrmReportDesigner> m_designer;

    QPointer<QAbstractButton> m_search, m_design, m_print;
    QPointer<QAction> m_searchAction, m_printAction;
};

// The icons of the report windows (":/icons/reports/<name>.svg").
QIcon ReportIcon(const QString &name);
