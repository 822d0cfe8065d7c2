#ifndef DOCUMENTOPENER_H
#define DOCUMENTOPENER_H

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Opens a local document (the manual, a pass map) with the desktop's
// default application and tells when that failed. The desktop's opener
// (xdg-open) is started as a process of its own and watched: it failing to
// start, or ending with a failure, within the watch time is a failure. The
// desktop's own open call cannot say so, since it counts an opener that has
// started as success, also one that then finds no application ("no method
// available"). Nothing waits on the GUI thread: the outcome arrives later,
// through the event loop. The opener object lives until it knows the
// outcome (or the watch time is over) and then goes by itself; the
// opener's process lives on until it ends, whether or not it is watched,
// so that the application it starts is never cut off.
class DocumentOpener : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DocumentOpener)

public:
    // How long a still running opener is watched for a failure, in ms: it
    // fails within moments when it finds no application, and may run as
    // long as the application it started when it finds one.
    static constexpr int kWatchMs = 15000;

    // Starts opening path; onFailure runs on the GUI thread when it could
    // not be opened, and not while a job of the progress runner runs.
    // The opener is a child of context, and nothing is reported once
    // context has gone.
    static DocumentOpener *open(const QString &path, QObject *context, std::function<void()> onFailure);

signals:
    // The outcome, once: false when the document could not be opened.
    void finished(bool opened);

private:
    DocumentOpener(QObject *context, std::function<void()> onFailure);
    void start(const QString &path);
    void conclude(bool opened);

    std::function<void()> m_onFailure;
    QTimer m_watch;
    bool m_done = false;
};

#endif // DOCUMENTOPENER_H
