#pragma once
// Gregorian-to-solar conversion written as the plain bisection: bracket the day between
// 1 Farvardin of the solar year before and the end of the solar year after, then probe with
// MinimalMoveDateSolar for at most 13 steps. The library computes the inverse directly; this
// copy is the yardstick it is checked and measured against.
#include "calendar/core/SolarDate.h"
#include "common/Convert.h"

#include <QString>

namespace reference {

struct BisectionResult {
    QString solar;  // empty when the search did not meet the day
    bool met = false;
    int probes = 0; // bisection steps taken (0 when a bracket end matched)
};

// days / 2 rounded to the nearest integer, halves to the even neighbour.
inline int halfRoundedToEven(int days)
{
    int half = days / 2;
    if (days % 2 != 0 && half % 2 != 0)
        half += days > 0 ? 1 : -1;
    return half;
}

inline BisectionResult gregorianToSolar(const QString &g)
{
    if (g <= QStringLiteral("1921/03/21") || g > QStringLiteral("3622/03/20") || g.size() != 10)
        return {QStringLiteral("1300/01/01"), true, 0};
    if (!Date_IsValidDate(g, dbGregorian))
        return {QStringLiteral("1300/01/01"), true, 0};

    const int gy = StrToInt(g.mid(0, 4));
    QString s1 = QString::number(gy - 622) + QStringLiteral("/01/01");
    QString s2 = QString::number(gy - 621) + QStringLiteral("/12/29");
    if (s2 > QStringLiteral("3000/12/30"))
        s2 = QStringLiteral("3000/12/30");

    if (Date_SolarToGregorian(s1) == g)
        return {s1, true, 0};
    if (Date_SolarToGregorian(s2) == g)
        return {s2, true, 0};

    for (int probe = 1; probe <= 13; ++probe) {
        const int step = halfRoundedToEven(Date_DaysBetween(s1, s2, dbSolar));
        const QString s = MinimalMoveDateSolar(s1, step);
        const QString gs = Date_SolarToGregorian(s);
        if (gs == g)
            return {s, true, probe};
        if (gs > g)
            s2 = s;
        else
            s1 = s;
    }
    return {QString(), false, 13};
}

} // namespace reference
