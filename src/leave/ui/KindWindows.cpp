/*
 * Lists, adds, changes and deletes the kinds of leave and of mission with one pair of window
 * classes steered by a TKindWindowSpec. The list builds its columns from the spec and reuses one
 * entry window: onInsert and onEdit set FormMode and ID, then show it. On show the entry fills its
 * boxes, blank or from the row with that ID; on OK it checks the title, writes the record and
 * emits written, which makes the list query again. What concerns the pay flag hangs on withPay,
 * and cmbLeaveType stays null without it.
 */
#include "leave/ui/KindWindows.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "leave/core/LeaveKinds.h"
#include "leave/core/LeaveTexts.h"
#include "users/ui/AccessControl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>

using namespace LeaveText;

const TKindWindowSpec &LeaveTypeSpec()
{
    // The values match the fields of TKindWindowSpec by position, so a new field needs its value
    // at the same place in both specs. The object is static because the windows keep only a
    // reference to it.
    static const TKindWindowSpec spec{true,
                                      QStringLiteral("LeaveType_tbl"),
                                      QStringLiteral("frmLeaveType"),
                                      QStringLiteral("frmLeaveTypeInsert"),
                                      QStringLiteral("dbgLeaveType"),
                                      LeaveTypeListTitle,
                                      ColLeaveKind,
                                      ColLeaveTypeTitle,
                                      4,
                                      true};
    return spec;
}

const TKindWindowSpec &MissionTypeSpec()
{
    static const TKindWindowSpec spec{false,
                                      QStringLiteral("MissionType_tbl"),
                                      QStringLiteral("frmMissionType"),
                                      QStringLiteral("frmMissionTypeInsert"),
                                      QStringLiteral("dbgMissionType"),
                                      MissionTypeListTitle,
                                      ColMissionKind,
                                      ColMissionTypeTitle,
                                      6,
                                      false};
    return spec;
}

TfrmKindList::TfrmKindList(TDM &dm, const TKindWindowSpec &spec, QWidget *parent)
    : TfrmListWindow(spec.accessFormId, parent)
    , qryList(dm)
    , m_dm(dm)
    , m_spec(spec)
{
    setObjectName(spec.listName);
    setWindowTitle(spec.listTitle);
    resize(700, 480);

    grid = new TDataGrid(spec.gridName, Content);
    TGridColumns columns{TGridColumn::hidden(QStringLiteral("ID")), {QStringLiteral("Title"), spec.titleCaption}};
    // openQuery passes the same flag to the query, so this column and the query have to change
    // together.
    if (spec.withPay)
        columns.append({QStringLiteral("LeaveTypeTitle"), ColLeaveKind});
    columns.append({QStringLiteral("Description"), ColDescription});
    grid->setColumns(columns);
    grid->bind(qryList);
    attachList(qryList, grid, QStringLiteral("ID"));
    ContentLayout->addWidget(grid, 1);
    connect(grid, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    entry = new TfrmKindInsert(dm, spec, this);
    connect(entry, &TfrmKindInsert::written, this, &TfrmKindList::OpenList);
}

void TfrmKindList::onInsert()
{
    // Both values must be in place before showEntry, since the entry reads them while it is being
    // shown.
    entry->FormMode = fmNew;
    entry->ID = 0;
    showEntry(entry);
    grid->view()->setFocus();
}

void TfrmKindList::onEdit()
{
    if (grid->isEmpty())
        return;
    entry->ID = int(qryList.asInteger(QStringLiteral("ID")));
    entry->FormMode = fmEdit;
    showEntry(entry);
    grid->view()->setFocus();
}

void TfrmKindList::openQuery(TQuery &list)
{
    OpenKindList(list, m_spec.withPay);
}

void TfrmKindList::deleteRecord(qint64 id)
{
    // The records naming the kind stay; they list with no kind.
    if (m_spec.withPay)
        DeleteLeaveType(qryList.dm(), int(id));
    else
        DeleteMissionType(qryList.dm(), int(id));
}

// ---------------------------------------------------------------------------------------

TfrmKindInsert::TfrmKindInsert(TDM &dm, const TKindWindowSpec &spec, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
    , m_spec(spec)
{
    setObjectName(spec.entryName);
    setWindowTitle(spec.entryTitle);
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    edtTitle = new QLineEdit(Content);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setMinimumWidth(300);
    form->addRow(spec.titleCaption, edtTitle);
    if (spec.withPay) {
        cmbLeaveType = new QComboBox(Content);
        cmbLeaveType->setObjectName(QStringLiteral("cmbLeaveType"));
        cmbLeaveType->addItems(LeaveTypePayChoices());
        form->addRow(ColLeaveKind, cmbLeaveType);
    }
    edtDescription = new QLineEdit(Content);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setMinimumHeight(60);
    edtDescription->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    form->addRow(ColDescription, edtDescription);
    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
    setMinimumWidth(460);
}

void TfrmKindInsert::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; refilling then would throw away what the user has typed.
    if (!event->spontaneous()) {
        if (FormMode == fmNew) {
            edtTitle->clear();
            edtDescription->clear();
            if (cmbLeaveType)
                cmbLeaveType->setCurrentIndex(0);
        } else {
            // The row being edited, read by its key.
            TQuery q(m_dm);
            q.setSql(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(m_spec.table).arg(ID));
            q.open();
            edtTitle->setText(q.asString(QStringLiteral("Title")));
            edtDescription->setText(q.asString(QStringLiteral("Description")));
            if (cmbLeaveType) {
                const int pay = int(q.asInteger(QStringLiteral("LeaveType")));
                // The stored number is the position in the box. With two choices, 1 selects the
                // second, while 2 or -1 falls back to the first.
                cmbLeaveType->setCurrentIndex(pay >= 0 && pay < cmbLeaveType->count() ? pay : 0);
            }
        }
        if (m_spec.focusTitleOnShow)
            edtTitle->setFocus(Qt::OtherFocusReason);
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmKindInsert::onOk()
{
    // A failed check leaves the window open with its text and moves the focus to the field the
    // check names; nothing has been written yet.
    const TCheck check = ValidationKindTitle(edtTitle->text());
    if (!check.passed()) {
        ShowMessage(check.message, mtWarning);
        FocusField(this, {{QStringLiteral("Title"), edtTitle}}, check.field);
        return;
    }
    int key = ID;
    if (m_spec.withPay) {
        // The index of the choice is stored as it is and read back as an index in showEvent, so
        // reordering LeaveTypePayChoices would change the meaning of rows already saved.
        const TLeaveTypeMaper maper =
            MakeLeaveTypeMaper(edtTitle->text(), cmbLeaveType->currentIndex(), edtDescription->text());
        if (FormMode == fmNew)
            key = InsertLeaveType(m_dm, maper);
        else
            EditLeaveType(m_dm, ID, maper);
    } else {
        const TMissionTypeMaper maper{edtTitle->text(), edtDescription->text()};
        if (FormMode == fmNew)
            key = InsertMissionType(m_dm, maper);
        else
            EditMissionType(m_dm, ID, maper);
    }
    ShowMessage(FormMode == fmNew ? MsgInserted : MsgEdited, mtOk);
    // In edit mode key is still ID; after an insert it is what the insert returned. A write that
    // throws does not get here, so no message or signal follows it and the window is not closed.
    Q_EMIT written(key);
    close();
}
