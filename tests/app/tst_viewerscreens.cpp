// Pictures of the two viewer windows, saved into TEST_BUILD_DIR/screens: the
// CAI viewer on a registered type-1 product (with its colour dialog) and the
// FTS viewer on a first-satellite point set with its camera pictures. Run
// under Xvfb to look at them with real fonts.

#include "ViewerTestSupport.h"

#include "DialogViewerColor.h"
#include "FormCAIViewer.h"
#include "FormFTSViewer.h"

#include "FtsFixture.h"

#include "TalirData/TlkWrapperFts.h"
#include "widgets/CaiViewer.h"

#include <QAction>
#include <QWheelEvent>
#include <QtTest>

// Builds small synthetic products, opens them in real viewer windows and grabs each window into a
// PNG. The one-time setup fixes the font and lays out the directories that both tests write into.
// Each test then follows the same path: write a product, hand it to a viewer, wait until the
// window is exposed, save. Few properties are asserted; the pictures are meant to be looked at.
// The two tests share nothing but those directories and files.
class TstViewerScreens : public QObject
{
    Q_OBJECT

private:
    QString dir() const { return QStringLiteral(TEST_BUILD_DIR); }
    // A failed QVERIFY here returns only from save: the test is marked failed, but its caller
    // carries on with the next step.
    void save(QWidget &w, const QString &name)
    {
        // Delivers pending layout and paint events first, so that the grab shows the state the
        // caller has just set.
        QCoreApplication::processEvents();
        const QImage image = w.grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(dir() + QStringLiteral("/screens/") + name + QStringLiteral(".png")));
    }

private slots:
    void initTestCase()
    {
        QFont font = QApplication::font();
        // A size in pixels keeps the text the same height whatever the screen's DPI.
        font.setPixelSize(11);
        QApplication::setFont(font);
        // QImage::save creates no directories, so this one must exist before the first picture.
        QVERIFY(QDir().mkpath(dir() + QStringLiteral("/screens")));
        QVERIFY(QDir().mkpath(dir() + QStringLiteral("/products")));
        QVERIFY(AppTest::makeBaseDir(dir() + QStringLiteral("/base"), ViewerTest::userAppWithPlots()));
    }

    void caiViewer()
    {
        TalirData::ProductMng library;
        QVERIFY(library.init(QStringLiteral("tlkParameter"), QStringLiteral("library")));
        TalirData::ProductInfo *product = ViewerTest::registerType1(
            library, dir() + QStringLiteral("/products/") + Fixture::t1l1bcaiFileName(), ViewerTest::ringsType1());
        QVERIFY(product);
        FormCAIViewer v;
        v.resize(800, 600);
        QVERIFY(v.SetProduct(product));
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Two wheel notches at the image's centre.
        CstmForm::CaiViewer *view = v.imageView();
        for (int notch = 0; notch < 2; ++notch) {
            // An angle delta of 120 is one notch in Qt's units. sendEvent delivers synchronously,
            // so both notches are handled before the cursor call below.
            QWheelEvent e(QPointF(160, 120), QPointF(view->mapToGlobal(QPoint(160, 120))), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &e);
        }
        // Called directly, since no real pointer moves over the image.
        v.on_CursorPosChanged(160, 120);
        save(v, QStringLiteral("cai_viewer"));
        v.findChild<QAction *>(QStringLiteral("actionSetting"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&v.colorDialog()));
        save(v.colorDialog(), QStringLiteral("cai_viewer_colour"));
    }

    void ftsViewer()
    {
        Fixture::Fts1L1BSpec spec;
        spec.observations = 12;
        spec.swirSamples = 120;
        spec.tirSamples = 200;
        // Soundings lie two seconds apart, from 5.5 s to 27.5 s for i = 11, so the seconds stay
        // below 60.
        for (int i = 0; i < spec.observations; ++i)
            spec.times.push_back(Fixture::DateRecord{2010, 1, 2, 3, 4, float(5 + 2 * i) + 0.5f});
        for (int k = 0; k < 3; ++k) {
            Fixture::Fts1Picture p;
            p.jpeg = Fixture::encodeJpeg(Fixture::makeNumberedPicture(k, 160, 120));
            // The seconds come out as 06, 14 and 22, within the minute of the soundings; the
            // indices count from 1.
            p.time = QStringLiteral("1001020304%1").arg(6 + 8 * k, 2, 10, QLatin1Char('0'));
            p.index = int16_t(k + 1);
            spec.pictures.push_back(p);
        }
        // A second picture near the first sounding.
        Fixture::Fts1Picture extra;
        extra.jpeg = Fixture::encodeJpeg(Fixture::makeNumberedPicture(4, 120, 160));
        extra.time = QStringLiteral("100102030408");
        extra.index = 4;
        spec.pictures.push_back(extra);
        const QString path = dir() + QStringLiteral("/products/fts1.h5");
        QVERIFY(Fixture::writeFts1L1B(path, spec));
        const QString storage = dir() + QStringLiteral("/storage");
        QVERIFY(QDir().mkpath(storage));
        const QString before = QDir::currentPath();
        // The read call below is given no directory, so the working directory is set to the same
        // storage that the points name later.
        QVERIFY(QDir::setCurrent(storage));
        {
            // The inner block closes the product before the viewers get its path.
            Fixture::OpenProduct f(path);
            for (int k = 1; k <= int(spec.pictures.size()); ++k)
                QCOMPARE(TalirData::tlkfuncfts1Readcam(f.id(), k), 0);
        }
        QVERIFY(QDir::setCurrent(before));

        TalirData::FTSPointDataAccessor points;
        points.CopyData(QStringLiteral("fts1.h5"), path, storage, TalirData::T1L1BFTS);
        points.soundingNum = spec.observations;
        points.soundingNumSWIR = spec.observations;
        points.soundingNumTIR = spec.observations;
        for (int i = 0; i < spec.observations; ++i) {
            // The fourth point's latitude lies far outside -90 to 90; the others run from 10.0 to
            // 14.07.
            points.latList << (i == 3 ? -8192.0f : 10.0f + 0.37f * float(i));
            points.lonList << 130.0f + 0.5f * float(i);
            // Must repeat the times in spec: i = 2 gives 03:04:09.500 in both.
            points.timeList << QStringLiteral("2010/01/02 03:04:%1.500").arg(5 + 2 * i, 2, 10, QLatin1Char('0'));
            points.pass = 42;
        }
        for (const Fixture::Fts1Picture &p : spec.pictures) {
            points.CAMIndexList << p.index;
            points.CAMImageList << p.time;
        }
        FormFTSViewer v;
        v.resize(1200, 800);
        QCOMPARE(v.initPoints(points, 0, false), 0);
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // One view is expected, although the pictures at 06 and 08 both lie within three seconds
        // of point 0 at 5.5 s.
        QCOMPARE(v.camViews().size(), 1);
        save(v, QStringLiteral("fts_viewer"));
        FormFTSViewer fromMap;
        fromMap.resize(1000, 700);
        // Point 4 is at 13.5 s, half a second before the picture at 14.
        QCOMPARE(fromMap.initPoints(points, 4, true), 0);
        QVERIFY(QTest::qWaitForWindowExposed(&fromMap));
        save(fromMap, QStringLiteral("fts_point_viewer"));
    }
};

QTEST_MAIN(TstViewerScreens)
#include "tst_viewerscreens.moc"
