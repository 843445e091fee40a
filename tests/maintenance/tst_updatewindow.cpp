// The update window and the main window's check, against a real HTTPS server on 127.0.0.1:
// silent start-up without a host, the up-to-date report of the button, the connection
// message, the offer with its size and notes, the download that starts the updater and ends
// the program, and a corrupted download that stays in the window.
#include "maintenance/core/ReleaseSigning.h"
#include "maintenance/core/UpdateDownload.h"
#include "maintenance/ui/UpdateController.h"
#include "maintenance/ui/UpdateWindow.h"
#include "support/PortDoubles.h"
#include "support/ShellDouble.h"
#include "support/TestHome.h"
#include "support/TlsTestServer.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The texts a user reads are compared whole, so one changed letter in the program's message fails
// the tests that use them.
const QString kNoConnection = QStringLiteral("ارتباط با سرور برقرار نیست. لطفا اتصال اینترنت خود را بررسی کنید");
const QString kUpToDate = QStringLiteral("شما از آخرین ورژن نرم افزار استفاده میکنید");
// 200 015 bytes: fifteen of text, then the padding. Nothing here unpacks it; the tests compare its
// bytes and its digest.
const QByteArray kPackage = "PK the package " + QByteArray(200000, 'p');

// A file that cannot be opened reads as empty, so comparing it with expected content fails as
// well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The server, keys, home and program folder are made once and shared by the tests; init() puts
// back the update host and removes the package before each one. Routes set by publish() stay until
// they are replaced or removed, so a test that needs a certain version publishes its own document
// first.
class TestUpdateWindow : public QObject {
    Q_OBJECT

    TestPki m_pki;
    // Made in initTestCase(), once the certificates are known to be usable. Declared after m_pki,
    // it is destroyed before it.
    std::unique_ptr<TlsTestServer> m_server;
    QTemporaryDir m_keys;
    std::unique_ptr<TestHome> m_home;
    // Stands for the installation folder: the empty updater file is put here, and the downloaded
    // package is looked for here.
    QTemporaryDir m_program;
    QWidget m_mainWindow;

    // The value stays in the shared ini file for later tests, unless init() or another call writes
    // the key again.
    void setIni(const QString &key, const QString &value)
    {
        QSettings ini(m_home->home().iniPath(), QSettings::IniFormat);
        ini.setValue(key, value);
        ini.sync();
    }

