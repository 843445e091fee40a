/*
 * Builds the designer's main window around one DesignerDocument shared by the view, the property
 * panel and the commands. Edits go to the document, and its signals rerun updateActions and
 * updateTitle, which read the whole state afresh. Actions are looked up by object name, so the
 * names given in buildActions and those used in updateActions must match. Save, preview and close
 * first commit the in-place edit in the view, so that what is being typed counts. Edits do not
 * refresh the field list; setting the template or datasets, or reverting, does.
 */
#include "reports/engine/ui/DesignerWindow.h"

#include "app/ui/Ports.h"
#include "reports/engine/ui/DesignerCanvas.h"
#include "reports/engine/ui/DesignerPanels.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/engine/ui/ReportDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace rpt {

// The order matters: the view and the property panel take the document's pointer, and
// updateActions dereferences actions that exist only after buildActions. The signals are therefore
// connected last, and the two update calls at the end set the state for the still empty designer.
TfrmReportDesigner::TfrmReportDesigner(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::Window);
    resize(1200, 800);

    m_doc = new DesignerDocument(this);
    m_view = new DesignerView(m_doc, this);
    setCentralWidget(m_view);

    buildDocks();
    buildActions();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    statusBar()->addWidget(m_status, 1);

    // While the document is live, only the actions and the title follow the change;
    // templateChanged goes out only for a change that arrives when isLive() is false.
    connect(m_doc, &DesignerDocument::changed, this, [this] {
        updateActions();
        updateTitle();
        if (!m_doc->isLive())
            emit templateChanged(m_doc->reportTemplate());
    });
    connect(m_doc, &DesignerDocument::historyChanged, this, [this] {
        updateActions();
        updateTitle();
    });
    connect(m_doc, &DesignerDocument::selectionChanged, this, &TfrmReportDesigner::updateActions);
    // setChecked does not emit triggered, so releasing the buttons here does not run cancelInsert
    // on the view.
    connect(m_view, &DesignerView::insertFinished, this, [this] {
        for (QAction *a : std::as_const(m_insertActions))
            a->setChecked(false);
    });
    // Runs the other way from the combo's own handler: the view has already changed its zoom and
    // the combo only mirrors it, with its signals blocked meanwhile.
    connect(m_view, &DesignerView::zoomChanged, this, [this](double zoom) {
        // Item data holds the factor, not the percentage: 1.25 finds the "125%" entry, while a
        // factor outside the list gives -1.
        const int i = m_zoom->findData(zoom);
        QSignalBlocker block(m_zoom);
        if (i >= 0)
            m_zoom->setCurrentIndex(i);
        else
            m_zoom->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
    });
    updateActions();
    updateTitle();
}

TfrmReportDesigner::~TfrmReportDesigner() = default;

// The search is recursive, so it also finds the add-band actions, which belong to a submenu. An
// unknown name gives nullptr, and updateActions does not check for that.
QAction *TfrmReportDesigner::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void TfrmReportDesigner::buildDocks()
{
    m_properties = new DesignerPropertyPanel(m_doc, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_properties);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar off, anything wider than the area would be out of reach. The
    // minimum therefore holds the panel's preferred width plus the vertical scroll bar, with 4
    // pixels to spare.
    scroll->setMinimumWidth(m_properties->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + 4);
    auto *propertiesDock = new QDockWidget(QStringLiteral("ویژگی ها"), this);
    propertiesDock->setObjectName(QStringLiteral("dockProperties"));
    propertiesDock->setWidget(scroll);
    // DockWidgetClosable is left out, here and for the field list, so the docks can be moved or
    // floated but have no close button.
    propertiesDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, propertiesDock);

    m_fields = new DesignerFieldList(this);
    auto *fieldsDock = new QDockWidget(QStringLiteral("داده ها"), this);
    fieldsDock->setObjectName(QStringLiteral("dockFields"));
    fieldsDock->setWidget(m_fields);
    fieldsDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, fieldsDock);
    // The page gets the room; the panels only what they need.
    resizeDocks({propertiesDock, fieldsDock}, {320, 200}, Qt::Horizontal);
    // Choosing a field adds nothing yet: it starts an insert in the view with the field's
    // expression as the text.
    connect(m_fields, &DesignerFieldList::fieldChosen, this,
            [this](const QString &expression) { m_view->startInsert(ObjectKind::Text, expression); });
}

