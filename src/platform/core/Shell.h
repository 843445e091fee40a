#pragma once
// Opening addresses in the default browser and starting other programs. Windows go through
// Shell::openUrl / Shell::startProgram; tests install a recording port instead, so nothing
// is opened or started while they run.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class ShellPort {
public:
    virtual ~ShellPort() = default;
    // False when the address could not be handed to a browser.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts `program` detached from this process; false when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory) = 0;
};

namespace Shell {
// The installed port, or the default one (detached processes; addresses through the opener
// set with setUrlOpener, which the window layer provides).
ShellPort &port();
// Installs `port` (nullptr: the default again); returns the previous one.
ShellPort *setPort(ShellPort *port);
// The default port's way to open addresses. Core code cannot reach the desktop's browser
// itself, so the window layer hands one in (QDesktopServices::openUrl).
void setUrlOpener(std::function<bool(const QUrl &)> opener);
bool hasUrlOpener();

inline bool openUrl(const QUrl &url) { return port().openUrl(url); }
inline bool startProgram(const QString &program, const QStringList &arguments = {},
                         const QString &workingDirectory = {})
{
    return port().startProgram(program, arguments, workingDirectory);
}
} // namespace Shell
