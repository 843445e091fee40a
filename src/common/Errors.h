#pragma once
// The two kinds of unexpected error the program reports through its one error box:
// a failed text-to-number conversion and an error of the database engine.
#include <QString>
#include <stdexcept>

class RostivalError : public std::runtime_error {
public:
    explicit RostivalError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class EConvertError : public RostivalError {
public:
    using RostivalError::RostivalError;
};

class EDatabaseError : public RostivalError {
public:
    EDatabaseError(const QString &message, int engineCode = 0)
        : RostivalError(message), m_code(engineCode) {}
    int engineCode() const { return m_code; }

private:
    int m_code;
};
