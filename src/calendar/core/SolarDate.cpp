#include "calendar/core/SolarDate.h"

#include "common/Convert.h"

#include <QDate>
#include <cstdlib>

namespace {

// Month names 1..12.
const std::array<QString, 12> kSolarMonthNames = {
    QStringLiteral("فروردين"),
    QStringLiteral("ارديبهشت"),
    QStringLiteral("خرداد"),
    QStringLiteral("تير"),
    QStringLiteral("مرداد"),
    QStringLiteral("شهريور"),
    QStringLiteral("مهر"),
    QStringLiteral("آبان"),
    QStringLiteral("آذر"),
    QStringLiteral("دي"),
    QStringLiteral("بهمن"),
    QStringLiteral("اسفند"),
};
// Days before the first of each solar month within its year.
constexpr int kDaysBeforeSolarMonth[12] = {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336};

// Break years of the 33-year leap cycle.
constexpr int kBreaks[20] = {-61, 9, 38, 199, 426, 686, 756, 818, 1111, 1181,
                             1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

const QString kLastSolarDate = QStringLiteral("3000/12/30");
const QString kLastGregorianDate = QStringLiteral("3622/03/20");

struct Fields {
    int year;
    int month;
    int day;
};

// One field of a date text. Plain digits are read directly (the common case, and the hot path
// of the conversions); anything else goes through StrToInt, which accepts surrounding blanks
// and a sign and raises EConvertError for the rest (an empty masked edit, letters, a short text).
int field(const QString &text, qsizetype pos, qsizetype len)
{
    if (text.size() >= pos + len) {
        const QChar *p = text.constData() + pos;
        int value = 0;
        qsizetype i = 0;
        for (; i < len; ++i) {
            const char16_t c = p[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + (c - u'0');
        }
        if (i == len)
            return value;
    }
    return StrToInt(text.mid(pos, len));
}

// "YYYY/MM/DD" in plain digits: the fields, read without a call or a division.
bool plainDateText(const QString &text, Fields &f)
{
    if (text.size() != 10)
        return false;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    int digits[8];
    static constexpr int kAt[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i) {
        const unsigned d = unsigned(p[kAt[i]]) - u'0';
        if (d > 9)
            return false;
        digits[i] = int(d);
    }
    if (p[4] != u'/' || p[7] != u'/')
        return false;
    f.year = ((digits[0] * 10 + digits[1]) * 10 + digits[2]) * 10 + digits[3];
    f.month = digits[4] * 10 + digits[5];
    f.day = digits[6] * 10 + digits[7];
    return true;
}

// Year = characters 1-4, month = 6-7, day = 9-10.
Fields splitDate(const QString &text)
{
    Fields f;
    f.year = field(text, 0, 4);
    f.month = field(text, 5, 2);
    f.day = field(text, 8, 2);
    return f;
}

bool isGregorianLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int gregorianDaysPerMonth(int year, int month)
{
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isGregorianLeap(year) ? 29 : kLengths[month - 1];
}

bool isValidGregorian(const Fields &f)
{
    return f.year >= 1 && f.year <= 9999 && f.day >= 1 && f.day <= gregorianDaysPerMonth(f.year, f.month);
}

int solarDaysPerMonth(int year, int month)
{
    if (month >= 1 && month <= 6)
        return 31;
    if (month >= 7 && month <= 11)
        return 30;
    if (month == 12) {
        int gy, march;
        return JalCal(year, gy, march) ? 30 : 29;
    }
    return 0;
}

bool isValidSolar(const Fields &f)
{
    if (f.day < 1)
        return false;
    if (f.month >= 1 && f.month <= 6)
        return f.day <= 31;
    if (f.month >= 7 && f.month <= 11)
        return f.day <= 30;
    if (f.month == 12)
        return f.day <= solarDaysPerMonth(f.year, 12);
    return false;
}

int solarDaysOfYear(const Fields &f)
{
    if (f.month < 1 || f.month > 12)
        return 0;
    return f.day + kDaysBeforeSolarMonth[f.month - 1];
}

// A Gregorian date text as a day; the fields must be numbers and name a real day, as when the
// text is read with the program's date format.
QDate gregorianDay(const QString &text)
{
    const Fields f = splitDate(text);
    if (!isValidGregorian(f))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text),
                            QStringLiteral("تاریخ «%1» معتبر نیست؛ تاریخ به شکل سال/ماه/روز نوشته می شود، مانند 1403/01/15")
                                .arg(text));
    return QDate(f.year, f.month, f.day);
}

QString formatDay(const QDate &day)
{
    return FormatDateText(day.year(), day.month(), day.day());
}

// Julian day number of 1 Farvardin of a solar year.
qint64 solarYearStart(int jy)
{
    int gy, march;
    JalCal(jy, gy, march);
    return QDate(gy, 3, 1).toJulianDay() + (march - 1);
}

} // namespace

