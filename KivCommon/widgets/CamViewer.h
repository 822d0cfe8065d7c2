#ifndef CSTMFORM_CAMVIEWER_H
#define CSTMFORM_CAMVIEWER_H

#include <QGraphicsView>
#include <QRectF>
#include <QSize>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QPixmap;

namespace CstmForm {

// One camera picture of an FTS observation point. The picture is fitted into
// the view, keeping its aspect ratio, until the user zooms with the wheel or
// presses on it; from then on the view keeps the user's zoom and position.
class CamViewer : public QGraphicsView
{
    Q_OBJECT
    Q_DISABLE_COPY(CamViewer)

public:
    explicit CamViewer(QWidget *parent = nullptr);
    ~CamViewer() override;

    // Replaces whatever the scene holds by the picture (movable); neither
    // fits nor resets the user's action.
    void setCamImage(QPixmap &pixmap);
    // Fits the picture into the view, unless the user acted.
    void customfitInView();

    bool userActed() const { return m_userActed; }
    QGraphicsPixmapItem *pictureItem() const { return m_item; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QGraphicsScene *m_scene;
    QGraphicsPixmapItem *m_item = nullptr;
    bool m_userActed = false;
    // What the last fit was made for: a fit is repeated only when the view
    // or the picture changed, so that repeated calls do not repaint.
    QSize m_fittedViewport;
    QRectF m_fittedRect;
};

} // namespace CstmForm

#endif // CSTMFORM_CAMVIEWER_H
