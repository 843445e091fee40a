/*
 * Downloads a new program package into the program's folder, checks its SHA-256 and starts the
 * updater on it. start() stores the target and opens the package file; the reply's signals then
 * drive the work on the event loop, with readyRead writing chunks and finished leading to
 * transferDone, which closes the file, sorts out errors, verifies and launches. The outcome of an
 * accepted start() goes through finish(), where an empty text means success. m_reply and m_file
 * are set only while a transfer runs, and m_writeError carries a disk failure from the chunk
 * handler to transferDone.
 */
#include "maintenance/core/UpdateDownload.h"

#include "common/Errors.h"
#include "common/FileDigest.h"
#include "maintenance/core/UpdateCheck.h"
#include "platform/core/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cmath>

QString UpdatePackagePath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("app_new.exe"));
}

QString UpdaterProgramPath(const QString &programDir)
{
#ifdef Q_OS_WIN
    return QDir(programDir).filePath(QStringLiteral("Updater.exe"));
#else
    return QDir(programDir).filePath(QStringLiteral("Updater"));
#endif
}

QString CalculateSHA256(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw RostivalError(QStringLiteral("File baraye hash peyda nashod: ") + path);
    // An empty digest is treated as a failed read and becomes an exception, so no caller compares
    // against an empty text.
    const QString digest = Sha256OfFile(path);
    if (digest.isEmpty())
        throw RostivalError(QFile(path).errorString());
    return digest;
}

// Only a digest mismatch removes the package. A malformed expected value or an unreadable file
// returns an error and leaves the file where it is.
QString VerifyDownloadedFile(const QString &packagePath, const QString &expectedSha256, const TUpdateLog &log)
{
    const QString expected = expectedSha256.trimmed();
    if (expected.size() != 64)
        return QStringLiteral("مقدار SHA-256 نامعتبر است");
    QString actual;
    try {
        actual = CalculateSHA256(packagePath).trimmed().toLower();
    } catch (const RostivalError &e) {
        return e.message();
    }
    log(QStringLiteral("Hash مورد انتظار: ") + expected);
    log(QStringLiteral("Hash فایل دانلودشده: ") + actual);
    if (actual.compare(expected, Qt::CaseInsensitive) != 0) {
        QFile::remove(packagePath);
        return QStringLiteral("مقدار SHA-256 فایل معتبر نیست. بروزرسانی لغو شد");
    }
    log(QStringLiteral("اعتبارسنجی Hash موفق بود."));
    return {};
}

QString StartUpdater(const TUpdaterStart &start, const TUpdateLog &log)
{
    const QString package = UpdatePackagePath(start.programDir);
    const QString updater = UpdaterProgramPath(start.programDir);
    if (!QFileInfo(package).isFile())
        return QStringLiteral("فایل دانلودشده پیدا نشد.");
    if (!QFileInfo(updater).isFile())
        return QStringLiteral("Updater.exe پیدا نشد.");
    const QString digest = start.sha256.trimmed().toLower();
    // Only the length is tested: the package is not hashed again here, so VerifyDownloadedFile has
    // to pass first, as transferDone arranges.
    if (digest.size() != 64)
        return QStringLiteral("مقدار SHA-256 نامعتبر است.");
    log(QStringLiteral("دانلود و بررسی فایل با موفقیت انجام شد."));
    log(QStringLiteral("اجرای Updater..."));
    // Both paths are made absolute because the updater starts with its own folder as working
    // directory, where a path relative to this process could point elsewhere.
    const QStringList arguments{
        QFileInfo(start.mainExecutable).absoluteFilePath(),
        QFileInfo(package).absoluteFilePath(),
        start.version,
        digest,
        QString::number(start.processId),
    };
    if (!Shell::startProgram(updater, arguments, QFileInfo(updater).absolutePath()))
        return QStringLiteral("اجرای Updater ناموفق بود.");
    return {};
}

// ---------------------------------------------------------------------------------------------