const std::array<QString, 7> IRDaysOfWeek = {
    QStringLiteral("يک شنبه"),
    QStringLiteral("دو شنبه"),
    QStringLiteral("سه شنبه"),
    QStringLiteral("چهار شنبه"),
    QStringLiteral("پنج شنبه"),
    QStringLiteral("جمعه"),
    QStringLiteral("شنبه"),
};

QString FormatDateText(int year, int month, int day)
{
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        const QChar buffer[10] = {
            QChar(u'0' + year / 1000), QChar(u'0' + year / 100 % 10), QChar(u'0' + year / 10 % 10),
            QChar(u'0' + year % 10),   QChar(u'/'),                   QChar(u'0' + month / 10),
            QChar(u'0' + month % 10),  QChar(u'/'),                   QChar(u'0' + day / 10),
            QChar(u'0' + day % 10)};
        return QString(buffer, 10);
    }
    return QString::asprintf("%04d/%02d/%02d", year, month, day);
}

bool JalCal(int jy, int &gy, int &march)
{
    // C++ division and remainder truncate toward zero, as this algorithm expects.
    gy = jy + 621;
    if (jy < -61 || jy >= 3178)
        throw EJalCalError();

    int leapJ = -14;
    int jp = kBreaks[0];
    int jump = 0;
    for (int i = 1; i < 20; ++i) {
        const int jm = kBreaks[i];
        jump = jm - jp;
        if (jy < jm)
            break;
        leapJ += (jump / 33) * 8 + (jump % 33) / 4;
        jp = jm;
    }
    int n = jy - jp;
    leapJ += (n / 33) * 8 + ((n % 33) + 3) / 4;
    if (jump % 33 == 4 && jump - n == 4)
        leapJ += 1;

    const int leapG = (gy / 4) - ((gy / 100) + 1) * 3 / 4 - 150;
    march = 20 + leapJ - leapG;

    if (jump - n < 6)
        n = n - jump + ((jump + 4) / 33) * 33;
    int leap = (((n + 1) % 33) - 1) % 4;
    if (leap == -1)
        leap = 4;
    return leap == 0;
}

bool Date_IsLeapYear(int year, TDateBase base)
{
    if (base == dbGregorian)
        return isGregorianLeap(year);
    int gy, march;
    return JalCal(year, gy, march);
}

bool Date_IsValidDate(const QString &date, TDateBase base)
{
    if (date.size() != 10)
        return false;
    const Fields f = splitDate(date);
    return base == dbGregorian ? isValidGregorian(f) : isValidSolar(f);
}

bool Date_IsZeroValidDate(const QString &date, TDateBase base)
{
    if (base == dbGregorian || date.size() != 10)
        return false;
    const Fields f = splitDate(date);
    // "At most" compares unsigned, so a negative field never passes.
    const auto atMost = [](int value, unsigned limit) { return static_cast<unsigned>(value) <= limit; };
    return (f.day == 0 && atMost(f.month, 12)) || (f.month == 0 && atMost(f.day, 31))
        || (f.year == 0 && atMost(f.day, 31) && atMost(f.month, 12));
}

int Date_DaysPerYear(int year, TDateBase base)
{
    return Date_IsLeapYear(year, base) ? 366 : 365;
}

int Date_DaysPerMonth(int year, int month, TDateBase base)
{
    return base == dbGregorian ? gregorianDaysPerMonth(year, month) : solarDaysPerMonth(year, month);
}

