/*
 * Asks the update host for a signed version document and decides whether it offers a newer release
 * than the running one. TUpdateCheck works as a chain on the event loop: start checks the settings
 * and fetches the document, documentArrived fetches its signature, and signatureArrived verifies,
 * parses and compares. Each path ends in fail or succeed, which set the result before emitting
 * finished. The free functions build the URL, the TLS request and the connect timeout, and need no
 * TUpdateCheck.
 */
#include "maintenance/core/UpdateCheck.h"

#include "app/core/Home.h"
#include "maintenance/core/ProgramVersion.h"
#include "maintenance/core/ReleaseSigning.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSslConfiguration>
#include <QTimer>

const char *const kUpdateUserAgent = "MyApp-Updater/1.0";

namespace {
// A member as text: a string as it is, a number as its shortest text.
bool memberText(const QJsonObject &object, const QString &name, QString *text)
{
    const QJsonValue value = object.value(name);
    // A version is better written as a string in the document: the number 1.50 would come out as
    // "1.5". Any other type, null or a missing member gives false.
    if (value.isString()) {
        *text = value.toString();
        return true;
    }
    if (value.isDouble()) {
        *text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    }
    return false;
}

// The reason of a failed transfer: the HTTP status when the server answered with an error,
// else the network's own words.
QString transferFailure(QNetworkReply *reply, bool timedOut)
{
    // Asked first, because a timeout ends in abort(), whose own error text would only speak of a
    // cancelled operation.
    if (timedOut)
        return QStringLiteral("no connection within %1 seconds").arg(UpdateTimeouts::ConnectMs / 1000);
    // Without an answer from the server the attribute is invalid and converts to 0, which leads to
    // the network's error text below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        return QStringLiteral("HTTP %1 %2 from %3")
            .arg(status)
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), reply->url().toString());
    }
    return reply->errorString();
}
} // namespace

bool ReadVersionDocument(const QByteArray &bytes, TVersionDocument *document, QString *reason)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *reason = QStringLiteral("the version document is not JSON: %1").arg(parseError.errorString());
        return false;
    }
    if (!json.isObject()) {
        *reason = QStringLiteral("the version document is not a JSON object");
        return false;
    }
    const QJsonValue product = json.object().value(QStringLiteral("rori_zizu"));
    if (!product.isObject()) {
        *reason = QStringLiteral("the version document has no object \"rori_zizu\"");
        return false;
    }
    const QJsonObject object = product.toObject();
    // Filled apart from the caller's document, which is replaced only once every check has passed.
    TVersionDocument read;
    const QPair<const char *, QString *> members[] = {
        {"version", &read.version}, {"FileSize", &read.fileSize}, {"url", &read.url},
        {"notes", &read.notes},     {"sha256", &read.sha256},
    };
    // All five members are required; the first one missing, in this order, is named in the reason.
    for (const auto &[name, into] : members) {
        if (!memberText(object, QLatin1String(name), into)) {
            *reason = QStringLiteral("\"rori_zizu\" has no text member \"%1\"").arg(QLatin1String(name));
            return false;
        }
    }
    // Trimmed before counting, so blanks around the digest do not spoil its length: SHA-256 has 32
    // bytes, 64 hex digits.
    read.sha256 = read.sha256.trimmed().toLower();
    if (read.sha256.size() != 64) {
        *reason = QStringLiteral("the digest has %1 characters, not 64").arg(read.sha256.size());
        return false;
    }
    *document = read;
    return true;
}

TUpdateSettings TUpdateSettings::fromHome(const AppHome &home)
{
    TUpdateSettings settings;
    settings.host = home.setting(QStringLiteral("UpdateHost")).trimmed();
    const QString ca = home.setting(QStringLiteral("TrustedCaFile")).trimmed();
    // A relative path is taken from the home folder, not the working directory; an absolute one
    // stays as it is.
    if (!ca.isEmpty())
        settings.caFiles << QDir(home.dir()).absoluteFilePath(ca);
    QSettings ini(home.iniPath(), QSettings::IniFormat);
    // A key in the ini file takes the place of the pinned one; a missing or blank entry falls back
    // to it.
    settings.publicKey = ini.value(QStringLiteral("Update/PublicKey")).toString().trimmed();
    if (settings.publicKey.isEmpty())
        settings.publicKey = ReleaseSigning::PinnedPublicKey();
    return settings;
}

QUrl UpdateServiceUrl(const QString &host, QString *reason)
{
    const QString text = host.trimmed();
    if (text.isEmpty()) {
        *reason = QStringLiteral("no update host is set (UpdateHost in Rostival.ini)");
        return {};
    }
    QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        *reason = QStringLiteral("the update host \"%1\" is not a host name or address").arg(text);
        return {};
    }
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        *reason = QStringLiteral("the update host \"%1\" is not reached over https").arg(text);
        return {};
    }
    url.setScheme(QStringLiteral("https"));
    // Host and port are kept from the setting; path, query, fragment and user details are replaced
    // or dropped, whatever was typed there.
    url.setPath(QStringLiteral("/update/version"));
    url.setQuery(QString());
    url.setFragment(QString());
    url.setUserInfo(QString());
    return url;
}

