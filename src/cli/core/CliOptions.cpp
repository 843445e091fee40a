/*
 * Turns the words of a command line into checked values. A command first declares its flags,
 * options and free words, then calls parse(), which records each occurrence in m_given in the
 * order typed; the typed readers search that list afterwards. Each reader ends either in a value
 * within its limits or in a thrown CliRefusal, so callers need no error checks of their own.
 * Declarations must come before parse(), because a name not yet in m_declared is refused.
 */
#include "cli/core/CliOptions.h"

#include "common/NumberText.h"
#include "personnel/core/PersonalInfo.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <limits>

namespace {

// Being noreturn, it may end a function that has to return a value, as in readNumber() and
// readDay().
[[noreturn]] void misused(const QString &message)
{
    throw CliRefusal(CliRefusal::Misused, message);
}

} // namespace

CliOptions::CliOptions(QString command) : m_command(std::move(command)) {}

CliOptions &CliOptions::flag(const char *name)
{
    m_declared.insert(QLatin1String(name), 0);
    return *this;
}

CliOptions &CliOptions::option(const char *name, int count)
{
    m_declared.insert(QLatin1String(name), count);
    return *this;
}

CliOptions &CliOptions::words(const char *what, int most)
{
    m_wordsWhat = QLatin1String(what);
    m_mostWords = most;
    return *this;
}

CliOptions &CliOptions::parse(const QStringList &args)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A lone "--" and words with a single dash, such as "-5", count as free words, not as
        // options.
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            // A command that takes no free words reports a stray one as an unknown option.
            if (m_mostWords == 0)
                misused(QStringLiteral("Unknown option of %1: %2").arg(m_command, arg));
            if (m_words.size() >= m_mostWords)
                misused(QStringLiteral("%1 takes %2 %3; also given: %4")
                            .arg(m_command, m_mostWords == 1 ? QStringLiteral("one") : QString::number(m_mostWords),
                                 m_wordsWhat, arg));
            m_words << arg;
            continue;
        }
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq < 0 ? arg : arg.left(eq);
        if (!m_declared.contains(name))
            misused(QStringLiteral("Unknown option of %1: %2").arg(m_command, arg));
        const int count = m_declared.value(name);
        Given given{name, {}};
        if (count == 0) {
            if (eq >= 0)
                misused(QStringLiteral("%1 takes no value").arg(name));
        } else {
            if (eq >= 0)
                given.values << arg.mid(eq + 1);
            // A value after "=" counts as the first one and the rest come from the following
            // words: with two values declared, "--daily=A B" gives A and B. The following word is
            // taken whatever it looks like, even when it starts with "--".
            while (given.values.size() < count) {
                if (i + 1 >= args.size())
                    misused(count == 1 ? QStringLiteral("%1 needs a value").arg(name)
                                       : QStringLiteral("%1 needs %2 values").arg(name).arg(count));
                given.values << args.at(++i);
            }
        }
        m_given << given;
    }
    return *this;
}

bool CliOptions::has(const char *name) const
{
    for (const Given &g : m_given)
        if (g.name == QLatin1String(name))
            return true;
    return false;
}

QString CliOptions::text(const char *name) const
{
    // Searched from the end, so a later occurrence overrides an earlier one. A flag has no values,
    // and value(0) then gives empty text.
    for (auto it = m_given.crbegin(); it != m_given.crend(); ++it)
        if (it->name == QLatin1String(name))
            return it->values.value(0);
    return {};
}

QStringList CliOptions::texts(const char *name) const
{
    QStringList all;
    for (const Given &g : m_given)
        if (g.name == QLatin1String(name))
            all << g.values;
    return all;
}

QString CliOptions::required(const char *name) const
{
    // Tests presence, not content: "--name=" passes with empty text, which number() then refuses
    // as not a number.
    if (!has(name))
        misused(QStringLiteral("%1 needs %2").arg(m_command, QLatin1String(name)));
    return text(name);
}

qint64 CliOptions::readNumber(const QString &name, const QString &typed, qint64 low, qint64 high)
{
    QString t = typed.trimmed();
    // The sign is taken off first because ReadWholeNumber() reads digits only. "-5" is read as 5
    // and negated; a bare "-" leaves empty text, which is not ok and is refused.
    const bool negative = t.startsWith(u'-');
    if (negative)
        t.remove(0, 1);
    const TNumberRead read = ReadWholeNumber(t, std::numeric_limits<qint64>::max());
    const qint64 value = negative ? -read.value : read.value;
    if (read.ok() && value >= low && value <= high)
        return value;
    // An upper limit equal to the largest value of its type is no real limit to the user, so the
    // message leaves it out: an ID of 0 is answered with "from 1 up".
    if (high == std::numeric_limits<int>::max() || high == std::numeric_limits<qint64>::max())
        misused(QStringLiteral("%1 takes a whole number from %2 up, not %3").arg(name).arg(low).arg(typed));
    misused(QStringLiteral("%1 takes a whole number from %2 to %3, not %4").arg(name).arg(low).arg(high).arg(typed));
}

