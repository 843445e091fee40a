#pragma once
// Every way a window reaches the user goes through one of these ports. The program installs
// the real dialogs; tests install answering doubles that record what was shown, so no test
// ever blocks in a modal exec().
#include "app/core/FormModes.h"

#include <QString>
#include <optional>

class QWidget;

enum TMsgDlgType { mtWarning, mtOk };

class MessagePort {
public:
    virtual ~MessagePort() = default;
    // The shared message dialog with exactly one of its two status pictures.
    virtual void showMessage(const QString &text, TMsgDlgType icon) = 0;
    // A plain message box without status picture (the few places that use one).
    virtual void showPlain(const QString &text) = 0;
};

class DeletePort {
public:
    virtual ~DeletePort() = default;
    // Asks the window's delete question: fmDelete or fmCancel.
    virtual TFormMode confirmDelete(const QString &question) = 0;
};

class PersonPort {
public:
    virtual ~PersonPort() = default;
    // Lets the user choose a person over `opener`: the chosen PersonalCode, nothing when the
    // user goes back (or no picker is installed).
    virtual std::optional<int> pickPerson(QWidget *opener) = 0;
};

class QuestionPort {
public:
    virtual ~QuestionPort() = default;
    // A yes / no question before something that cannot be taken back; true for yes.
    virtual bool ask(const QString &text) = 0;
};

class FilePort {
public:
    virtual ~FilePort() = default;
    // Empty text when the user cancels. The dialog opens in `startFolder` when it is given
    // and exists.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &startFolder = QString()) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filter) = 0;
};

class ErrorPort {
public:
    virtual ~ErrorPort() = default;
    // The application-wide error box for unexpected engine and conversion errors.
    virtual void showError(const QString &text) = 0;
};

class QDateTime;
class QFileDialog;

// The file dialog the real file port shows: right to left like the program, as large as its
// Persian labels and columns need (never cut at its left edge), within the screen, centred
// over `parent`'s window, its column heads and kinds in Persian and its dates solar. `save`
// makes a save dialog with `suggested` as the file name; an open dialog starts in
// `startFolder` when it exists.
QFileDialog *MakeFileDialog(QWidget *parent, const QString &caption, const QString &filter, bool save,
                            const QString &suggested = QString(), const QString &startFolder = QString());
// When a file changed as the file dialog shows it: "1403/05/14 09:30", local time.
QString FileChangeText(const QDateTime &when);

// The file dialog's own words.
namespace FileDialogText {
inline const QString Folder = QStringLiteral("پوشه");
inline const QString File = QStringLiteral("فایل");
inline const QString FileOfSuffix = QStringLiteral("فایل %1");
inline const QString Name = QStringLiteral("نام");
inline const QString Size = QStringLiteral("اندازه");
inline const QString Kind = QStringLiteral("نوع");
inline const QString Changed = QStringLiteral("تاریخ تغییر");
} // namespace FileDialogText

// The installed ports. Each setter returns the previous port so a test can restore it.
namespace Ports {
MessagePort &message();
DeletePort &deletion();
QuestionPort &question();
FilePort &files();
ErrorPort &errors();
PersonPort &persons();
MessagePort *setMessage(MessagePort *port);
DeletePort *setDeletion(DeletePort *port);
QuestionPort *setQuestion(QuestionPort *port);
FilePort *setFiles(FilePort *port);
ErrorPort *setErrors(ErrorPort *port);
PersonPort *setPersons(PersonPort *port);
} // namespace Ports

// Shorthand every window uses.
inline void ShowMessage(const QString &text, TMsgDlgType icon) { Ports::message().showMessage(text, icon); }
inline bool AskYesNo(const QString &text) { return Ports::question().ask(text); }
inline std::optional<int> PickPerson(QWidget *opener) { return Ports::persons().pickPerson(opener); }