    // Serves a document offering `version` of the package at `packageDigest`, signed.
    void publish(const QByteArray &version, const QByteArray &packageDigest)
    {
        // Both arguments are pasted in as they are, so they must hold nothing that JSON needs
        // escaped. The url leads back to the shared server's package route.
        const QByteArray document = "{\"rori_zizu\": {\"version\": \"" + version
                                    + "\", \"FileSize\": \"۱۲ مگابایت\", \"url\": \"" + m_server->base().toLatin1()
                                    + "/pkg.zip\", \"notes\": \"گزارش مرخصی بهتر\", \"sha256\": \"" + packageDigest
                                    + "\"}}";
        QFile doc(m_keys.filePath("version"));
        QVERIFY(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        doc.write(document);
        // Closing flushes the document to disk before SignFile() opens it by name; the signature
        // has to cover the same bytes that the route below serves.
        doc.close();
        QString error;
        QVERIFY2(ReleaseSigning::SignFile(m_keys.filePath("release.key"), doc.fileName(), &error), qPrintable(error));
        m_server->setRoute("/update/version", {200, "OK", document, {}, false});
        m_server->setRoute("/update/version.sig", {200, "OK", readFile(doc.fileName() + ".sig"), {}, false});
    }

    // The default running version is older than the 2.0 that most tests publish, so a test about
    // an up-to-date program has to pass its own.
    std::unique_ptr<TUpdateController> controller(const QString &running = QStringLiteral("1.0.0.0"))
    {
        auto made = std::make_unique<TUpdateController>(m_home->home(), m_program.path(),
                                                        m_program.filePath("Rostival"), &m_mainWindow);
        made->setRunningVersion(running);
        // A QObject parent deletes its children; without one, the returned unique_ptr is the only
        // owner.
        made->setParent(nullptr);
        return made;
    }

private Q_SLOTS:
    // The order counts: the certificates come before the server that uses them, the key pair
    // before the public key is read from its file, and the home before the first setIni().
    void initTestCase()
    {
        QVERIFY2(m_pki.ok(), qPrintable(m_pki.log()));
        m_server = std::make_unique<TlsTestServer>(m_pki, QStringLiteral("server"));
        QVERIFY(m_server->listening());
        QString error;
        QVERIFY2(ReleaseSigning::GenerateKeyPair(m_keys.path(), &error), qPrintable(error));
        m_home = std::make_unique<TestHome>(false);
        setIni("Update/PublicKey", QString::fromLatin1(readFile(m_keys.filePath("release.pub")).trimmed()));
        // The server's certificate comes from the test PKI, so the client has to be told which
        // authority to accept.
        setIni("Installation/TrustedCaFile", m_pki.caFile());
        m_server->setRoute("/pkg.zip", {200, "OK", kPackage, {}, false});
        // Opening for writing is enough to create the file. It stays empty, as the tests look only
        // at the starts noted by RecordingShell.
        QFile updater(UpdaterProgramPath(m_program.path()));
        QVERIFY(updater.open(QIODevice::WriteOnly));
    }

    // Runs before each test and each data row. The host must come back because
    // startupWithoutHostIsSilent() empties it, and a package left by an earlier download would
    // spoil the checks on its presence.
    void init()
    {
        setIni("Installation/UpdateHost", m_server->base());
        QFile::remove(UpdatePackagePath(m_program.path()));
    }

    void startupWithoutHostIsSilent()
    {
        setIni("Installation/UpdateHost", QString());
        RecordingMessages messages;
        // The server has already answered other tests, so the comparison is with the count at this
        // point and not with zero.
        const qsizetype before = m_server->requests().size();
        auto updates = controller();
        updates->checkAtStartup();
        QVERIFY(!updates->checking());
        // Runs the event loop for a moment, so that a message or request merely queued by the call
        // would still be caught.
        QTest::qWait(50);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(m_server->requests().size(), before);

        // The button still asks, and says that no connection could be made.
        QSignalSpy checked(updates.get(), &TUpdateController::checked);
        updates->checkFromButton();
        // 20 seconds is a limit, not a delay: wait() returns as soon as the signal comes. The spy
        // is made before the check starts so that it cannot miss it.
        QVERIFY(checked.wait(20000));
        QCOMPARE(messages.lastText(), kNoConnection);
    }

    void upToDate_data()
    {
        QTest::addColumn<bool>("fromButton");
        QTest::addColumn<QString>("running");
        QTest::newRow("button, same version") << true << "2.0.0.0";
        QTest::newRow("button, running newer") << true << "2.0.0.1";
        QTest::newRow("start-up, same version") << false << "2.0";
    }

    void upToDate()
    {
        QFETCH(bool, fromButton);
        QFETCH(QString, running);
        // A digest of the right length that belongs to no package; it is enough here because
        // nothing is downloaded.
        publish("2.0", QByteArray(64, 'a'));
        RecordingMessages messages;
        auto updates = controller(running);
        QSignalSpy checked(updates.get(), &TUpdateController::checked);
        fromButton ? updates->checkFromButton() : updates->checkAtStartup();
        // The window is not held up while the service answers.
        QVERIFY(updates->checking());
        QVERIFY(checked.wait(20000));
        // The argument tells whether the check itself succeeded, not whether there is an update:
        // it is true here although nothing is offered, and false in
        // failedCheckSaysTheConnectionMessage().
        QCOMPARE(checked.first().first().toBool(), true);
        QVERIFY(!updates->FHasUpdate);
        QVERIFY(!updates->frmUpdate()->isVisible());
        if (fromButton) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.lastText(), kUpToDate);
            QCOMPARE(messages.lastIcon(), mtOk);
            QVERIFY(!messages.shown.last().plain);
        } else {
            QCOMPARE(messages.count(), 0);
        }
    }

    void failedCheckSaysTheConnectionMessage()
    {
        // The document is published complete and then loses only its signature, so the signature
        // alone decides the result. Unlike a start-up without a host, this failure is reported
        // even at start-up.
        publish("2.0", QByteArray(64, 'a'));
        m_server->removeRoute("/update/version.sig"); // unsigned
        RecordingMessages messages;
        auto updates = controller();
        QSignalSpy checked(updates.get(), &TUpdateController::checked);
        updates->checkAtStartup();
        QVERIFY(checked.wait(20000));
        QCOMPARE(checked.first().first().toBool(), false);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.lastText(), kNoConnection);
        QVERIFY(messages.shown.last().plain);
        QVERIFY(!updates->frmUpdate()->isVisible());
    }

    void newerVersionDownloadsAndStartsTheUpdater()
    {
        // Published in capitals on purpose: the controller is expected to keep the digest in lower
        // case, and the updater to receive it that way.
        const QByteArray digest = QCryptographicHash::hash(kPackage, QCryptographicHash::Sha256).toHex().toUpper();
        publish("2.0", digest);
        RecordingMessages messages;
        RecordingShell shell;
        // Versions compare part by part from the left: 1 is below 2, so the nines after it do not
        // matter.
        auto updates = controller("1.9.9.9");
        int quits = 0;
        // Replaces the real quit with a counter; otherwise a successful download would end the
        // test program.
        updates->frmUpdate()->quitProgram = [&quits] { ++quits; };
        QSignalSpy checked(updates.get(), &TUpdateController::checked);
        updates->checkFromButton();
        QVERIFY(checked.wait(20000));

        TfrmUpdate *window = updates->frmUpdate();
        QVERIFY(window->isVisible());
        QVERIFY(window->isModal());
        QVERIFY(updates->FHasUpdate);
        QCOMPARE(updates->FTargetVersion, QStringLiteral("2.0"));
        QCOMPARE(updates->FExpectedSHA256, QString::fromLatin1(digest).toLower());
        QCOMPARE(window->lblFileSize->text(), QStringLiteral("۱۲ مگابایت"));
        QCOMPARE(window->lblNotes->text(), QStringLiteral("گزارش مرخصی بهتر"));
        QCOMPARE(window->ButtonDownload->text(), QStringLiteral("دریافت بروزرسانی"));
        QCOMPARE(window->btnNotNow->text(), QStringLiteral("الان نه"));
        QVERIFY(window->ProgressBar1->isHidden());
        QCOMPARE(messages.count(), 0);

        QTest::mouseClick(window->ButtonDownload, Qt::LeftButton);
        // The button is disabled within the click itself, before any data arrives, so a second
        // click cannot start a second download.
        QVERIFY(!window->ButtonDownload->isEnabled());
        // Quitting is the last step, so once the counter is 1 the package is on disk and the
        // updater's start has been recorded; the checks below rely on that.
        QTRY_COMPARE_WITH_TIMEOUT(quits, 1, 20000);
        QVERIFY(window->ProgressBar1->isVisible());
        QCOMPARE(window->ProgressBar1->value(), 100);
        QCOMPARE(readFile(UpdatePackagePath(m_program.path())), kPackage);
        QCOMPARE(shell.starts.size(), 1);
        // The list is compared whole, so the order of the arguments is fixed along with their
        // values; the last is the id of this very process.
        QCOMPARE(shell.starts.first().arguments,
                 (QStringList{m_program.filePath("Rostival"), UpdatePackagePath(m_program.path()), "2.0",
                              QString::fromLatin1(digest).toLower(),
                              QString::number(QCoreApplication::applicationPid())}));
        const QStringList log = window->Memo1->toPlainText().split('\n');
        // A log line starts with the time, as in "12:34:56 | ".
        QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d \\| ").match(log.first()).hasMatch(), qPrintable(log.first()));
        QVERIFY(log.last().endsWith(QStringLiteral(" | اجرای Updater...")));
        QCOMPARE(messages.count(), 0);
        window->close();
    }

    void corruptedDownloadIsDeletedAndReported()
    {
        // A well-formed digest that kPackage does not have: the transfer succeeds and only the
        // comparison afterwards fails.
        publish("3.0", QByteArray(64, 'd'));
        RecordingMessages messages;
        RecordingShell shell;
        auto updates = controller("2.0");
        int quits = 0;
        updates->frmUpdate()->quitProgram = [&quits] { ++quits; };
        QSignalSpy checked(updates.get(), &TUpdateController::checked);
        updates->checkAtStartup();
        QVERIFY(checked.wait(20000));
        TfrmUpdate *window = updates->frmUpdate();
        QVERIFY(window->isVisible());

        QTest::mouseClick(window->ButtonDownload, Qt::LeftButton);
        const QString refused = QStringLiteral("مقدار SHA-256 فایل معتبر نیست. بروزرسانی لغو شد");
        // The message marks the end of the failed attempt, so the log, the file and the button are
        // looked at only after it.
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 20000);
        QCOMPARE(messages.lastText(), refused);
        QVERIFY(messages.shown.last().plain);
        QVERIFY(window->Memo1->toPlainText().endsWith(QStringLiteral(" | خطا: ") + refused));
        QVERIFY(!QFile::exists(UpdatePackagePath(m_program.path())));
        QVERIFY(shell.starts.isEmpty());
        QCOMPARE(quits, 0);
        // The window stays, and the button may be pressed again.
        QVERIFY(window->isVisible());
        QVERIFY(window->ButtonDownload->isEnabled());

        QTest::mouseClick(window->btnNotNow, Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

    void closingTheWindowStopsTheDownload()
    {
        // A server of its own, so the shared server's package route stays as initTestCase() set
        // it.
        TlsTestServer slow(m_pki, QStringLiteral("server"));
        slow.setRoute("/pkg.zip", {200, "OK", kPackage, {}, false, true});
        RecordingMessages messages;
        RecordingShell shell;
        TfrmUpdate window(m_program.path(), m_program.filePath("Rostival"));
        int quits = 0;
        window.quitProgram = [&quits] { ++quits; };
        window.FDownloadUrl = slow.base() + "/pkg.zip";
        // The digest is the right one, so only the closing of the window can keep the updater from
        // starting.
        window.FExpectedSHA256 = QString::fromLatin1(QCryptographicHash::hash(kPackage, QCryptographicHash::Sha256).toHex());
        // No controller is involved here, so the test fills in the address, the digest and the
        // accepted authorities itself.
        window.authorities = QSslCertificate::fromPath(m_pki.caFile());
        window.show();
        QTest::mouseClick(window.ButtonDownload, Qt::LeftButton);
        // The transfer is under way when the user closes the window.
        QVERIFY(window.downloading());
        QTest::mouseClick(window.btnNotNow, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // The transfer may end a little after the window is hidden, so its end is waited for; the
        // pause that follows would reveal a late message or start.
        QTRY_VERIFY_WITH_TIMEOUT(!window.downloading(), 20000);
        QTest::qWait(50);
        QVERIFY(shell.starts.isEmpty());
        QCOMPARE(quits, 0);
        QCOMPARE(messages.count(), 0);
        QVERIFY(window.ButtonDownload->isEnabled());
    }

    void downloadButtonRefusals()
    {
        RecordingMessages messages;
        RecordingShell shell;
        TfrmUpdate window(m_program.path(), m_program.filePath("Rostival"));
        // An address of blanks counts as none. This refusal goes to the log only, while the
        // digest's refusal below also shows a message.
        window.FDownloadUrl = QStringLiteral("   ");
        window.FExpectedSHA256 = QString(64, 'a');
        window.ButtonDownloadClick();
        QVERIFY(window.Memo1->toPlainText().endsWith(QStringLiteral(" | آدرس دانلود مقداردهی نشده است")));
        QCOMPARE(messages.count(), 0);

        window.FDownloadUrl = m_server->base() + "/pkg.zip";
        // One character short of the 64 that a SHA-256 takes in hex. The address is valid this
        // time, so the digest check is reached.
        window.FExpectedSHA256 = QString(63, 'a');
        window.ButtonDownloadClick();
        QCOMPARE(messages.lastText(), QStringLiteral("مقدار SHA-256 تنظیم نشده"));
        QVERIFY(messages.shown.last().plain);
        QVERIFY(window.ButtonDownload->isEnabled());
        QVERIFY(!window.downloading());
        QVERIFY(shell.starts.isEmpty());
    }
};

// Creates the application object before the test object, which the QWidget member needs.
QTEST_MAIN(TestUpdateWindow)
#include "tst_updatewindow.moc"
