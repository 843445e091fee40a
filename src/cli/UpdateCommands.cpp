/*
 * Serves both ends of a program update: commandRelease makes signing keys and signs a file,
 * commandUpdate asks the update service for a newer version and can install it. The check and the
 * download report by signals, so each is run inside a local event loop until it has finished,
 * which makes them plain blocking steps. An install passes on what the check found: the version,
 * the address and the hash of the offer and the certificate authorities.
 */
#include "cli/UpdateCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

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
TUpdateSettings readUpdateOptions(const AppHome &home, const QString &command, const QStringList &arguments)
{
    CliOptions o(command);
    o.option("--host").option("--ca").parse(arguments);
    // The installation's settings are the base: --host replaces its host for this run, while --ca
    // files are added to the ones already there. Nothing is written back.
    TUpdateSettings settings = TUpdateSettings::fromHome(home);
    if (o.has("--host"))
        settings.host = o.text("--host");
    settings.caFiles += o.texts("--ca");
    return settings;
}

// Runs one check to its end; the failure is already told on standard error when false.
bool runCheck(TUpdateCheck &check, const TUpdateSettings &settings, const QString &running)
{
    // The loop has to be connected before start, or a finish could go unnoticed and exec would not
    // return.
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
    // Lives until the function ends, because the download below still takes its document and its
    // authorities.
    TUpdateCheck check;
    if (!runCheck(check, settings, running))
        return 1;
    if (!check.offersNewer()) {
        out() << "up to date\n";
        return 0;
    }
    const TVersionDocument &offer = check.document();
    out() << "newer " << offer.version << "\n";
    // Flushed at once, so whoever reads the output sees the version before the download begins and
    // not after it.
    out().flush();

    // Describes the program that is running now, its folder, its file and its process, together
    // with the version and hash of the offer that is to take its place.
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
    // An empty error means success, so failure stays empty unless something went wrong. The lambda
    // writes to locals by reference, which holds because exec keeps this function on the stack
    // until finished arrives.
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
    // value(0) gives an empty string for an empty list, so a bare "release" matches no subcommand
    // and ends at the usage text.
    const QString sub = arguments.value(0);
    if (sub == u"keygen") {
        CliOptions o(QStringLiteral("release keygen"));
        o.option("--out").parse(arguments.mid(1));
        const QString dir = o.required("--out");
        QString error;
        if (!ReleaseSigning::GenerateKeyPair(dir, &error)) {
            err() << error << "\n";
            return 1;
        }
        out() << "Created " << dir << "/release.key and " << dir << "/release.pub\n";
        return 0;
    }
    if (sub == u"sign") {
        CliOptions o(QStringLiteral("release sign"));
        o.option("--key").words("FILE").parse(arguments.mid(1));
        const QString key = o.required("--key");
        // Empty when no file was given, which the next test turns into a refusal.
        const QString file = o.words().value(0);
        if (file.isEmpty())
            throw CliRefusal(CliRefusal::Misused, QStringLiteral("release sign needs the FILE to sign"));
        QString error;
        if (!ReleaseSigning::SignFile(key, file, &error)) {
            err() << error << "\n";
            return 1;
        }
        out() << "Created " << file << ".sig\n";
        return 0;
    }
    return usageError(QString::fromUtf8(kReleaseUsage));
}

int commandUpdate(const AppHome &home, const QStringList &arguments)
{
    const QString sub = arguments.value(0);
    // Once this has passed, the subcommand is one of two, so whatever is not install below is
    // check.
    if (sub != u"check" && sub != u"install")
        return usageError(QString::fromUtf8(kUpdateUsage));
    const TUpdateSettings settings = readUpdateOptions(home, QStringLiteral("update ") + sub, arguments.mid(1));
    // Read from the executable file itself; the check gets it as the version to compare the offer
    // with.
    const QString running = ReadExeVersion(QCoreApplication::applicationFilePath());
    if (sub == u"install")
        return commandUpdateInstall(settings, running);

    TUpdateCheck check;
    if (!runCheck(check, settings, running))
        return 1;
    // Both answers return 0, so a script has to read the output to tell them apart; 1 means that
    // the check itself failed.
    if (check.offersNewer())
        out() << "newer " << check.document().version << "\n";
    else
        out() << "up to date\n";
    return 0;
}
