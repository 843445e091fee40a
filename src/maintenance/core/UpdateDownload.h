#pragma once
// Fetching an offered update and handing it to the updater: the package is downloaded to
// "app_new.exe" in the program's folder, its SHA-256 is checked against the signed version
// document's, and the updater program beside the main executable is started with the five
// arguments it expects. The window and the command line drive the same steps.
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// "app_new.exe" and the updater program in `programDir`.
QString UpdatePackagePath(const QString &programDir);
QString UpdaterProgramPath(const QString &programDir);

// The lower-case hexadecimal SHA-256 of the file's bytes; throws RostivalError
// ("File baraye hash peyda nashod: " and the path) when the file does not exist.
QString CalculateSHA256(const QString &path);

using TUpdateLog = std::function<void(const QString &)>;

// The downloaded package against the expected digest (letter case aside). A mismatch deletes
// the file. Empty on success, else the error text; `log` receives the progress lines.
QString VerifyDownloadedFile(const QString &packagePath, const QString &expectedSha256, const TUpdateLog &log);

// Starts the updater: main executable, package, version, digest and process id. Empty on
// success (the caller then ends the program), else the error text.
struct TUpdaterStart {
    QString programDir;
    QString mainExecutable;
    QString version;
    QString sha256;
    qint64 processId = 0;
};
QString StartUpdater(const TUpdaterStart &start, const TUpdateLog &log);

// Steps from the download to the start of the updater. `finished` comes once: with an empty
// error when the updater runs (the program should end now), else with the error text.
class TUpdateDownload : public QObject {
    Q_OBJECT
public:
    explicit TUpdateDownload(QObject *parent = nullptr);
    ~TUpdateDownload() override;

    void start(const QString &url, const TUpdaterStart &target, const QList<QSslCertificate> &authorities);
    // Stops a transfer under way; `finished` follows with an error and the updater is not
    // started.
    void cancel();
    bool isRunning() const { return m_reply != nullptr || m_running; }

Q_SIGNALS:
    void log(const QString &text);
    // The bar is reset and shown (0) when the transfer starts; then the received share of an
    // announced length, in percent.
    void progress(int percent);
    void finished(const QString &error);

private:
    // DownloadNewVersion: the body of a GET of the address, written into the package file.
    void DownloadNewVersion(const QString &url);
    void transferDone();
    void finish(const QString &error);

    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QFile *m_file = nullptr;
    QList<QSslCertificate> m_authorities;
    TUpdaterStart m_target;
    QString m_writeError;
    bool m_running = false;
};
