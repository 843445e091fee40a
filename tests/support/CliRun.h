#pragma once
// rostival-cli run as a separate program, as an installer, an administrator or a script would.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1; // -1: the program did not end in time
    QString out;
    QString err;
};

// Runs the built rostival-cli with `args`, writing `input` to its standard input, in the
// test's environment or in `environment` when given.
inline CliRun RunCli(const QStringList &args, const QByteArray &input = {},
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(ROSTIVAL_BIN_DIR "/rostival-cli"), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
