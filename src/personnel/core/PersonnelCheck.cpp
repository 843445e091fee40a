/*
 * Tests the first bytes of an image, rejecting input shorter than four bytes, and builds the
 * placeholder photo's path without looking whether it exists.
 */
#include "personnel/core/PersonnelCheck.h"

#include "calendar/core/SolarDate.h"
#include "common/Convert.h"
#include "common/Errors.h"
#include "personnel/core/PersonnelTexts.h"

#include <QDir>
#include <QRegularExpression>

bool LooksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

QString PlaceholderPhotoPath(const QString &programDir)
{
    return QDir(programDir).filePath(PersonnelText::PlaceholderPhoto);
}
