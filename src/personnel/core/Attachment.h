#pragma once
// Attachments of a person (table Attachment): pictures with a title and a description, kept
// in the database as JPEG bytes under the person's PersonalCode (column CustomerCode).
#include "app/core/DataModule.h"
#include "personnel/core/PersonnelCheck.h"

#include <QByteArray>
#include <QString>

struct TAttachmentMaper {
    int PersonalCode = 0;
    QString Title;
    QString Desc;
    QByteArray Image;   // empty: no picture
};

namespace AttachmentFields {
inline const QString Title = QStringLiteral("Title");
}

// The title is required.
TCheck AttachmentValidation(const QString &title);

// The attachments of one person, oldest first.
QString AttachmentListSql(int personalCode);

int InsertAttachment(TDM &dm, const TAttachmentMaper &maper);
// Rewrites Title, Desc and Image of `attachmentId`.
void EditAttachment(TDM &dm, int attachmentId, const TAttachmentMaper &maper);
void DeleteAttachment(TDM &dm, int attachmentId);
// The picture of `attachmentId`; empty when it has none.
QByteArray AttachmentImage(TDM &dm, int attachmentId);
