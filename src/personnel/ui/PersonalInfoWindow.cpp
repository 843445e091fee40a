/*
 * Runs the personnel list: filter inputs above a grid bound to one query, with an entry window and
 * an attachments window opened from the selected row. A search or show-all puts its SQL into the
 * query, and reloading goes through OpenList, which reruns whatever SQL is there and then places
 * the cursor. The current row is mirrored in bm (its ID) and PerssonalCode, refreshed on row
 * changes and after each reload. The entry window's FormMode outlives its closing and decides
 * where the cursor lands.
 */
#include "personnel/ui/PersonalInfoWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "personnel/core/Dic.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/ui/AttachmentWindow.h"
#include "personnel/ui/PersonalInfoInsertWindow.h"
#include "users/ui/AccessControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

using namespace PersonnelText;

namespace {

// Derives each column's kind from its field name: the exact name PersonalCode gives an integer, a
// name containing "Date" a date, the rest text. The match is case-sensitive, so a date field named
// otherwise would show as plain text.
TGridColumns listColumns()
{
    // ID stays out of sight, yet bm and Bookmark identify rows by it.
    TGridColumns columns{TGridColumn::hidden(QStringLiteral("ID"))};
    for (const auto &[field, title] : PersonalListColumns) {
        TColumnKind kind = TColumnKind::Text;
        if (field == QLatin1String("PersonalCode"))
            kind = TColumnKind::Integer;
        else if (field.contains(QLatin1String("Date")))
            kind = TColumnKind::Date;
        columns.push_back({field, title, kind});
    }
    return columns;
}

QToolButton *filterButton(const QString &name, const QIcon &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(28, 28));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(BaseLook::flatButtonStyle());
    return button;
}

} // namespace

