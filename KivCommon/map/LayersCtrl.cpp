/*
 * Stacks raster overlays and observation points on a global canvas and shows the part the tile
 * grid displays. The add operations paint into the set given by target(), while display and clicks
 * use m_held; beginFill and endFill let a new set be built apart and then swapped in. Adding does
 * not repaint: viewLayerSlot has to run to cut the canvas into m_view and draw the pins on it.
 * paintEvent then copies m_view to the screen, shifted by m_scrollOffset during a drag.
 */
#include "map/LayersCtrl.h"

#include "map/CanvasCutter.h"
#include "map/LayerLoad.h"
#include "map/MapBillboard.h"
#include "map/PageBuffer.h"
#include "map/ParallelRows.h"
#include "map/PointLayer.h"
#include "map/RasterLayer.h"
#include "map/ReferenceMap.h"
#include "map/TileGrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace TalirLayer {

namespace {
constexpr int kCanvasWidth = RasterLayer::kGridWidth;
constexpr int kCanvasHeight = RasterLayer::kGridHeight;
// In a widget narrower or lower than this, ctrlSubWindows hides the billboard and the reference
// map.
constexpr int kMinOverlayWidth = 380;
constexpr int kMinOverlayHeight = 300;

// A canvas filled with transparent black.
QImage blankCanvas()
{
    // The pages stay untouched until an overlay paints them.
    QImage canvas = PageBuffer::zeroImage(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
    // If PageBuffer cannot supply the image, an ordinary one is used, which has to be cleared
    // explicitly.
    if (canvas.isNull()) {
        canvas = QImage(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(0);
    }
    return canvas;
}
} // namespace

LayersCtrl::LayersCtrl(TalirMap::TileGrid *grid)
    : QWidget(grid)
    , m_grid(grid)
    , m_colorBar(nullptr)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setGeometry(0, 0, grid->GetMapDispWidth(), grid->GetMapDispHeight());
    show();
    initLayers();
}

LayersCtrl::~LayersCtrl() = default;

void LayersCtrl::initLayers()
{
    m_view = QImage();
    m_held.rasterCount = 0;
    resetRasterLayer();

    // viewLayerSlot dereferences m_billboard, so the grid must not emit this signal before the
    // billboard is created just below.
    connect(m_grid, &TalirMap::TileGrid::TileGridUpdated, this, &LayersCtrl::viewLayerSlot);

    m_billboard = new TalirMap::MapBillboard(this);
    m_billboard->InitWidgets(m_grid);
    m_billboard->setWindowFlags(m_billboard->windowFlags() | Qt::FramelessWindowHint);
    m_scaleShown = true;

    m_refMap = new TalirMap::ReferenceMap(this);
    m_refMap->setMap(m_grid->getMapInfo()->mapType);
    m_refMap->setWindowFlags(m_refMap->windowFlags() | Qt::FramelessWindowHint);
    m_refMap->SetDispRect(m_grid->GetDispWorldRect());
    m_refMapShown = true;

    connect(m_grid, &TalirMap::TileGrid::updateDispRange, this, &LayersCtrl::updateDispRangeSlot);
    connect(m_grid, &TalirMap::TileGrid::updateScrollPos, this, &LayersCtrl::updateScrollPosSlot);
    connect(m_refMap, &TalirMap::ReferenceMap::UpdateMap, this, &LayersCtrl::UpdateMapSlot);

    // The colour bar is a member, not a heap object. It is destroyed before the QWidget base
    // deletes its remaining children, so giving it a parent does not lead to a second deletion.
    m_colorBar.setParent(this);
    m_colorBar.hide();
    m_colorBar.setWindowFlags(m_colorBar.windowFlags() | Qt::FramelessWindowHint);
    m_colorBar.SetMapBarFlag(true);
    m_colorBar.MakeLegendImage(1);
    m_colorBarShown = false;

    connect(m_grid, &TalirMap::TileGrid::CursorPosChanged, m_billboard,
            &TalirMap::MapBillboard::cursorPosTrackingSlot);
    connect(m_grid, &TalirMap::TileGrid::CursorPosCleared, m_billboard,
            &TalirMap::MapBillboard::cursorPosClearSlot);

    // Move events are wanted even while no button is pressed.
    setAttribute(Qt::WA_MouseTracking);
    ctrlSubWindows();
}

// Replaces the held canvas only; a set being filled and the point layers are not touched.
void LayersCtrl::resetRasterLayer()
{
    m_held.canvas = blankCanvas();
}

// Until endFill, m_held stays as it is, so repaints keep showing the old overlays. A second
// beginFill discards what the first one collected.
void LayersCtrl::beginFill()
{
    m_fill = std::make_unique<Overlays>();
    m_fill->canvas = blankCanvas();
}

// Without an open fill this does nothing. The old canvas and point layers are replaced together,
// which ends the life of any PointLayer obtained from GetPointItems. The new set appears at the
// next viewLayerSlot.
void LayersCtrl::endFill()
{
    if (!m_fill)
        return;
    m_held = std::move(*m_fill);
    m_fill.reset();
}

void LayersCtrl::clearLayer()
{
    m_held.rasterCount = 0;
    resetRasterLayer();
    m_held.pointLayers.clear();
    viewLayerSlot();
}

bool LayersCtrl::addMappedImage(const QString &redPath, const QString &greenPath, const QString &bluePath,
                                const tag_RGBColor &color, const ImgDataType &type)
{
    // Loading into a local layer first means that a failure leaves the canvas and the raster count
    // unchanged.
    RasterLayer layer;
    if (!LayerLoad::rgb(redPath, greenPath, bluePath, color, type).loadInto(layer))
        return false;
    Overlays &to = target();
    layer.DrawItem(&to.canvas);
    ++to.rasterCount;
    return true;
}

bool LayersCtrl::addMappedImage(const QString &path, QVector<tag_ColorCode> &palette, const ImgDataType &type)
{
    RasterLayer layer;
    if (!LayerLoad::palette(path, palette, type).loadInto(layer))
        return false;
    Overlays &to = target();
    layer.DrawItem(&to.canvas);
    ++to.rasterCount;
    return true;
}

// Loads and paints in one go from the description, whereas addLoaded uses the colours that load()
// prepared beforehand.
bool LayersCtrl::addOverlay(LayerLoad &overlay)
{
    switch (overlay.kind()) {
    case LayerLoad::Rgb:
        return addMappedImage(overlay.paths().at(0), overlay.paths().at(1), overlay.paths().at(2), overlay.rgbColor(),
                              overlay.type());
    case LayerLoad::Palette:
        return addMappedImage(overlay.paths().at(0), overlay.palette(), overlay.type());
    case LayerLoad::Points:
        return addObsPoints(overlay.latitudes(), overlay.longitudes(), overlay.prodIndex());
    default:
        return false;
    }
}

// Points carry no picture and go straight to addObsPoints. Call order is stacking order, because
// later colours overwrite earlier ones.
bool LayersCtrl::addLoaded(LayerLoad &load)
{
    if (!load.isLoaded())
        return false;
    if (load.kind() == LayerLoad::Points)
        return addObsPoints(load.latitudes(), load.longitudes(), load.prodIndex());
    const QImage &colours = load.colours();
    Overlays &to = target();
    QImage &canvas = to.canvas;
    // The loop below works on raw rows with the canvas's width and height, so both images must
    // agree in size and pixel format.
    if (colours.size() != canvas.size() || colours.format() != canvas.format())
        return false;
    // Every opaque pixel of the loaded colours is one DrawItem would have
    // painted; the others leave the canvas as it is.
    const int width = canvas.width();
    // bits() may detach the canvas from a shared copy, so it is called once here, before the bands
    // start.
    uchar *bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    const uchar *from = colours.constBits();
    const qsizetype fromStride = colours.bytesPerLine();
    ParallelRows::run(canvas.height(), [=](int first, int last) {
        for (int row = first; row < last; ++row) {
            auto *out = reinterpret_cast<QRgb *>(bits + row * stride);
            const auto *in = reinterpret_cast<const QRgb *>(from + row * fromStride);
            for (int col = 0; col < width; ++col) {
                // Comparing the whole pixel keeps painted black: opaque black is 0xFF000000, and
                // just a fully transparent pixel is 0.
                if (in[col] != 0)
                    out[col] = in[col];
            }
        }
    });
    ++to.rasterCount;
    return true;
}

// The position in the list decides both the drawing order and which layer a click tries first.
bool LayersCtrl::addObsPoints(QVector<float> &lat, QVector<float> &lon, int &prodIndex)
{
    auto layer = std::make_unique<PointLayer>();
    layer->SetCoord(lat, lon, prodIndex);
    target().pointLayers.push_back(std::move(layer));
    return true;
}

// Searches the held set only and returns the first match. The layer stays owned by that set, so
// the pointer must not be kept across clearLayer or endFill.
PointLayer *LayersCtrl::GetPointItems(int prodIndex)
{
    for (const auto &layer : m_held.pointLayers) {
        if (layer->GetProdIndex() == prodIndex)
            return layer.get();
    }
    return nullptr;
}

// The visibility set here lasts until ctrlSubWindows next applies m_colorBarShown.
void LayersCtrl::SetColorBar(QVector<tag_ColorCode> &palette, QString unit)
{
    if (palette.isEmpty()) {
        m_colorBar.hide();
        return;
    }
    m_colorBar.init(palette);
    m_colorBar.SetCode(unit);
    m_colorBar.show();
}

void LayersCtrl::MapTypeChange()
{
    m_refMap->setMap(m_grid->getMapInfo()->mapType);
}

void LayersCtrl::UpdateMapSlot(QGeoCoordinate cord)
{
    m_grid->updateTileCenter(cord);
}

void LayersCtrl::updateDispRangeSlot()
{
    m_refMap->SetDispRect(m_grid->GetDispWorldRect());
}

// Collects the steps of a drag so that the finished view can be moved without cutting it again.
// Two steps of (5, 0) make the offset (-10, 0), and paintEvent then draws m_view at x = 10.
void LayersCtrl::updateScrollPosSlot(QPoint d)
{
    m_scrollOffset -= d;
}

void LayersCtrl::cutRasterLayer(QImage *view)
{
    if (!view || view->isNull())
        return;
    QPoint origin;
    // origin is the world pixel under the widget's top left corner. If the grid cannot give one,
    // the view keeps its transparent fill.
    if (!m_grid->getWorldPos(QPoint(0, 0), origin))
        return;
    *view = CanvasCutter::cut(m_held.canvas, *m_grid->getGeoTool(), origin, view->size());
}

// Rebuilds the whole picture: raster part first, pins above it. The final update() only schedules
// painting, which happens later in paintEvent.
void LayersCtrl::viewLayerSlot()
{
    m_view = QImage(m_grid->GetMapDispWidth(), m_grid->GetMapDispHeight(), QImage::Format_ARGB32_Premultiplied);
    m_view.fill(0);
    cutRasterLayer(&m_view);
    // Every layer's other pins first, then the selected pins: a later
    // layer's pins (such as the TIR granule's at the SWIR granule's places)
    // never cover the selected sounding.
    const QRect rect(QPoint(0, 0), m_grid->size());
    for (const auto &layer : m_held.pointLayers)
        layer->DrawPoints(&m_view, rect, m_grid, PointLayer::Pins::Others);
    for (const auto &layer : m_held.pointLayers)
        layer->DrawPoints(&m_view, rect, m_grid, PointLayer::Pins::Selected);
    m_billboard->updateScaleLabel();
    update();
}

// Runs in each paint, so the small windows follow a change of size or of their shown flags without
// a resize handler.
void LayersCtrl::ctrlSubWindows()
{
    const int w = width();
    const int h = height();
    if (w < kMinOverlayWidth || h < kMinOverlayHeight) {
        m_billboard->hide();
        m_refMap->hide();
    } else {
        setMapBillboad();
        m_refMap->setVisible(m_refMapShown);
        const int pw = m_refMap->pictureWidth();
        const int ph = m_refMap->pictureHeight();
        // Leaves a margin of 10 pixels: with w = 1000 and a 200-pixel picture, x is 790 and the
        // picture ends at 990.
        m_refMap->setGeometry(w - 11 - pw + 1, 10, pw, ph);
    }
    const int barHeight = m_colorBar.height();
    // The colour bar is exempt from the size limit above and follows its flag alone.
    m_colorBar.setVisible(m_colorBarShown);
    m_colorBar.setGeometry(2, h - barHeight - 10, m_colorBar.width(), 65);
}

void LayersCtrl::setMapBillboad()
{
    m_billboard->setVisible(m_scaleShown);
    if (!m_scaleShown)
        return;
    const TalirMap::MapType type = m_grid->getMapInfo()->mapType;
    const bool polar = type == TalirMap::MT_NORTH_POLAR || type == TalirMap::MT_SOUTH_POLAR;
    // 215 x 75 (55 without the scale bar), or as large as the cursor line
    // needs in the font in use.
    const QSize size = m_billboard->fittedSize(QSize(215, polar ? 55 : 75));
    // Sits flush in the bottom right corner, and grows up and to the left when the text needs more
    // room.
    m_billboard->setGeometry(width() - size.width(), height() - size.height(), size.width(), size.height());
}

void LayersCtrl::paintEvent(QPaintEvent *event)
{
    // The block ends the painter before ctrlSubWindows moves or hides child widgets.
    if (!m_view.isNull()) {
        QPainter painter(this);
        painter.drawImage(QPoint(-m_scrollOffset.x(), -m_scrollOffset.y()), m_view);
    }
    ctrlSubWindows();
    QWidget::paintEvent(event);
}

void LayersCtrl::mousePressEvent(QMouseEvent *event)
{
    // The base handler ignores the event, which lets Qt pass it on to the parent grid; the move
    // and release handlers rely on the same effect.
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    const QPoint pos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    // Layers are tried in the order they were added, and the first one hit ends the search, so one
    // click selects at most one point.
    for (const auto &layer : m_held.pointLayers) {
        int prodIndex = 0;
        int pointIndex = -1;
        if (layer->IsObsPoint(pos, m_grid, prodIndex, pointIndex)) {
            // The view is rebuilt before the signal, so directly connected slots run after the new
            // picture is ready.
            viewLayerSlot();
            emit FTSPointSelected(prodIndex, pointIndex, event->globalPos());
            return;
        }
    }
}

void LayersCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    m_refMap->SetDispRect(m_grid->GetDispWorldRect());
    // Ends the shift of the drag; from here on m_view is drawn at the widget's corner again.
    m_scrollOffset = QPoint(0, 0);
}

void LayersCtrl::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

} // namespace TalirLayer
