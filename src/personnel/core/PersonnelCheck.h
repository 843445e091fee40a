#pragma once
// Checks shared by the personnel windows.
#include "app/core/Check.h"
#include "app/core/InputRules.h"

#include <QByteArray>
#include <QString>

// True when `bytes` start like a JPEG file (the start-of-image marker).
bool LooksLikeJpeg(const QByteArray &bytes);

// The placeholder photo of a person without one: Help/Employe.jpg under the program's folder.
QString PlaceholderPhotoPath(const QString &programDir);
