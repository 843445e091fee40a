#include "personnel/core/PersonnelCheck.h"

#include "calendar/core/SolarDate.h"
#include "common/Convert.h"
#include "common/Errors.h"
#include "personnel/core/PersonnelTexts.h"

#include <QDir>
#include <QRegularExpression>

int DateBoxToInt(const QString &date)
{
    // intDate alone would turn a half-typed "1402/05/1 " into the number 1402051.
    static const QRegularExpression complete(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    if (!complete.match(date).hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(date));
    return StrToInt(intDate(date));
}

bool LooksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

QString PlaceholderPhotoPath(const QString &programDir)
{
    return QDir(programDir).filePath(PersonnelText::PlaceholderPhoto);
}
