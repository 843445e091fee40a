#include "program/Startup.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "prints/core/AllPrints.h"

#include "app/core/HomeCheck.h"
#include "program/MainWindow.h"
#include "app/ui/Ports.h"
#include "program/ProgramWindows.h"

#include <QCoreApplication>
#include <QDir>

RostivalSession::~RostivalSession()
{
    main.reset(); // windows go before the data module they read through
    dm.reset();
}

std::unique_ptr<RostivalSession> StartRostival(const QStringList &arguments, const QString &programDir)
{
    // Libraries loaded at run time (the TLS back end) may sit in Libs/ beside the program.
    QCoreApplication::addLibraryPath(QDir(programDir).filePath(QStringLiteral("Libs")));

    // Every print of the program, for the default template files and the design menus.
    RegisterAllPrints();
    auto session = std::make_unique<RostivalSession>();
    session->home = std::make_unique<AppHome>(AppHome::resolve(arguments, programDir));
    const AppHome &home = *session->home;

    // Only a brand-new home gets a database of its own; an existing home whose database has
    // gone missing reports that instead of silently starting empty.
    // Each problem is told once, in words that say how to repair it.
    const bool firstStart = home.isNew();
    bool told = false;
    if (home.iniLost()) {
        // A new ini would carry a key the database never had.
        Ports::errors().showError(HomeProblemText(home, THomeProblem::IniMissing));
        told = true;
    } else if (!home.ensureIni()) {
        Ports::errors().showError(HomeNotWritableText(home));
        told = true;
    }
    if (firstStart && !told) {
        try {
            TDM::createDatabase(home.databaseSettings());
        } catch (const RostivalError &e) {
            Ports::errors().showError(FolderIsWritable(home.dataDir()) ? e.userMessage() : HomeNotWritableText(home));
            told = true;
        }
        // The first "design" of a report opens it as it prints, not an empty page.
        QString error;
        if (!told && !rpt::installDefaultTemplates(home.reportDir(), nullptr, &error))
            Ports::errors().showError(error);
    } else if (!told) {
        const THomeProblem problem = CheckHome(home);
        if (problem != THomeProblem::None) {
            Ports::errors().showError(HomeProblemText(home, problem));
            told = problem != THomeProblem::DatabaseNotWritable; // a read-only file still opens
        }
    }

    session->dm = std::make_unique<TDM>(home.databaseSettings());
    session->main = std::make_unique<TfrmMain>(*session->dm, home, programDir);
    if (!session->dm->DataModuleCreate()) {
        if (!told)
            Ports::errors().showError(session->dm->lastError());
    } else if (session->dm->openedWithPreviousKey()) {
        // Told once, here; the data module's later opens of the same file say nothing more.
        ShowMessage(PreviousKeyText(home), mtWarning);
    }
    RegisterProgramWindows(*session);
    return session;
}
