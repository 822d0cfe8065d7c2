/*
 * Shows one pixmap in a scene and lets the mouse zoom and move it. customfitInView works only
 * until a wheel turn or a left press sets m_userActed; no method clears that flag, so a picture
 * set later keeps the user's zoom.
 */
#include "widgets/CamViewer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

namespace CstmForm {

CamViewer::CamViewer(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scene->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    setScene(m_scene);
    // Makes scale() in wheelEvent zoom about the cursor.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

CamViewer::~CamViewer() = default;

void CamViewer::setCamImage(QPixmap &pixmap)
{
    // clear() deletes the old item, so m_item must be replaced before anything uses it.
    m_scene->clear();
    m_item = m_scene->addPixmap(pixmap);
    m_item->setFlag(QGraphicsItem::ItemIsMovable);
    // Forgets the last fit, so that a new picture of the same size is fitted too.
    m_fittedRect = QRectF();
}

void CamViewer::customfitInView()
{
    if (m_userActed)
        return;
    QRectF rect = m_scene->sceneRect();
    rect.setTopLeft(QPointF(0.0, 0.0));
    if (m_item)
        m_item->setPos(0.0, 0.0);
    m_scene->setSceneRect(rect);
    const QRectF items = m_scene->itemsBoundingRect();
    if (items == m_fittedRect && viewport()->size() == m_fittedViewport)
        return;
    fitInView(items, Qt::KeepAspectRatio);
    m_fittedRect = items;
    m_fittedViewport = viewport()->size();
}

void CamViewer::showEvent(QShowEvent *event)
{
    customfitInView();
    QGraphicsView::showEvent(event);
}

void CamViewer::wheelEvent(QWheelEvent *event)
{
    m_userActed = true;
    const double factor = (event->angleDelta().y() / 120) / 10.0 + 1.0;
    // Ten notches back in one event give 0, which would collapse the transform for good.
    if (factor > 0.0) {
        const double f = qBound(0.01, factor, 100.0);
        scale(f, f);
    }
    event->accept();
}

void CamViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_item) {
        m_userActed = true;
        m_item->setCursor(Qt::SizeAllCursor);
    }
    QGraphicsView::mousePressEvent(event);
}

void CamViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_item)
        m_item->setCursor(Qt::ArrowCursor);
    QGraphicsView::mouseReleaseEvent(event);
}

} // namespace CstmForm
