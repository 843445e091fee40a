// The release and update commands as a publisher and an installation use them, against a real
// HTTPS server on 127.0.0.1, and the whole update from end to end: a copy of the command line
// installed with the updater beside it is offered a signed newer version of itself, downloads
// it, starts the updater and ends; the updater replaces the executable, and the new version
// runs and reports its version. (The command line stands in for the main program here: the
// full window program cannot log in unattended; both run the same update code.)
#include "maintenance/core/ProgramVersion.h"
#include "support/CliRun.h"
#include "support/TlsTestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool zipOneFile(const QString &zipPath, const QByteArray &entryName, const QString &file)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    zip_source_t *source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
    const zip_int64_t index = source ? zip_file_add(zip, entryName.constData(), source, 0) : -1;
    if (index < 0) {
        zip_source_free(source);
        zip_discard(zip);
        return false;
    }
    // Deflated as a release would be, at the quickest level.
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return zip_close(zip) == 0;
}

// The executable at `path` with its version stamp set to `version`, as a release build of
// that version would carry it.
bool restamp(const QString &path, const QByteArray &version)
{
    QByteArray bytes = readFile(path);
    const QByteArray mark = FileVersionMark();
    for (qsizetype at = bytes.indexOf(mark); at >= 0; at = bytes.indexOf(mark, at + 1)) {
        const qsizetype start = at + mark.size();
        if (start < bytes.size() && bytes.at(start) >= '0' && bytes.at(start) <= '9') {
            const qsizetype width = FileVersionStampWidth() - mark.size();
            QByteArray slot = version.leftJustified(width, '\0', true);
            bytes.replace(start, width, slot);
            return writeFile(path, bytes);
        }
    }
    return false;
}

CliRun runProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString sha256(const QString &path)
{
    return QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex());
}
} // namespace

class TestUpdateCli : public QObject {
    Q_OBJECT

    TestPki m_pki;
    std::unique_ptr<TlsTestServer> m_server;
    QTemporaryDir m_dir;
    QString m_keys;
    QString m_home;

    // Publishes a document offering `version` at `url` with `digest`, signed with the cli.
    void publish(const QByteArray &version, const QByteArray &url, const QByteArray &digest)
    {
        const QByteArray document = "{\"rori_zizu\": {\"version\": \"" + version + "\", \"FileSize\": \"40 MB\","
                                    " \"url\": \"" + url + "\", \"notes\": \"new\", \"sha256\": \"" + digest + "\"}}";
        const QString path = m_dir.filePath("version");
        QVERIFY(writeFile(path, document));
        const CliRun signing = RunCli({"release", "sign", "--key", m_keys + "/release.key", path});
        QVERIFY2(signing.code == 0, qPrintable(signing.err));
        m_server->setRoute("/update/version", {200, "OK", document, {}, false});
        m_server->setRoute("/update/version.sig", {200, "OK", readFile(path + ".sig"), {}, false});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_pki.ok(), qPrintable(m_pki.log()));
        m_server = std::make_unique<TlsTestServer>(m_pki, QStringLiteral("server"));
        QVERIFY(m_server->listening());

        m_keys = m_dir.filePath("keys");
        const CliRun keygen = RunCli({"release", "keygen", "--out", m_keys});
        QVERIFY2(keygen.code == 0, qPrintable(keygen.err));
        // Owner, group and others' bits: the owner's reading and writing only.
        QCOMPARE(int(QFile::permissions(m_keys + "/release.key") & 0x70FF),
                 int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(QByteArray::fromBase64(readFile(m_keys + "/release.pub").trimmed()).size(), 32);
        // A release key is never overwritten.
        const CliRun again = RunCli({"release", "keygen", "--out", m_keys});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains("exists already"), qPrintable(again.err));

