// The update check and download against a real HTTPS server on 127.0.0.1: signed version
// documents, the document's checks, version comparison, the package download with its digest
// check, and the start of the updater.
#include "maintenance/core/ProgramVersion.h"
#include "maintenance/core/ReleaseSigning.h"
#include "maintenance/core/UpdateCheck.h"
#include "maintenance/core/UpdateDownload.h"
#include "support/ShellDouble.h"
#include "support/TestHome.h"
#include "support/TlsTestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The signature cases publish() can set up for one document: signed with release.key, signed with
// a key this installation does not hold, text that is no base64, no signature resource at all, and
// a signature made with release.key over one byte more than is served.
enum class Signing { Good, OtherKey, NotBase64, None, OtherBytes };

// The arguments are pasted in unescaped, so a quote or backslash in one of them would break the
// JSON. The second product carries version 99, so a check that read the wrong entry would report a
// newer version in the "same version" rows.
QByteArray documentFor(const QByteArray &version, const QByteArray &sha, const QByteArray &url = "https://x/p.zip")
{
    return "{\"rori_zizu\": {\"version\": \"" + version + "\", \"FileSize\": \"12 MB\", \"url\": \"" + url
           + "\", \"notes\": \"Better leave reports\", \"sha256\": \"" + sha + "\"},"
             " \"other_product\": {\"version\": \"99\"}}";
}

// 64 hex characters, the length of a SHA-256 digest in text form. The check compares no file with
// it, so it need not belong to any real bytes.
const QByteArray kDigest = QByteArray(64, 'a');

// A file that cannot be opened and an empty file both give an empty array; callers cannot tell the
// two apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// addColumn<Signing>() and QFETCH carry the value by its metatype. The macro has to stand at
// global scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Signing)

class TestUpdateCheck : public QObject {
    Q_OBJECT

    TestPki m_pki;
    // Created in initTestCase() once the certificates are known to be usable, then shared by the
    // tests. A route set by one test or row stays until another call replaces or removes it.
    std::unique_ptr<TlsTestServer> m_server;
    // Holds both key pairs and the scratch file that sign() writes; the folder goes away with the
    // test object.
    QTemporaryDir m_keys;
    // Path of a private key whose public half is never entered in the settings, so its signatures
    // must be refused.
    QString m_otherKey;
    // Built once, because its ini file carries the public key that settings() hands to the checks.
    std::unique_ptr<TestHome> m_home;

