#pragma once
// The one reading of a command's options. A command declares what it takes; the parser reads
// "--name VALUE", "--name=VALUE", flags and free words, and the typed readers turn texts into
// the program's words (a person's code, an ID, a solar day, a range of days) or refuse them.
// Every refusal is a CliRefusal: its message goes to standard error and its code is the exit
// code, the same for every command (2: the command line is wrong; 1: it names something the
// data does not have).
#include "calendar/core/SolarDay.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class TDM;

class CliRefusal {
public:
    static constexpr int Misused = 2;
    static constexpr int NotFound = 1;
    CliRefusal(int exitCode, QString message) : m_code(exitCode), m_message(std::move(message)) {}
    int exitCode() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

class CliOptions {
public:
    // `command` names the command in messages ("attendance list").
    explicit CliOptions(QString command);

    // A flag: "--csv".
    CliOptions &flag(const char *name);
    // An option with `count` values: "--person CODE", "--daily FROM TO"; it may be repeated.
    CliOptions &option(const char *name, int count = 1);
    // Free words (a file, a template name), at most `most` of them.
    CliOptions &words(const char *what, int most = 1);

    // Reads `args`; refuses unknown options, missing values and words beyond those taken.
    CliOptions &parse(const QStringList &args);

    bool has(const char *name) const;
    // The value of the option's last occurrence (its first value); empty when not given.
    QString text(const char *name) const;
    // Every value of every occurrence, in order.
    QStringList texts(const char *name) const;
    QStringList words() const { return m_words; }
    // The text, or a refusal naming the option.
    QString required(const char *name) const;

    // A whole number from `low` to `high`.
    qint64 number(const char *name, qint64 low, qint64 high) const;
    // Every value of a repeated option, each a whole number from `low` to `high`.
    QVector<qint64> numbers(const char *name, qint64 low, qint64 high) const;
    static qint64 readNumber(const QString &name, const QString &typed, qint64 low, qint64 high);
    // A record's ID (a whole number from 1 up).
    int id(const char *name) const;
    // A person's code (a whole number from 1 up).
    int person(const char *name) const;
    // One of `choices`; `fallback` when not given.
    QString choice(const char *name, const QStringList &choices, const QString &fallback) const;
    // A solar day: the option's value, or `typed` read for the option `name`.
    TSolarDay day(const char *name) const;
    static TSolarDay readDay(const QString &name, const QString &typed);
    // The days of --from and --to: both or neither; the first not after the last.
    std::optional<TSolarRange> range(const char *from = "--from", const char *to = "--to") const;
    TSolarRange requiredRange(const char *from = "--from", const char *to = "--to") const;
    static TSolarRange makeRange(const QString &fromName, const TSolarDay &from, const QString &toName,
                                 const TSolarDay &to);

private:
    struct Given {
        QString name;
        QStringList values;
    };
    QString m_command;
    QHash<QString, int> m_declared; // name -> number of values (0: flag)
    QString m_wordsWhat;
    int m_mostWords = 0;
    QList<Given> m_given;
    QStringList m_words;
};

// The look-ups a command makes before it works on a record it was given: each refuses a code
// or an ID that names nothing (exit 1), with one wording for every command.
void RequirePerson(TDM &dm, int personalCode);
void RequirePeriod(TDM &dm, int workingTimeId);
void RequireShift(TDM &dm, int workingShiftId);
