#include "app/ui/Ports.h"

#include "app/ui/DialogDelete.h"
#include "app/ui/DialogMessage.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// The real dialogs the program uses when nothing else is installed.

struct DialogMessagePort : MessagePort {
    void showMessage(const QString &text, TMsgDlgType icon) override
    {
        TfrmDialogMessage::instance()->showMessage(text, icon);
    }
    void showPlain(const QString &text) override
    {
        QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    }
};

struct DialogDeletePort : DeletePort {
    TFormMode confirmDelete(TDeleteFormMode kind) override { return TfrmDialogDelete::instance()->ask(kind); }
};

struct DialogFilePort : FilePort {
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }
};

struct MessageBoxErrorPort : ErrorPort {
    void showError(const QString &text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), QString(), text);
    }
};

// Installed ports; nullptr means the real dialog.
MessagePort *g_message = nullptr;
DeletePort *g_deletion = nullptr;
FilePort *g_files = nullptr;
ErrorPort *g_errors = nullptr;

template <typename Port>
Port *swapPort(Port *&slot, Port *port)
{
    Port *previous = slot;
    slot = port;
    return previous;
}

} // namespace

namespace Ports {

MessagePort &message()
{
    static DialogMessagePort real;
    return g_message ? *g_message : real;
}

DeletePort &deletion()
{
    static DialogDeletePort real;
    return g_deletion ? *g_deletion : real;
}

FilePort &files()
{
    static DialogFilePort real;
    return g_files ? *g_files : real;
}

ErrorPort &errors()
{
    static MessageBoxErrorPort real;
    return g_errors ? *g_errors : real;
}

MessagePort *setMessage(MessagePort *port) { return swapPort(g_message, port); }
DeletePort *setDeletion(DeletePort *port) { return swapPort(g_deletion, port); }
FilePort *setFiles(FilePort *port) { return swapPort(g_files, port); }
ErrorPort *setErrors(ErrorPort *port) { return swapPort(g_errors, port); }

} // namespace Ports
