#pragma once
// frmAttachment: the pictures attached to one person, each with a title and a description,
// kept in the database. The personnel list sets PersonalCode to its current person.
#include "app/ui/ListEntryWindow.h"
#include "personnel/core/Attachment.h"

class QLineEdit;
class TDataGrid;
class TPictureBox;

class TfrmAttachment : public TfrmListEntry {
    Q_OBJECT
public:
    explicit TfrmAttachment(TDM &dm, QWidget *parent = nullptr);

    // The person whose attachments are shown (the personnel list's current row).
    int PersonalCode = 0;
    // The attachment loaded into the boxes, 0 for a new one.
    int AttachmentID = 0;
    TAttachmentMaper AttachmentMaper;

    TDataGrid *DBGrid1 = nullptr;
    TQuery qryAttachment;
    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtDesc = nullptr;
    TPictureBox *imgAttachment = nullptr;
    QToolButton *btnPicture = nullptr;       // "برای انتخاب تصویر کلیک کنید"
    QToolButton *btnClearPicture = nullptr;

    QAction *Delete = nullptr;               // Ctrl+Del -> btnDelete

    void OpenList();

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

    void onNew() override;
    void onDelete() override;

private:
    void loadRecord(int attachmentId) override;
    void clearRecord() override;

    TDM &m_dm;
};
