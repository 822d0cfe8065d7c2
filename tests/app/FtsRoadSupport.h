#ifndef FTSROADSUPPORT_H
#define FTSROADSUPPORT_H

// Shared by the tests that take spectrometer level 1B products of both
// satellites the way a user does: product files written by the fixtures,
// registered through the main window's registration dialog into the
// library (the real product classes, the FTS-2 camera pictures through
// their common-part sibling), shown on the map and opened in the FTS
// viewer. Soundings lie 3 degrees of longitude apart, so that their pins
// never overlap at the test map's zoom level 3.

#include "ViewerTestSupport.h"

#include "FormFTSViewer.h"
#include "MainWindow.h"
#include "PlotWidget.h"

#include "FtsFixture.h"

#include "TalirData/ProductInfo.h"
#include "map/GeoTool.h"
#include "map/LayersCtrl.h"
#include "map/PointLayer.h"
#include "map/TileGrid.h"
#include "widgets/CamViewer.h"

#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <qwt_plot_curve.h>

namespace FtsRoad {

// The product files of a test, below the build's scratch folder.
inline QString productDir()
{
    return QStringLiteral(TEST_BUILD_DIR "/products");
}

// n first-satellite soundings 3 s apart from 03:04:05.5 on 2010-01-02, at
// latitude lat and longitudes lon0 + 3 i, with two camera pictures in the
// 12-digit form taken at 03:04:05 and 03:04:11: with 5 soundings rows 0 and
// 1 show picture 0 (row 1 lies 3 s from both: the first in the list wins),
// rows 2 and 3 picture 1, row 4 none.
inline Fixture::Fts1L1BSpec fts1Spec(int soundings = 5, float lat = 10.0f, float lon0 = 130.0f)
{
    Fixture::Fts1L1BSpec spec;
    spec.observations = soundings;
    spec.swirSamples = 30;
    spec.tirSamples = 40;
    for (int i = 0; i < soundings; ++i) {
        spec.lat.push_back(lat);
        spec.lon.push_back(lon0 + 3.0f * float(i));
        spec.times.push_back(Fixture::DateRecord{2010, 1, 2, 3, 4, float(5 + 3 * i) + 0.5f});
    }
    spec.pictures = Fixture::fts1PictureSeries(2, 48, 32, QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)), 6);
    return spec;
}
// The picture each row of fts1Spec shows, -1 none.
inline QVector<int> fts1RowPictures(int soundings = 5)
{
    QVector<int> rows;
    for (int i = 0; i < soundings; ++i)
        rows << (i < 2 ? 0 : i < 4 ? 1 : -1);
    return rows;
}

// n second-satellite SWIR ('S') or TIR ('T') soundings, one a second from
// 03:04:00.678 on 2019-06-01, at latitude lat and longitudes lon0 + 3 i.
inline Fixture::Fts2L1BSpec fts2Spec(char kind, int soundings = 6, double lat = -20.0, double lon0 = 140.0)
{
    Fixture::Fts2L1BSpec spec;
    spec.kind = kind;
    spec.soundings = soundings;
    spec.samples = 40;
    for (int i = 0; i < soundings; ++i) {
        spec.lat.push_back(lat);
        spec.lon.push_back(lon0 + 3.0 * i);
    }
    return spec;
}
// The common part with the three default pictures (sounding identifiers 7,
// 42 and 3): rows 0 to 2 of its SWIR and TIR siblings show pictures 0 to 2.
inline Fixture::Fts2L1BSpec comSpec()
{
    Fixture::Fts2L1BSpec spec;
    spec.kind = 'C';
    spec.pictures = Fixture::defaultFts2Pictures();
    return spec;
}
inline QVector<int> fts2RowPictures(int soundings, bool withCom)
{
    QVector<int> rows;
    for (int i = 0; i < soundings; ++i)
        rows << (withCom && i < 3 ? i : -1);
    return rows;
}

// File names: a first-satellite file of a pass; a second-satellite file of
// a kind and pass whose siblings share the pass (tails differ by kind).
inline QString fts1Name(int pass)
{
    return Fixture::t1l1bftsFileName(QStringLiteral("20100102"), pass);
}
inline QString fts2Name(char kind, int pass)
{
    const QString tail = kind == 'C' ? QStringLiteral("000002") : kind == 'T' ? QStringLiteral("000003")
                                                                               : QStringLiteral("000001");
    return Fixture::t2l1bftsFileName(kind, tail, QStringLiteral("20190601"), pass);
}

