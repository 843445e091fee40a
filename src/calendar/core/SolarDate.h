#pragma once
// Solar (Jalali) calendar arithmetic on date texts "YYYY/MM/DD".
// Every routine takes and returns text; integers are 32-bit signed.
#include "common/Errors.h"

#include <QString>
#include <array>

enum TDateBase { dbSolar = 0, dbGregorian = 1 };

inline const QString INVALID_SOLAR_DATE = QStringLiteral("1300/01/01");
inline const QString INVALID_GREGORIAN_DATE = QStringLiteral("1921/03/21");
inline const QString ZERO_DATE = QStringLiteral("00000/00/00");

// Weekday names indexed by the Gregorian weekday, Sunday first (weekday number 1..7 minus one).
extern const std::array<QString, 7> IRDaysOfWeek;

// Raised by JalCal for a year outside its break table (below -61 or from 3178 on); its text is
// "error". Field extraction raises EConvertError (common/Errors.h) for a field that is not a number.
class EJalCalError : public RostivalError {
public:
    EJalCalError() : RostivalError(QStringLiteral("error")) {}
};

bool JalCal(int jy, int &gy, int &march);
bool Date_IsLeapYear(int year, TDateBase base);
bool Date_IsValidDate(const QString &date, TDateBase base);
bool Date_IsZeroValidDate(const QString &date, TDateBase base);
int Date_DaysPerYear(int year, TDateBase base);
int Date_DaysPerMonth(int year, int month, TDateBase base);
int Date_DaysOfYear(const QString &date, TDateBase base);
QString Date_SolarToGregorian(const QString &solar, bool allowZero = false);
QString Date_GregorianToSolar(const QString &gregorian);
QString Date_MoveDate(const QString &date, int days, TDateBase base);
QString MinimalMoveDateSolar(const QString &solar, int days);
int Date_DaysBetween(const QString &first, const QString &second, TDateBase base);
QString Date_CurrentDate(TDateBase base);
QString Date_SolarMonthName(int month);
QString Date_SolarFullName(const QString &solar);
QString intDate(const QString &date);

// Weekday name of a solar date (converted to Gregorian first), from IRDaysOfWeek.
QString SolarWeekdayName(const QString &solar);

// "YYYY/MM/DD" from numbers, zero-padded to 4, 2 and 2 digits (either calendar).
QString FormatDateText(int year, int month, int day);
// The first and the last day the solar conversions accept (3000/12/30 is the last convertible
// day; 1300/01/01 converts to its own Gregorian day only through the sentinel).
inline const QString FIRST_SOLAR_DATE = QStringLiteral("1300/01/01");
inline const QString LAST_SOLAR_DATE = QStringLiteral("3000/12/30");
// The last Gregorian day Date_GregorianToSolar accepts.
inline const QString LAST_GREGORIAN_DATE = QStringLiteral("3622/03/20");
// Gregorian weekday number of a solar date, 1..7 with Sunday = 1 (the index into IRDaysOfWeek
// plus one); the date is converted to Gregorian first.
int SolarDayOfWeek(const QString &solar);
