/*
 * Gives a test real TLS connections to succeed or fail against. TestPki makes the keys and
 * certificates, and TlsTestServer loads one of them by name and listens on a free port. Sockets
 * live in the server's own thread, while the test's thread sets routes and reads the recorded
 * requests; a mutex guards what the two share. A test should check ok() and listening() first,
 * since failures in the constructors are only reported there.
 */
#pragma once
// A small HTTPS server on 127.0.0.1 for the update tests, with a certificate authority and
// certificates made by openssl in a temporary folder: one for 127.0.0.1/localhost signed by
// the test authority, one for another name signed by it, and one signed by an authority the
// client does not know. The server answers GETs from a table of paths in a thread of its own,
// so a test may block (waiting for a program it started) while the server answers.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>

#include <memory>

// The certificates of one test run.
class TestPki {
public:
    // The chain stops at the first failure, and both authorities are made before the certificates
    // they sign. What openssl printed for the failed step is then in log().
    TestPki()
    {
        const QString d = m_dir.path();
        m_ok = run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", d + "/ca.key", "-out", d + "/ca.pem", "-days", "2", "-subj", "/CN=Rostival Test CA"})
               && run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", d + "/other-ca.key", "-out", d + "/other-ca.pem", "-days", "2", "-subj",
                       "/CN=Unknown Test CA"})
               && issue("server", "IP:127.0.0.1,DNS:localhost", "ca") && issue("wrongname", "DNS:wrong.invalid", "ca")
               && issue("untrusted", "IP:127.0.0.1,DNS:localhost", "other-ca");
    }
    bool ok() const { return m_ok; }
    const QString &log() const { return m_log; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString caFile() const { return path(QStringLiteral("ca.pem")); }

private:
    bool run(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        // A program that cannot be started also ends up here, as waitForFinished() returns false
        // for it. In that case the log may stay empty.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            m_log += QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }
    // Makes a key and a signing request, then has the authority `ca` sign it. The files are named
    // after `name`, which is how the server finds its .pem and .key.
    bool issue(const QString &name, const QString &altNames, const QString &ca)
    {
        const QString d = m_dir.path();
        QFile ext(d + "/" + name + ".ext");
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        // The names a client compares with the host go into an extension file that is handed to
        // the signing step; the subject holds only `name`.
        ext.write("subjectAltName=" + altNames.toLatin1() + "\nextendedKeyUsage=serverAuth\n");
        ext.close();
        return run({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    d + "/" + name + ".key", "-out", d + "/" + name + ".csr", "-subj", "/CN=" + name})
               && run({"x509", "-req", "-in", d + "/" + name + ".csr", "-CA", d + "/" + ca + ".pem", "-CAkey",
                       d + "/" + ca + ".key", "-CAcreateserial", "-out", d + "/" + name + ".pem", "-days", "2",
                       "-extfile", d + "/" + name + ".ext"});
    }

    // Removes the keys and certificates with the object, so a TestPki must outlive any use of its
    // paths.
    QTemporaryDir m_dir;
    QString m_log;
    bool m_ok = false;
};

class TlsTestServer {
public:
    // With cutShort or stall the length header still gives the full size: for a body of 10 bytes
    // it says 10 and 5 are sent. The client sees a broken download in the first case and has to
    // time out in the second.
    struct Reply {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QByteArray location;   // a redirect's target
        bool cutShort = false; // announce the whole body, send half, close
        bool stall = false;    // announce the whole body, send half, then nothing more
    };
    struct Request {
        QByteArray path;
        QByteArray userAgent;
    };

    // `certificate` names a certificate of `pki` ("server", "wrongname", "untrusted").
    TlsTestServer(const TestPki &pki, const QString &certificate)
    {
        QFile cert(pki.path(certificate + ".pem"));
        QFile key(pki.path(certificate + ".key"));
        // Returning here leaves the thread unstarted and the port 0, so listening() is false and
        // the destructor has nothing to stop.
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return;
        m_tls = QSslConfiguration::defaultConfiguration();
        m_tls.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
        m_tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
        // The server asks the client for no certificate; checking the server's certificate is the
        // client's part.
        m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_tls.setProtocol(QSsl::TlsV1_2OrLater);

        m_thread.start();
        // An object that lives in the server thread, so calls invoked on it run there. The
        // blocking call returns after listen() has finished, so the port is already set when the
        // constructor ends.
        m_context = std::make_unique<QObject>();
        m_context->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_context.get(), [this] { listen(); }, Qt::BlockingQueuedConnection);
    }
    ~TlsTestServer()
    {
        if (m_thread.isRunning()) {
            // The server is deleted in the thread it lives in, and the sockets it owns go with it,
            // stalled ones included. Only then is the thread told to quit; the other way round,
            // this blocking call would never return.
            QMetaObject::invokeMethod(
                m_context.get(), [this] { delete m_server; m_server = nullptr; }, Qt::BlockingQueuedConnection);
            m_thread.quit();
            m_thread.wait();
            m_context.reset(); // its thread has ended
        }
    }

    bool listening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

    // Routes may be set or replaced while the server runs; a request takes the reply that stands
    // at the moment it is handled.
    void setRoute(const QByteArray &path, const Reply &reply)
    {
        QMutexLocker lock(&m_mutex);
        m_routes.insert(path, reply);
    }
    void removeRoute(const QByteArray &path)
    {
        QMutexLocker lock(&m_mutex);
        m_routes.remove(path);
    }
    // Returns a copy taken under the lock, so the caller can go through it while more requests
    // arrive.
    QList<Request> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    void listen()
    {
        // Created here and not in the constructor so that the server belongs to the thread that
        // runs its events.
        m_server = new QSslServer;
        m_server->setSslConfiguration(m_tls);
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, m_server, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system choose a free port, so test runs side by side do not collide. If
        // listening fails, m_port stays 0.
        if (m_server->listen(QHostAddress(QHostAddress::LocalHost), 0))
            m_port = m_server->serverPort();
    }

    void serve(QTcpSocket *socket)
    {
        // Shared by the calls of the handler below, because a request may arrive in several
        // pieces. It is freed with the connection when the socket is deleted.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A blank line ends the headers; until it has arrived the handler only collects. A
            // request body is not read, which suits GETs.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            // "GET /a HTTP/1.1" gives "/a" as the second part. value() returns an empty array for
            // a missing part, so a malformed line becomes a request with an empty path.
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            Request request{requestLine.value(1), {}};
            for (const QByteArray &line : lines) {
                if (line.toLower().startsWith("user-agent:"))
                    request.userAgent = line.mid(11).trimmed();
            }
            // Stands for a path without a route. The lock covers just the recording and the
            // lookup, and the reply is copied, so a route changed during sending does not affect
            // it.
            Reply reply{404, "Not Found", "no such file", {}, false};
            {
                QMutexLocker lock(&m_mutex);
                m_requests << request;
                reply = m_routes.value(request.path, reply);
            }
            buffer->clear();
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            if (!reply.location.isEmpty())
                head += "Location: " + reply.location + "\r\n";
            head += "Connection: close\r\n\r\n";
            socket->write(head);
            const bool half = reply.cutShort || reply.stall;
            socket->write(half ? reply.body.left(reply.body.size() / 2) : reply.body);
            socket->flush();
            // disconnectFromHost() sends what is still waiting before it closes. A stalled
            // connection stays open until the client leaves or the server is deleted.
            if (!reply.stall)
                socket->disconnectFromHost();
        });
    }

    QSslConfiguration m_tls;
    QThread m_thread;
    std::unique_ptr<QObject> m_context;
    QSslServer *m_server = nullptr;
    quint16 m_port = 0;
    // Guards m_routes and m_requests. It is mutable so that the const requests() can lock it.
    mutable QMutex m_mutex;
    QHash<QByteArray, Reply> m_routes;
    QList<Request> m_requests;
};
