#pragma once
// frmAttachment: the pictures attached to one person, each with a title and a description,
// kept in the database. The personnel list sets PersonalCode to its current person.
#include "app/ui/BaseWindows.h"
#include "personnel/core/Attachment.h"

class QLineEdit;
class TDataGrid;
class TPictureBox;

class TfrmAttachment : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmAttachment(TDM &dm, QWidget *parent = nullptr);

    // The person whose attachments are shown (the personnel list's current row).
    int PersonalCode = 0;
    // The grid's current attachment, kept on every move.
    int AttachmentID = 0;
    TAttachmentMaper AttachmentMaper;

    TDataGrid *DBGrid1 = nullptr;
    TQuery qryAttachment;
    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtDesc = nullptr;
    TPictureBox *imgAttachment = nullptr;
    QToolButton *btnPicture = nullptr;       // "برای انتخاب تصویر کلیک کنید"
    QToolButton *btnClearPicture = nullptr;

    QToolButton *btnInsert = nullptr;        // F1, action New
    QToolButton *btnDelete = nullptr;        // Ctrl+Del, action Delete
    QAction *New = nullptr;
    QAction *Delete = nullptr;

    void OpenList();

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void onNew();
    void onDelete();
    void onRowClicked();
    void onCurrentRowChanged();
    void clearEntry();

    TDM &m_dm;
};