bool LoadCertificateAuthorities(const QStringList &files, QList<QSslCertificate> *authorities, QString *reason)
{
    for (const QString &file : files) {
        const QList<QSslCertificate> read = QSslCertificate::fromPath(file, QSsl::Pem);
        // fromPath returns an empty list both for an unreadable file and for one without a PEM
        // certificate, so one message covers both.
        if (read.isEmpty()) {
            *reason = QStringLiteral("no certificate can be read from %1").arg(file);
            return false;
        }
        *authorities += read;
    }
    return true;
}

QNetworkRequest MakeUpdateRequest(const QUrl &url, const QList<QSslCertificate> &extraAuthorities)
{
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Added to the system's authorities, not put in their place, so hosts with a public
    // certificate still verify.
    if (!extraAuthorities.isEmpty())
        tls.addCaCertificates(extraAuthorities);
    request.setSslConfiguration(tls);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUpdateUserAgent));
    // Redirects are followed, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    // Aborts a transfer that stays silent this long.
    request.setTransferTimeout(UpdateTimeouts::ReadMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

QNetworkReply *GetWithConnectTimeout(QNetworkAccessManager &manager, const QNetworkRequest &request)
{
    QNetworkReply *reply = manager.get(request);
    // As a child of the reply, the timer is destroyed with it and cannot fire on a deleted reply.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] {
        // Set before abort(), which emits finished at once: the handler there reads this property
        // to explain the failure.
        reply->setProperty("connectTimedOut", true);
        reply->abort();
    });
    // Connected: the request went out (after the TLS handshake for https).
    QObject::connect(reply, &QNetworkReply::requestSent, timer, &QTimer::stop);
    // Either of these also proves the connection phase is over, should requestSent not have come
    // first.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    timer->start(UpdateTimeouts::ConnectMs);
    return reply;
}

bool ConnectTimedOut(const QNetworkReply *reply)
{
    return reply->property("connectTimedOut").toBool();
}

// ---------------------------------------------------------------------------------------------

TUpdateCheck::TUpdateCheck(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

TUpdateCheck::~TUpdateCheck()
{
    if (m_reply) {
        // Disconnect before abort(): the finished signal it emits would otherwise run fetch's
        // handler on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void TUpdateCheck::start(const TUpdateSettings &settings, const QString &runningVersion)
{
    if (m_running)
        return;
    // Stays true until fail or succeed runs, also while a failure below waits in the event loop,
    // so a second start in between is ignored.
    m_running = true;
    m_succeeded = false;
    m_offersNewer = false;
    m_failure.clear();
    m_document = {};
    m_documentBytes.clear();
    m_authorities.clear();
    m_runningVersion = runningVersion;

    QString reason;
    m_url = UpdateServiceUrl(settings.host, &reason);
    if (!m_url.isValid()) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this, reason] { fail(reason); });
        return;
    }
    // Checked before any transfer, so a bad key is reported without contacting the host.
    m_publicKey = ReleaseSigning::DecodePublicKey(settings.publicKey);
    if (m_publicKey.isEmpty()) {
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("the release public key is not a base64 Ed25519 key")); });
        return;
    }
    if (!LoadCertificateAuthorities(settings.caFiles, &m_authorities, &reason)) {
        QTimer::singleShot(0, this, [this, reason] { fail(reason); });
        return;
    }
    fetch(m_url, &TUpdateCheck::documentArrived);
}

void TUpdateCheck::fetch(const QUrl &url, void (TUpdateCheck::*next)(const QByteArray &))
{
    m_reply = GetWithConnectTimeout(*m_network, MakeUpdateRequest(url, m_authorities));
    connect(m_reply, &QNetworkReply::finished, this, [this, next] {
        QNetworkReply *reply = m_reply;
        // Cleared before the next step runs, because documentArrived starts another fetch that
        // stores its own reply here. deleteLater keeps the old reply alive for the reads below.
        m_reply = nullptr;
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            fail(transferFailure(reply, ConnectTimedOut(reply)));
            return;
        }
        (this->*next)(reply->readAll());
    });
}

void TUpdateCheck::documentArrived(const QByteArray &bytes)
{
    // Kept byte for byte and not parsed yet: the signature covers these exact bytes.
    m_documentBytes = bytes;
    QUrl signatureUrl = m_url;
    // The document at /update/version has its signature at /update/version.sig.
    signatureUrl.setPath(m_url.path() + QStringLiteral(".sig"));
    fetch(signatureUrl, &TUpdateCheck::signatureArrived);
}

void TUpdateCheck::signatureArrived(const QByteArray &bytes)
{
    // Verification comes before parsing, so m_document is only ever filled from bytes the release
    // key has signed.
    if (!ReleaseSigning::Verify(m_documentBytes, bytes, m_publicKey)) {
        fail(QStringLiteral("the version document's signature does not verify with the release key"));
        return;
    }
    QString reason;
    if (!ReadVersionDocument(m_documentBytes, &m_document, &reason)) {
        fail(reason);
        return;
    }
    m_offersNewer = CompareVersion(m_document.version, m_runningVersion) == 1;
    succeed();
}

void TUpdateCheck::fail(const QString &reason)
{
    // The state is final before the signal, so a connected slot can read the result or start a new
    // check straight away.
    m_running = false;
    m_succeeded = false;
    m_offersNewer = false;
    m_failure = reason;
    Q_EMIT finished();
}

void TUpdateCheck::succeed()
{
    m_running = false;
    // Success means a verified, readable document; whether it is newer is told by m_offersNewer
    // alone.
    m_succeeded = true;
    Q_EMIT finished();
}