    // Signs `bytes` with the key file and returns the signature text.
    QByteArray sign(const QByteArray &bytes, const QString &keyFile)
    {
        // One file name serves all calls, so the old content is truncated; the signature appears
        // beside it as "doc.sig" and is read back from there.
        const QString path = m_keys.filePath(QStringLiteral("doc"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(bytes);
        // The signing code opens the file by its path, so the buffered bytes must be on disk
        // before it runs.
        file.close();
        QString error;
        if (!ReleaseSigning::SignFile(keyFile, path, &error))
            qWarning() << error;
        return readFile(path + ".sig");
    }

    // Serves the document and its signature as two resources, the way the check asks for them.
    // Both are set up anew on each call, because the server still holds what the previous row
    // published.
    void publish(const QByteArray &document, Signing signing)
    {
        m_server->setRoute("/update/version", {200, "OK", document, {}, false});
        QByteArray signature;
        switch (signing) {
        case Signing::Good: signature = sign(document, m_keys.filePath("release.key")); break;
        case Signing::OtherKey: signature = sign(document, m_otherKey); break;
        case Signing::NotBase64: signature = "not a signature!"; break;
        // The key is right, but the signed text has one trailing blank more than the served one.
        // To a JSON parser both mean the same, so this case passes only if the signature is
        // checked against the exact bytes received.
        case Signing::OtherBytes: signature = sign(document + " ", m_keys.filePath("release.key")); break;
        case Signing::None: break;
        }
        // Without this removal the previous row's signature would still be served. A removed route
        // answers 404, which the "unsigned" row looks for; an empty body would be a different
        // case.
        if (signing == Signing::None)
            m_server->removeRoute("/update/version.sig");
        else
            m_server->setRoute("/update/version.sig", {200, "OK", signature, {}, false});
    }

    // Starts from the test home, which supplies the public key written by initTestCase(), then
    // points the host at the given server and replaces the list of trusted authorities.
    TUpdateSettings settings(const TlsTestServer &server, bool trustTestCa = true)
    {
        TUpdateSettings s = TUpdateSettings::fromHome(m_home->home());
        s.host = server.base();
        // Cleared first so that the test authority is the only one listed; with trustTestCa false
        // the list stays empty and the server's certificate has nothing to vouch for it.
        s.caFiles.clear();
        if (trustTestCa)
            s.caFiles << m_pki.caFile();
        return s;
    }

    // True only if the check ends within 30 seconds and reports it once. wait() counts only
    // signals that arrive after it is called, so a check that emitted finished() inside start()
    // would fail here; even an immediate refusal has to be reported through the event loop.
    static bool runCheck(TUpdateCheck &check, const TUpdateSettings &settings, const QString &running)
    {
        QSignalSpy done(&check, &TUpdateCheck::finished);
        check.start(settings, running);
        return done.wait(30000) && done.count() == 1;
    }

private Q_SLOTS:
    // Runs once before the tests, in this order: certificates, server, keys, then the home whose
    // ini takes the public key. A failed step stops the whole run, since the later ones build on
    // it.
    void initTestCase()
    {
        QVERIFY2(m_pki.ok(), qPrintable(m_pki.log()));
        m_server = std::make_unique<TlsTestServer>(m_pki, QStringLiteral("server"));
        QVERIFY(m_server->listening());
        QString error;
        QVERIFY2(ReleaseSigning::GenerateKeyPair(m_keys.path(), &error), qPrintable(error));
        // The second pair goes into a subfolder because both pairs use the same file names; in the
        // same folder it would overwrite release.key.
        QVERIFY2(ReleaseSigning::GenerateKeyPair(m_keys.filePath("other"), &error), qPrintable(error));
        m_otherKey = m_keys.filePath("other/release.key");
        m_home = std::make_unique<TestHome>(false);
        // This installation trusts the test release key instead of the program's own.
        QSettings ini(m_home->home().iniPath(), QSettings::IniFormat);
        // trimmed() drops a line end that may follow the key text, so the setting holds the key
        // alone.
        ini.setValue("Update/PublicKey", QString::fromLatin1(readFile(m_keys.filePath("release.pub")).trimmed()));
        // QSettings may keep changes in memory; sync() puts them into the file before settings()
        // reads it.
        ini.sync();
    }

    // The result is exactly 1 when a is the newer version, -1 when it is the older and 0 when they
    // are equal; other positive or negative numbers would fail the comparison.
    void compareVersion_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("equal") << "1.2.3.4" << "1.2.3.4" << 0;
        QTest::newRow("missing parts are 0") << "1.2" << "1.2.0.0" << 0;
        // As text "1.10" sorts before "1.9"; as numbers 10 is greater than 9, so the result is 1.
        QTest::newRow("numbers, not text") << "1.10" << "1.9" << 1;
        QTest::newRow("older") << "1.9.9.9" << "2.0" << -1;
        QTest::newRow("newer") << "2.0" << "1.9.9.9" << 1;
        // The "x" counts as 0, which makes 1.x.1 the same as 1.0.1.
        QTest::newRow("non-numeric part is 0") << "1.x.1" << "1.0.1" << 0;
        QTest::newRow("against no version") << "0.0.0.1" << "" << 1;
        // The third part, 9 against 0, would favour a, but the second, 2 against 3, has already
        // decided.
        QTest::newRow("first difference decides") << "1.2.9" << "1.3.0" << -1;
    }

    void compareVersion()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(CompareVersion(a, b), result);
    }

