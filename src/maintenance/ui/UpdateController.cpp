/*
 * Starts an update check and decides what the user hears of its result. Start-up and button checks
 * share one TUpdateCheck, whose finished signal leads to checkFinished; a flag remembers whether
 * the button was pressed. A newer version fills the update window before it is shown.
 */
#include "maintenance/ui/UpdateController.h"

#include "app/core/Home.h"
#include "app/ui/Ports.h"
#include "maintenance/core/ProgramVersion.h"
#include "maintenance/core/UpdateCheck.h"
#include "maintenance/ui/UpdateWindow.h"

#include <QCoreApplication>

TUpdateController::TUpdateController(const AppHome &home, QString programDir, QString mainExecutable,
                                     QWidget *window)
    : QObject(window), m_home(home), m_mainExecutable(std::move(mainExecutable)),
      m_check(new TUpdateCheck(this)), m_window(new TfrmUpdate(std::move(programDir), m_mainExecutable, window))
{
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->quitProgram = [] { QCoreApplication::quit(); };
    connect(m_check, &TUpdateCheck::finished, this, &TUpdateController::checkFinished);
}

// The main window is the parent of the update window and may have deleted it already. The QPointer
// is then null, and deleting null does nothing.
TUpdateController::~TUpdateController()
{
    delete m_window.data();
}

QString TUpdateController::runningVersion() const
{
    return m_runningVersion.isNull() ? ReadExeVersion(m_mainExecutable) : m_runningVersion;
}

bool TUpdateController::checking() const
{
    return m_check->isRunning();
}

void TUpdateController::checkAtStartup()
{
    if (TUpdateSettings::fromHome(m_home).host.isEmpty())
        return;
    checkUpdate(false);
}

void TUpdateController::checkFromButton()
{
    checkUpdate(true);
}

void TUpdateController::checkUpdate(bool fromButton)
{
    // An offer on screen isn't replaced under the user; this return emits no checked signal.
    if (m_window->isVisible())
        return;
    // A press while the start-up check still runs waits for that check's answer.
    if (fromButton)
        m_reportUpToDate = true;
    if (m_check->isRunning())
        return;
    FHasUpdate = false;
    m_check->start(TUpdateSettings::fromHome(m_home), runningVersion());
}

void TUpdateController::checkFinished()
{
    // Read and cleared before the outcome is known, so one button press gives one report, even
    // when the check fails.
    const bool report = m_reportUpToDate;
    m_reportUpToDate = false;
    if (!m_check->succeeded()) {
        Ports::message().showPlain(
            QStringLiteral("ارتباط با سرور برقرار نیست. لطفا اتصال اینترنت خود را بررسی کنید"));
        Q_EMIT checked(false);
        return;
    }
    const TVersionDocument &offer = m_check->document();
    // Kept for an up-to-date program too; only FHasUpdate tells whether the version is newer.
    FDownloadUrl = offer.url;
    FTargetVersion = offer.version;
    FExpectedSHA256 = offer.sha256;
    if (m_check->offersNewer()) {
        m_window->setOffer(offer, m_check->authorities());
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        FHasUpdate = true;
    } else if (report) {
        ShowMessage(QStringLiteral("شما از آخرین ورژن نرم افزار استفاده میکنید"), mtOk);
    }
    Q_EMIT checked(true);
}