TfrmPersonalInfo::TfrmPersonalInfo(TDM &dm, QWidget *parent)
    : TfrmBase(parent)
    , qryPersonalInfo(dm)
    , m_dm(dm)
    , m_qryCombo(dm)
{
    setObjectName(QStringLiteral("frmPersonalInfo"));
    setWindowTitle(PersonalListTitle);
    resize(1100, 660);

    // Filters: each a check box with its input, the search and show-all buttons beside them.
    auto *filters = new QGroupBox(Content);
    filters->setObjectName(QStringLiteral("pnlFilter"));
    auto *grid = new QGridLayout(filters);
    grid->setHorizontalSpacing(10);
    chbName = new QCheckBox(FilterName, filters);
    chbName->setObjectName(QStringLiteral("chbName"));
    edtSearchName = new QLineEdit(filters);
    edtSearchName->setObjectName(QStringLiteral("edtSearchName"));
    chbEmploymentType = new QCheckBox(FilterEmploymentType, filters);
    chbEmploymentType->setObjectName(QStringLiteral("chbEmploymentType"));
    cmbEmploymentType = new QComboBox(filters);
    cmbEmploymentType->setObjectName(QStringLiteral("cmbEmploymentType"));
    chbPost = new QCheckBox(FilterPost, filters);
    chbPost->setObjectName(QStringLiteral("chbPost"));
    edtPost = new QLineEdit(filters);
    edtPost->setObjectName(QStringLiteral("edtPost"));
    chbUnit = new QCheckBox(FilterUnit, filters);
    chbUnit->setObjectName(QStringLiteral("chbUnit"));
    cmbUnit = new QComboBox(filters);
    cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    grid->addWidget(chbName, 0, 0);
    grid->addWidget(edtSearchName, 0, 1);
    grid->addWidget(chbEmploymentType, 0, 2);
    grid->addWidget(cmbEmploymentType, 0, 3);
    grid->addWidget(chbPost, 1, 0);
    grid->addWidget(edtPost, 1, 1);
    grid->addWidget(chbUnit, 1, 2);
    grid->addWidget(cmbUnit, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    btnSearch = filterButton(QStringLiteral("btnSearch"), PersonnelUi::Icon(QStringLiteral("search")), TipSearch, filters);
    btnShowAll = filterButton(QStringLiteral("btnShowAll"), PersonnelUi::Icon(QStringLiteral("show-all")), TipShowAll,
                              filters);
    // Starts at row 0, column 4, two rows high and one column wide, so the button stands beside
    // both filter rows.
    grid->addWidget(btnSearch, 0, 4, 2, 1);
    grid->addWidget(btnShowAll, 0, 5, 2, 1);
    ContentLayout->addWidget(filters);

    // Unticking a filter empties its input.
    connect(chbName, &QCheckBox::toggled, this, [this](bool on) { if (!on) edtSearchName->clear(); });
    connect(chbPost, &QCheckBox::toggled, this, [this](bool on) { if (!on) edtPost->clear(); });
    // For the combo boxes, key 0 stands for no choice, the same key showEvent selects on a fresh
    // show.
    connect(chbEmploymentType, &QCheckBox::toggled, this,
            [this](bool on) { if (!on) SetComboKey(cmbEmploymentType, 0); });
    connect(chbUnit, &QCheckBox::toggled, this, [this](bool on) { if (!on) SetComboKey(cmbUnit, 0); });

    dbgPersonnalInfo = new TDataGrid(QStringLiteral("dbgPersonnalInfo"), Content);
    dbgPersonnalInfo->setColumns(listColumns());
    dbgPersonnalInfo->bind(qryPersonalInfo);
    ContentLayout->addWidget(dbgPersonnalInfo, 1);
    connect(dbgPersonnalInfo, &TDataGrid::currentRowChanged, this, &TfrmPersonalInfo::onCurrentRowChanged);
    // Goes through the button instead of calling onEdit, because click() does nothing while
    // btnEdit is disabled; activating a row then cannot get past that.
    connect(dbgPersonnalInfo, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    btnAtt2 = addBarButton(QStringLiteral("btnAtt2"), PersonnelUi::Icon(QStringLiteral("attachment")), TipAttachments,
                           BarSide::Start);
    Search = addWindowAction(QStringLiteral("Search"), QKeySequence(Qt::CTRL | Qt::Key_R), btnSearch);
    ShowAll = addWindowAction(QStringLiteral("ShowAll"), QKeySequence(Qt::CTRL | Qt::Key_A), btnShowAll);
    att = addWindowAction(QStringLiteral("att"), QKeySequence(Qt::CTRL | Qt::Key_B), btnAtt2);
    connect(btnSearch, &QToolButton::clicked, this, &TfrmPersonalInfo::onSearch);
    connect(btnShowAll, &QToolButton::clicked, this, &TfrmPersonalInfo::onShowAll);
    connect(btnAtt2, &QToolButton::clicked, this, &TfrmPersonalInfo::onAttachments);

    // Must exist before the first OpenList, since Bookmark reads its FormMode.
    frmPersonalInfoInsert = new TfrmPersonalInfoInsert(dm, this);
    connect(frmPersonalInfoInsert, &TfrmPersonalInfoInsert::closed, this, &TfrmPersonalInfo::OpenList);
    frmAttachment = new TfrmAttachment(dm, this);
    // Back to this window when one it opened closes (a desktop without a window manager
    // leaves the keyboard nowhere otherwise).
    for (QDialog *opened : {static_cast<QDialog *>(frmPersonalInfoInsert), static_cast<QDialog *>(frmAttachment)})
        connect(opened, &QDialog::finished, this, [this] {
            if (isVisible())
                activateWindow();
        });

    qryPersonalInfo.setSql(PersonalListSql());
    RegisterGovernedWindow(AccessFormId, this);
}

// Starts the window afresh on each show requested by the program: access rights, combo lists,
// filters and rows. Spontaneous events come from the window system, such as restoring a minimized
// window, and must leave the user's filters and row alone.
void TfrmPersonalInfo::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        ApplyUserAccess(this, AccessFormId);
        // Dic_tbl holds several lists in one table; Parent picks the rows of the one wanted.
        FillDualComboBox(m_qryCombo, cmbUnit, QStringLiteral("Dic_tbl"), QStringLiteral("Comment"),
                         QStringLiteral("ID"), QStringLiteral("Parent = %1").arg(dkUnit));
        FillDualComboBox(m_qryCombo, cmbEmploymentType, QStringLiteral("Dic_tbl"), QStringLiteral("Comment"),
                         QStringLiteral("ID"), QStringLiteral("Parent = %1").arg(dkEmploymentType));
        for (QCheckBox *box : {chbName, chbEmploymentType, chbPost, chbUnit})
            box->setChecked(false);
        // Cleared explicitly as well, because toggled fires only on a real change: text typed
        // beside a box that was never ticked would otherwise survive.
        SetComboKey(cmbUnit, 0);
        SetComboKey(cmbEmploymentType, 0);
        edtSearchName->clear();
        edtPost->clear();
        qryPersonalInfo.setSql(PersonalListSql());
        OpenList();
        dbgPersonnalInfo->setFocus();
    }
    TfrmBase::showEvent(event);
}

// Reruns the query with its present SQL and puts the cursor back. For example, with bm at 7, a
// reload that lands on the row with ID 1 sets bm to 1 through the row signal; restoring 7 lets
// Bookmark look for the right row.
void TfrmPersonalInfo::OpenList()
{
    // Re-reading the rows moves the grid, which would overwrite the kept row.
    const int kept = bm;
    qryPersonalInfo.close();
    qryPersonalInfo.open();
    dbgPersonnalInfo->refresh();
    bm = kept;
    Bookmark();
    // Called directly so that bm and PerssonalCode match the final row even if no row signal came.
    // With no current row, PerssonalCode becomes 0 while bm keeps its old ID.
    onCurrentRowChanged();
}

