#pragma once
// The two kinds of unexpected error the program reports through its one error box:
// a failed text-to-number conversion and an error of the database engine.
#include <QString>
#include <stdexcept>

//
// An error may carry its text twice: `message()` for the command line, whose messages are
// English, and `userMessage()` in Persian for the windows (the same text when only one was
// given, as for the messages that are Persian already).
class RostivalError : public std::runtime_error {
public:
    explicit RostivalError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    RostivalError(const QString &message, const QString &userMessage)
        : std::runtime_error(message.toStdString()), m_message(message), m_userMessage(userMessage) {}
    const QString &message() const { return m_message; }
    const QString &userMessage() const { return m_userMessage.isEmpty() ? m_message : m_userMessage; }

private:
    QString m_message;
    QString m_userMessage;
};

class EConvertError : public RostivalError {
public:
    using RostivalError::RostivalError;
};

class EDatabaseError : public RostivalError {
public:
    EDatabaseError(const QString &message, int engineCode = 0)
        : RostivalError(message), m_code(engineCode) {}
    EDatabaseError(const QString &message, const QString &userMessage, int engineCode = 0)
        : RostivalError(message, userMessage), m_code(engineCode) {}
    int engineCode() const { return m_code; }

private:
    int m_code;
};
