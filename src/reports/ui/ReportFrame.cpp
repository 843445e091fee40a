/*
 * Chooses the template a report window prints with, builds the report from it and runs the design
 * command. A print asks the window's hooks for permission, picks a template, adds the hooks'
 * datasets and named fields, and opens the preview. Designing loads the user file into the
 * designer, whose changes go to a store shared by the whole process and keyed by report name; a
 * template found there wins over the file and the built-in one. The controls must be handed over
 * before the rights are applied, since the rights switch those stored buttons and actions.
 */
#include "reports/ui/ReportFrame.h"

#include "app/ui/BaseWindows.h"
#include "app/ui/Ports.h"
#include "calendar/core/SolarDate.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/core/PrintRegistry.h"
#include "reports/engine/ui/DesignerWindow.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/ui/ReportWindowTexts.h"
#include "users/core/AccessRights.h"
#include "users/core/Session.h"
#include "users/ui/AccessControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMenu>

namespace {

QString &reportFolderSetting()
{
    static QString dir;
    return dir;
}

// One map serves all frames in the process, so two windows with the same report name share a
// designed template.
QHash<QString, rpt::ReportTemplate> &designed()
{
    static QHash<QString, rpt::ReportTemplate> templates;
    return templates;
}

// A base window gets the change through its own setButtonEnabled; a button in another kind of
// window is switched directly. A null button is skipped, so a window may lack one of the controls.
void setEnabled(QWidget *window, QAbstractButton *button, bool on)
{
    if (!button)
        return;
    if (auto *base = qobject_cast<TfrmBaseWindow *>(window))
        base->setButtonEnabled(button, on);
    else
        button->setEnabled(on);
}

} // namespace

// -- folders and registries ---------------------------------------------------------------

void SetReportFolder(const QString &dir)
{
    reportFolderSetting() = dir;
}

// The folder that was set wins, then the one beside the database's folder, then Report under the
// current directory. The answer is worked out on each call, so it can change once the folder is
// set or DM exists.
QString ReportFolder()
{
    if (!reportFolderSetting().isEmpty())
        return reportFolderSetting();
    if (DM) {
        // <home>/Data/RostivalDB.db -> <home>/Report
        QDir home = QFileInfo(DM->databasePath()).absoluteDir();
        home.cdUp();
        return home.filePath(QStringLiteral("Report"));
    }
    return QDir::current().filePath(QStringLiteral("Report"));
}

QString UserTemplatePath(const QString &reportName)
{
    return rpt::UserTemplateFile(ReportFolder(), QStringLiteral("rpt") + reportName);
}

namespace DesignedTemplates {

bool contains(const QString &reportName)
{
    return designed().contains(reportName);
}

rpt::ReportTemplate get(const QString &reportName)
{
    // An unknown name yields a default template, the same as a stored empty one would look, so
    // callers ask contains() first.
    return designed().value(reportName);
}

void set(const QString &reportName, const rpt::ReportTemplate &t)
{
    designed().insert(reportName, t);
}

void clear()
{
    // Windows that were designed go back to the user's file or the built-in template at their next
    // print.
    designed().clear();
}

} // namespace DesignedTemplates

QIcon ReportIcon(const QString &name)
{
    return QIcon(QStringLiteral(":/icons/reports/%1.svg").arg(name));
}

// -- the frame ------------------------------------------------------------------------------

TReportFrame::TReportFrame(QWidget *window, TDM &dm, TReportHooks &hooks, const TReportSetup &setup)
    : QObject(window), m_window(window), m_dm(dm), m_hooks(hooks), m_setup(setup)
{
    // The hooks are only stored here. The window passes itself while still being constructed, so a
    // virtual call now would not reach the overrides of its derived class.
    setObjectName(QStringLiteral("ReportFrame"));
    // Known to the rights from the start, so full access after login reaches it too.
    if (m_setup.accessFormId > 0)
        RegisterGovernedWindow(m_setup.accessFormId, window);
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_designAction = m_menu->addAction(ReportTexts::kMenuDesignPrint);
    m_designAction->setObjectName(QStringLiteral("mnuDesignPrint"));
    connect(m_designAction, &QAction::triggered, this, [this] { design(); });
}