// The record of a file name among the library's products (the table's and
// the common parts), or null.
inline TalirData::ProductInfo *product(MainWindow &w, const QString &fileName)
{
    for (const QVector<TalirData::ProductInfo *> *list : {w.library().GetProductList(), &w.library().comProducts}) {
        for (TalirData::ProductInfo *p : *list) {
            if (p->fileName == fileName)
                return p;
        }
    }
    return nullptr;
}

// Registers a product file through the registration dialog, by link or
// copy (boxes answers the dialog's question); its record, or null.
inline TalirData::ProductInfo *registerFile(MainWindow &w, AppTest::BoxRecorder &boxes, const QString &path,
                                            bool copy = false)
{
    AppTest::registerThroughDialog(w, boxes, path, copy);
    return product(w, QFileInfo(path).fileName());
}
inline TalirData::ProductInfo *registerFts1(MainWindow &w, AppTest::BoxRecorder &boxes, int pass,
                                            const Fixture::Fts1L1BSpec &spec = fts1Spec(), bool copy = false)
{
    const QString path = productDir() + QLatin1Char('/') + fts1Name(pass);
    QDir().mkpath(productDir());
    return Fixture::writeFts1L1B(path, spec) ? registerFile(w, boxes, path, copy) : nullptr;
}
inline TalirData::ProductInfo *registerFts2(MainWindow &w, AppTest::BoxRecorder &boxes, int pass,
                                            const Fixture::Fts2L1BSpec &spec, bool copy = false)
{
    const QString path = productDir() + QLatin1Char('/') + fts2Name(spec.kind, pass);
    QDir().mkpath(productDir());
    return Fixture::writeFts2L1B(path, spec) ? registerFile(w, boxes, path, copy) : nullptr;
}

// The viewer button of a product's table row.
inline QPushButton *viewerButton(MainWindow &w, TalirData::ProductInfo *p)
{
    auto *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(view->model());
    const int row = w.tableModel().productList.indexOf(p);
    if (!proxy || row < 0)
        return nullptr;
    return qobject_cast<QPushButton *>(
        view->indexWidget(proxy->mapFromSource(w.tableModel().index(row, ProductListView::COL_VIEWER))));
}

// Pans the map towards a coordinate (as far as the view stays inside the
// world) and draws its layers there, as the map does at the end of a drag.
inline void centreMap(MainWindow &w, double lat, double lon)
{
    w.layersCtrl()->UpdateMapSlot(QGeoCoordinate(lat, lon));
    w.layersCtrl()->viewLayerSlot();
}

// Checks the products of the list and presses "地図上表示".
inline void showOnMap(MainWindow &w, const QVector<TalirData::ProductInfo *> &list)
{
    for (TalirData::ProductInfo *p : *w.library().GetProductList())
        p->isChecked = list.contains(p);
    w.viewProdTable(false);
    w.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    // Where the soundings of the products of this header lie.
    centreMap(w, -10.0, 142.0);
}

// The display position (in the layer controller) of the centre of the pin
// of a coordinate, where a right click hits it.
inline QPoint pinCentre(MainWindow &w, double lat, double lon)
{
    TalirMap::TileGrid *grid = w.tileGrid();
    QPoint world;
    QPoint origin;
    if (!grid->getGeoTool()->geo2image(grid->getZoomLevel(), QGeoCoordinate(lat, lon), world)
        || !grid->getWorldPos(QPoint(0, 0), origin))
        return QPoint(-1, -1);
    const QImage &pin = TalirLayer::PointLayer::pinImage(true, grid->getZoomLevel());
    return world - origin - QPoint(0, pin.height() / 2);
}