int Date_DaysOfYear(const QString &date, TDateBase base)
{
    if (base == dbGregorian)
        return gregorianDay(date).dayOfYear();
    return solarDaysOfYear(splitDate(date));
}

QString Date_SolarToGregorian(const QString &solar, bool allowZero)
{
    if (allowZero && Date_IsZeroValidDate(solar, dbSolar))
        return ZERO_DATE;
    if (solar <= INVALID_SOLAR_DATE || solar > kLastSolarDate || solar.size() != 10)
        return INVALID_GREGORIAN_DATE;
    const Fields f = splitDate(solar);
    if (!isValidSolar(f))
        return INVALID_GREGORIAN_DATE;
    int gy, march;
    JalCal(f.year, gy, march);
    const QDate day = QDate::fromJulianDay(QDate(gy, 3, 1).toJulianDay() + (march - 1) + solarDaysOfYear(f) - 1);
    return formatDay(day);
}

namespace {

// Everything Date_GregorianToSolar needs, laid out per Gregorian year so that a conversion is a
// few loads and no division: where in the year Nowruz falls, how long the solar year before it
// was, and the digits of both solar years; plus, per day of a solar year, its month and day.
struct GregorianYear {
    quint16 daysBeforeMonth[13];   // day of the year (0-based) of the 1st of each month, [12] = length
    quint16 nowruz;                // 0-based day of the year of 1 Farvardin
    quint16 previousSolarLength;   // days of the solar year that ends just before it
    char16_t solarDigits[2][4];    // [0] the year that starts at Nowruz, [1] the year before
};

struct SolarDayOfYear {
    char16_t monthAndDay[5]; // "MM/DD"
};

constexpr int kFirstTableYear = 1921;
constexpr int kLastTableYear = 3622;

struct GregorianToSolarTables {
    GregorianYear years[kLastTableYear - kFirstTableYear + 1];
    SolarDayOfYear days[366];
};

void writeDigits(char16_t *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
}

const GregorianToSolarTables &gregorianToSolarTables()
{
    static const GregorianToSolarTables tables = [] {
        GregorianToSolarTables t{};
        for (int y = kFirstTableYear; y <= kLastTableYear; ++y) {
            GregorianYear &g = t.years[y - kFirstTableYear];
            int before = 0;
            for (int m = 1; m <= 12; ++m) {
                g.daysBeforeMonth[m - 1] = quint16(before);
                before += gregorianDaysPerMonth(y, m);
            }
            g.daysBeforeMonth[12] = quint16(before);
            const qint64 janFirst = QDate(y, 1, 1).toJulianDay();
            g.nowruz = quint16(solarYearStart(y - 621) - janFirst);
            g.previousSolarLength = quint16(solarYearStart(y - 621) - solarYearStart(y - 622));
            writeDigits(g.solarDigits[0], y - 621, 4);
            writeDigits(g.solarDigits[1], y - 622, 4);
        }
        for (int d = 0; d < 366; ++d) {
            const int month = d < 186 ? d / 31 + 1 : (d - 186) / 30 + 7;
            const int day = d < 186 ? d % 31 + 1 : (d - 186) % 30 + 1;
            char16_t *out = t.days[d].monthAndDay;
            writeDigits(out, month, 2);
            out[2] = u'/';
            writeDigits(out + 3, day, 2);
        }
        return t;
    }();
    return tables;
}

} // namespace

