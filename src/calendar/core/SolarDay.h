#pragma once
// A day of the solar calendar as a value: comparable, checked when made, with its stored text
// "YYYY/MM/DD" and its integer YYYYMMDD (the int… companion columns) at hand. Texts are for the
// edges (boxes, prints, stored columns, the command line); logic compares days.
#include <QString>
#include <compare>
#include <optional>

class TSolarDay {
public:
    // The years a typed date may fall in: the working range of the program's data.
    static constexpr int FirstYear = 1300;
    static constexpr int LastYear = 1999;

    // The day `text` names when it is a real day in the stored form "YYYY/MM/DD" (Latin digits,
    // any year the calendar knows); nothing otherwise.
    static std::optional<TSolarDay> fromText(const QString &text);
    // The day of a YYYYMMDD number, when it is a real day.
    static std::optional<TSolarDay> fromNumber(qint64 yyyymmdd);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    // "YYYY/MM/DD", as stored.
    QString text() const;
    // YYYYMMDD, as the int… columns hold it.
    int number() const { return m_year * 10000 + m_month * 100 + m_day; }

    auto operator<=>(const TSolarDay &) const = default;

private:
    TSolarDay(int y, int m, int d) : m_year(y), m_month(m), m_day(d) {}
    int m_year = 0, m_month = 0, m_day = 0;
};

// A date the program may store: the stored form "YYYY/MM/DD" of a real day in the years
// TSolarDay::FirstYear..LastYear (the calendar's arithmetic reaches far beyond them, no
// office's records do). Never raises.
bool IsProgramDate(const QString &text);

// A date as a person types it: "1405/08/01", "1405-08-01", "1405/8/1", Persian or Arabic-Indic
// digits, surrounding blanks. The outcome says why a text is refused.
struct TSolarDayRead {
    enum Outcome { Ok, NotADate, NoSuchDay, OutOfRange };
    Outcome outcome = NotADate;
    std::optional<TSolarDay> day;
    bool ok() const { return outcome == Ok; }
};
TSolarDayRead ReadSolarDay(const QString &typed);

// Two days, the first not after the last (both included).
struct TSolarRange {
    TSolarDay from;
    TSolarDay to;
    bool contains(const TSolarDay &d) const { return from <= d && d <= to; }
};
