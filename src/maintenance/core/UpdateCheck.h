#pragma once
// Asking the update service whether a newer version exists. The service answers
// "/update/version" with a JSON version document and "/update/version.sig" with a detached
// Ed25519 signature over the document's exact bytes; only a document signed with the
// release key is read, and only a version newer than the running one is offered.
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

class AppHome;
class QNetworkAccessManager;
class QNetworkReply;

// The member "rori_zizu" of the version document, each value as text.
struct TVersionDocument {
    QString version;
    QString fileSize;
    QString url;
    QString notes;
    QString sha256; // trimmed and in lower case
};

// Reads a version document: a JSON object with the object "rori_zizu" holding "version",
// "FileSize", "url", "notes" and "sha256" (strings, or numbers read as their text), whose
// digest, trimmed, is 64 characters long. False with `reason` set otherwise.
bool ReadVersionDocument(const QByteArray &bytes, TVersionDocument *document, QString *reason);

// Where to ask and whom to trust, from Rostival.ini: UpdateHost and TrustedCaFile of
// [Installation], PublicKey of [Update] (the pinned release key when absent).
struct TUpdateSettings {
    QString host;
    QStringList caFiles;
    QString publicKey;

    static TUpdateSettings fromHome(const AppHome &home);
};

// https://HOST/update/version from the update host setting ("name", "name:port" or an https
// address, whose path is ignored). An invalid URL with `reason` set for anything else.
QUrl UpdateServiceUrl(const QString &host, QString *reason);

// The certificate authorities in `files` (PEM), added to the system's for update traffic.
bool LoadCertificateAuthorities(const QStringList &files, QList<QSslCertificate> *authorities, QString *reason);

// A GET of `url` as the updater asks: TLS 1.2 or later with the peer's certificate and name
// verified against the system's authorities plus `extraAuthorities`, its user agent, redirects
// followed (never from https to plain http), a read time-out.
QNetworkRequest MakeUpdateRequest(const QUrl &url, const QList<QSslCertificate> &extraAuthorities);

// Sends `request` and aborts it when no connection is made within the connect time-out
// (ConnectTimedOut tells afterwards). The reply belongs to the caller.
QNetworkReply *GetWithConnectTimeout(QNetworkAccessManager &manager, const QNetworkRequest &request);
bool ConnectTimedOut(const QNetworkReply *reply);

namespace UpdateTimeouts {
constexpr int ConnectMs = 10000;
constexpr int ReadMs = 60000;
}

extern const char *const kUpdateUserAgent;

// One check: fetch, verify, read, compare. Runs on the event loop; `finished` follows start()
// once, whatever the outcome.
class TUpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit TUpdateCheck(QObject *parent = nullptr);
    ~TUpdateCheck() override;

    void start(const TUpdateSettings &settings, const QString &runningVersion);
    bool isRunning() const { return m_running; }

    // After `finished`: true when the document was fetched and passed every check.
    bool succeeded() const { return m_succeeded; }
    // Why the check failed, in a line for a log or the command line.
    const QString &failure() const { return m_failure; }
    const TVersionDocument &document() const { return m_document; }
    // True when the document offers a version newer than the running one.
    bool offersNewer() const { return m_offersNewer; }
    const QList<QSslCertificate> &authorities() const { return m_authorities; }

Q_SIGNALS:
    void finished();

private:
    void fetch(const QUrl &url, void (TUpdateCheck::*next)(const QByteArray &));
    void documentArrived(const QByteArray &bytes);
    void signatureArrived(const QByteArray &bytes);
    void fail(const QString &reason);
    void succeed();

    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QUrl m_url;
    QByteArray m_publicKey;
    QString m_runningVersion;
    QByteArray m_documentBytes;
    QList<QSslCertificate> m_authorities;
    bool m_running = false;
    bool m_succeeded = false;
    bool m_offersNewer = false;
    QString m_failure;
    TVersionDocument m_document;
};