rpt::ReportTemplate TReportFrame::builtinTemplate() const
{
    // A template made in code wins over the resource. With an empty report name the resource is
    // not looked up, and a failed lookup returns a fresh empty template whatever the call left in
    // t.
    if (std::optional<rpt::ReportTemplate> own = m_hooks.ownTemplate())
        return *own;
    rpt::ReportTemplate t;
    if (!m_setup.reportName.isEmpty() && !rpt::builtinTemplate(QStringLiteral("rpt") + m_setup.reportName, &t))
        t = rpt::ReportTemplate();
    return t;
}

rpt::ReportTemplate TReportFrame::currentTemplate(QString *damaged) const
{
    // A designed copy hides the user's file, so an edit made to that file on disk is not seen
    // while the copy is stored.
    if (DesignedTemplates::contains(m_setup.reportName)) {
        rpt::ReportTemplate t = DesignedTemplates::get(m_setup.reportName);
        // A copy designed before templates carried their title keeps the print's own.
        if (t.title.isEmpty())
            t.title = builtinTemplate().title;
        return t;
    }
    // The user's file in Report/ when there is one, found as the command line finds it.
    rpt::ReportTemplate t;
    QString why;
    // The built-in template goes in as a callback. The reason for a failure is copied out only
    // when the caller passed a place for it; t is returned either way.
    if (!rpt::UserOrBuiltinTemplate(QStringLiteral("rpt") + m_setup.reportName, ReportFolder(),
                                    [this] { return builtinTemplate(); }, &t, nullptr, &why)
        && damaged)
        *damaged = why;
    return t;
}

rpt::Report TReportFrame::buildReport(const rpt::ReportTemplate &t)
{
    rpt::Report report(t);
    for (const rpt::DatasetPtr &ds : m_hooks.reportDatasets())
        report.addDataset(ds);
    report.addDataset(rpt::settingsDataset(m_dm));
    // The day of printing, whatever dates the filters hold.
    report.setField(QStringLiteral("MemoDate"), Date_CurrentDate(dbSolar));
    // Runs last, so the window's hook receives a report that already holds the datasets and
    // MemoDate.
    m_hooks.fillReport(report);
    return report;
}

void TReportFrame::print()
{
    // Asked before the template is read, so a refused print shows no message about a damaged file.
    if (!m_hooks.canPrint())
        return;
    // A damaged user file is named and the built-in template printed instead.
    QString damaged;
    const rpt::ReportTemplate t = currentTemplate(&damaged);
    if (!damaged.isEmpty())
        ShowMessage(ReportTexts::damagedTemplateMessage(QDir::toNativeSeparators(userTemplatePath()), damaged),
                    mtWarning);
    rpt::ShowReport(buildReport(t), m_window);
}

void TReportFrame::setControls(QAbstractButton *search, QAbstractButton *design, QAbstractButton *printButton,
                               QAction *searchAction, QAction *printAction)
{
    // Kept as guarded pointers: a control that is deleted later reads as null and is skipped when
    // rights are applied.
    m_search = search;
    m_design = design;
    m_print = printButton;
    m_searchAction = searchAction;
    m_printAction = printAction;
}

// Works in two steps: the general rights first, then, if the user has an advanced row for this
// form, the frame's own rule on top. Without such a row the result of the first step stands. A
// form number of 0 or less, or accessOnShow false, skips both.
void TReportFrame::applyAccess()
{
    if (m_setup.accessFormId <= 0 || !m_setup.accessOnShow)
        return;
    const int usersId = LoggedInUserID();
    ApplyUserAccess(m_dm, usersId, m_window, m_setup.accessFormId);
    const std::optional<UserAccessRow> row = AdvancedAccessRow(m_dm, usersId, m_setup.accessFormId);
    if (!row)
        return;
    const bool other = row->has(Permission::AccessOther);
    const bool print = row->has(Permission::AccessPrint);
    setEnabled(m_window, m_search, other);
    setEnabled(m_window, m_design, other);
    setEnabled(m_window, m_print, print);
    // A button shared with another action (the entry windows' OK) must not decide the keys.
    if (m_searchAction)
        m_searchAction->setEnabled(other);
    if (m_printAction)
        m_printAction->setEnabled(print);
}

