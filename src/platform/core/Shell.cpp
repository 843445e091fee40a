#include "platform/core/Shell.h"

#include <QProcess>

namespace {
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

class DefaultShell : public ShellPort {
public:
    bool openUrl(const QUrl &url) override
    {
        const auto &opener = urlOpener();
        return url.isValid() && opener && opener(url);
    }

    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override
    {
        // The started program gets no share of our terminal or pipes: it outlives us, and a
        // reader that went away with us must not end it on its first line of output.
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(workingDirectory);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
};

DefaultShell &defaultShell()
{
    static DefaultShell shell;
    return shell;
}

ShellPort *&installed()
{
    static ShellPort *port = nullptr;
    return port;
}
} // namespace

ShellPort &Shell::port()
{
    ShellPort *port = installed();
    return port ? *port : defaultShell();
}

ShellPort *Shell::setPort(ShellPort *port)
{
    ShellPort *previous = installed();
    installed() = port;
    return previous;
}

void Shell::setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

bool Shell::hasUrlOpener()
{
    return bool(urlOpener());
}
