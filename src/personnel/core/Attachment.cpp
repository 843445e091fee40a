/*
 * Stores, lists and removes the pictures attached to a person, one row each in the Attachment
 * table. Insert and edit fill their columns through the same setColumns, run as a callback by the
 * record-writing helpers, while the list SQL is only built here for a caller to run. Nothing here
 * calls AttachmentValidation, so a caller checks the title before it writes.
 */
#include "personnel/core/Attachment.h"
#include "app/core/RecordWrite.h"

#include "personnel/core/PersonnelTexts.h"

namespace {

void setColumns(TQuery &q, const TAttachmentMaper &maper, bool withPerson)
{
    // Only an insert names the owner; an edit leaves CustomerCode alone, so maper.PersonalCode is
    // ignored there.
    if (withPerson)
        q.setValue(QStringLiteral("CustomerCode"), maper.PersonalCode);
    q.setValue(QStringLiteral("Title"), maper.Title);
    q.setValue(QStringLiteral("Desc"), maper.Desc);
    // No picture goes in as a null value, not as zero-length bytes.
    q.setValue(QStringLiteral("Image"), maper.Image.isEmpty() ? QVariant() : QVariant(maper.Image));
}

} // namespace

TCheck AttachmentValidation(const QString &title)
{
    if (title.isEmpty())
        return TCheck::fail(PersonnelText::MsgAttachmentTitleRequired, AttachmentFields::Title);
    return TCheck::pass();
}

QString AttachmentListSql(int personalCode)
{
    return QStringLiteral("SELECT * FROM Attachment WHERE CustomerCode = %1 ORDER BY AttachmentID").arg(personalCode);
}

int InsertAttachment(TDM &dm, const TAttachmentMaper &maper)
{
    return int(InsertRecord(dm, QStringLiteral("Attachment"), QStringLiteral("AttachmentID"),
                            [&](TQuery &q) { setColumns(q, maper, true); }));
}

void EditAttachment(TDM &dm, int attachmentId, const TAttachmentMaper &maper)
{
    UpdateRecord(dm, QStringLiteral("Attachment"), QStringLiteral("AttachmentID"), attachmentId,
                 [&](TQuery &q) { setColumns(q, maper, false); });
}

void DeleteAttachment(TDM &dm, int attachmentId)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("DELETE FROM Attachment WHERE AttachmentID = %1").arg(attachmentId));
    q->execSql();
}

QByteArray AttachmentImage(TDM &dm, int attachmentId)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM Attachment WHERE AttachmentID = %1").arg(attachmentId));
    q->open();
    // A deleted row and a row without a picture both give an empty array.
    return q->isEmpty() ? QByteArray() : q->asBytes(QStringLiteral("Image"));
}
