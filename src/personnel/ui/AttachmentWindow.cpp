#include "personnel/ui/AttachmentWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/ui/PersonnelUi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace PersonnelText;

TfrmAttachment::TfrmAttachment(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , qryAttachment(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmAttachment"));
    setWindowTitle(AttachmentTitle);
    resize(900, 600);

    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    DBGrid1 = new TDataGrid(QStringLiteral("DBGrid1"), Content);
    DBGrid1->setColumns({
        TGridColumn::hidden(QStringLiteral("AttachmentID")),
        {QStringLiteral("Title"), AttColTitle},
        {QStringLiteral("Desc"), AttColDesc},
    });
    DBGrid1->bind(qryAttachment);
    row->addWidget(DBGrid1, 3);
    connect(DBGrid1->view(), &QTableView::clicked, this, &TfrmAttachment::onRowClicked);
    connect(DBGrid1, &TDataGrid::currentRowChanged, this, &TfrmAttachment::onCurrentRowChanged);

    // The picture with its two buttons at the end side.
    auto *pictureColumn = new QVBoxLayout;
    imgAttachment = new TPictureBox(Content);
    imgAttachment->setObjectName(QStringLiteral("imgAttachment"));
    imgAttachment->setMinimumSize(260, 260);
    imgAttachment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pictureColumn->addWidget(imgAttachment, 1);
    auto *pictureButtons = new QHBoxLayout;
    btnPicture = new QToolButton(Content);
    btnPicture->setObjectName(QStringLiteral("btnPicture"));
    btnPicture->setText(AttChoosePicture);
    btnPicture->setIcon(PersonnelUi::Icon(QStringLiteral("photo")));
    btnPicture->setIconSize(QSize(22, 22));
    btnPicture->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnClearPicture = new QToolButton(Content);
    btnClearPicture->setObjectName(QStringLiteral("btnClearPicture"));
    btnClearPicture->setIcon(BaseIcon(QStringLiteral("cancel")));
    btnClearPicture->setIconSize(QSize(22, 22));
    pictureButtons->addWidget(btnPicture, 1);
    pictureButtons->addWidget(btnClearPicture);
    pictureColumn->addLayout(pictureButtons);
    row->addLayout(pictureColumn, 2);
    ContentLayout->addLayout(row, 1);

    auto *form = new QFormLayout;
    edtTitle = new QLineEdit(Content);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    form->addRow(AttLabelTitle, edtTitle);
    edtDesc = new QLineEdit(Content);
    edtDesc->setObjectName(QStringLiteral("edtDesc"));
    form->addRow(AttLabelDesc, edtDesc);
    ContentLayout->addLayout(form);

    btnInsert = addBarButton(QStringLiteral("btnInsert"), BaseIcon(QStringLiteral("insert")), TipNew, BarSide::Start);
    btnDelete = addBarButton(QStringLiteral("btnDelete"), BaseIcon(QStringLiteral("delete")), TipDelete,
                             BarSide::Start);
    New = addWindowAction(QStringLiteral("New"), QKeySequence(Qt::Key_F1), btnInsert);
    Delete = addWindowAction(QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete), btnDelete);
    // New, save, delete from the start side.
    PersonnelUi::MoveBarButton(ButtonBar, btnOk, 1);
    connect(btnInsert, &QToolButton::clicked, this, &TfrmAttachment::onNew);
    connect(btnDelete, &QToolButton::clicked, this, &TfrmAttachment::onDelete);
    connect(btnPicture, &QToolButton::clicked, this,
            [this] { ChoosePictureInto(this, imgAttachment, AttChoosePicture); });
    connect(btnClearPicture, &QToolButton::clicked, imgAttachment, &TPictureBox::clearPicture);
}

void TfrmAttachment::OpenList()
{
    qryAttachment.setSql(AttachmentListSql(PersonalCode));
    qryAttachment.open();
    DBGrid1->refresh();
    onCurrentRowChanged();
}

void TfrmAttachment::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        edtTitle->setFocus();
        FormMode = fmNew;
        imgAttachment->clearPicture();
        OpenList();
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmAttachment::clearEntry()
{
    edtTitle->clear();
    edtDesc->clear();
    imgAttachment->clearPicture();
}

void TfrmAttachment::onCurrentRowChanged()
{
    AttachmentID = DBGrid1->currentRecNo() == 0 ? 0 : int(qryAttachment.asInteger(QStringLiteral("AttachmentID")));
}

void TfrmAttachment::onRowClicked()
{
    if (DBGrid1->isEmpty())
        return;
    onCurrentRowChanged();
    edtTitle->setText(qryAttachment.asString(QStringLiteral("Title")));
    edtDesc->setText(qryAttachment.asString(QStringLiteral("Desc")));
    FormMode = fmEdit;
    QByteArray image;
    PersonnelUi::Guarded([&] { image = AttachmentImage(m_dm, AttachmentID); });
    imgAttachment->setJpeg(image);
}

void TfrmAttachment::onNew()
{
    FormMode = fmNew;
    clearEntry();
    edtTitle->setFocus();
}

void TfrmAttachment::onOk()
{
    const TPersonnelCheck check = AttachmentValidation(edtTitle->text());
    if (!check.passed()) {
        PersonnelUi::ShowCheck(this, check);
        return;
    }
    AttachmentMaper.PersonalCode = PersonalCode;
    AttachmentMaper.Title = edtTitle->text();
    AttachmentMaper.Desc = edtDesc->text();
    AttachmentMaper.Image = imgAttachment->jpeg();

    const bool edit = FormMode == fmEdit;
    int keep = AttachmentID;
    const bool written = PersonnelUi::Guarded([&] {
        if (edit)
            EditAttachment(m_dm, AttachmentID, AttachmentMaper);
        else
            keep = InsertAttachment(m_dm, AttachmentMaper);
    });
    if (!written)
        return;
    // The grid shows the saved attachment before the confirmation comes up.
    clearEntry();
    FormMode = fmNew;
    OpenList();
    DBGrid1->locate(QStringLiteral("AttachmentID"), keep);
    ShowMessage(edit ? MsgAttachmentEdited : MsgAttachmentInserted, mtOk);
}

void TfrmAttachment::onDelete()
{
    if (DBGrid1->isEmpty())
        return;
    FormMode = Ports::deletion().confirmDelete(fmAttachment);
    if (FormMode != fmDelete)
        return;
    const int id = AttachmentID;
    PersonnelUi::Guarded([&] { DeleteAttachment(m_dm, id); });
    ResetDataset(qryAttachment);
    DBGrid1->refresh();
    onCurrentRowChanged();
    DBGrid1->setFocus();
    // The boxes held the deleted attachment: the next save adds a new one.
    clearEntry();
    FormMode = fmNew;
}