void TfrmReportDesigner::buildActions()
{
    // Creates a window-owned action under the name that action() looks up. A default key means no
    // shortcut.
    auto make = [this](const char *name, const QString &text, const QKeySequence &key = {}) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // Registers the action with the window itself, so that its shortcut does not depend on a
        // menu or tool bar holding it.
        addAction(a);
        return a;
    };

    QAction *save = make("actSave", QStringLiteral("ذخیره"), QKeySequence::Save);
    QAction *previewAct = make("actPreview", QStringLiteral("پیش نمایش"), QKeySequence(Qt::Key_F5));
    QAction *revert = make("actRevert", QStringLiteral("بازگشت به الگوی پیش فرض"));
    QAction *close = make("actClose", QStringLiteral("بستن"));
    connect(save, &QAction::triggered, this, &TfrmReportDesigner::save);
    connect(previewAct, &QAction::triggered, this, &TfrmReportDesigner::preview);
    connect(revert, &QAction::triggered, this, &TfrmReportDesigner::revertToBuiltin);
    connect(close, &QAction::triggered, this, &QWidget::close);

    QAction *undo = make("actUndo", QStringLiteral("واگرد"), QKeySequence::Undo);
    QAction *redo = make("actRedo", QStringLiteral("انجام دوباره"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QAction *del = make("actDelete", QStringLiteral("حذف شیء"));
    QAction *selectAll = make("actSelectAll", QStringLiteral("انتخاب همه در باند"));
    connect(undo, &QAction::triggered, m_doc, &DesignerDocument::undo);
    connect(redo, &QAction::triggered, m_doc, &DesignerDocument::redo);
    connect(del, &QAction::triggered, m_doc, &DesignerDocument::deleteSelection);
    // The current band is read when the command fires, not when the connection is made; the
    // delete-band command below does the same.
    connect(selectAll, &QAction::triggered, this, [this] { m_doc->selectAllInBand(m_doc->currentBand()); });

    auto *insertGroup = new QActionGroup(this);
    // At most one insert button is down, and clicking the pressed one releases it. Plain Exclusive
    // would not allow that release, and the cancel branch below would not be reached by a click.
    insertGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The outer lambda may capture by reference because it is called only inside buildActions. The
    // inner one outlives this function, so it copies kind.
    auto insert = [&](const char *name, const QString &text, ObjectKind kind) {
        QAction *a = make(name, text);
        a->setCheckable(true);
        insertGroup->addAction(a);
        m_insertActions << a;
        connect(a, &QAction::triggered, this, [this, a, kind](bool on) {
            if (on)
                m_view->startInsert(kind);
            else
                m_view->cancelInsert();
            (void)a;
        });
        return a;
    };
    QAction *addText = insert("actAddText", QStringLiteral("متن"), ObjectKind::Text);
    // Made with make, not insert: it is not checkable and not in m_insertActions, so updateActions
    // has to enable it separately.
    QAction *addField = make("actAddField", QStringLiteral("فیلد"));
    connect(addField, &QAction::triggered, this, &TfrmReportDesigner::addField);
    QAction *addLine = insert("actAddLine", QStringLiteral("خط"), ObjectKind::Line);
    QAction *addBox = insert("actAddBox", QStringLiteral("کادر"), ObjectKind::Box);
    QAction *addPicture = insert("actAddPicture", QStringLiteral("تصویر"), ObjectKind::Picture);

    auto align = [&](const char *name, const QString &text, DesignerDocument::Align how) {
        QAction *a = make(name, text);
        connect(a, &QAction::triggered, this, [this, how] { m_doc->alignSelection(how); });
        return a;
    };
    using A = DesignerDocument::Align;
    QList<QAction *> aligns = {
        align("actAlignLeft", QStringLiteral("هم تراز از چپ"), A::Left),
        align("actAlignRight", QStringLiteral("هم تراز از راست"), A::Right),
        align("actAlignTop", QStringLiteral("هم تراز از بالا"), A::Top),
        align("actAlignBottom", QStringLiteral("هم تراز از پایین"), A::Bottom),
        align("actAlignHCenter", QStringLiteral("هم مرکز افقی"), A::HCenter),
        align("actAlignVCenter", QStringLiteral("هم مرکز عمودی"), A::VCenter),
    };
    auto same = [&](const char *name, const QString &text, DesignerDocument::SameSize which) {
        QAction *a = make(name, text);
        connect(a, &QAction::triggered, this, [this, which] { m_doc->sameSize(which); });
        return a;
    };
    using S = DesignerDocument::SameSize;
    QList<QAction *> sames = {
        same("actSameWidth", QStringLiteral("هم عرض"), S::Width),
        same("actSameHeight", QStringLiteral("هم ارتفاع"), S::Height),
        same("actSameSize", QStringLiteral("هم اندازه"), S::Both),
    };

    // Menus.
    QMenu *file = menuBar()->addMenu(QStringLiteral("فایل"));
    file->addActions({save, previewAct, revert});
    file->addSeparator();
    file->addAction(close);
    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("ویرایش"));
    editMenu->addActions({undo, redo});
    editMenu->addSeparator();
    editMenu->addActions({del, selectAll});
    QMenu *insertMenu = menuBar()->addMenu(QStringLiteral("درج"));
    insertMenu->addActions({addText, addField, addLine, addBox, addPicture});
    QMenu *bandMenu = menuBar()->addMenu(QStringLiteral("باند"));
    bandMenu->setObjectName(QStringLiteral("mnuBand"));
    QMenu *addBand = bandMenu->addMenu(QStringLiteral("افزودن باند"));
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::GroupHeader,
                          BandKind::MasterData, BandKind::GroupFooter, BandKind::DataFooter, BandKind::ReportSummary,
                          BandKind::PageFooter}) {
        QAction *a = addBand->addAction(bandKindCaption(kind));
        // The name is built from the kind, so a new kind in the list above gets its own findable
        // action without further code.
        a->setObjectName(QStringLiteral("actAddBand") + bandKindName(kind));
        connect(a, &QAction::triggered, this, [this, kind] { m_doc->addBand(kind); });
    }
    QAction *delBand = make("actDeleteBand", QStringLiteral("حذف باند"));
    connect(delBand, &QAction::triggered, this, [this] { m_doc->deleteBand(m_doc->currentBand()); });
    bandMenu->addAction(delBand);
    QMenu *arrange = menuBar()->addMenu(QStringLiteral("چیدمان"));
    arrange->addActions(aligns);
    arrange->addSeparator();
    arrange->addActions(sames);

    // Tool bars.
    QToolBar *main = addToolBar(QStringLiteral("designer"));
    main->setObjectName(QStringLiteral("tbDesigner"));
    main->setToolButtonStyle(Qt::ToolButtonTextOnly);
    main->addActions({save, previewAct, revert});
    main->addSeparator();
    main->addActions({undo, redo, del});
    main->addSeparator();
    main->addActions({addText, addField, addLine, addBox, addPicture});
    main->addSeparator();
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cmbZoom"));
    // The label shows the percentage and the data carries the factor handed to setZoom, for
    // example "150%" with 1.5.
    for (int percent : {50, 75, 100, 125, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%. This sets only what the combo shows; nothing is sent to the view, so keep
    // it in step with the view's starting zoom.
    m_zoom->setCurrentIndex(2);
    // activated fires only for a choice by the user, so setting the index from code does not call
    // setZoom.
    connect(m_zoom, &QComboBox::activated, this, [this](int i) { m_view->setZoom(m_zoom->itemData(i).toDouble()); });
    main->addWidget(new QLabel(QStringLiteral(" بزرگنمایی "), this));
    main->addWidget(m_zoom);
    m_grid = new QComboBox(this);
    m_grid->setObjectName(QStringLiteral("cmbGrid"));
    for (double step : {0.5, 1.0, 2.0, 2.5, 5.0})
        m_grid->addItem(QStringLiteral("%1 mm").arg(step), step);
    // Index 1 is 1 mm; as with the zoom, the document is not told of this initial choice.
    m_grid->setCurrentIndex(1);
    connect(m_grid, &QComboBox::activated, this, [this](int i) {
        m_doc->setGridStep(m_grid->itemData(i).toDouble());
        // The new step is stored in the document, so the view is asked to repaint here.
        m_view->viewport()->update();
    });
    main->addWidget(new QLabel(QStringLiteral(" شبکه "), this));
    main->addWidget(m_grid);

    QToolBar *arrangeBar = addToolBar(QStringLiteral("arrange"));
    arrangeBar->setObjectName(QStringLiteral("tbArrange"));
    arrangeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    arrangeBar->addActions(aligns);
    arrangeBar->addSeparator();
    arrangeBar->addActions(sames);
}

// Recomputes every state from scratch, so it can be called at any time once buildActions has run.
// A new action named here must be created there first.
void TfrmReportDesigner::updateActions()
{
    const int selected = int(m_doc->selection().size());
    action(QStringLiteral("actUndo"))->setEnabled(m_doc->canUndo());
    action(QStringLiteral("actRedo"))->setEnabled(m_doc->canRedo());
    action(QStringLiteral("actDelete"))->setEnabled(selected > 0);
    action(QStringLiteral("actSave"))->setEnabled(!m_userFile.isEmpty());
    action(QStringLiteral("actRevert"))->setEnabled(m_builtin.has_value());
    action(QStringLiteral("actDeleteBand"))->setEnabled(m_doc->band(m_doc->currentBand()) != nullptr);
    // Aligning and equal sizing relate objects to each other, so they need at least two selected;
    // delete needs only one.
    for (const char *name : {"actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom", "actAlignHCenter",
                             "actAlignVCenter", "actSameWidth", "actSameHeight", "actSameSize"})
        action(QLatin1String(name))->setEnabled(selected > 1);
    // Objects are inserted only when the template has a band, so an empty template disables all
    // the insert commands.
    const bool hasBands = !m_doc->reportTemplate().bands.isEmpty();
    for (QAction *a : std::as_const(m_insertActions))
        a->setEnabled(hasBands);
    action(QStringLiteral("actAddField"))->setEnabled(hasBands);
}

// An unnamed template shows its file name instead: a path ending in "/rptLeaveKol" gives
// "rptLeaveKol". Both values go into one arg call, so a "%2" inside a name is not taken for the
// placeholder.
void TfrmReportDesigner::updateTitle()
{
    const ReportTemplate &t = m_doc->reportTemplate();
    QString name = t.name;
    if (name.isEmpty() && !m_userFile.isEmpty())
        name = QFileInfo(m_userFile).fileName();
    setWindowTitle(QStringLiteral("طراحی گزارش - %1%2").arg(name, m_doc->isModified() ? QStringLiteral(" *") : QString()));
}

// The field list also shows datasets named by the template, so it must be rebuilt after the
// document has the new one.
void TfrmReportDesigner::setTemplate(const ReportTemplate &t)
{
    m_doc->setTemplate(t);
    refreshFieldList();
    updateActions();
    updateTitle();
}

const ReportTemplate &TfrmReportDesigner::reportTemplate() const
{
    return m_doc->reportTemplate();
}

void TfrmReportDesigner::setUserFile(const QString &path)
{
    m_userFile = path;
    updateActions();
    updateTitle();
}

void TfrmReportDesigner::setBuiltinTemplate(const std::optional<ReportTemplate> &t)
{
    m_builtin = t;
    updateActions();
}

// Keeps the list exactly as given; the template's additions go only into the copy made by
// refreshFieldList, so those of an earlier template do not pile up.
void TfrmReportDesigner::setDatasets(const QVector<DesignerDataset> &datasets)
{
    m_datasets = datasets;
    refreshFieldList();
}

// Merges the given datasets with those the template uses, ignoring case. Given Name and LastName,
// a template using "name" and "Code" of the same dataset yields Name, LastName, Code: the given
// spelling and order win, and new fields go last.
void TfrmReportDesigner::refreshFieldList()
{
    QVector<DesignerDataset> all = m_datasets;
    for (const DesignerDataset &used : datasetsUsedBy(m_doc->reportTemplate())) {
        auto it = std::find_if(all.begin(), all.end(), [&](const DesignerDataset &d) {
            return d.name.compare(used.name, Qt::CaseInsensitive) == 0;
        });
        if (it == all.end()) {
            // Appending may reallocate the vector and invalidate the iterator, so the loop must
            // move on without using it.
            all << used;
            continue;
        }
        for (const QString &f : used.fields)
            if (!it->fields.contains(f, Qt::CaseInsensitive))
                it->fields << f;
    }
    m_fields->setDatasets(all);
    QStringList names;
    for (const DesignerDataset &d : std::as_const(all))
        names << d.name;
    // The band's dataset box gets the merged names too, so a dataset known only from the template
    // can still be picked.
    m_properties->setDatasetNames(names);
}

// Both checks run before the file is written, so a rejected template leaves the file as it was. On
// each failure after the first test the user gets a message and the document stays modified.
bool TfrmReportDesigner::save()
{
    // Silent, since the action is disabled without a file and closeEvent asks only when one is
    // set.
    if (m_userFile.isEmpty())
        return false;
    m_view->commitInPlace();
    QString error;
    if (!fitsPageWidth(m_doc->reportTemplate(), &error)) {
        ShowMessage(QStringLiteral("الگوی گزارش از عرض صفحه بیرون زده است و ذخیره نشد: %1").arg(error), mtWarning);
        return false;
    }
    if (!validateTemplate(m_doc->reportTemplate(), &error)) {
        ShowMessage(QStringLiteral("الگوی گزارش ذخیره نشد: %1").arg(error), mtWarning);
        return false;
    }
    if (!saveUserTemplate(m_userFile, m_doc->reportTemplate(), &error)) {
        ShowMessage(QStringLiteral("الگوی گزارش ذخیره نشد: %1").arg(error), mtWarning);
        return false;
    }
    // Must come after the successful write: closeEvent relies on the modified flag to decide
    // whether to ask.
    m_doc->markClean();
    m_status->setText(QStringLiteral("ذخیره شد: %1").arg(QDir::toNativeSeparators(m_userFile)));
    updateTitle();
    emit saved(m_userFile);
    return true;
}

// Changes only the document; the user file keeps its content until the next save.
void TfrmReportDesigner::revertToBuiltin()
{
    if (!m_builtin)
        return;
    // Cancelled rather than committed, because the object being edited is about to be replaced
    // along with the template.
    m_view->cancelInPlace();
    m_doc->replaceTemplate(*m_builtin);
    refreshFieldList();
}

// Shows the template as edited, saved or not. Without a builder the report is made from the
// template alone.
void TfrmReportDesigner::preview()
{
    m_view->commitInPlace();
    Report report = m_previewBuilder ? m_previewBuilder(m_doc->reportTemplate()) : Report(m_doc->reportTemplate());
    ShowReport(report, this);
}

// With no field chosen, the new text object starts as "[]".
void TfrmReportDesigner::addField()
{
    const QString expression = m_fields->currentExpression();
    m_view->startInsert(ObjectKind::Text, expression.isEmpty() ? QStringLiteral("[]") : expression);
}

// Committing first lets a pending in-place edit count in isModified. Without a user file no
// question is asked, and the edited template is simply handed to the listeners. Cancel, or a save
// that fails, keeps the window open and emits no templateChanged here.
void TfrmReportDesigner::closeEvent(QCloseEvent *event)
{
    m_view->commitInPlace();
    if (m_doc->isModified() && !m_userFile.isEmpty()) {
        switch (reportDialogs().askSaveChanges(unsavedChangesQuestion(), this)) {
        case SaveChoice::Save:
            if (!save()) {   // the message says why; the window stays open
                event->ignore();
                return;
            }
            break;
        case SaveChoice::Discard:
            // The window prints what was loaded or last saved, not the dropped edits.
            emit templateChanged(m_doc->cleanTemplate());
            QMainWindow::closeEvent(event);
            return;
        case SaveChoice::Cancel:
            event->ignore();
            return;
        }
    }
    // Reached when nothing was modified, when there is no user file, or after a successful save;
    // the discard branch returns earlier so that this does not send the dropped edits.
    emit templateChanged(m_doc->reportTemplate());
    QMainWindow::closeEvent(event);
}

} // namespace rpt