qint64 CliOptions::number(const char *name, qint64 low, qint64 high) const
{
    return readNumber(QLatin1String(name), required(name), low, high);
}

QVector<qint64> CliOptions::numbers(const char *name, qint64 low, qint64 high) const
{
    QVector<qint64> all;
    for (const QString &typed : texts(name))
        all << readNumber(QLatin1String(name), typed, low, high);
    return all;
}

int CliOptions::id(const char *name) const
{
    // The cast cannot cut the number, since number() has already held it to the range of int.
    return int(number(name, 1, std::numeric_limits<int>::max()));
}

int CliOptions::person(const char *name) const
{
    return int(number(name, 1, std::numeric_limits<int>::max()));
}

QString CliOptions::choice(const char *name, const QStringList &choices, const QString &fallback) const
{
    // The fallback is returned unchecked, so it need not be one of the choices. A given value must
    // match one exactly, including its case.
    if (!has(name))
        return fallback;
    const QString value = text(name);
    if (!choices.contains(value))
        misused(QStringLiteral("%1 takes %2, not %3")
                    .arg(QLatin1String(name), choices.join(QLatin1Char('|')), value));
    return value;
}

TSolarDay CliOptions::readDay(const QString &name, const QString &typed)
{
    const TSolarDayRead read = ReadSolarDay(typed);
    switch (read.outcome) {
    case TSolarDayRead::Ok:
        return *read.day;
    case TSolarDayRead::NoSuchDay:
        misused(QStringLiteral("%1: the solar calendar has no day %2").arg(name, typed));
    case TSolarDayRead::OutOfRange:
        misused(QStringLiteral("%1: %2 is outside the years %3 to %4")
                    .arg(name, typed)
                    .arg(TSolarDay::FirstYear)
                    .arg(TSolarDay::LastYear));
    // Leaves the switch for the general message below; the other outcomes return or throw inside
    // it.
    case TSolarDayRead::NotADate:
        break;
    }
    misused(QStringLiteral("%1 takes a solar date YYYY/MM/DD, not %2").arg(name, typed));
}

TSolarDay CliOptions::day(const char *name) const
{
    return readDay(QLatin1String(name), required(name));
}

TSolarRange CliOptions::makeRange(const QString &fromName, const TSolarDay &from, const QString &toName,
                                  const TSolarDay &to)
{
    // Equal days pass and make a range of one day.
    if (to < from)
        misused(QStringLiteral("The first day %1 (%2) is after the last day %3 (%4)")
                    .arg(from.text(), fromName, to.text(), toName));
    return {from, to};
}

std::optional<TSolarRange> CliOptions::range(const char *from, const char *to) const
{
    // Giving neither option is a valid answer (no range), while giving just one is a misuse.
    if (!has(from) && !has(to))
        return std::nullopt;
    if (!has(from) || !has(to))
        misused(QStringLiteral("%1 and %2 go together").arg(QLatin1String(from), QLatin1String(to)));
    return makeRange(QLatin1String(from), day(from), QLatin1String(to), day(to));
}

TSolarRange CliOptions::requiredRange(const char *from, const char *to) const
{
    if (!has(from) && !has(to))
        misused(QStringLiteral("%1 needs %2 and %3").arg(m_command, QLatin1String(from), QLatin1String(to)));
    // Dereferencing is sound here: at least one option is present, so range() either returns a
    // value or throws.
    return *range(from, to);
}

// This and the two look-ups below report NotFound, not Misused: the number was well formed, but
// the data has no such record.
void RequirePerson(TDM &dm, int personalCode)
{
    if (CountPersonalCode(dm, personalCode) == 0)
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("No employee has the code %1").arg(personalCode));
}

void RequirePeriod(TDM &dm, int workingTimeId)
{
    if (!WorkingTimeExists(dm, workingTimeId))
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("No work period has the ID %1").arg(workingTimeId));
}

void RequireShift(TDM &dm, int workingShiftId)
{
    if (!WorkingShiftExists(dm, workingShiftId))
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("No shift has the ID %1").arg(workingShiftId));
}