// The inverse of Date_SolarToGregorian, read from tables of year starts: the day is placed in
// the solar year that starts in March of its own Gregorian year or of the year before. This
// returns what the 13-step bisection over MinimalMoveDateSolar probes returns, for every day of
// the range.
QString Date_GregorianToSolar(const QString &gregorian)
{
    Fields f;
    if (plainDateText(gregorian, f)) {
        // Fixed-width digits compare as text exactly as their numbers do.
        const int ymd = f.year * 10000 + f.month * 100 + f.day;
        if (ymd <= 19210321 || ymd > 36220320)
            return INVALID_SOLAR_DATE;
    } else {
        if (gregorian <= INVALID_GREGORIAN_DATE || gregorian > kLastGregorianDate || gregorian.size() != 10)
            return INVALID_SOLAR_DATE;
        f = splitDate(gregorian);
    }
    // The text bounds keep plain-digit years inside the table; a year read some other way (a
    // sign or blanks) is out of range or, like a bad month or day, not a date.
    if (f.year < kFirstTableYear || f.year > kLastTableYear || f.month < 1 || f.month > 12 || f.day < 1)
        return INVALID_SOLAR_DATE;
    const GregorianYear &year = gregorianToSolarTables().years[f.year - kFirstTableYear];
    const int dayOfGregorianYear = year.daysBeforeMonth[f.month - 1] + f.day - 1;
    if (dayOfGregorianYear >= year.daysBeforeMonth[f.month])
        return INVALID_SOLAR_DATE;

    const bool beforeNowruz = dayOfGregorianYear < year.nowruz;
    const int dayOfSolarYear = dayOfGregorianYear - year.nowruz + (beforeNowruz ? year.previousSolarLength : 0);
    QString out(10, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const char16_t *digits = year.solarDigits[beforeNowruz ? 1 : 0];
    p[0] = digits[0];
    p[1] = digits[1];
    p[2] = digits[2];
    p[3] = digits[3];
    p[4] = u'/';
    const char16_t *md = gregorianToSolarTables().days[dayOfSolarYear].monthAndDay;
    p[5] = md[0];
    p[6] = md[1];
    p[7] = md[2];
    p[8] = md[3];
    p[9] = md[4];
    return out;
}

QString Date_MoveDate(const QString &date, int days, TDateBase base)
{
    if (base == dbGregorian)
        return formatDay(gregorianDay(date).addDays(days));
    const QDate moved = gregorianDay(Date_SolarToGregorian(date, false)).addDays(days);
    return Date_GregorianToSolar(formatDay(moved));
}

QString MinimalMoveDateSolar(const QString &solar, int days)
{
    Fields f = splitDate(solar);
    int step = days;
    for (int length = Date_DaysPerYear(f.year, dbSolar); step >= length;
         length = Date_DaysPerYear(f.year, dbSolar)) {
        step -= length;
        ++f.year;
    }
    for (int length = solarDaysPerMonth(f.year, f.month); step >= length;
         length = solarDaysPerMonth(f.year, f.month)) {
        step -= length;
        if (++f.month > 12) {
            f.month = 1;
            ++f.year;
        }
    }
    f.day += step;
    if (f.day > solarDaysPerMonth(f.year, f.month)) {
        // The excess is dropped: the probe lands on the first of the next month.
        f.day = 1;
        if (++f.month > 12) {
            f.month = 1;
            ++f.year;
        }
    }
    return FormatDateText(f.year, f.month, f.day);
}

int Date_DaysBetween(const QString &first, const QString &second, TDateBase base)
{
    if (base == dbGregorian)
        return int(std::abs(gregorianDay(second).toJulianDay() - gregorianDay(first).toJulianDay()));

    const Fields a = splitDate(first);
    const Fields b = splitDate(second);
    int days = 0;
    for (int year = a.year + 1; year <= b.year - 1; ++year)
        days += Date_DaysPerYear(year, dbSolar);
    days += solarDaysOfYear(b);
    if (a.year != b.year)
        days += Date_DaysPerYear(a.year, dbSolar);
    return days - solarDaysOfYear(a);
}

QString Date_CurrentDate(TDateBase base)
{
    const QString today = formatDay(QDate::currentDate());
    return base == dbSolar ? Date_GregorianToSolar(today) : today;
}

QString Date_SolarMonthName(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return kSolarMonthNames[month - 1];
}

QString Date_SolarFullName(const QString &solar)
{
    return solar.mid(8, 2) + u' ' + Date_SolarMonthName(field(solar, 5, 2)) + u' ' + solar.mid(0, 4);
}

QString intDate(const QString &date)
{
    QString result = date;
    result.remove(4, 1);
    result.remove(6, 1);
    return result;
}

int SolarDayOfWeek(const QString &solar)
{
    // QDate counts Monday = 1 .. Sunday = 7.
    return gregorianDay(Date_SolarToGregorian(solar, false)).dayOfWeek() % 7 + 1;
}

QString SolarWeekdayName(const QString &solar)
{
    return IRDaysOfWeek[SolarDayOfWeek(solar) - 1];
}
