#include "ModalHideGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

void ModalHideGuard::install()
{
    static ModalHideGuard *guard = nullptr;
    if (guard || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    guard = new ModalHideGuard();
    guard->setParent(qApp);
    qApp->installEventFilter(guard);
}

bool ModalHideGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWindowType())
        return false;
    auto *window = static_cast<QWindow *>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Qt announces a hide (visibleChanged) before it releases the windows
        // that a modal window blocks.
        if (window->isModal())
            connect(window, &QWindow::visibleChanged, this, &ModalHideGuard::visibilityChanged, Qt::UniqueConnection);
        break;
    case QEvent::WindowUnblocked:
        // Sent while Qt releases the blocked windows, after the hiding window
        // has left the list of modal windows and before it is unmapped.
        for (const QPointer<QWindow> &hiding : qAsConst(m_hiding)) {
            if (hiding && hiding->isModal()) {
                m_lifted.append(qMakePair(hiding, int(hiding->modality())));
                hiding->setModality(Qt::NonModal);
            }
        }
        m_hiding.clear();
        break;
    case QEvent::Hide:
        m_hiding.removeAll(window);
        for (int i = m_lifted.size() - 1; i >= 0; --i) {
            if (!m_lifted.at(i).first) {
                m_lifted.removeAt(i);
            } else if (m_lifted.at(i).first == window) {
                window->setModality(Qt::WindowModality(m_lifted.at(i).second));
                m_lifted.removeAt(i);
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void ModalHideGuard::visibilityChanged(bool visible)
{
    auto *window = qobject_cast<QWindow *>(sender());
    if (!visible && window && window->isModal() && !m_hiding.contains(window))
        m_hiding.append(window);
}
