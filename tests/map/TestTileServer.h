#ifndef TESTTILESERVER_H
#define TESTTILESERVER_H

// A small HTTP tile server on the loopback address for the tile tests:
//   /tiles/Z/X/Y.png   200 with a 256-pixel PNG of tileColor(X, Y)
//   /missing/...       404
//   /junk/...          200 with a body that is no picture
//   /slow/Z/X/Y.png    the /tiles answer after slowDelayMs
//   /moved/Z/X/Y.png   302 to the /tiles address
// Each connection carries one request and is closed after the answer.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

class TestTileServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit TestTileServer(QObject *parent = nullptr);
    ~TestTileServer() override;

    bool start();
    QString baseUrl() const;
    // Refusing: the port stays this server's (bound, so that no other test
    // can take it) but takes no connection, so that every request is
    // refused. serve() listens on it again.
    bool refuse();
    bool serve();
    quint16 port() const { return m_port; }

    static QColor tileColor(int x, int y);

    int requestCount(const QString &path) const { return m_counts.value(path); }
    int totalRequests() const { return m_total; }
    QByteArray lastUserAgent() const { return m_lastUserAgent; }

    int slowDelayMs = 3000;

private:
    void readRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);
    static void send(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body,
                     const QByteArray &extraHeaders = QByteArray());
    static QByteArray tilePng(const QString &path);

    quint16 m_port = 0;
    int m_reserved = -1;
    QHash<QString, int> m_counts;
    int m_total = 0;
    QByteArray m_lastUserAgent;
};

#endif // TESTTILESERVER_H
