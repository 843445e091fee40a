/*
 * Finds the first thing that keeps a home from being used and puts it into words. CheckHome
 * returns one THomeProblem, and that value goes with the same AppHome to HomeProblemText or
 * HomeProblemCliText. The checks run from the ini to the Data folder to the database file, and the
 * first failure ends them. HomeNotWritableText and PreviousKeyText stand outside that path: no
 * THomeProblem value leads to them.
 */
#include "app/core/HomeCheck.h"
#include "app/core/DirectionMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

bool FolderIsWritable(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // The probe is a real file with a unique name; QTemporaryFile deletes it when it goes out of
    // scope, so no test file stays in the folder.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open();
}

THomeProblem CheckHome(const AppHome &home)
{
    // Must come before usesServer, which reads the backend from the ini: without an ini that
    // answer rests on defaults, and the later checks could pass a home whose key is gone.
    if (home.iniLost())
        return THomeProblem::IniMissing;
    // A home whose data live on the office server has no file to look after here; the
    // connection says what is wrong with the server.
    if (home.usesServer())
        return THomeProblem::None;
    // An absent Data folder is not reported here; it falls through to DatabaseMissing. A plain
    // file named Data exists but is no folder, so it counts as not writable.
    const QFileInfo data(home.dataDir());
    if (data.exists() && !FolderIsWritable(home.dataDir()))
        return THomeProblem::DataFolderNotWritable;
    const QFileInfo database(home.databasePath());
    if (!database.exists())
        return THomeProblem::DatabaseMissing;
    // Opening in ReadWrite mode creates an absent file, so this may run only after the exists test
    // above. It does not truncate, so the contents stay as they are.
    QFile file(home.databasePath());
    if (!file.open(QIODevice::ReadWrite))
        return THomeProblem::DatabaseNotWritable;
    return THomeProblem::None;
}

QString HomeProblemText(const AppHome &home, THomeProblem problem)
{
    const QString database = QDir::toNativeSeparators(home.databasePath());
    const QString data = QDir::toNativeSeparators(home.dataDir());
    switch (problem) {
    case THomeProblem::None:
        return {};
    case THomeProblem::IniMissing:
        return QStringLiteral("پرونده تنظیمات برنامه (Rostival.ini) پیدا نشد:\n%1\n\n"
                              "کلید پرونده اطلاعات در این پرونده نگه داشته میشود و بدون آن اطلاعات باز نمیشود. "
                              "پرونده Rostival.ini را از پشتیبان همین پوشه به جای خود برگردانید و برنامه را دوباره باز کنید.")
            .arg(QDir::toNativeSeparators(home.iniPath()));
    // Offers two ways on: put a backup into Data as RostivalDB.db, or run rostival-cli init for an
    // empty company. The file name must stay the one databasePath gives.
    case THomeProblem::DatabaseMissing:
        return QStringLiteral("پرونده اطلاعات برنامه پیدا نشد:\n%1\n\n"
                              "تنظیمات این نصب (Rostival.ini) هست ولی پرونده اطلاعات آن نیست؛ "
                              "شاید جابجا یا پاک شده باشد. برای ادامه یکی از این دو کار را انجام دهید:\n"
                              "- اگر پشتیبان دارید، پرونده پشتیبان را با نام RostivalDB.db در پوشه Data بگذارید "
                              "و برنامه را دوباره باز کنید.\n"
                              "- برای شروع یک شرکت تازه با اطلاعات خالی، فرمان «rostival-cli init» را اجرا کنید.")
            .arg(database);
    case THomeProblem::DataFolderNotWritable:
        return QStringLiteral("پوشه اطلاعات برنامه قابل نوشتن نیست:\n%1\n\n"
                              "برنامه بدون اجازه نوشتن در این پوشه نمیتواند اطلاعات را ثبت کند. "
                              "اجازه نوشتن این پوشه را به کاربر ویندوز یا لینوکس خود بدهید و برنامه را دوباره باز کنید.")
            .arg(data);
    case THomeProblem::DatabaseNotWritable:
        return QStringLiteral("پرونده اطلاعات برنامه قابل نوشتن نیست:\n%1\n\n"
                              "اجازه نوشتن این پرونده را به کاربر خود بدهید (یا آن را از حالت فقط خواندنی بیرون بیاورید) "
                              "و برنامه را دوباره باز کنید.")
            .arg(database);
    }
    return {};
}

QString HomeProblemCliText(const AppHome &home, THomeProblem problem)
{
    const QString database = QDir::toNativeSeparators(home.databasePath());
    switch (problem) {
    case THomeProblem::None:
        return {};
    case THomeProblem::IniMissing:
        return IniLostCliText(home);
    case THomeProblem::DatabaseMissing:
        // With neither ini nor database there is nothing to repair, so the advice is to create
        // one; with the ini present the text below offers a backup first.
        if (!QFileInfo::exists(home.iniPath()))
            return QStringLiteral("There is no database in %1; run 'rostival-cli --home %1 init' to create one.")
                .arg(QDir::toNativeSeparators(home.dir()));
        // The three paths go into one arg call, so a "%2" inside a folder name is not taken for a
        // place marker.
        return QStringLiteral("The database %1 is missing, although %2 is there.\n"
                              "To repair: copy a backup there as RostivalDB.db, or run 'rostival-cli --home %3 init'\n"
                              "to start a new, empty company.")
            .arg(database, QDir::toNativeSeparators(home.iniPath()), QDir::toNativeSeparators(home.dir()));
    case THomeProblem::DataFolderNotWritable:
        return QStringLiteral("The folder %1 cannot be written; give this user write access to it.")
            .arg(QDir::toNativeSeparators(home.dataDir()));
    case THomeProblem::DatabaseNotWritable:
        return QStringLiteral("The database %1 cannot be written; give this user write access to it.").arg(database);
    }
    return {};
}

QString HomeNotWritableText(const AppHome &home)
{
    return QStringLiteral("پوشه برنامه قابل نوشتن نیست و تنظیمات و پرونده اطلاعات در آن ساخته نشد:\n%1\n\n"
                          "اجازه نوشتن این پوشه را به کاربر خود بدهید، یا برنامه را با پوشه دیگری "
                          "(گزینه --home) باز کنید.")
        .arg(QDir::toNativeSeparators(home.dir()));
}

QString IniLostCliText(const AppHome &home)
{
    return QStringLiteral("The database %1 is there but %2 is missing. Rostival.ini holds the database's key; a new "
                          "one would carry a key the file never had, so nothing was created.\n"
                          "To repair: put the Rostival.ini of a backup of this folder back as %2.")
        .arg(QDir::toNativeSeparators(home.databasePath()), QDir::toNativeSeparators(home.iniPath()));
}

QString PreviousKeyText(const AppHome &home)
{
    // The message says the data are intact, asks for rostival-cli rekey and warns against deleting
    // or moving the ini until then. The path is Latin text inside Persian, so it goes through
    // LeftToRightRun.
    return QStringLiteral("پرونده اطلاعات با «کلید قبلی» که در پرونده تنظیمات Rostival.ini مانده است باز شد:\n%1\n\n"
                          "تغییر کلید پرونده اطلاعات پیش از این نیمه کاره مانده بود. اطلاعات سالم است و برنامه کار "
                          "میکند. برای کامل کردن تغییر کلید، فرمان «rostival-cli rekey» را اجرا کنید؛ تا آن وقت "
                          "Rostival.ini را پاک یا جابجا نکنید، چون کلید قبلی فقط در آن نگه داشته میشود.")
        .arg(LeftToRightRun(QDir::toNativeSeparators(home.iniPath())));
}
