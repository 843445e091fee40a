/*
 * Converts typed text to numbers by turning its digits into Latin ones, trimming it and leaving
 * the rest to Qt, so "۱۲" is read as 12. The strict forms throw with an English and a Persian
 * message.
 */
#include "common/Convert.h"
#include "common/Errors.h"
#include "common/TextFold.h"

int StrToInt(const QString &text)
{
    bool ok = false;
    const int value = LatinDigits(text).trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text),
                            QStringLiteral("«%1» عدد صحیح نیست").arg(text));
    return value;
}

double StrToFloat(const QString &text)
{
    bool ok = false;
    const double value = LatinDigits(text).trimmed().toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text),
                            QStringLiteral("«%1» عدد نیست").arg(text));
    return value;
}

// A number too large for int also gives the fallback, because toInt() reports overflow as a
// failure.
int StrToIntDef(const QString &text, int fallback)
{
    bool ok = false;
    const int value = LatinDigits(text).trimmed().toInt(&ok);
    return ok ? value : fallback;
}