TUpdateDownload::TUpdateDownload(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

TUpdateDownload::~TUpdateDownload()
{
    // Disconnecting comes first: abort() makes the reply emit finished, which would otherwise run
    // transferDone on an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    delete m_file;
}

void TUpdateDownload::start(const QString &url, const TUpdaterStart &target, const QList<QSslCertificate> &authorities)
{
    // A second call during a job is dropped without a signal of its own, so the stored target
    // cannot change under a running transfer.
    if (isRunning())
        return;
    m_running = true;
    m_target = target;
    m_authorities = authorities;
    DownloadNewVersion(url.trimmed());
}

void TUpdateDownload::cancel()
{
    // The aborted reply emits finished, so transferDone does the clean-up and reports the error.
    // Without a reply the call does nothing.
    if (m_reply)
        m_reply->abort();
}

void TUpdateDownload::DownloadNewVersion(const QString &url)
{
    Q_EMIT progress(0);
    const QString target = UpdatePackagePath(m_target.programDir);
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        // Reported through a zero timer, so that finished is emitted from the event loop after
        // start() has returned, as it is for a real transfer.
        QTimer::singleShot(0, this, [this, target] {
            finish(QStringLiteral("خطا در دانلود: ") + QStringLiteral("cannot replace ") + target);
        });
        return;
    }
    delete m_file;
    m_file = new QFile(target);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString why = m_file->errorString();
        delete m_file;
        m_file = nullptr;
        QTimer::singleShot(0, this, [this, why] { finish(QStringLiteral("خطا در دانلود: ") + why); });
        return;
    }
    m_writeError.clear();
    Q_EMIT log(QStringLiteral("اتصال به سرور برقرار شد. دانلود آغاز شد..."));
    m_reply = GetWithConnectTimeout(*m_network, MakeUpdateRequest(QUrl(url), m_authorities));
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // Only a successful answer's body is the package.
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = m_reply->readAll();
        // The body of a redirect or error answer, and whatever arrives after a failed write, is
        // read to empty the buffer and then dropped.
        if (status >= 300 || !m_writeError.isEmpty())
            return;
        // A short write, as on a full disk, ends the transfer. The text is stored before abort()
        // because transferDone reads it; transferDone also deletes m_file, so nothing after
        // abort() may use the file.
        if (m_file->write(bytes) != bytes.size()) {
            m_writeError = m_file->errorString();
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Without an announced length the total is -1 and the bar stays at 0. Otherwise 1 MB of 8
        // MB gives 12.5, rounded to 13.
        if (total > 0)
            Q_EMIT progress(int(std::lround(double(received) * 100.0 / double(total))));
    });
    connect(m_reply, &QNetworkReply::finished, this, &TUpdateDownload::transferDone);
}

void TUpdateDownload::transferDone()
{
    QNetworkReply *reply = m_reply;
    // Cleared at once so that a cancel() from a slot called below finds no reply, while m_running
    // keeps isRunning() true until finish(). deleteLater leaves the local pointer usable for the
    // rest of this method.
    m_reply = nullptr;
    reply->deleteLater();
    // Bytes still buffered in the reply belong to the package too; without them the digest would
    // not match.
    if (reply->error() == QNetworkReply::NoError && m_writeError.isEmpty()) {
        const QByteArray rest = reply->readAll();
        if (m_file->write(rest) != rest.size())
            m_writeError = m_file->errorString();
    }
    // Closed in every case; a partial file stays on disk.
    m_file->close();
    delete m_file;
    m_file = nullptr;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order of these tests picks the message. Qt also sets a reply error for a status of 400
    // and up, so the status goes first; after a failed write the reply reports a cancelled
    // operation, so the write error has to come before the reply's own.
    if (status >= 400) {
        finish(QStringLiteral("خطای HTTP %1: %2")
                   .arg(status)
                   .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }
    if (!m_writeError.isEmpty()) {
        finish(QStringLiteral("خطا در دانلود: ") + m_writeError);
        return;
    }
    if (reply->error() == QNetworkReply::RemoteHostClosedError) {
        finish(QStringLiteral("ارتباط با سرور قطع شد."));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const QString why = ConnectTimedOut(reply)
                                ? QStringLiteral("no connection within %1 seconds").arg(UpdateTimeouts::ConnectMs / 1000)
                                : reply->errorString();
        finish(QStringLiteral("خطا در دانلود: ") + why);
        return;
    }
    Q_EMIT log(QStringLiteral("دانلود کامل شد."));

    const auto logLine = [this](const QString &text) { Q_EMIT log(text); };
    QString error = VerifyDownloadedFile(UpdatePackagePath(m_target.programDir), m_target.sha256, logLine);
    if (!error.isEmpty()) {
        finish(error);
        return;
    }
    Q_EMIT log(QStringLiteral("دانلود فایل با موفقیت انجام شد. آغاز اجرای بروزرسانی"));
    finish(StartUpdater(m_target, logLine));
}

void TUpdateDownload::finish(const QString &error)
{
    // Reset before the signal, so that a slot on finished sees isRunning() false and may start the
    // next download.
    m_running = false;
    Q_EMIT finished(error);
}
