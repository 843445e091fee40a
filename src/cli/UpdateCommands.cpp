#include "cli/UpdateCommands.h"

#include "cli/CliOutput.h"

#include "app/core/Home.h"
#include "maintenance/core/ProgramVersion.h"
#include "maintenance/core/ReleaseSigning.h"
#include "maintenance/core/UpdateCheck.h"
#include "maintenance/core/UpdateDownload.h"

#include <QCoreApplication>
#include <QEventLoop>

const char *const kReleaseUsage =
    "  release keygen --out DIR\n"
    "                Make the key pair releases are signed with: DIR/release.key (secret,\n"
    "                readable by its owner only; never overwritten) and DIR/release.pub (the\n"
    "                public key, base64, for PublicKey= in [Update] of Rostival.ini).\n"
    "  release sign --key DIR/release.key FILE\n"
    "                Sign FILE's exact bytes (the version document); writes FILE.sig.\n";

const char *const kUpdateUsage =
    "  update check [--host URL] [--ca FILE]\n"
    "                Ask the update service (UpdateHost in Rostival.ini, or URL) for its signed\n"
    "                version document: prints \"up to date\" or \"newer VERSION\". A failed check\n"
    "                prints its reason on standard error and exits 1. --ca adds a certificate\n"
    "                authority (PEM) to trust.\n"
    "  update install [--host URL] [--ca FILE]\n"
    "                The same check; when a newer version is offered, download its package\n"
    "                beside this program, verify it and start the updater, which replaces\n"
    "                this program once it has ended.\n";

namespace {

// --host and --ca of the update commands over the installation's own settings.
bool readUpdateOptions(const AppHome &home, const QStringList &arguments, TUpdateSettings *settings)
{
    *settings = TUpdateSettings::fromHome(home);
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &opt = arguments.at(i);
        if ((opt == u"--host" || opt == u"--ca") && i + 1 < arguments.size()) {
            if (opt == u"--host")
                settings->host = arguments.at(++i);
            else
                settings->caFiles << arguments.at(++i);
            continue;
        }
        err() << "Unknown or incomplete option of update: " << opt << "\n\nUsage:\n" << kUpdateUsage;
        return false;
    }
    return true;
}

// Runs one check to its end; the failure is already told on standard error when false.
bool runCheck(TUpdateCheck &check, const TUpdateSettings &settings, const QString &running)
{
    QEventLoop loop;
    QObject::connect(&check, &TUpdateCheck::finished, &loop, &QEventLoop::quit);
    check.start(settings, running);
    loop.exec();
    if (!check.succeeded()) {
        err() << "The update check failed: " << check.failure() << "\n";
        return false;
    }
    return true;
}

int commandUpdateInstall(const TUpdateSettings &settings, const QString &running)
{
    TUpdateCheck check;
    if (!runCheck(check, settings, running))
        return 1;
    if (!check.offersNewer()) {
        out() << "up to date\n";
        return 0;
    }
    const TVersionDocument &offer = check.document();
    out() << "newer " << offer.version << "\n";
    out().flush();

    TUpdaterStart target;
    target.programDir = QCoreApplication::applicationDirPath();
    target.mainExecutable = QCoreApplication::applicationFilePath();
    target.version = offer.version;
    target.sha256 = offer.sha256;
    target.processId = QCoreApplication::applicationPid();

    TUpdateDownload download;
    QString failure;
    QEventLoop loop;
    QObject::connect(&download, &TUpdateDownload::log, [](const QString &line) {
        out() << line << "\n";
        out().flush();
    });
    QObject::connect(&download, &TUpdateDownload::finished, &loop, [&](const QString &error) {
        failure = error;
        loop.quit();
    });
    download.start(offer.url, target, check.authorities());
    loop.exec();
    if (!failure.isEmpty()) {
        err() << failure << "\n";
        return 1;
    }
    // The updater waits for this process to end before it replaces the program.
    return 0;
}

} // namespace

int commandRelease(const QStringList &arguments)
{
    const QString sub = arguments.value(0);
    if (sub == u"keygen") {
        if (arguments.size() != 3 || arguments.at(1) != u"--out")
            return usageError(QString::fromUtf8(kReleaseUsage));
        QString error;
        if (!ReleaseSigning::GenerateKeyPair(arguments.at(2), &error)) {
            err() << error << "\n";
            return 1;
        }
        out() << "Created " << arguments.at(2) << "/release.key and " << arguments.at(2) << "/release.pub\n";
        return 0;
    }
    if (sub == u"sign") {
        if (arguments.size() != 4 || arguments.at(1) != u"--key")
            return usageError(QString::fromUtf8(kReleaseUsage));
        QString error;
        if (!ReleaseSigning::SignFile(arguments.at(2), arguments.at(3), &error)) {
            err() << error << "\n";
            return 1;
        }
        out() << "Created " << arguments.at(3) << ".sig\n";
        return 0;
    }
    return usageError(QString::fromUtf8(kReleaseUsage));
}

int commandUpdate(const AppHome &home, const QStringList &arguments)
{
    const QString sub = arguments.value(0);
    if (sub != u"check" && sub != u"install")
        return usageError(QString::fromUtf8(kUpdateUsage));
    TUpdateSettings settings;
    if (!readUpdateOptions(home, arguments.mid(1), &settings))
        return 2;
    const QString running = ReadExeVersion(QCoreApplication::applicationFilePath());
    if (sub == u"install")
        return commandUpdateInstall(settings, running);

    TUpdateCheck check;
    if (!runCheck(check, settings, running))
        return 1;
    if (check.offersNewer())
        out() << "newer " << check.document().version << "\n";
    else
        out() << "up to date\n";
    return 0;
}
