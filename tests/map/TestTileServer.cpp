/*
 * Answers HTTP requests on the loopback address and counts them by path. A new connection becomes
 * a child of the server; readRequest() gathers its bytes until the header is complete, answer()
 * picks the reply by the path's prefix, and send() writes it and closes the connection. start()
 * has to come first, because the port it stores serves baseUrl(), refuse() and serve(). While
 * requests are refused, a plain socket in m_reserved holds that port.
 */
#include "TestTileServer.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

TestTileServer::TestTileServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket *socket = nextPendingConnection()) {
            // refuse() finds open connections among the server's direct children, so each socket
            // must be one.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TestTileServer::~TestTileServer()
{
    // The descriptor is no QObject, so nothing else closes it.
    if (m_reserved >= 0)
        ::close(m_reserved);
}

bool TestTileServer::start()
{
    if (!listen(QHostAddress::LocalHost, 0))
        return false;
    // Port 0 lets the system choose a free port. It is stored because serverPort() gives 0 once
    // the server has closed.
    m_port = serverPort();
    return true;
}

QString TestTileServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool TestTileServer::refuse()
{
    if (m_reserved >= 0)
        return true;
    close();
    // A request accepted before the refusal is not answered either: the
    // client sees its connection fail like the ones that follow.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly))
        socket->abort();
    m_reserved = ::socket(AF_INET, SOCK_STREAM, 0);
    // As the listening socket had it, so that connections of the last round
    // waiting out their close on this port do not stand in the way.
    const int on = 1;
    if (m_reserved >= 0)
        ::setsockopt(m_reserved, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_reserved < 0 || ::bind(m_reserved, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return false;
    return true;
}

bool TestTileServer::serve()
{
    // The reserving socket must let go of the port before listen() can take it.
    if (m_reserved >= 0) {
        ::close(m_reserved);
        m_reserved = -1;
    }
    return isListening() || listen(QHostAddress::LocalHost, m_port);
}

QColor TestTileServer::tileColor(int x, int y)
{
    // The remainder keeps each part within 0..255: x = 5 gives 220, x = 6 gives 260 % 256 = 4.
    // Columns repeat after 32 and rows after 128.
    return QColor((40 * x + 20) % 256, (70 * y + 30) % 256, 200);
}

void TestTileServer::readRequest(QTcpSocket *socket)
{
    // A request may arrive in pieces, so the text so far is kept on the socket and the end of the
    // header is sought in the whole.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const int end = request.indexOf("\r\n\r\n");
    if (end < 0 || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> lines = request.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QString path = QString::fromLatin1(requestLine.value(1));
    for (const QByteArray &line : lines) {
        // Header names ignore case, so a lower-case copy is compared while the value is cut from
        // the original line.
        if (line.toLower().startsWith("user-agent:"))
            m_lastUserAgent = line.mid(int(qstrlen("user-agent:"))).trimmed();
    }
    // Counted before the answer, so delayed, failed and redirected requests count too.
    m_counts[path] += 1;
    ++m_total;
    answer(socket, path);
}

QByteArray TestTileServer::tilePng(const QString &path)
{
    // The pattern is anchored only at the end, so the /slow/ and /tiles/ paths both match. The
    // zoom does not affect the colour.
    static const QRegularExpression pattern(QStringLiteral("/(\\d+)/(\\d+)/(\\d+)\\.png$"));
    const QRegularExpressionMatch m = pattern.match(path);
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(tileColor(m.captured(2).toInt(), m.captured(3).toInt()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void TestTileServer::answer(QTcpSocket *socket, const QString &path)
{
    if (path.startsWith(QLatin1String("/tiles/"))) {
        send(socket, 200, "OK", tilePng(path), "Content-Type: image/png\r\n");
    } else if (path.startsWith(QLatin1String("/missing/"))) {
        send(socket, 404, "Not Found", "no such tile");
    } else if (path.startsWith(QLatin1String("/junk/"))) {
        send(socket, 200, "OK", "this body is no picture at all", "Content-Type: image/png\r\n");
    } else if (path.startsWith(QLatin1String("/moved/"))) {
        QString target = path;
        target.replace(0, int(qstrlen("/moved/")), QStringLiteral("/tiles/"));
        send(socket, 302, "Found", QByteArray(), "Location: " + target.toLatin1() + "\r\n");
    } else if (path.startsWith(QLatin1String("/slow/"))) {
        // The client may give up during the delay and the socket be deleted; the guard is then
        // null and nothing is sent.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(slowDelayMs, this, [guard, path]() {
            if (guard)
                send(guard, 200, "OK", tilePng(path), "Content-Type: image/png\r\n");
        });
    } else {
        send(socket, 404, "Not Found", QByteArray());
    }
}

void TestTileServer::send(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body,
                          const QByteArray &extraHeaders)
{
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    reply += extraHeaders;
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    reply += body;
    socket->write(reply);
    // Unlike abort(), this lets the bytes still waiting go out before the connection closes.
    socket->disconnectFromHost();
}
