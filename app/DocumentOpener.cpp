#include "DocumentOpener.h"

#include "widgets/ProgressThreadDialog.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

DocumentOpener::DocumentOpener(QObject *context, std::function<void()> onFailure)
    : QObject(context)
    , m_onFailure(std::move(onFailure))
{
    m_watch.setSingleShot(true);
    m_watch.setInterval(kWatchMs);
    // Still running: the opener found an application and waits for it.
    connect(&m_watch, &QTimer::timeout, this, [this]() { conclude(true); });
}

DocumentOpener *DocumentOpener::open(const QString &path, QObject *context, std::function<void()> onFailure)
{
    auto *opener = new DocumentOpener(context, std::move(onFailure));
    opener->start(path);
    return opener;
}

void DocumentOpener::start(const QString &path)
{
    // A local file address built from the path itself, so that blanks and
    // "#" in the name stay part of the file name.
    const QUrl url = QUrl::fromLocalFile(path);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The process has no parent: it is deleted once it has ended, so that
    // neither this object nor its context going ends it.
    auto *process = new QProcess();
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) { conclude(status == QProcess::NormalExit && code == 0); });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            conclude(false);
    });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    m_watch.start();
    process->start(QStringLiteral("xdg-open"), {QString::fromUtf8(url.toEncoded())});
#else
    // Elsewhere the desktop's own call says whether the document opened.
    const bool opened = QDesktopServices::openUrl(url);
    QMetaObject::invokeMethod(this, [this, opened]() { conclude(opened); }, Qt::QueuedConnection);
#endif
}

void DocumentOpener::conclude(bool opened)
{
    if (m_done)
        return;
    m_done = true;
    m_watch.stop();
    emit finished(opened);
    if (!opened && m_onFailure) {
        // What the failure shows waits until no job runs, and goes with
        // the context.
        if (parent())
            CstmForm::ProgressThreadDialog::whenIdle(parent(), m_onFailure);
        else
            m_onFailure();
    }
    deleteLater();
}
