/*
 * Lets the user list, add, change and delete the pictures attached to one person. Showing the
 * window starts a blank entry and runs the list query for PersonalCode, which the opener must have
 * set by then. The base class supplies the key of the loaded entry, and that key decides whether a
 * save edits or inserts. After a save or a delete the window goes back to a new entry and the grid
 * is read again, so boxes and list do not drift apart.
 */
#include "personnel/ui/AttachmentWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "personnel/core/People.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace PersonnelText;

TfrmAttachment::TfrmAttachment(TDM &dm, QWidget *parent)
    : TfrmListEntry(TipNew, TipDelete, QStringLiteral("Delete"), parent)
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
    // The hidden AttachmentID column is the key the list base class works with, so it has to stay
    // in the column set although the user does not see it.
    attachList(DBGrid1, QStringLiteral("AttachmentID"));
    Delete = DeleteAction;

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

    connect(btnPicture, &QToolButton::clicked, this,
            [this] { ChoosePictureInto(this, imgAttachment, AttChoosePicture); });
    connect(btnClearPicture, &QToolButton::clicked, imgAttachment, &TPictureBox::clearPicture);
}

void TfrmAttachment::OpenList()
{
    // The statement is built anew from PersonalCode on each call, so the same window can be shown
    // for one person after another.
    qryAttachment.setSql(AttachmentListSql(PersonalCode));
    qryAttachment.open();
    DBGrid1->refresh();
}

void TfrmAttachment::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. Starting over then would throw away what the user has typed.
    if (!event->spontaneous()) {
        edtTitle->setFocus();
        startNew();
        OpenList();
        // The band names the employee whose attachments these are.
        const auto person = PersonOf(m_dm, PersonalCode);
        const QString name = person ? person->fullName() : QString();
        // The two-argument arg() fills %1 and %2 in one pass and the second arg() puts the code in
        // %3. With no person found or an empty name the band stays blank.
        Band->setCaption(name.isEmpty() ? QString()
                                        : QStringLiteral("%1  «%2 - %3»").arg(AttachmentTitle, name).arg(PersonalCode));
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmAttachment::clearRecord()
{
    // Zero marks the boxes as holding a new attachment.
    AttachmentID = 0;
    edtTitle->clear();
    edtDesc->clear();
    imgAttachment->clearPicture();
}

void TfrmAttachment::loadRecord(int attachmentId)
{
    AttachmentID = attachmentId;
    // The grid stands on the row being loaded.
    edtTitle->setText(qryAttachment.asString(QStringLiteral("Title")));
    edtDesc->setText(qryAttachment.asString(QStringLiteral("Desc")));
    QByteArray image;
    // The picture is not taken from the list query but fetched by key. If the fetch fails, image
    // stays empty and the box is given an empty array, not the picture of the row loaded before.
    Guarded([&] { image = AttachmentImage(m_dm, AttachmentID); });
    imgAttachment->setJpeg(image);
}

void TfrmAttachment::onNew()
{
    startNew();
    edtTitle->setFocus();
}

void TfrmAttachment::onOk()
{
    const TCheck check = AttachmentValidation(edtTitle->text());
    if (!check.passed()) {
        ShowCheck(this, check, {{AttachmentFields::Title, edtTitle}});
        return;
    }
    AttachmentMaper.PersonalCode = PersonalCode;
    AttachmentMaper.Title = edtTitle->text();
    AttachmentMaper.Desc = edtDesc->text();
    AttachmentMaper.Image = imgAttachment->jpeg();

    // The attachment saved is the one loaded into the boxes, whatever row the grid stands on.
    const bool edit = loadedKey() != 0;
    // For an edit this is the key to update. For an insert it starts at 0 and takes the key
    // InsertAttachment returns, so locate() below finds the right row in both cases. It is read
    // before startNew(), which begins another entry.
    int keep = loadedKey();
    const bool written = Guarded([&] {
        if (edit)
            EditAttachment(m_dm, keep, AttachmentMaper);
        else
            keep = InsertAttachment(m_dm, AttachmentMaper);
    });
    // A failed write leaves the boxes as they are, so the user can try again without retyping.
    if (!written)
        return;
    // The grid shows the saved attachment before the confirmation comes up.
    startNew();
    OpenList();
    DBGrid1->locate(QStringLiteral("AttachmentID"), keep);
    ShowMessage(edit ? MsgAttachmentEdited : MsgAttachmentInserted, mtOk);
}

void TfrmAttachment::onDelete()
{
    if (DBGrid1->isEmpty())
        return;
    // The answer of the confirmation is kept in FormMode, and anything but fmDelete ends the
    // method with nothing changed.
    FormMode = Ports::deletion().confirmDelete(DeleteQuestion);
    if (FormMode != fmDelete)
        return;
    // Deletion goes by the row the grid stands on, unlike onOk(), which goes by the entry loaded
    // into the boxes.
    const int id = record()->currentKey();
    Guarded([&] { DeleteAttachment(m_dm, id); });
    // The next save adds a new attachment.
    startNew();
    ResetDataset(qryAttachment);
    DBGrid1->refresh();
    DBGrid1->setFocus();
}
