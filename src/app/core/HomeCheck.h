#pragma once
// What stands between a home folder and a database the program can work in, found before
// the database is opened, with texts that say how to put it right: the program's in Persian,
// the command line's in English.
#include "app/core/Home.h"

#include <QString>

enum class THomeProblem {
    None,
    IniMissing,            // Data/RostivalDB.db is there, Rostival.ini (with its key) is not
    DatabaseMissing,       // Rostival.ini is there, Data/RostivalDB.db is not
    DataFolderNotWritable, // Data cannot be written (or is no folder)
    DatabaseNotWritable,   // the database file itself cannot be written
};

// Checks an existing home (one that is not new); a new home has nothing to check yet.
THomeProblem CheckHome(const AppHome &home);
// True when files can be made in `folder` (tried, not guessed from permission bits).
bool FolderIsWritable(const QString &folder);

// For the program's error box.
QString HomeProblemText(const AppHome &home, THomeProblem problem);
// For rostival-cli.
QString HomeProblemCliText(const AppHome &home, THomeProblem problem);
// A database whose Rostival.ini is gone, for rostival-cli (init refuses to make a new one).
QString IniLostCliText(const AppHome &home);
// A new home whose Data folder or Rostival.ini cannot be made.
QString HomeNotWritableText(const AppHome &home);
// For the program's message box, once at start: the database opened with the previous key
// Rostival.ini keeps, because a change of key was not finished.
QString PreviousKeyText(const AppHome &home);