// Returns to the kept row only if the entry window was last used for editing; after a new person,
// or before any row was kept, the cursor goes to the last row. The same happens when the kept ID
// is no longer listed, say when ID 12 was edited and the filter now leaves it out.
void TfrmPersonalInfo::Bookmark()
{
    if (frmPersonalInfoInsert->FormMode == fmEdit && bm > 0 && dbgPersonnalInfo->locate(QStringLiteral("ID"), bm))
        return;
    dbgPersonnalInfo->goLast();
}

void TfrmPersonalInfo::onCurrentRowChanged()
{
    if (dbgPersonnalInfo->currentRecNo() == 0) {
        PerssonalCode = 0;
        return;
    }
    bm = int(qryPersonalInfo.asInteger(QStringLiteral("ID")));
    PerssonalCode = int(qryPersonalInfo.asInteger(QStringLiteral("PersonalCode")));
}

// Copies inputs whether or not their boxes are ticked; the by... flags tell which ones count.
TPersonalFilter TfrmPersonalInfo::currentFilter() const
{
    TPersonalFilter filter;
    filter.byName = chbName->isChecked();
    filter.name = edtSearchName->text();
    filter.byEmploymentType = chbEmploymentType->isChecked();
    filter.employmentTypeId = ComboKeyOrZero(cmbEmploymentType);
    filter.byPost = chbPost->isChecked();
    filter.post = edtPost->text();
    filter.byUnit = chbUnit->isChecked();
    filter.unitId = ComboKeyOrZero(cmbUnit);
    return filter;
}

// The filter is read only here, so later changes to the boxes do nothing until the next search.
// Reloads after an edit or a delete keep this search in force until show-all or a new show
// replaces the SQL.
void TfrmPersonalInfo::onSearch()
{
    PreparePersonalSearch(qryPersonalInfo, currentFilter());
    OpenList();
}

// Replaces only the SQL; ticked boxes and their inputs stay as they are.
void TfrmPersonalInfo::onShowAll()
{
    qryPersonalInfo.setSql(PersonalListSql());
    OpenList();
}

void TfrmPersonalInfo::onInsert()
{
    TfrmPersonalInfoInsert *entry = frmPersonalInfoInsert;
    entry->edtPersonalCode->setText(QString::number(SuggestPersonalCode(m_dm)));
    // Zero in both fields means no existing row is being edited.
    entry->PersonalID = 0;
    entry->PersonalCode = 0;
    // Set before the window opens; it is still read after closing, when Bookmark sends the cursor
    // to the last row.
    entry->FormMode = fmNew;
    entry->pgcPersonal->setCurrentIndex(0);
    showWindow(entry);
    dbgPersonnalInfo->setFocus();
}

void TfrmPersonalInfo::onEdit()
{
    if (dbgPersonnalInfo->isEmpty())
        return;
    TfrmPersonalInfoInsert *entry = frmPersonalInfoInsert;
    // Taken again from the query so that the reload after closing finds the edited row by its ID.
    bm = int(qryPersonalInfo.asInteger(QStringLiteral("ID")));
    entry->PersonalID = bm;
    // The code as it stands before editing, kept apart because the user may change it in the code
    // box.
    entry->PersonalCode = int(qryPersonalInfo.asInteger(QStringLiteral("PersonalCode")));
    entry->FormMode = fmEdit;
    entry->pgcPersonal->setCurrentIndex(0);
    showWindow(entry);
    dbgPersonnalInfo->setFocus();
}

// Deletes by PersonalCode, not by the ID in bm. Once the row is gone, Bookmark cannot find its ID,
// so the cursor ends on the last row in either mode.
void TfrmPersonalInfo::onDelete()
{
    if (!confirmDelete(dbgPersonnalInfo->isEmpty()))
        return;
    const int code = int(qryPersonalInfo.asInteger(QStringLiteral("PersonalCode")));
    Guarded([&] { DeletePersonal(m_dm, code); });
    OpenList();
    dbgPersonnalInfo->setFocus();
}

// Needs a selected person, since PerssonalCode is 0 when no row is current. Title and description
// are emptied so that nothing typed for the previous person carries over.
void TfrmPersonalInfo::onAttachments()
{
    if (PerssonalCode == 0 || dbgPersonnalInfo->isEmpty()) {
        ShowMessage(MsgChoosePerson, mtWarning);
        return;
    }
    frmAttachment->PersonalCode = PerssonalCode;
    frmAttachment->edtTitle->clear();
    frmAttachment->edtDesc->clear();
    // This is the attachment window's own mode; Bookmark looks only at the entry window's, so
    // opening attachments does not affect where the list cursor returns.
    frmAttachment->FormMode = fmNew;
    showWindow(frmAttachment);
}
