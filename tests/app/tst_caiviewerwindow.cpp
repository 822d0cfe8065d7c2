// The CAI viewer window on registered type-1 products: the four status
// fields, zoom buttons, reloads and their failures, the colour dialog, and
// the per-type table of bands, reference bands and dataset paths; and on
// registered second-satellite imager products.

#include "ViewerTestSupport.h"

#include "Cai2Fixture.h"
#include "T2L1ACAIFixture.h"
#include "T2L1BCAIFixture.h"

#include "CaiViewerTable.h"
#include "DialogViewerColor.h"
#include "FormCAIViewer.h"

#include "widgets/CaiViewer.h"
#include "widgets/FormRGBBand.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using ViewerTest::DebugLines;

namespace {

tag_RGBColor composite(int r, int g, int b, int lo = 0, int hi = 150)
{
    tag_RGBColor c;
    c.R = {r, lo, hi};
    c.G = {g, lo, hi};
    c.B = {b, lo, hi};
    return c;
}

void hover(QWidget *w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

const QString kCombination = QStringLiteral("band1～band5 もしくは band6～band10の組み合わせで設定して下さい。");

} // namespace

class TstCaiViewerWindow : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString productPath() const { return QStringLiteral(TEST_BUILD_DIR "/products/") + Fixture::t1l1bcaiFileName(); }
    std::unique_ptr<TalirData::ProductMng> m_library;
    TalirData::ProductInfo *m_product = nullptr;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void type1KnownPixels();
    void zoomButtons();
    void unopenableFile();
    void reloads();
    void colourDialog();
    void colourDialogWarnings_data();
    void colourDialogWarnings();
    void typeTable();
    void mixedViewsRefused();
    void signedValues();
    void secondSatelliteImagers_data();
    void secondSatelliteImagers();
};

void TstCaiViewerWindow::initTestCase()
{
    AppTest::failOnUnexpectedBoxes();
    QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/products"));
}

void TstCaiViewerWindow::init()
{
    QVERIFY(AppTest::makeBaseDir(base(), ViewerTest::userAppWithPlots()));
    QFile::remove(productPath());
    m_library = std::make_unique<TalirData::ProductMng>();
    QVERIFY(m_library->init(QStringLiteral("tlkParameter"), QStringLiteral("library")));
    Fixture::T1L1BCAIProduct spec = ViewerTest::knownType1();
    spec.pixels = 64;
    spec.lines = 48;
    m_product = ViewerTest::registerType1(*m_library, productPath(), spec);
    QVERIFY(m_product);
}

void TstCaiViewerWindow::cleanup()
{
    m_product = nullptr;
    m_library.reset();
    QFile::rename(productPath() + QStringLiteral(".aside"), productPath());
}

// A registered type-1 product opens with the composite of the viewer colour
// settings (bands 3, 2, 1) and shows what lies under the cursor.
void TstCaiViewerWindow::type1KnownPixels()
{
    FormCAIViewer v;
    QCOMPARE(v.cursorLabel()->text(), QStringLiteral("cursor: ( --- , --- )"));
    QCOMPARE(v.valueLabel()->text(), QStringLiteral("value(r,g,b):( --- , ---, --- )"));
    QCOMPARE(v.sizeLabel()->text(), QStringLiteral("size: --- x ---"));
    QCOMPARE(v.zoomLabel()->text(), QStringLiteral("zoom: 100.00%"));
    QVERIFY(v.SetProduct(m_product));
    v.show();
    QCOMPARE(v.windowTitle(), m_product->fileName);
    QCOMPARE(v.fileName(), m_product->fileName);
    QCOMPARE(v.sizeLabel()->text(), QStringLiteral("size: 64 x 48"));
    QCOMPARE(v.bandList(), (QVector<int>{1, 2, 3, 4}));
    QCOMPARE(v.currentComposite().R.band, 3);
    QCOMPARE(v.centralWidget(), v.imageView());

    // Pixel (5, 2) is index 133: bands 3, 2, 1 hold 433, 333, 233.
    hover(v.imageView(), QPoint(5, 2));
    QCOMPARE(v.cursorLabel()->text(), QStringLiteral("cursor: ( 5 , 2 )"));
    QCOMPARE(v.valueLabel()->text(), QStringLiteral("value(r,g,b):( 433, 333, 233 )"));
    // Off the image the value stays.
    hover(v.imageView(), QPoint(64, 2));
    QCOMPARE(v.cursorLabel()->text(), QStringLiteral("cursor: ( 5 , 2 )"));
    QCOMPARE(v.valueLabel()->text(), QStringLiteral("value(r,g,b):( 433, 333, 233 )"));
    // Float values with six significant digits.
    v.on_CursorPosChanged(63, 47);
    QCOMPARE(v.valueLabel()->text(), QStringLiteral("value(r,g,b):( 3371, 3271, 3171 )"));

    // The cut-offs of the composite (0..150): every value is above them.
    v.imageView()->PreviewImage(false);
    QCOMPARE(v.imageView()->displayImage().pixel(1, 1), qRgb(255, 255, 255));
}

