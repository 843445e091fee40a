#pragma once
// Pieces of SQL text written from values the program holds itself, never from what a user typed.
#include <QString>
#include <QStringList>
#include <QVector>

// " IN (1,2,3)": the condition on a key column for a list of keys.
inline QString InIntegers(const QVector<qint64> &values)
{
    QStringList list;
    list.reserve(values.size());
    for (qint64 value : values)
        list << QString::number(value);
    return QStringLiteral(" IN (") + list.join(u',') + u')';
}
