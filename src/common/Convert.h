#pragma once
#include <QString>

// Strict conversions of typed text (Latin, Persian and Arabic-Indic digits alike): surrounding
// blanks are allowed, anything else that is not a number (an empty masked edit's "    ", letters, a bare sign) raises EConvertError.
int StrToInt(const QString &text);
double StrToFloat(const QString &text);
// The same without raising: `fallback` when the text is not a number.
int StrToIntDef(const QString &text, int fallback);
