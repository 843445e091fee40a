/*
 * Maintains six reference lists through one window, with FormState saying which list is on show.
 * openKind() switches the state together with the captions, and it should run before the window is
 * shown, since showing applies the rights of that kind and reads its rows. Saving and deleting go
 * through the key held by the list base class, then start a new entry and read the grid again. The
 * caption in the band is more than decoration, because a save stores it with the entry.
 */
#include "personnel/ui/BankInsertWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "users/ui/AccessControl.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

using namespace PersonnelText;

TfrmBankInsert::TfrmBankInsert(TDM &dm, QWidget *parent)
    : TfrmListEntry(TipAdd, TipDelete, QStringLiteral("del"), parent)
    , qryDic(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmBankInsert"));
    resize(620, 560);

    // The band's own caption label, not a new one: openKind() sets its text through the band and
    // onOk() reads it back through this pointer.
    lblTitle = Band->captionLabel();
    lblTitle->setObjectName(QStringLiteral("lblTitle"));

    dbLeave = new TDataGrid(QStringLiteral("dbLeave"), Content);
    dbLeave->setColumns({
        TGridColumn::hidden(QStringLiteral("ID")),
        {QStringLiteral("Comment"), DicColComment},
        {QStringLiteral("Desc"), DicColDesc},
    });
    dbLeave->bind(qryDic);
    ContentLayout->addWidget(dbLeave, 1);
    attachList(dbLeave, QStringLiteral("ID"));
    del = DeleteAction;

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    edtBaseInfo = new QLineEdit(Content);
    edtBaseInfo->setObjectName(QStringLiteral("edtBaseInfo"));
    lblBaseInfo = new QLabel(Content);
    lblBaseInfo->setObjectName(QStringLiteral("lblBaseInfo"));
    lblBaseInfo->setBuddy(edtBaseInfo);
    form->addRow(lblBaseInfo, edtBaseInfo);
    edtDesc = new QLineEdit(Content);
    edtDesc->setObjectName(QStringLiteral("edtDesc"));
    form->addRow(DicLabelDesc, edtDesc);
    ContentLayout->addLayout(form);

    // The dashboard's rights reach this window under each of its six numbers.
    for (const TDicKindInfo &kind : DicKinds())
        RegisterGovernedWindow(kind.formId, this);
    openKind(dkBank);
}

void TfrmBankInsert::openKind(int kind)
{
    // An unknown kind is ignored as a whole, so the state and the captions keep describing the
    // same earlier list.
    const TDicKindInfo *info = FindDicKind(kind);
    if (!info)
        return;
    FormState = kind;
    setWindowTitle(info->title);
    Band->setCaption(info->title);
    lblBaseInfo->setText(info->label);
}

void TfrmBankInsert::OpenList()
{
    // The list is limited to FormState, so this has to run again after the kind changes;
    // openKind() does not do it.
    qryDic.setSql(DicListSql(FormState));
    qryDic.open();
    dbLeave->refresh();
}

void TfrmBankInsert::clearRecord()
{
    edtBaseInfo->clear();
    edtDesc->clear();
}

void TfrmBankInsert::showEvent(QShowEvent *event)
{
    // Only a show asked for by the program resets the window. One sent by the window system, such
    // as after minimising, must not wipe a half-typed entry.
    if (!event->spontaneous()) {
        // Every control starts enabled for the kind shown; the rights of that kind's number
        // then apply (another kind may have been shown with fewer rights before).
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(btnInsert),
                                        static_cast<QAbstractButton *>(btnOk),
                                        static_cast<QAbstractButton *>(btnDelete)})
            setButtonEnabled(button, true);
        if (const TDicKindInfo *info = FindDicKind(FormState))
            ApplyUserAccess(this, info->formId);
        startNew();
        OpenList();
        edtBaseInfo->setFocus();
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmBankInsert::onNew()
{
    startNew();
    edtBaseInfo->setFocus();
}

void TfrmBankInsert::loadRecord(int id)
{
    // The entry is read from the table by its key, so the boxes do not depend on which row the
    // grid's query stands on.
    auto q = m_dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM Dic_tbl WHERE ID = %1").arg(id));
    q->open();
    if (q->isEmpty())
        return;
    edtBaseInfo->setText(q->asString(QStringLiteral("Comment")));
    edtDesc->setText(q->asString(QStringLiteral("Desc")));
}

void TfrmBankInsert::onOk()
{
    const TCheck check = ValidationDic(edtBaseInfo->text());
    if (!check.passed()) {
        ShowCheck(this, check, {{DicFields::BaseInfo, edtBaseInfo}});
        return;
    }
    Dicmaper.Comment = edtBaseInfo->text();
    Dicmaper.Desc = edtDesc->text();
    // The kind is stored as text in Parent, and this value is what puts the entry into its list:
    // FillCombos() in the personnel entry window selects Dic_tbl rows by Parent = kind.
    Dicmaper.Parent = QString::number(FormState);
    Dicmaper.Title = lblTitle->text();

    // The entry saved is the one loaded into the boxes, whatever row the grid stands on; the
    // grid shows the saved entry before the confirmation comes up.
    int id = loadedKey();
    // Fixed before the write, since an insert overwrites id with the new key and the confirmation
    // text still has to tell the two cases apart.
    const bool edit = id != 0;
    Dicmaper.ID = id;
    const bool written = Guarded([&] {
        if (edit)
            EditDic(m_dm, id, Dicmaper);
        else
            id = InsertDic(m_dm, Dicmaper);
    });
    // A failed write keeps the boxes for another try.
    if (!written)
        return;
    startNew();
    OpenList();
    // The grid is moved only for a positive key; otherwise it stays where reopening left it.
    if (id > 0)
        dbLeave->locate(QStringLiteral("ID"), id);
    ShowMessage(edit ? MsgDicEdited : MsgDicInserted, mtOk);
}

void TfrmBankInsert::onDelete()
{
    if (dbLeave->isEmpty())
        return;
    FormMode = Ports::deletion().confirmDelete(DeleteQuestion);
    if (FormMode != fmDelete)
        return;
    // The key comes from the grid's current row, which need not be the entry loaded into the
    // boxes.
    const int id = record()->currentKey();
    Guarded([&] { DeleteDic(m_dm, id); });
    startNew();
    ResetDataset(qryDic);
    dbLeave->refresh();
}
