// The update check as the program connects it: after login, without holding up start-up, and
// from the dashboard's update button, against a real HTTPS server on 127.0.0.1.
#include "app/ui/MainWindow.h"
#include "maintenance/core/ProgramVersion.h"
#include "maintenance/core/ReleaseSigning.h"
#include "maintenance/ui/UpdateWindow.h"
#include "program/Startup.h"
#include "support/PortDoubles.h"
#include "support/TlsTestServer.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Drives the update check end to end with a release key made for the run. Each publish call signs
// a document and puts it with its signature on a local TLS server, and the session's ini is then
// pointed at that server, its CA and the public key. FormShow or the update button starts the
// check, and the result is read from the frmUpdate window and the recorded messages. The key pair
// has to exist before publish runs.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestUpdateWiring : public QObject {
    Q_OBJECT

    TestPki m_pki;
    // Holds release.key and release.pub next to the signed document and its .sig, so both publish
    // calls sign with the same key.
    QTemporaryDir m_keys;

    // Serves a signed document offering `version`.
    void publish(TlsTestServer &server, const QByteArray &version)
    {
        const QByteArray document = "{\"rori_zizu\": {\"version\": \"" + version + "\", \"FileSize\": \"3 MB\","
                                    " \"url\": \"" + server.base().toLatin1() + "/p.zip\", \"notes\": \"n\","
                                    " \"sha256\": \"" + QByteArray(64, 'f') + "\"}}";
        QFile file(m_keys.filePath("version"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document);
        // Closing writes out the buffered bytes before SignFile opens the file by its path; the
        // signature must cover the very bytes served at /update/version.
        file.close();
        QString error;
        QVERIFY2(ReleaseSigning::SignFile(m_keys.filePath("release.key"), file.fileName(), &error), qPrintable(error));
        server.setRoute("/update/version", {200, "OK", document, {}, false});
        server.setRoute("/update/version.sig", {200, "OK", readFile(file.fileName() + ".sig"), {}, false});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_pki.ok(), qPrintable(m_pki.log()));
        QString error;
        QVERIFY2(ReleaseSigning::GenerateKeyPair(m_keys.path(), &error), qPrintable(error));
    }

    void checkAfterLoginAndFromTheButton()
    {
        TlsTestServer server(m_pki, QStringLiteral("server"));
        QVERIFY(server.listening());
        publish(server, "999.0");

        QTemporaryDir home;
        RecordingMessages messages;
        RecordingErrors errors;
        auto session = StartRostival({"Rostival", "--home", home.path()}, home.path());
        {
            // The ini exists only once StartRostival has set up the new home. The inner scope
            // matters too: QSettings writes its changes to disk when it is destroyed, before the
            // check reads them.
            QSettings ini(home.filePath("Rostival.ini"), QSettings::IniFormat);
            ini.setValue("Installation/UpdateHost", server.base());
            ini.setValue("Installation/TrustedCaFile", m_pki.caFile());
            ini.setValue("Update/PublicKey", QString::fromLatin1(readFile(m_keys.filePath("release.pub")).trimmed()));
        }
        TfrmMain &main = *session->main;
        QVERIFY(main.checkUpdate);
        QAbstractButton *button = main.dashboardButton("btnUpdate");
        QVERIFY(button->isEnabled());

        // Start-up returns at once; the window for the newer version opens when the answer is in.
        main.login = [] { return true; };
        main.FormShow();
        auto *window = main.findChild<TfrmUpdate *>("frmUpdate");
        QVERIFY(window);
        // No event loop has run since FormShow, so a visible window here would mean start-up had
        // waited for the server.
        QVERIFY(!window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);
        QCOMPARE(window->lblFileSize->text(), QStringLiteral("3 MB"));
        QCOMPARE(messages.count(), 0);
        // Closed so that the later isVisible check can show that the button did not open it again.
        window->close();

        // The button with the running version on offer: the program says it is up to date.
        publish(server, ProgramFileVersion().toLatin1());
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 20000);
        QCOMPARE(messages.lastText(), QStringLiteral("شما از آخرین ورژن نرم افزار استفاده میکنید"));
        QCOMPARE(messages.lastIcon(), mtOk);
        QVERIFY(!window->isVisible());
        QVERIFY(errors.errors.isEmpty());
    }

    void startUpWithoutUpdateHostIsSilent()
    {
        QTemporaryDir home;
        RecordingMessages messages;
        auto session = StartRostival({"Rostival", "--home", home.path()}, home.path());
        session->main->login = [] { return true; };
        session->main->FormShow();
        // Keeps the event loop running for a moment, so that a late message or window would still
        // be caught.
        QTest::qWait(200);
        QCOMPARE(messages.count(), 0);
        QVERIFY(!session->main->findChild<TfrmUpdate *>("frmUpdate")->isVisible());
    }
};

QTEST_MAIN(TestUpdateWiring)
#include "tst_updatewiring.moc"