// Zoom in and out scale about the view's centre by 1.5 and 0.5; the zoom
// label follows the view's magnification signal.
void TstCaiViewerWindow::zoomButtons()
{
    FormCAIViewer v;
    QVERIFY(v.SetProduct(m_product));
    v.show();
    CstmForm::CaiViewer *view = v.imageView();
    const QPoint centre(view->width() / 2, view->height() / 2);
    auto *zoomIn = v.findChild<QAction *>(QStringLiteral("actionZoomIn"));
    auto *zoomOut = v.findChild<QAction *>(QStringLiteral("actionZoomOut"));
    double expected = 1.0;
    for (int i = 0; i < 7; ++i) {
        const QPoint before = view->imagePixelAt(centre);
        zoomIn->trigger();
        expected *= 1.5;
        QCOMPARE(view->scale(), expected);
        QVERIFY(qAbs(view->imagePixelAt(centre).x() - before.x()) <= 1);
    }
    QCOMPARE(v.zoomLabel()->text(), QStringLiteral("zoom: 1708.59%"));
    zoomOut->trigger();
    QCOMPARE(view->scale(), expected * 0.5);
    QCOMPARE(v.zoomLabel()->text(), QStringLiteral("zoom: 854.30%"));
    // Too small to zoom out further: the label stays.
    for (int i = 0; i < 3; ++i)
        zoomOut->trigger();
    QVERIFY(view->scale() > 1.0);
    QCOMPARE(v.zoomLabel()->text(), QStringLiteral("zoom: %1%").arg(view->scale() * 100.0, 0, 'f', 2));
    // The label changes only through the view's signal.
    view->SetScale(3.0);
    QVERIFY(v.zoomLabel()->text() != QStringLiteral("zoom: 300.00%"));
}

void TstCaiViewerWindow::unopenableFile()
{
    QVERIFY(QFile::rename(productPath(), productPath() + QStringLiteral(".aside")));
    DebugLines debug;
    FormCAIViewer v;
    QVERIFY(!v.SetProduct(m_product));
    QVERIFY(debug.contains(QStringLiteral("[file open err] filename:") + m_product->fileFullName));
}

// New cut-offs with the same bands open no file; new bands reload, and a
// reload that fails keeps the composite shown.
void TstCaiViewerWindow::reloads()
{
    BoxRecorder boxes;
    FormCAIViewer v;
    QVERIFY(v.SetProduct(m_product));
    v.show();
    CstmForm::CaiViewer *view = v.imageView();
    const QRgb before = view->displayImage().pixel(1, 1);

    QVERIFY(QFile::rename(productPath(), productPath() + QStringLiteral(".aside")));
    // Red 3 spans 300..3371 now: pixel 65 (value 365) shows a low red level.
    v.on_ColorChanged(composite(3, 2, 1, 300, 3400));
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(v.currentComposite().R.min, 300);
    const QRgb after = view->displayImage().pixel(1, 1);
    QVERIFY(after != before);
    QVERIFY(qRed(after) < 10);

    v.on_ColorChanged(composite(4, 3, 2));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("画像表示に失敗しました。")});
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("異常"));
    QCOMPARE(v.currentComposite().R.band, 3);
    QCOMPARE(v.currentComposite().R.min, 300);

    QVERIFY(QFile::rename(productPath() + QStringLiteral(".aside"), productPath()));
    v.on_ColorChanged(composite(4, 3, 2));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(v.currentComposite().R.band, 4);
    QCOMPARE(v.sizeLabel()->text(), QStringLiteral("size: 64 x 48"));
    v.on_CursorPosChanged(5, 2);
    QCOMPARE(v.valueLabel()->text(), QStringLiteral("value(r,g,b):( 533, 433, 333 )"));
}

