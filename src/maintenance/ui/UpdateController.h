#pragma once
// The update check of the main window: after login and from the dashboard's update button,
// without holding up the window while the service is asked. A newer version opens the
// update window; a failed check says the one connection message.
#include "maintenance/ui/UpdateWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

class AppHome;
class QWidget;
class TUpdateCheck;

class TUpdateController : public QObject {
    Q_OBJECT
public:
    // `programDir` and `mainExecutable`: where the package goes and which file is replaced.
    TUpdateController(const AppHome &home, QString programDir, QString mainExecutable, QWidget *window);
    ~TUpdateController() override;

    // The check after login: an installation without an update host skips it silently, and
    // an up-to-date program says nothing.
    void checkAtStartup();
    // The dashboard button: an up-to-date program says so.
    void checkFromButton();
    bool checking() const;

    // What the last successful check kept.
    bool FHasUpdate = false;
    QString FDownloadUrl;
    QString FTargetVersion;
    QString FExpectedSHA256;

    TfrmUpdate *frmUpdate() const { return m_window.data(); }
    // The running version; read from the main executable unless a test sets it.
    QString runningVersion() const;
    void setRunningVersion(const QString &version) { m_runningVersion = version; }

Q_SIGNALS:
    // Each check's end: true when the document was fetched and passed every check.
    void checked(bool succeeded);

private:
    void checkUpdate(bool fromButton);
    void checkFinished();

    const AppHome &m_home;
    QString m_mainExecutable;
    QString m_runningVersion;
    TUpdateCheck *m_check = nullptr;
    QPointer<TfrmUpdate> m_window;
    bool m_reportUpToDate = false;
};