        // An installation that trusts the test release key.
        m_home = m_dir.filePath("home");
        QVERIFY(QDir().mkpath(m_home));
        QSettings ini(m_home + "/Rostival.ini", QSettings::IniFormat);
        ini.setValue("Installation/UpdateHost", m_server->base());
        ini.setValue("Update/PublicKey", QString::fromLatin1(readFile(m_keys + "/release.pub").trimmed()));
        ini.sync();
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString running = ProgramFileVersion();
        QTest::newRow("same version") << running.toLatin1() << 0 << "up to date\n" << "";
        QTest::newRow("newer") << QByteArray("99.0") << 0 << "newer 99.0\n" << "";
        QTest::newRow("older") << QByteArray("0.0.0.1") << 0 << "up to date\n" << "";
    }

    void check()
    {
        QFETCH(QByteArray, offered);
        QFETCH(int, code);
        QFETCH(QString, out);
        publish(offered, "https://127.0.0.1/p.zip", QByteArray(64, 'e'));
        const CliRun run = RunCli({"--home", m_home, "update", "check", "--ca", m_pki.caFile()});
        QVERIFY2(run.code == code, qPrintable(run.err));
        QCOMPARE(run.out, out);
    }

    void failedChecks()
    {
        publish("99.0", "https://127.0.0.1/p.zip", QByteArray(64, 'e'));
        // The test authority is not trusted without --ca.
        CliRun run = RunCli({"--home", m_home, "update", "check"});
        QCOMPARE(run.code, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("The update check failed"), qPrintable(run.err));

        // A signature that does not fit the document.
        m_server->setRoute("/update/version.sig", {200, "OK", QByteArray(88, 'A'), {}, false});
        run = RunCli({"--home", m_home, "update", "check", "--ca", m_pki.caFile()});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("signature"), qPrintable(run.err));

        // --host wins over the installation's host: nothing listens there.
        run = RunCli({"--home", m_home, "update", "check", "--host", "127.0.0.1:1", "--ca", m_pki.caFile()});
        QCOMPARE(run.code, 1);
        QVERIFY(!run.err.isEmpty());

        run = RunCli({"--home", m_home, "update", "frobnicate"});
        QCOMPARE(run.code, 2);
        QVERIFY(RunCli({"update", "--help"}).out.contains("update check [--host URL] [--ca FILE]"));
        QVERIFY(RunCli({"release", "--help"}).out.contains("release keygen --out DIR"));
    }

    void updateFromEndToEnd()
    {
        // An installation: the command line as its main program, the updater beside it.
        const QString install = m_dir.filePath("install");
        const QString temp = m_dir.filePath("tmp");
        QVERIFY(QDir().mkpath(install));
        QVERIFY(QDir().mkpath(temp));
        const QString mainExe = install + "/rostival-cli";
        QVERIFY(QFile::copy(ROSTIVAL_BIN_DIR "/rostival-cli", mainExe));
        QVERIFY(QFile::copy(ROSTIVAL_BIN_DIR "/Updater", install + "/Updater"));
        const QByteArray oldBytes = readFile(mainExe);
        QCOMPARE(ReadExeVersion(mainExe), ProgramFileVersion());

        // The release: the same program stamped 99.1.0.0, packed and described in a signed
        // document.
        const QString staging = m_dir.filePath("staging");
        QVERIFY(QDir().mkpath(staging));
        QVERIFY(QFile::copy(mainExe, staging + "/rostival-cli"));
        QVERIFY(restamp(staging + "/rostival-cli", "99.1.0.0"));
        QCOMPARE(ReadExeVersion(staging + "/rostival-cli"), QStringLiteral("99.1.0.0"));
        const QString package = m_dir.filePath("release.zip");
        QVERIFY(zipOneFile(package, "rostival-cli", staging + "/rostival-cli"));
        m_server->setRoute("/rostival/release.zip", {200, "OK", readFile(package), {}, false});
        publish("99.1.0.0", m_server->base().toLatin1() + "/rostival/release.zip", sha256(package).toUtf8());

        // The running program finds the newer version, downloads it, starts the updater, ends.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", temp);
        const CliRun run = runProgram(mainExe, {"--home", m_home, "update", "install", "--ca", m_pki.caFile()}, env);
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.startsWith("newer 99.1.0.0\n"), qPrintable(run.out));
        QVERIFY2(run.out.endsWith(QStringLiteral("اجرای Updater...\n")), qPrintable(run.out));

        // The updater replaces the executable once the program has ended, removes the
        // package and keeps the old executable as its backup.
        const QString backup = temp + "/QuilmexUpdater/rostival-cli.backup";
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000
               && (ReadExeVersion(mainExe) != QStringLiteral("99.1.0.0") || QFile::exists(install + "/app_new.exe")))
            QTest::qWait(100);
        QCOMPARE(ReadExeVersion(mainExe), QStringLiteral("99.1.0.0"));
        QVERIFY(!QFile::exists(install + "/app_new.exe"));
        QVERIFY(!QFile::exists(mainExe + ".new"));
        QCOMPARE(readFile(backup), oldBytes);
        QVERIFY(QFile::permissions(mainExe) & QFileDevice::ExeOwner);

        // The new version runs and reports its version; it has nothing newer to install.
        const CliRun version = runProgram(mainExe, {"--version"});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, QStringLiteral("rostival-cli 99.1.0.0\n"));
        const CliRun again = runProgram(mainExe, {"--home", m_home, "update", "check", "--ca", m_pki.caFile()});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QCOMPARE(again.out, QStringLiteral("up to date\n"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateCli)
#include "tst_update_cli.moc"