// The dialog offers the bands of the product kind and the viewer's current
// composite, also after it was closed; an applied composite reaches the
// viewer.
void TstCaiViewerWindow::colourDialog()
{
    FormCAIViewer v;
    QVERIFY(v.SetProduct(m_product));
    v.show();
    DialogViewerColor &dialog = v.colorDialog();
    QVERIFY(dialog.isHidden());
    v.findChild<QAction *>(QStringLiteral("actionSetting"))->trigger();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("カラ―設定"));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    auto *bandR = dialog.findChild<QComboBox *>(QStringLiteral("cmbBandR"));
    QStringList items;
    for (int i = 0; i < bandR->count(); ++i)
        items << bandR->itemText(i);
    QCOMPARE(items, (QStringList{"band1", "band2", "band3", "band4"}));
    QCOMPARE(bandR->currentText(), QStringLiteral("band3"));

    dialog.findChild<QLabel *>(QStringLiteral("lblMinR"))->setText(QStringLiteral("10"));
    dialog.findChild<QLabel *>(QStringLiteral("lblMaxR"))->setText(QStringLiteral("100"));
    bandR->setCurrentIndex(3);
    dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    QCOMPARE(v.currentComposite().R.band, 4);
    QCOMPARE(v.currentComposite().R.min, 10);
    QCOMPARE(v.currentComposite().R.max, 100);
    QVERIFY(dialog.isVisible());

    // Typed but not applied: closing and reopening shows the viewer's.
    dialog.findChild<QLabel *>(QStringLiteral("lblMinR"))->setText(QStringLiteral("55"));
    dialog.findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    QVERIFY(dialog.isHidden());
    v.findChild<QAction *>(QStringLiteral("actionSetting"))->trigger();
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblMinR"))->text(), QStringLiteral("10"));
    QCOMPARE(bandR->currentText(), QStringLiteral("band4"));
}

void TstCaiViewerWindow::colourDialogWarnings_data()
{
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::newRow("empty minimum") << "" << "100";
    QTest::newRow("equal") << "50" << "50";
    QTest::newRow("inverted") << "60" << "50";
}

void TstCaiViewerWindow::colourDialogWarnings()
{
    QFETCH(QString, min);
    QFETCH(QString, max);
    BoxRecorder boxes;
    DialogViewerColor dialog;
    dialog.SetColor(composite(3, 2, 1), composite(3, 2, 1), {1, 2, 3, 4});
    QSignalSpy applied(&dialog, &DialogViewerColor::on_ColorChanged);
    dialog.findChild<QLabel *>(QStringLiteral("lblMinG"))->setText(min);
    dialog.findChild<QLabel *>(QStringLiteral("lblMaxG"))->setText(max);
    dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    QCOMPARE(applied.size(), 0);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
    QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("空白または設定値が不正です。     \n切り捨て最小値 < 切り捨て最大値で入力してください。\n"));
}

