#pragma once
// Answering doubles for the ports: they record what a window showed and answer with what
// the test chose, so no test ever waits in a modal dialog. Installing one in a scope puts
// the previous port back when the scope ends.
#include "app/ui/Ports.h"

#include <QStringList>
#include <QVector>

struct RecordingMessages : MessagePort {
    struct Shown { QString text; TMsgDlgType icon; bool plain; };
    QVector<Shown> shown;

    RecordingMessages() { m_previous = Ports::setMessage(this); }
    ~RecordingMessages() override { Ports::setMessage(m_previous); }

    void showMessage(const QString &text, TMsgDlgType icon) override { shown.push_back({text, icon, false}); }
    void showPlain(const QString &text) override { shown.push_back({text, mtWarning, true}); }

    QString lastText() const { return shown.isEmpty() ? QString() : shown.back().text; }
    TMsgDlgType lastIcon() const { return shown.isEmpty() ? mtWarning : shown.back().icon; }
    int count() const { return int(shown.size()); }

private:
    MessagePort *m_previous;
};

// The delete question as the program asks it.
inline const QString kDeleteQuestion = QStringLiteral("آیا از حذف این مورد اطمینان دارید ؟");

struct AnsweringDelete : DeletePort {
    TFormMode answer = fmDelete;
    QStringList asked;   // the questions, in order

    AnsweringDelete() { m_previous = Ports::setDeletion(this); }
    ~AnsweringDelete() override { Ports::setDeletion(m_previous); }

    TFormMode confirmDelete(const QString &question) override { asked.push_back(question); return answer; }

private:
    DeletePort *m_previous;
};

struct AnsweringQuestions : QuestionPort {
    bool answer = true;
    QStringList asked;

    AnsweringQuestions() { m_previous = Ports::setQuestion(this); }
    ~AnsweringQuestions() override { Ports::setQuestion(m_previous); }

    bool ask(const QString &text) override { asked << text; return answer; }
    QString lastQuestion() const { return asked.isEmpty() ? QString() : asked.back(); }

private:
    QuestionPort *m_previous;
};

// The person picker: answers with `answer` (nothing: the user went back) and records who asked.
struct AnsweringPersons : PersonPort {
    std::optional<int> answer;
    QVector<QWidget *> openers;

    AnsweringPersons() { m_previous = Ports::setPersons(this); }
    ~AnsweringPersons() override { Ports::setPersons(m_previous); }

    std::optional<int> pickPerson(QWidget *opener) override { openers << opener; return answer; }

private:
    PersonPort *m_previous;
};

struct AnsweringFiles : FilePort {
    QString openAnswer;
    QString saveAnswer;
    QStringList captions;
    QStringList suggested;   // the names offered by save dialogs

    AnsweringFiles() { m_previous = Ports::setFiles(this); }
    ~AnsweringFiles() override { Ports::setFiles(m_previous); }

    QStringList startFolders;   // where open dialogs were asked to start
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &startFolder) override
    { captions << caption; startFolders << startFolder; return openAnswer; }
    QString saveFileName(QWidget *, const QString &caption, const QString &name, const QString &) override
    { captions << caption; suggested << name; return saveAnswer; }

private:
    FilePort *m_previous;
};

struct RecordingErrors : ErrorPort {
    QStringList errors;

    RecordingErrors() { m_previous = Ports::setErrors(this); }
    ~RecordingErrors() override { Ports::setErrors(m_previous); }

    void showError(const QString &text) override { errors << text; }

private:
    ErrorPort *m_previous;
};