    void exeVersionIsReadFromTheFile()
    {
        // This test program carries the build's stamp like every program of the project.
        QCOMPARE(ReadExeVersion(QCoreApplication::applicationFilePath()), ProgramFileVersion());
        // Three dots mean four parts, the same form to which the shorter stamp below is filled up.
        QCOMPARE(ProgramFileVersion().count(QLatin1Char('.')), 3);

        QTemporaryDir dir;
        // The content is 100 zero bytes, a bare mark with a zero byte, seven x, the mark again
        // with "3.4", and 20 zero bytes. The search must therefore go on after a mark without
        // digits, and the version ends at the first zero byte.
        const QString stamped = dir.filePath("stamped");
        QFile file(stamped);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The mark's own text without digits (as the reading code holds it) is passed over.
        file.write(QByteArray(100, '\0') + FileVersionMark() + '\0' + QByteArray(7, 'x') + FileVersionMark()
                   + "3.4" + QByteArray(20, '\0'));
        file.close();
        QCOMPARE(ReadExeVersion(stamped), QStringLiteral("3.4.0.0"));

        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("no stamp here");
        plain.close();
        // A file without the mark and a file that does not exist both give an empty version, with
        // no separate error.
        QCOMPARE(ReadExeVersion(plain.fileName()), QString());
        QCOMPARE(ReadExeVersion(dir.filePath("missing")), QString());
    }