// The pin the map's view shows for a coordinate: 1 the red one of the
// selected sounding, 0 a gray one, -1 neither (none drawn there, or hidden
// under another).
inline int pinShown(MainWindow &w, double lat, double lon)
{
    const int zoom = w.tileGrid()->getZoomLevel();
    const QImage &red = TalirLayer::PointLayer::pinImage(true, zoom);
    const QPoint tip = pinCentre(w, lat, lon) + QPoint(0, red.height() / 2);
    const QImage drawn = w.layersCtrl()->viewImage().copy(
        QRect(tip.x() - red.width() / 2, tip.y() - red.height(), red.width(), red.height()));
    // The opaque pixels of a pin (its soft edge blends with what lies
    // beneath, and the selected pin is drawn twice).
    const auto shows = [&drawn](const QImage &pin) {
        int opaque = 0;
        for (int y = 0; y < pin.height(); ++y) {
            for (int x = 0; x < pin.width(); ++x) {
                if (qAlpha(pin.pixel(x, y)) < 255)
                    continue;
                if (drawn.pixel(x, y) != pin.pixel(x, y))
                    return false;
                ++opaque;
            }
        }
        return opaque > 0;
    };
    if (shows(red))
        return 1;
    return shows(TalirLayer::PointLayer::pinImage(false, zoom)) ? 0 : -1;
}

// The table of a viewer and the row the user selects in it.
inline QTableView *table(FormFTSViewer &v)
{
    return v.findChild<QTableView *>(QStringLiteral("tblFTSView"));
}

// The plots of a viewer as band, polarisation and grid cell: "1P@00" is the
// band 1 P plot in row 0, column 0.
inline QStringList plotLayout(FormFTSViewer &v)
{
    QStringList out;
    for (int band = 1; band <= 5; ++band) {
        for (fts_flag_ps ps : {FTS_P, FTS_S}) {
            PlotWidget *plot = v.plot(band, ps);
            const int i = plot ? v.plotGrid().indexOf(plot) : -1;
            if (i < 0)
                continue;
            int r = 0, c = 0, rs = 0, cs = 0;
            v.plotGrid().getItemPosition(i, &r, &c, &rs, &cs);
            out << QStringLiteral("%1%2@%3%4").arg(band).arg(ps == FTS_P ? "P" : "S").arg(r).arg(c);
        }
    }
    return out;
}

// Where every curve of the viewer differs from the spectrum that the tool
// kit reads for sounding (counted from 1) from the product file; empty
// when each plot shows its spectrum whole.
inline QString curvesDiffer(FormFTSViewer &v, int sounding)
{
    const bool fts2 = v.points().productType != TalirData::T1L1BFTS;
    Fixture::OpenProduct f(v.points().fileFullName);
    if (f.id() < 0)
        return QStringLiteral("product file not opened");
    for (int band = 1; band <= 5; ++band) {
        for (fts_flag_ps ps : {FTS_P, FTS_S}) {
            QwtPlotCurve *curve = v.curve(band, ps);
            if (!curve)
                continue;
            QVector<double> x, y;
            const int read = fts2 ? TalirData::tlkFuncFts2Getspc(f.id(), sounding, band, ps, x, y)
                                  : TalirData::tlkFuncFts1Getspc(f.id(), sounding, band, ps, x, y);
            const QString at = QStringLiteral("band %1%2: ").arg(band).arg(ps == FTS_P ? "P" : "S");
            if (read != 0 || x.isEmpty())
                return at + QStringLiteral("not read");
            if (int(curve->dataSize()) != x.size())
                return at + QStringLiteral("%1 samples, %2 read").arg(curve->dataSize()).arg(x.size());
            for (int i = 0; i < x.size(); ++i) {
                if (curve->sample(size_t(i)) != QPointF(x.at(i), y.at(i)))
                    return at + QStringLiteral("sample %1").arg(i);
            }
        }
    }
    return QString();
}

// Whether a picture shows the quadrant colours of numbered picture k.
inline bool showsPicture(const QImage &image, int k)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Fixture::RgbPicture p;
    p.width = rgb.width();
    p.height = rgb.height();
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar *line = rgb.constScanLine(y);
        p.rgb.insert(p.rgb.end(), line, line + 3 * rgb.width());
    }
    return Fixture::quadrantsMatch(p, Fixture::quadrantColours(k));
}

// The numbered pictures the viewer's camera views show (-1 for a picture
// of no known colours).
inline QVector<int> shownPictures(FormFTSViewer &v, int count = 3)
{
    QVector<int> out;
    for (CstmForm::CamViewer *view : v.camViews()) {
        const QImage image = view->pictureItem() ? view->pictureItem()->pixmap().toImage() : QImage();
        int shown = -1;
        for (int k = 0; k < count && shown < 0; ++k) {
            if (showsPicture(image, k))
                shown = k;
        }
        out << shown;
    }
    return out;
}

} // namespace FtsRoad

#endif // FTSROADSUPPORT_H
