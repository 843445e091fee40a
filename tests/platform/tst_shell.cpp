// The shell port: addresses and programs go to the installed port, else to the default one.
#include "platform/core/Shell.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Stands in for the desktop: it notes what it was asked for and answers true without opening or
// starting anything. Arguments and working directory are dropped, so a test can check just the
// address and the program path.
struct RecordingShell : ShellPort {
    QList<QUrl> urls;
    QStringList programs;
    bool openUrl(const QUrl &url) override { urls << url; return true; }
    bool startProgram(const QString &program, const QStringList &, const QString &) override
    {
        programs << program;
        return true;
    }
};
} // namespace

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void installedPortReceivesCalls()
    {
        RecordingShell recording;
        ShellPort *previous = Shell::setPort(&recording);
        QVERIFY(Shell::openUrl(QUrl(QStringLiteral("https://example.org/contact"))));
        QVERIFY(Shell::startProgram(QStringLiteral("/opt/x/Support/OnlineSupport")));
        QCOMPARE(recording.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/contact"))});
        QCOMPARE(recording.programs, QStringList{QStringLiteral("/opt/x/Support/OnlineSupport")});
        // setPort returns the port it replaces, so this line restores the old port and also proves
        // that the recorder was still installed.
        QCOMPARE(Shell::setPort(previous), &recording);
        QVERIFY(&Shell::port() != &recording);
    }

    void defaultPortUsesTheUrlOpener()
    {
        // An empty opener leaves the default port nothing to hand the address to, so openUrl has
        // to report false.
        Shell::setUrlOpener({});
        QVERIFY(!Shell::openUrl(QUrl(QStringLiteral("https://example.org"))));

        QList<QUrl> opened;
        Shell::setUrlOpener([&opened](const QUrl &url) { opened << url; return true; });
        QVERIFY(Shell::hasUrlOpener());
        QVERIFY(Shell::openUrl(QUrl(QStringLiteral("https://example.org"))));
        QVERIFY(!Shell::openUrl(QUrl())); // nothing to open
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org"))});
        // The lambda holds a reference to the local list, so it must be gone before the list is.
        Shell::setUrlOpener({});
    }

    void defaultPortStartsPrograms()
    {
        QTemporaryDir dir;
        QVERIFY(!Shell::startProgram(dir.filePath(QStringLiteral("Support/OnlineSupport"))));

        // A real program, started detached, leaves a trace we can wait for.
        const QString marker = dir.filePath(QStringLiteral("started"));
        QVERIFY(Shell::startProgram(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral("pwd > \"%1\"").arg(marker)},
                                    dir.path()));
        // The redirection creates the file before pwd writes to it, so waiting for existence alone
        // could read an empty file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, 5000);
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The temporary directory may be reached through a symbolic link, so the resolved path is
        // compared.
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), QFileInfo(dir.path()).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