    // An empty url column means that the host must be refused.
    void updateServiceAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("name") << "updates.example.org" << "https://updates.example.org/update/version";
        QTest::newRow("name and port") << "127.0.0.1:8443" << "https://127.0.0.1:8443/update/version";
        // Only scheme, host and port are taken from a full address; the path "/x" and the query
        // "?y" give way to the fixed service path.
        QTest::newRow("address, path dropped") << "https://h.example/x?y" << "https://h.example/update/version";
        QTest::newRow("plain http refused") << "http://h.example" << "";
        // Blanks alone count as no host.
        QTest::newRow("empty") << "  " << "";
    }

    void updateServiceAddress()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        QString reason;
        const QUrl made = UpdateServiceUrl(host, &reason);
        // A refused host comes back as an invalid QUrl, turned into an empty string here to match
        // the column.
        QCOMPARE(made.isValid() ? made.toString() : QString(), url);
        // The reason is filled exactly when there is no address, so a caller can rely on either
        // one of them.
        QCOMPARE(reason.isEmpty(), !url.isEmpty());
    }

    // The reason column is a piece of text that failure() has to contain. Every string contains
    // the empty one, so in the rows that succeed this column checks nothing.
    void checkDocument_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<Signing>("signing");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("reason");

        QTest::newRow("same version") << documentFor("1.2.3.4", kDigest) << Signing::Good << "1.2.3.4" << true << false << "";
        QTest::newRow("same version, fewer parts") << documentFor("1.2", kDigest) << Signing::Good << "1.2.0.0" << true << false << "";
        QTest::newRow("newer") << documentFor("2.0", kDigest) << Signing::Good << "1.9.9.9" << true << true << "";
        // An older document is no failure: the check succeeds and simply offers nothing.
        QTest::newRow("older") << documentFor("1.9.9.9", kDigest) << Signing::Good << "2.0.0.0" << true << false << "";
        // One character short of a digest. The document is correctly signed, so the refusal has to
        // come from the length check, and its text names the length found.
        QTest::newRow("63-character digest") << documentFor("2.0", QByteArray(63, 'a')) << Signing::Good << "1.0.0.0"
                                             << false << false << "63 characters";
        // The other entry holds a newer version, which must not be used in place of the missing
        // one.
        QTest::newRow("no rori_zizu") << QByteArray("{\"other\": {\"version\": \"2.0\"}}") << Signing::Good
                                      << "1.0.0.0" << false << false << "rori_zizu";
        QTest::newRow("member missing") << QByteArray("{\"rori_zizu\": {\"version\": \"2.0\", \"FileSize\": \"1\","
                                                      " \"notes\": \"\", \"sha256\": \"" + kDigest + "\"}}")
                                        << Signing::Good << "1.0.0.0" << false << false << "\"url\"";
        // This page is properly signed, so the failure must come from parsing and not from the
        // signature. The same goes for the array below, which is valid JSON but has the wrong
        // outer type.
        QTest::newRow("not JSON") << QByteArray("<html>maintenance</html>") << Signing::Good << "1.0.0.0" << false
                                  << false << "not JSON";
        QTest::newRow("array, not object") << QByteArray("[1, 2]") << Signing::Good << "1.0.0.0" << false << false
                                           << "not a JSON object";
        QTest::newRow("bad signature: other key") << documentFor("2.0", kDigest) << Signing::OtherKey << "1.0.0.0"
                                                  << false << false << "signature";
        QTest::newRow("bad signature: not base64") << documentFor("2.0", kDigest) << Signing::NotBase64 << "1.0.0.0"
                                                   << false << false << "signature";
        QTest::newRow("bad signature: other bytes") << documentFor("2.0", kDigest) << Signing::OtherBytes
                                                    << "1.0.0.0" << false << false << "signature";
        QTest::newRow("unsigned") << documentFor("2.0", kDigest) << Signing::None << "1.0.0.0" << false << false
                                  << "404";
        QTest::newRow("numbers read as text")
            << QByteArray("{\"rori_zizu\": {\"version\": 3, \"FileSize\": 12.5, \"url\": \"u\", \"notes\": \"n\","
                          " \"sha256\": \"" + kDigest + "\"}}")
            << Signing::Good << "2.9.9.9" << true << true << "";
        // The raw text has 67 characters, two blanks before the digest and one after; the length
        // counts only after trimming. checkDocument() also expects the capitals to come back in
        // lower case.
        QTest::newRow("digest trimmed, any case") << documentFor("2.0", "  " + QByteArray(64, 'A') + " ")
                                                  << Signing::Good << "1.0" << true << true << "";
    }

    // Publishes the row's document, runs one check and compares the outcome. The failure text is
    // shown when a row goes wrong, as it tells which step refused.
    void checkDocument()
    {
        QFETCH(QByteArray, document);
        QFETCH(Signing, signing);
        QFETCH(QString, running);
        QFETCH(bool, succeeds);
        QFETCH(bool, newer);
        QFETCH(QString, reason);

        publish(document, signing);
        TUpdateCheck check;
        QVERIFY(runCheck(check, settings(*m_server), running));
        QVERIFY2(check.succeeded() == succeeds, qPrintable(check.failure()));
        QCOMPARE(check.offersNewer(), newer);
        QVERIFY2(check.failure().contains(reason), qPrintable(check.failure()));
        if (succeeds) {
            QCOMPARE(check.document().sha256.size(), 64);
            // Equal to its own lower-case form, so the stored digest has been normalised whatever
            // the document held.
            QCOMPARE(check.document().sha256, check.document().sha256.toLower());
        }
        if (QTest::currentDataTag() == QLatin1String("numbers read as text")) {
            QCOMPARE(check.document().version, QStringLiteral("3"));
            QCOMPARE(check.document().fileSize, QStringLiteral("12.5"));
        }
    }

    // The document and signature are those of a passing case; only the public key in the settings
    // differs, so only the key can cause the refusal.
    void pinnedKeyRejectsTestSignatures()
    {
        // Without the installation's PublicKey, only the program's own release key counts.
        publish(documentFor("9.0", kDigest), Signing::Good);
        TUpdateSettings s = settings(*m_server);
        s.publicKey = ReleaseSigning::PinnedPublicKey();
        // Makes sure the pinned key decodes to 32 bytes. A key that could not be decoded would
        // also fail the check, and the test would pass for the wrong reason.
        QCOMPARE(ReleaseSigning::DecodePublicKey(s.publicKey).size(), 32);
        TUpdateCheck check;
        QVERIFY(runCheck(check, s, "1.0"));
        QVERIFY(!check.succeeded());
        QVERIFY2(check.failure().contains("signature"), qPrintable(check.failure()));
    }

    void untrustedServers_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("trustTestCa");
        QTest::newRow("certificate of an unknown authority") << "untrusted" << true;
        QTest::newRow("host name mismatch") << "wrongname" << true;
        QTest::newRow("test authority not trusted") << "server" << false;
    }

    // Each row needs a server of its own, because the certificate is chosen when the server is
    // built. The document is correctly signed and far newer than 1.0, so nothing but the TLS
    // connection can make the check fail.
    void untrustedServers()
    {
        QFETCH(QString, certificate);
        QFETCH(bool, trustTestCa);
        TlsTestServer server(m_pki, certificate);
        QVERIFY(server.listening());
        const QByteArray document = documentFor("9.0", kDigest);
        server.setRoute("/update/version", {200, "OK", document, {}, false});
        server.setRoute("/update/version.sig", {200, "OK", sign(document, m_keys.filePath("release.key")), {}, false});
        TUpdateCheck check;
        QVERIFY(runCheck(check, settings(server, trustTestCa), "1.0"));
        QVERIFY(!check.succeeded());
        QVERIFY(!check.offersNewer());
        // The handshake failed: no request ever reached the server.
        QVERIFY(server.requests().isEmpty());
    }

    // With no host there is nothing to connect to, yet the check must still report its end through
    // finished(), and its message names the setting to fill in.
    void noHostFailsTheCheck()
    {
        TUpdateSettings s = settings(*m_server);
        s.host.clear();
        TUpdateCheck check;
        QVERIFY(runCheck(check, s, "1.0"));
        QVERIFY(!check.succeeded());
        QVERIFY2(check.failure().contains("UpdateHost"), qPrintable(check.failure()));
    }

    void download_data()
    {
        QTest::addColumn<QByteArray>("route");     // where the document points
        QTest::addColumn<QByteArray>("digest");    // the document's digest
        QTest::addColumn<bool>("updaterPresent");
        QTest::addColumn<QString>("error");        // empty: the updater was started
        QTest::addColumn<bool>("packageStays");

        // 300,022 bytes. download() builds the same bytes again, and the two expressions must stay
        // equal, or the digest in "right" would no longer fit what the server sends.
        const QByteArray package = "PK fake package bytes " + QByteArray(300000, 'z');
        const QByteArray right = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
        QTest::newRow("verified") << QByteArray("/pkg.zip") << right << true << "" << true;
        QTest::newRow("digest differing in case only") << QByteArray("/pkg.zip") << right.toUpper() << true << ""
                                                       << true;
        QTest::newRow("redirect followed") << QByteArray("/moved") << right << true << "" << true;
        // The digest has a valid length, so the download runs and only the comparison at its end
        // fails. This is the one row where the package must be deleted.
        QTest::newRow("wrong digest of the download")
            << QByteArray("/pkg.zip") << QByteArray(64, 'b') << true
            << QStringLiteral("مقدار SHA-256 فایل معتبر نیست. بروزرسانی لغو شد") << false;
        // A failed transfer leaves what it wrote (nothing here) on disk.
        QTest::newRow("http error") << QByteArray("/missing.zip") << right << true
                                    << QStringLiteral("خطای HTTP 404: Not Found") << true;
        QTest::newRow("server closed the connection") << QByteArray("/cut.zip") << right << true
                                                      << QStringLiteral("ارتباط با سرور قطع شد.") << true;
        // The download itself is verified; only the start is refused, so the package stays on
        // disk.
        QTest::newRow("updater missing") << QByteArray("/pkg.zip") << right << false
                                         << QStringLiteral("Updater.exe پیدا نشد.") << true;
    }

    // Runs one whole download into a fresh program folder and checks the message, the log, the
    // progress, the file left behind and the start of the updater.
    void download()
    {
        QFETCH(QByteArray, route);
        QFETCH(QByteArray, digest);
        QFETCH(bool, updaterPresent);
        QFETCH(QString, error);
        QFETCH(bool, packageStays);

        const QByteArray package = "PK fake package bytes " + QByteArray(300000, 'z');
        m_server->setRoute("/pkg.zip", {200, "OK", package, {}, false});
        m_server->setRoute("/moved", {302, "Found", {}, "/pkg.zip", false});
        // The same package as /pkg.zip, but with the last field set, so that the server breaks off
        // the connection.
        m_server->setRoute("/cut.zip", {200, "OK", package, {}, true});
        m_server->removeRoute("/missing.zip");

        QTemporaryDir programDir;
        if (updaterPresent) {
            // Opening for writing creates an empty file. That is enough, since the recorded start
            // never runs it.
            QFile updater(UpdaterProgramPath(programDir.path()));
            QVERIFY(updater.open(QIODevice::WriteOnly));
        }
        // An old package from an earlier download is replaced.
        QFile old(UpdatePackagePath(programDir.path()));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old package");
        old.close();

        // Takes the place of the real shell while it exists, so starting the updater only adds an
        // entry to "starts". It must be there before the download begins.
        RecordingShell shell;
        TUpdaterStart target{programDir.path(), programDir.filePath("Rostival"), "2.0", QString::fromLatin1(digest), 4242};
        TUpdateDownload download;
        QStringList log;
        QList<int> percents;
        connect(&download, &TUpdateDownload::log, this, [&log](const QString &line) { log << line; });
        connect(&download, &TUpdateDownload::progress, this, [&percents](int p) { percents << p; });
        QSignalSpy finished(&download, &TUpdateDownload::finished);
        // The server keeps the requests of earlier rows, so only a growing count shows that this
        // download reached it.
        const qsizetype before = m_server->requests().size();
        download.start(m_server->base() + QString::fromLatin1(route), target, QSslCertificate::fromPath(m_pki.caFile()));
        QVERIFY(finished.wait(30000));
        // finished() carries the error text, which is empty after a success.
        QCOMPARE(finished.first().first().toString(), error);
        // The line about the connection comes first in the failing rows too, even when the server
        // answers 404.
        QCOMPARE(log.value(0), QStringLiteral("اتصال به سرور برقرار شد. دانلود آغاز شد..."));
        QCOMPARE(percents.value(0), 0);
        QCOMPARE(QFile::exists(UpdatePackagePath(programDir.path())), packageStays);
        QVERIFY(m_server->requests().size() > before);
        QCOMPARE(m_server->requests().last().userAgent, QByteArray("MyApp-Updater/1.0"));

        if (error.isEmpty()) {
            QCOMPARE(readFile(UpdatePackagePath(programDir.path())), package);
            QCOMPARE(percents.last(), 100);
            // The first line was checked above. The expected digest is logged as the document
            // wrote it, the computed one in lower case, which shows in the row with the capital
            // digest.
            QCOMPARE(log.mid(1), (QStringList{
                "دانلود کامل شد.",
                "Hash مورد انتظار: " + QString::fromLatin1(digest),
                "Hash فایل دانلودشده: " + QString::fromLatin1(digest).toLower(),
                "اعتبارسنجی Hash موفق بود.",
                "دانلود فایل با موفقیت انجام شد. آغاز اجرای بروزرسانی",
                "دانلود و بررسی فایل با موفقیت انجام شد.",
                "اجرای Updater...",
            }));
            QCOMPARE(shell.starts.size(), 1);
            QCOMPARE(shell.starts.first().program, UpdaterProgramPath(programDir.path()));
            // The updater depends on this order of arguments: program, package, version, digest,
            // number. The digest is passed in lower case even if the document had capitals.
            QCOMPARE(shell.starts.first().arguments,
                     (QStringList{programDir.filePath("Rostival"), UpdatePackagePath(programDir.path()), "2.0",
                                  QString::fromLatin1(digest).toLower(), "4242"}));
            QCOMPARE(shell.starts.first().workingDirectory, programDir.path());
        } else {
            // A corrupted or failed download never reaches the updater.
            QVERIFY(shell.starts.isEmpty());
        }
    }

    // The test authority is trusted here, so the host name in the certificate is the only thing
    // wrong.
    void downloadFromAnUntrustedServerFails()
    {
        TlsTestServer server(m_pki, QStringLiteral("wrongname"));
        server.setRoute("/pkg.zip", {200, "OK", "bytes", {}, false});
        QTemporaryDir programDir;
        RecordingShell shell;
        TUpdateDownload download;
        QSignalSpy finished(&download, &TUpdateDownload::finished);
        download.start(server.base() + "/pkg.zip", {programDir.path(), programDir.filePath("Rostival"), "2.0",
                                                    QString(64, 'a'), 1},
                       QSslCertificate::fromPath(m_pki.caFile()));
        QVERIFY(finished.wait(30000));
        // Only the start of the message is compared, because the rest is the network library's own
        // wording.
        QVERIFY2(finished.first().first().toString().startsWith(QStringLiteral("خطا در دانلود: ")),
                 qPrintable(finished.first().first().toString()));
        QVERIFY(server.requests().isEmpty());
        QVERIFY(shell.starts.isEmpty());
    }

    // Removes one obstacle after another, so each call gets one step further. This fixes the order
    // of StartUpdater's checks: package, updater, digest length, then the start itself.
    void verifyAndStartRefusals()
    {
        QTemporaryDir dir;
        QStringList log;
        const auto logLine = [&log](const QString &line) { log << line; };
        // The file is missing in both calls, yet 63 characters give the digest message and 64 the
        // one about the file: the length is checked first.
        QCOMPARE(VerifyDownloadedFile(dir.filePath("app_new.exe"), QString(63, 'a'), logLine),
                 QStringLiteral("مقدار SHA-256 نامعتبر است"));
        QCOMPARE(VerifyDownloadedFile(dir.filePath("app_new.exe"), QString(64, 'a'), logLine),
                 QStringLiteral("File baraye hash peyda nashod: ") + dir.filePath("app_new.exe"));
        QVERIFY(log.isEmpty());

        RecordingShell shell;
        TUpdaterStart start{dir.path(), dir.filePath("Rostival"), "2.0", QString(64, 'a'), 7};
        QCOMPARE(StartUpdater(start, logLine), QStringLiteral("فایل دانلودشده پیدا نشد."));
        // An empty package is enough. StartUpdater looks at the digest's length but does not hash
        // the file again; that is the job of VerifyDownloadedFile.
        QFile package(UpdatePackagePath(dir.path()));
        QVERIFY(package.open(QIODevice::WriteOnly));
        package.close();
        QCOMPARE(StartUpdater(start, logLine), QStringLiteral("Updater.exe پیدا نشد."));
        QFile updater(UpdaterProgramPath(dir.path()));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.close();
        start.sha256 = QString(65, 'a');
        QCOMPARE(StartUpdater(start, logLine), QStringLiteral("مقدار SHA-256 نامعتبر است."));
        start.sha256 = QString(64, 'a');
        // Makes the shell report that the program could not be started.
        shell.answer = [](const RecordingShell::Start &) { return false; };
        QCOMPARE(StartUpdater(start, logLine), QStringLiteral("اجرای Updater ناموفق بود."));
        // Both lines come from the last call: the earlier refusals return before anything is
        // logged, and the lines are written before the start is tried.
        QCOMPARE(log, (QStringList{"دانلود و بررسی فایل با موفقیت انجام شد.", "اجرای Updater..."}));
    }
};

// Creates a QCoreApplication only, which is enough for the event loop and applicationFilePath();
// no display is needed.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
