/*
 * Supplies the built-in dialogs behind the ports and the slots through which a caller replaces
 * them. Windows call an accessor such as Ports::message(), which returns the port in its slot or,
 * when the slot is null, a built-in one made on first use. The slots are plain pointers shared by
 * the whole process and own nothing, so an installed port must live for as long as it stays in its
 * slot. The built-in file port gets its dialog from MakeFileDialog, which puts an icon provider
 * and a proxy model between Qt's file model and the view.
 */
#include "app/ui/Ports.h"

#include "app/ui/DialogDelete.h"
#include "app/ui/DialogMessage.h"
#include "app/ui/RostivalApplication.h"

#include "calendar/core/SolarDate.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {

// The real dialogs the program uses when nothing else is installed.

struct DialogMessagePort : MessagePort {
    void showMessage(const QString &text, TMsgDlgType icon) override
    {
        TfrmDialogMessage::instance()->showMessage(text, icon);
    }
    void showPlain(const QString &text) override
    {
        // The box belongs to whichever window is active now, and stands alone when none is. exec()
        // returns only once the user has closed it.
        QMessageBox box(QMessageBox::Information, ProgramNameFa, text, QMessageBox::Ok, QApplication::activeWindow());
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    }
};

struct DialogDeletePort : DeletePort {
    TFormMode confirmDelete(const QString &question) override { return TfrmDialogDelete::instance()->ask(question); }
};

struct MessageBoxQuestionPort : QuestionPort {
    bool ask(const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, ProgramNameFa, text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        box.setObjectName(QStringLiteral("dlgQuestion"));
        box.setLayoutDirection(Qt::RightToLeft);
        // button() finds these two only because Yes and No were passed to the constructor; the
        // texts replace the labels Qt gave them.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("بله"));
        box.button(QMessageBox::No)->setText(QStringLiteral("خیر"));
        // No is the default: Enter alone never confirms what cannot be undone.
        box.setDefaultButton(QMessageBox::No);
        // Escape and the close button count as No, so only an explicit Yes gives true.
        return box.exec() == QMessageBox::Yes;
    }
};

// Takes over `dialog`, runs it and returns the one chosen path, or an empty text on cancel.
QString runFileDialog(QFileDialog *dialog)
{
    // Deletes the dialog on both ways out; left to its parent window, each dialog opened would
    // stay in memory until that window went.
    std::unique_ptr<QFileDialog> owned(dialog);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty text for an empty list, where indexing would not be allowed.
    return dialog->selectedFiles().value(0);
}

struct DialogFilePort : FilePort {
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &startFolder) override
    {
        // The empty text fills the place of `suggested`, so that `startFolder` lands in its own
        // parameter.
        return runFileDialog(MakeFileDialog(parent, caption, filter, false, QString(), startFolder));
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override
    {
        return runFileDialog(MakeFileDialog(parent, caption, filter, true, suggested));
    }
};

struct MessageBoxErrorPort : ErrorPort {
    void showError(const QString &text) override
    {
        // Also reached from RostivalApplication::notify and Guarded, so this box can run its loop
        // while the event that failed is still being handled.
        QMessageBox box(QMessageBox::Critical, ProgramNameFa, text, QMessageBox::Ok, QApplication::activeWindow());
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    }
};

// The person picker belongs to personnel; until the program installs it nobody is chosen.
struct NoPersonPort : PersonPort {
    std::optional<int> pickPerson(QWidget *) override { return std::nullopt; }
};

// Installed ports; nullptr means the real dialog.
MessagePort *g_message = nullptr;
DeletePort *g_deletion = nullptr;
QuestionPort *g_question = nullptr;
FilePort *g_files = nullptr;
ErrorPort *g_errors = nullptr;
PersonPort *g_persons = nullptr;

// Works on the slot itself through the reference. Passing nullptr brings the built-in port back,
// and a nullptr returned here can be passed in again later to restore that same state.
template <typename Port>
Port *swapPort(Port *&slot, Port *port)
{
    Port *previous = slot;
    slot = port;
    return previous;
}

// The kind of an entry of the file dialog, in Persian.
QString fileKind(const QFileInfo &info)
{
    if (info.isRoot() || info.isDir())
        return FileDialogText::Folder;
    // suffix() is what follows the last dot: "a.tar.gz" is shown as a file of "gz", and a name
    // without a dot gets the plain word for a file.
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? FileDialogText::File : FileDialogText::FileOfSuffix.arg(suffix);
}

// Shares fileKind with the proxy's kind column, so the dialog names a kind the same way wherever
// it asks.
class PersianFileKinds : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override { return fileKind(info); }
};

