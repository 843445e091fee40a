#pragma once
// Left-to-right runs (paths, file names) inside right-to-left sentences.
#include <QString>

// `text` kept left to right where it stands in a right-to-left sentence: a path's leading "/"
// stays before it instead of moving to the sentence's far end. Marks rather than isolates,
// because Qt's line layout does not honour the isolate characters.
inline QString LeftToRightRun(const QString &text)
{
    return QChar(0x200E) + text + QChar(0x200E);
}
