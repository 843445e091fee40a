#include "personnel/ui/BankInsertWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/ui/PersonnelUi.h"
#include "users/ui/AccessControl.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

using namespace PersonnelText;

TfrmBankInsert::TfrmBankInsert(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , qryDic(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmBankInsert"));
    resize(620, 560);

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
    connect(dbLeave->view(), &QTableView::clicked, this, &TfrmBankInsert::onRowClicked);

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

    // Bar: add, save (the base's btnOk), delete at the start; back at the end.
    btnInsert = addBarButton(QStringLiteral("btnInsert"), BaseIcon(QStringLiteral("insert")), TipAdd,
                             BarSide::Start);
    btnDelete = addBarButton(QStringLiteral("btnDelete"), BaseIcon(QStringLiteral("delete")), TipDelete,
                             BarSide::Start);
    New = addWindowAction(QStringLiteral("New"), QKeySequence(Qt::Key_F1), btnInsert);
    del = addWindowAction(QStringLiteral("del"), QKeySequence(Qt::CTRL | Qt::Key_Delete), btnDelete);
    // New, save, delete from the start side.
    PersonnelUi::MoveBarButton(ButtonBar, btnOk, 1);
    connect(btnInsert, &QToolButton::clicked, this, &TfrmBankInsert::onNew);
    connect(btnDelete, &QToolButton::clicked, this, &TfrmBankInsert::onDelete);

    // The dashboard's rights reach this window under each of its six numbers.
    for (const TDicKindInfo &kind : DicKinds())
        RegisterGovernedWindow(kind.formId, this);
    openKind(dkBank);
}

void TfrmBankInsert::openKind(int kind)
{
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
    qryDic.setSql(DicListSql(FormState));
    qryDic.open();
    dbLeave->refresh();
}

void TfrmBankInsert::clearBoxes()
{
    edtBaseInfo->clear();
    edtDesc->clear();
}

void TfrmBankInsert::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        // Every control starts enabled for the kind shown; the rights of that kind's number
        // then apply (another kind may have been shown with fewer rights before).
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(btnInsert),
                                        static_cast<QAbstractButton *>(btnOk),
                                        static_cast<QAbstractButton *>(btnDelete)})
            setButtonEnabled(button, true);
        if (const TDicKindInfo *info = FindDicKind(FormState))
            ApplyUserAccess(this, info->formId);
        OpenList();
        clearBoxes();
        FormMode = fmNew;
        edtBaseInfo->setFocus();
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmBankInsert::onNew()
{
    FormMode = fmNew;
    clearBoxes();
    edtBaseInfo->setFocus();
}

void TfrmBankInsert::onRowClicked()
{
    if (dbLeave->isEmpty())
        return;
    FormMode = fmEdit;
    const int id = int(qryDic.asInteger(QStringLiteral("ID")));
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
    const TPersonnelCheck check = ValidationDic(edtBaseInfo->text());
    if (!check.passed()) {
        PersonnelUi::ShowCheck(this, check);
        return;
    }
    Dicmaper.Comment = edtBaseInfo->text();
    Dicmaper.Desc = edtDesc->text();
    Dicmaper.Parent = QString::number(FormState);
    Dicmaper.Title = lblTitle->text();

    // The grid shows the saved entry before the confirmation comes up.
    const bool edit = FormMode == fmEdit;
    int id = edit && !dbLeave->isEmpty() ? int(qryDic.asInteger(QStringLiteral("ID"))) : 0;
    Dicmaper.ID = id;
    const bool written = PersonnelUi::Guarded([&] {
        if (edit)
            EditDic(m_dm, id, Dicmaper);
        else
            id = InsertDic(m_dm, Dicmaper);
    });
    OpenList();
    if (id > 0)
        dbLeave->locate(QStringLiteral("ID"), id);
    if (written)
        ShowMessage(edit ? MsgDicEdited : MsgDicInserted, mtOk);
    // A failed write keeps the boxes for another try.
    if (!written)
        return;
    FormMode = fmNew;
    clearBoxes();
}

void TfrmBankInsert::onDelete()
{
    if (dbLeave->isEmpty())
        return;
    FormMode = Ports::deletion().confirmDelete(fmBaseInfo);
    if (FormMode != fmDelete)
        return;
    const int id = int(qryDic.asInteger(QStringLiteral("ID")));
    PersonnelUi::Guarded([&] { DeleteDic(m_dm, id); });
    ResetDataset(qryDic);
    dbLeave->refresh();
    clearBoxes();
    FormMode = fmNew;
}