// The file dialog's columns with Persian heads and the solar date of each change.
class PersianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Columns 2 and 3 of Qt's file model are the kind and the time of change. Only their displayed
    // text is replaced; sorting is passed on to the source model, so dates still sort as dates and
    // not as solar text.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if ((index.column() == 2 || index.column() == 3) && role == Qt::DisplayRole) {
            if (auto *files = qobject_cast<QFileSystemModel *>(sourceModel())) {
                // The file model understands only its own indexes, so the proxy's index has to be
                // mapped before it is used there.
                const QModelIndex source = mapToSource(index);
                if (index.column() == 2)
                    return fileKind(files->fileInfo(source));
                const QDateTime changed = files->lastModified(source);
                return changed.isValid() ? FileChangeText(changed) : QString();
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0: return FileDialogText::Name;
            case 1: return FileDialogText::Size;
            case 2: return FileDialogText::Kind;
            case 3: return FileDialogText::Changed;
            default: break;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

QString FileChangeText(const QDateTime &when)
{
    // Local time comes first because it can change the day: 22:00 UTC at +03:30 is 01:30 of the
    // next day, and the solar date must be that day's.
    const QDateTime local = when.toLocalTime();
    return Date_GregorianToSolar(local.date().toString(QStringLiteral("yyyy/MM/dd"))) + QLatin1Char(' ')
        + local.time().toString(QStringLiteral("HH:mm"));
}

QFileDialog *MakeFileDialog(QWidget *parent, const QString &caption, const QString &filter, bool save,
                            const QString &suggested, const QString &startFolder)
{
    // A start folder that is empty or is no existing folder falls back to `suggested`; when that
    // is empty too, Qt chooses where to start.
    auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, caption,
                                   !startFolder.isEmpty() && QFileInfo(startFolder).isDir() ? startFolder : suggested,
                                   filter);
    dialog->setObjectName(QStringLiteral("dlgFile"));
    dialog->setLayoutDirection(Qt::RightToLeft);
    // Qt's own dialog, whose kinds, heads and dates are given in Persian below (a desktop's
    // dialog would show them in its language and calendar).
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog does not own its icon provider, so one static object serves every dialog and
    // outlives them. Provider and proxy act on Qt's own widgets, which is why both are set after
    // the native dialog is turned off.
    static PersianFileKinds kinds;
    dialog->setIconProvider(&kinds);
    // A child of the dialog, deleted with it.
    dialog->setProxyModel(new PersianFileColumns(dialog));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a file that does not exist yet; an open accepts one existing file.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !suggested.isEmpty())
        dialog->selectFile(suggested);

    // Its layout's own minimum would be cut on the left in a right-to-left dialog: give it that
    // and room for the columns, within the screen.
    if (dialog->layout())
        dialog->layout()->activate();
    // Takes the largest of Qt's two hints and 860x520, then cuts it to nine tenths of the screen.
    // With the 1366x768 fallback the limit is 1229x691, so 860x520 stays whole.
    QSize size = dialog->minimumSizeHint().expandedTo(dialog->sizeHint()).expandedTo(QSize(860, 520));
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    size = size.boundedTo(area.size() * 9 / 10);
    // Bounded by the screen, since a minimum larger than it would override the size chosen above.
    dialog->setMinimumSize(dialog->minimumSizeHint().boundedTo(area.size()));
    dialog->resize(size);
    QRect place(QPoint(0, 0), size);
    place.moveCenter(parent ? parent->window()->frameGeometry().center() : area.center());
    // Pulls a dialog centred near an edge back onto the screen: on an area 1366 wide, a left edge
    // of 870 for a width of 860 becomes 1365 - 860 = 505. qMax keeps the upper bound from falling
    // below the lower one, which qBound requires.
    place.moveLeft(qBound(area.left(), place.left(), qMax(area.left(), area.right() - place.width())));
    place.moveTop(qBound(area.top(), place.top(), qMax(area.top(), area.bottom() - place.height())));
    dialog->move(place.topLeft());
    return dialog;
}

namespace Ports {

// The slot is read at each call, so a swapped port takes effect from the next call. A caller that
// keeps the reference goes on using the old port.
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

QuestionPort &question()
{
    static MessageBoxQuestionPort real;
    return g_question ? *g_question : real;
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

PersonPort &persons()
{
    static NoPersonPort none;
    return g_persons ? *g_persons : none;
}

// Ownership does not move in either direction: the caller keeps the port it installs, and the one
// returned is not deleted.
MessagePort *setMessage(MessagePort *port) { return swapPort(g_message, port); }
DeletePort *setDeletion(DeletePort *port) { return swapPort(g_deletion, port); }
QuestionPort *setQuestion(QuestionPort *port) { return swapPort(g_question, port); }
FilePort *setFiles(FilePort *port) { return swapPort(g_files, port); }
ErrorPort *setErrors(ErrorPort *port) { return swapPort(g_errors, port); }
PersonPort *setPersons(PersonPort *port) { return swapPort(g_persons, port); }

} // namespace Ports
