#pragma once
// A shell port that records the programs a test made the code start, starting none, and can
// be told to refuse chosen starts.
#include "platform/core/Shell.h"

#include <QList>
#include <functional>

struct RecordingShell : ShellPort {
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };
    QList<Start> starts;
    // Answers each start; every start succeeds unless set.
    std::function<bool(const Start &)> answer;

    RecordingShell() { m_previous = Shell::setPort(this); }
    ~RecordingShell() override { Shell::setPort(m_previous); }

    bool openUrl(const QUrl &) override { return true; }
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory) override
    {
        const Start start{program, arguments, workingDirectory};
        starts << start;
        return answer ? answer(start) : true;
    }

private:
    ShellPort *m_previous;
};