void TReportFrame::popupDesignMenu()
{
    // popup() returns at once; the choice arrives later through the action's triggered signal.
    m_menu->popup(QCursor::pos());
}

QVector<rpt::DatasetPtr> TReportFrame::designDatasets()
{
    // The same sets that buildReport() adds, so the fields offered in the designer are those a
    // print can fill.
    QVector<rpt::DatasetPtr> out = m_hooks.reportDatasets();
    out << rpt::settingsDataset(m_dm);
    return out;
}

rpt::TfrmReportDesigner *TReportFrame::design()
{
    const QString name = m_setup.reportName;
    const QString path = userTemplatePath();
    rpt::ReportTemplate t;
    QString error;
    // A missing file gives an empty page to design; a damaged one is never printed: the
    // window keeps the template it had and the designer opens on the built-in one.
    rpt::loadUserTemplate(path, &t, &error);
    const bool damaged = !error.isEmpty();
    if (damaged) {
        ShowMessage(ReportTexts::damagedTemplateMessage(QDir::toNativeSeparators(path), error), mtWarning);
        t = builtinTemplate();
    } else {
        // Stored before the designer opens, so even without an edit the loaded template is what
        // the window prints from now on. In the damaged branch the store is left alone.
        DesignedTemplates::set(name, t);
    }

    // One designer per frame: an earlier one is closed before the new one takes its place in
    // m_designer.
    if (m_designer)
        m_designer->close();
    auto *designer = new rpt::TfrmReportDesigner(m_window);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->setWindowModality(Qt::ApplicationModal);
    designer->setTemplate(t);
    designer->setUserFile(path);
    const rpt::ReportTemplate builtin = builtinTemplate();
    // An empty template means the window has no built-in one, which the designer is told as
    // nullopt.
    designer->setBuiltinTemplate(builtin.isEmpty() ? std::nullopt : std::optional<rpt::ReportTemplate>(builtin));
    QVector<rpt::DesignerDataset> datasets;
    // The designer gets only dataset and field names here; the data itself comes in through the
    // preview builder.
    for (const rpt::DatasetPtr &ds : designDatasets())
        if (ds)
            datasets.push_back({ds->name(), ds->fieldNames()});
    designer->setDatasets(datasets);
    // The preview takes the same path as a print, with the window's present data and fields, but
    // skips canPrint() and stores nothing.
    designer->setPreviewBuilder([this](const rpt::ReportTemplate &edited) { return buildReport(edited); });
    // After a damaged file, only a change made in the designer becomes the window's template.
    connect(designer, &rpt::TfrmReportDesigner::templateChanged, this,
            [name, damaged, designer](const rpt::ReportTemplate &edited) {
                // After a damaged file an unmodified document is ignored, so showing the built-in
                // template does not count as designing it. Once a copy is stored, later changes
                // are recorded even if undo makes the document unmodified again; otherwise the
                // store would keep the undone edit. The name is captured by value, so edits stay
                // with the report the designer was opened for even if setReportName() switches the
                // window.
                if (!damaged || designer->document()->isModified() || DesignedTemplates::contains(name))
                    DesignedTemplates::set(name, edited);
            });
    connect(designer, &rpt::TfrmReportDesigner::saved, this, [name, designer] {
        // An explicit save counts without the modified check, also after a damaged file.
        DesignedTemplates::set(name, designer->reportTemplate());
    });
    m_designer = designer;
    designer->showMaximized();
    return designer;
}
