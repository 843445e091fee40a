/*
 * Creates user accounts from the command line: the first administrator of a new database, or a
 * further user. Both commands meet in addUser(), which checks the name, opens the database, reads
 * the password and then writes, so a blank name or a database that will not open is reported
 * before anyone is asked for a password. Its result is the exit code: 0 when done, 1 for a
 * database error or existing accounts, 2 for missing input.
 */
#include "cli/UserCommands.h"
#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "users/core/Users.h"

#include <QTextStream>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Each call makes its own stream, and QTextStream reads ahead, so a second call on piped input
// could miss lines the first had buffered. readPassword() therefore reads a pipe once.
QString readLine()
{
    QTextStream in(stdin);
    return in.readLine();
}

// The password from standard input: one line when piped; typed twice without echo at a
// terminal.
QString readPassword()
{
#ifdef Q_OS_UNIX
    if (isatty(STDIN_FILENO)) {
        termios saved{};
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        // With ECHO off the Enter key is not shown either, which is why the later prompts start
        // with their own line break.
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
        fprintf(stderr, "Password: ");
        const QString first = readLine();
        fprintf(stderr, "\nPassword again: ");
        const QString second = readLine();
        fprintf(stderr, "\n");
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // A mismatch comes back as empty text, which addUser() refuses just like a missing
        // password.
        return first == second ? first : QString();
    }
#endif
    return readLine();
}

bool openDatabase(const AppHome &home, TDM &dm)
{
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
        return false;
    }
    return true;
}

int addUser(const AppHome &home, const QString &userName, const QString &fullName, bool administrator,
            bool onlyWhenEmpty)
{
    if (userName.trimmed().isEmpty()) {
        err() << "A user name is needed.\n";
        return 2;
    }
    TDM dm(home.databaseSettings());
    if (!openDatabase(home, dm))
        return 1;
    try {
        // Counted before the password is read, so nobody types one in vain.
        if (onlyWhenEmpty && UserCount(dm) > 0) {
            err() << "The database has user accounts already; add more with 'user add'.\n";
            return 1;
        }
        const QString password = readPassword();
        if (password.isEmpty()) {
            err() << "No password was given (or the two did not match); nothing was written.\n";
            return 2;
        }
        if (administrator) {
            CreateAdministrator(dm, userName.trimmed(), fullName, password);
        } else {
            // The two inserts share one transaction, so the user does not stay behind when
            // UserAccessInsert fails.
            dm.transaction([&] {
                TUserMaper user;
                user.User = userName.trimmed();
                user.Pass = password;
                user.Name = fullName;
                user.Typ = kUserTypeOrdinary;
                InsertUser(dm, user);
                UserAccessInsert(dm);
            });
        }
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
    out() << (administrator ? "Created the administrator " : "Created the user ") << userName.trimmed() << "\n";
    return 0;
}

} // namespace

int commandCreateFirstAdministrator(const AppHome &home, const QString &userName, const QString &fullName)
{
    return addUser(home, userName, fullName.isEmpty() ? userName : fullName, true, true);
}

// A missing --name arrives in addUser() as empty text and is refused there. A bad option throws
// CliRefusal, which addUser() does not catch, so it passes on to the caller.
int commandUser(const AppHome &home, const QStringList &args)
{
    if (args.value(0) != QLatin1String("add")) {
        return usageError(QStringLiteral("rostival-cli [--home DIR] user add --name NAME --full-name FULL [--admin]\n"));
    }
    CliOptions o(QStringLiteral("user add"));
    o.option("--name").option("--full-name").flag("--admin").parse(args.mid(1));
    return addUser(home, o.text("--name"), o.text("--full-name"), o.has("--admin"), false);
}
