#pragma once
// A new key for the home's encrypted database file, with no moment at which the key that
// opens the file is written nowhere:
//  1. the file is taken alone (no other program has it open, none may open it meanwhile);
//  2. its data are exported into "<file>.rekeying" under the new key, and that copy is opened
//     with the new key and checked (integrity, schema version, the rows of every table);
//  3. Rostival.ini gets the new key and keeps the old one as the previous key (a temporary
//     file renamed over it);
//  4. the copy is renamed over the file;
//  5. the previous key is dropped from the ini.
// Stopped anywhere, the ini holds a key that opens the file: before 3 the old one, between 3
// and 4 the previous one (the open falls back to it and says so), after 4 the new one.
#include "app/core/Home.h"

#include <QString>

struct TRekeyOutcome {
    // False when the ini still names the previous key (harmless: the new one is tried first).
    bool previousKeyDropped = true;
    // The open fell back to the previous key: an earlier change of key was not finished.
    bool finishedAnEarlierChange = false;
};

// Raises EDatabaseError with a message for the user when the key cannot be changed (the file
// in use by another program, the ini not writable, the copy failing its check); the file and
// the ini are then as they were.
TRekeyOutcome RekeyHomeDatabase(const AppHome &home, const QString &newKey);
