#ifndef MODALHIDEGUARD_H
#define MODALHIDEGUARD_H

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QVector>

class QWindow;

// Keeps the closing of modal windows free of X errors.
//
// When a modal window is hidden, Qt's X11 platform looks for the window under
// the pointer to give the window behind an enter event: it walks down from the
// root window through the windows at that point. A reparenting window manager
// destroys the frame of the window just hidden at the same moment, so the walk
// often names that frame after it has gone, and the X server answers
// "QXcbConnection: XCB error: 3 (BadWindow)" (TranslateCoords). Every message
// box closed with the mouse and every progress dialog that closes itself
// under the pointer raises it.
//
// The guard takes the modality off a modal window once Qt has released the
// windows it blocked and before the window is unmapped, so that the walk is
// not made; the modality comes back as soon as the window is hidden. Nothing
// else changes: the blocked windows are released as before, and the pointer's
// next move gives them their enter event.
class ModalHideGuard : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(ModalHideGuard)

public:
    // Installs the guard on the application, once; only the X11 platform
    // needs it.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void visibilityChanged(bool visible);

private:
    ModalHideGuard() = default;

    // Modal windows on their way to hidden, and those whose modality the
    // guard took off, with the modality to give back.
    QVector<QPointer<QWindow>> m_hiding;
    QVector<QPair<QPointer<QWindow>, int>> m_lifted;
};

#endif // MODALHIDEGUARD_H