// The rows' constants, and every row failing for a product of the wrong
// class.
void TstCaiViewerWindow::typeTable()
{
    QVERIFY(!CaiViewerTable::row(TalirData::T1L1BFTS));
    QVERIFY(!CaiViewerTable::row(TalirData::T2L1ACAI_COM));
    struct Row {
        TalirData::ProductType type;
        QVector<int> bands;
        tag_RGBColor composite;
        int reference;
        QStringList paths;
        bool accepted;
        CaiViewerRow::Samples samples;
    };
    CaiBandLayout l1a;
    l1a.bandFormat = QStringLiteral("/ImageData/band%d");
    const QVector<Row> rows{
        {TalirData::T1L1BCAI, {1, 2, 3, 4}, composite(3, 2, 1), 3, {}, true, CaiViewerRow::Float},
        {TalirData::T2L1ACAI_FWD, {1, 2, 3, 4}, composite(3, 2, 1), 3,
         {"/ImageData/band3", "/ImageData/band2", "/ImageData/band1"}, true, CaiViewerRow::Short},
        {TalirData::T2L1ACAI_BWD, {6, 7, 8, 9}, composite(8, 7, 6), 8,
         {"/ImageData/band8", "/ImageData/band7", "/ImageData/band6"}, true, CaiViewerRow::Short},
        {TalirData::T2L1BCAI, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, composite(7, 8, 9), 7,
         {"/ImageData_BWD/band07", "/ImageData_BWD/band08", "/ImageData_BWD/band09"}, true, CaiViewerRow::Float},
        {TalirData::T2L1BCAI, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, composite(1, 5, 3), 2,
         {"/ImageData_FWD/band01", "/ImageData_FWD/band05", "/ImageData_FWD/band03"}, true, CaiViewerRow::Float},
        {TalirData::T2L1BCAI, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, composite(10, 6, 8), 7,
         {"/ImageData_BWD/band10", "/ImageData_BWD/band06", "/ImageData_BWD/band08"}, true, CaiViewerRow::Float},
        {TalirData::T2L1BCAI, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, composite(3, 4, 6), 7, {}, false, CaiViewerRow::Float},
        {TalirData::T2L1BCAI, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, composite(6, 7, 5), 7, {}, false, CaiViewerRow::Float},
    };
    for (const Row &r : rows) {
        const CaiViewerRow *row = CaiViewerTable::row(r.type);
        QVERIFY(row);
        QCOMPARE(row->bands, r.bands);
        QCOMPARE(row->samples, r.samples);
        QCOMPARE(row->referenceBand(r.composite), r.reference);
        QCOMPARE(row->acceptsComposite(r.composite), r.accepted);
        const int bands[3] = {r.composite.R.band, r.composite.G.band, r.composite.B.band};
        for (int k = 0; k < r.paths.size(); ++k)
            QCOMPARE(row->datasetPath(l1a, bands[k], r.composite), r.paths.at(k));
    }

    // The registered type-1 product: its class gives the sizes and format.
    CaiBandLayout type1;
    QVERIFY(CaiViewerTable::row(TalirData::T1L1BCAI)->layout(m_product, type1));
    QCOMPARE(type1.pixels.value(3), 64);
    QCOMPARE(type1.lines.value(3), 48);
    QCOMPARE(CaiViewerTable::row(TalirData::T1L1BCAI)->datasetPath(type1, 3, composite(3, 2, 1)),
             QStringLiteral("/Data/radiance/band3Radiance"));

    // A record of another class is refused by every row.
    AppTest::TestProduct other(TalirData::T2L1BCAI);
    const QVector<QPair<int, QString>> casts{
        {TalirData::T1L1BCAI, "TalirData::T1L1BCAIProductInfo"},
        {TalirData::T2L1ACAI_FWD, "TalirData::T2L1ACAIProductInfo"},
        {TalirData::T2L1ACAI_BWD, "TalirData::T2L1ACAIProductInfo"},
        {TalirData::T2L1BCAI, "TalirData::T2L1BCAIProductInfo"}};
    for (const auto &c : casts) {
        DebugLines debug;
        CaiBandLayout out;
        QVERIFY(!CaiViewerTable::row(c.first)->layout(&other, out));
        QVERIFY(debug.contains(QStringLiteral("fail to dynamic_cast, p_prodInfo is not ") + c.second));
    }
}

// A type-19 composite of the settings file that mixes the views is refused
// before anything is read; the viewer shows no box of its own then, but
// gives the reason to the main window's one message.
void TstCaiViewerWindow::mixedViewsRefused()
{
    QVERIFY(AppTest::writeText(base() + QStringLiteral("/config/viewerColorSetting.ini"),
                               ViewerTest::mixedViewsViewerColours()));
    AppTest::resetSettings();
    AppTest::TestProduct product(TalirData::T2L1BCAI, QStringLiteral("cai2l1b.h5"));
    product.fileFullName = productPath();
    BoxRecorder boxes;
    DebugLines debug;
    FormCAIViewer v;
    QVERIFY(!v.SetProduct(&product));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(v.failureReason(), kCombination);
    QVERIFY(!debug.contains(QStringLiteral("dynamic_cast")));
    QVERIFY(!debug.contains(QStringLiteral("open")));

    // Applying such a composite is refused with the viewer's own box.
    v.on_ColorChanged(composite(2, 3, 7));
    QCOMPARE(boxes.texts(), QStringList{kCombination});
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("異常"));
    QCOMPARE(v.currentComposite().B.band, 6);
}

// Types 13 and 14 show the stored signed value.
void TstCaiViewerWindow::signedValues()
{
    AppTest::TestProduct product(TalirData::T2L1ACAI_FWD, QStringLiteral("cai2l1a.h5"));
    product.fileFullName = productPath();
    FormCAIViewer v;
    // A record not of the level 1A class gives no sizes: the load fails,
    // the view and the row's value display remain.
    QVERIFY(!v.SetProduct(&product));
    QVector<short> r{-999, 7}, g{-32768, 8}, b{32767, 9};
    QVERIFY(v.imageView()->LoadData_short(2, 1, r, g, b));
    // Rows are stored mirrored: pixel 1 is the first sample.
    v.on_CursorPosChanged(1, 0);
    QCOMPARE(v.valueLabel()->text(), QStringLiteral("value(r,g,b):( -999, -32768, 32767 )"));
    v.on_CursorPosChanged(0, 0);
    QCOMPARE(v.valueLabel()->text(), QStringLiteral("value(r,g,b):( 7, 8, 9 )"));
}

// Registered products of the second satellite's imager open with the
// composite of the viewer colour settings, the size of its reference band
// and the values of the bands under the cursor.
void TstCaiViewerWindow::secondSatelliteImagers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("value"); // at view column 1 of line 0
    // The level 1A rows are shown mirrored: column 1 is pixel 99 of 100.
    QTest::newRow("level 1A forward") << 13 << "size: 100 x 20" << "value(r,g,b):( 3099, 2099, 1099 )";
    QTest::newRow("level 1A backward") << 14 << "size: 100 x 20" << "value(r,g,b):( 8099, 7099, 6099 )";
    QTest::newRow("level 1B") << 19 << "size: 6 x 4" << "value(r,g,b):( 3001, 2001, 1001 )";
}

void TstCaiViewerWindow::secondSatelliteImagers()
{
    QFETCH(int, type);
    QFETCH(QString, size);
    QFETCH(QString, value);
    const QString dir = QStringLiteral(TEST_BUILD_DIR "/products/cai2");
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    QString path;
    if (type == TalirData::T2L1BCAI) {
        path = dir + QLatin1Char('/') + Fixture::t2CaiL1BFileName();
        QVERIFY(Fixture::writeT2L1BCAI(path));
    } else {
        // Geolocated at registration with the synthetic sensor parameters.
        QVERIFY(Fixture::Cai2ParameterFiles().write(base() + QStringLiteral("/tlkParameter")));
        Fixture::T2L1ACAIProduct p = Fixture::T2L1ACAIProduct::make(Fixture::Cai2Orbit(), 20, 5000.0, 0.5, 100, 50, 5);
        path = dir + QLatin1Char('/') + Fixture::t2CaiL1AFileName(type == TalirData::T2L1ACAI_FWD ? 'F' : 'B');
        QVERIFY(p.write(path));
    }
    QCOMPARE(Fixture::registerFile(*m_library, path, false), 0);
    TalirData::ProductInfo *product = m_library->GetProductList()->last();
    QCOMPARE(int(product->ProductType), type);

    FormCAIViewer v;
    QVERIFY(v.SetProduct(product));
    QCOMPARE(v.sizeLabel()->text(), size);
    v.on_CursorPosChanged(1, 0);
    QCOMPARE(v.valueLabel()->text(), value);
}

QTEST_MAIN(TstCaiViewerWindow)
#include "tst_caiviewerwindow.moc"
