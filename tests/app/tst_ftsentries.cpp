// The FTS viewer of registered spectrometer products of both satellites,
// opened from the viewer button of the library table: product files
// registered through the registration dialog (a second-satellite product's
// common part before or after it), the viewer's table, plots and camera
// pictures, the user's row changes, and the same after the program starts
// again on the library it left.

#include "FtsRoadSupport.h"

#include <QPointer>
#include <QSplitter>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using TalirData::ProductInfo;

class TstFtsEntries : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    std::unique_ptr<MainWindow> start() { return AppTest::startShown(); }
    // The one table viewer after a press of the product's viewer button.
    FormFTSViewer *openFromTable(MainWindow &w, ProductInfo *p)
    {
        QPushButton *button = FtsRoad::viewerButton(w, p);
        if (!button || button->text() != QStringLiteral("グラフ表示"))
            return nullptr;
        button->click();
        return w.viewers().ftsViewers().size() == 1 ? w.viewers().ftsViewers().at(0) : nullptr;
    }

private slots:
    void initTestCase();
    void init();
    void viewerButton_data();
    void viewerButton();
    void withoutSoundings();
};

void TstFtsEntries::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    AppTest::failOnUnexpectedBoxes();
    QVERIFY(QDir().mkpath(FtsRoad::productDir()));
}

void TstFtsEntries::init()
{
    QVERIFY(AppTest::makeBaseDir(base(), ViewerTest::userAppWithPlots()));
}

void TstFtsEntries::viewerButton_data()
{
    QTest::addColumn<int>("kind"); // 0 first satellite, 'S' or 'T' second satellite
    QTest::addColumn<int>("com");  // the common part: 0 none, 1 registered before, 2 after
    QTest::addColumn<bool>("copy"); // registered by copy into the library, else by link
    QTest::addColumn<QStringList>("layout");
    const QStringList swir{"1P@00", "1S@01", "2P@02", "2S@03", "3P@10", "3S@11"};
    const QStringList tir{"4P@10", "5P@11"};
    QTest::newRow("first satellite") << 0 << 0 << false << (QStringList(swir) << "4P@12");
    QTest::newRow("first satellite, copied") << 0 << 0 << true << (QStringList(swir) << "4P@12");
    QTest::newRow("SWIR, common part before") << int('S') << 1 << false << swir;
    QTest::newRow("SWIR, common part after") << int('S') << 2 << false << swir;
    QTest::newRow("SWIR copied, common part copied before") << int('S') << 1 << true << swir;
    QTest::newRow("TIR, common part before") << int('T') << 1 << false << tir;
    QTest::newRow("TIR, common part after") << int('T') << 2 << false << tir;
    QTest::newRow("SWIR, no common part") << int('S') << 0 << false << swir;
}

void TstFtsEntries::viewerButton()
{
    QFETCH(int, kind);
    QFETCH(int, com);
    QFETCH(bool, copy);
    QFETCH(QStringList, layout);
    const int pass = 201;
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    ProductInfo *common = nullptr;
    if (com == 1) {
        common = FtsRoad::registerFts2(*w, boxes, pass, FtsRoad::comSpec(), copy);
        QVERIFY(common);
    }
    ProductInfo *p = kind == 0 ? FtsRoad::registerFts1(*w, boxes, pass, FtsRoad::fts1Spec(), copy)
                               : FtsRoad::registerFts2(*w, boxes, pass, FtsRoad::fts2Spec(char(kind)), copy);
    QVERIFY(p);
    // A copied product is read from the library.
    QCOMPARE(p->fileFullName.startsWith(QStringLiteral("library/")), copy);
    const QString name = p->fileName;
    const int soundings = kind == 0 ? 5 : 6;

    if (com == 2) {
        // Before its common part is registered the product has no picture.
        QPointer<FormFTSViewer> v = openFromTable(*w, p);
        QVERIFY(v);
        QVERIFY(v->camViews().isEmpty());
        for (int row = 0; row < soundings; ++row)
            QVERIFY(v->pictures().value(row).isEmpty());
        QVERIFY(!v->findChild<QWidget *>(QStringLiteral("wdCamImage"))->isEnabled());
        PlotWidget *plot = v->plot(kind == 'T' ? 4 : 1, FTS_P);
        QVERIFY(plot && plot->isEnabled());
        v->close();
        QVERIFY(w->viewers().ftsViewers().isEmpty());
        QTRY_VERIFY(!v);
        common = FtsRoad::registerFts2(*w, boxes, pass, FtsRoad::comSpec());
        QVERIFY(common);
    }
    QCOMPARE(boxes.textsOf(QMessageBox::Warning), QStringList());
    QCOMPARE(boxes.textsOf(QMessageBox::Critical), QStringList());
    // The table lists the product; its common part stays in the second list.
    QVERIFY(w->tableModel().productList.contains(p));
    if (common) {
        QVERIFY(!w->tableModel().productList.contains(common));
        QVERIFY(w->library().comProducts.contains(common));
    }

    const QVector<int> pictures
        = kind == 0 ? FtsRoad::fts1RowPictures() : FtsRoad::fts2RowPictures(soundings, com != 0);
    for (int run = 0; run < 2; ++run) {
        const QString when = run == 0 ? QStringLiteral("registered") : QStringLiteral("after a restart");
        FormFTSViewer *v = openFromTable(*w, p);
        QVERIFY2(v, qPrintable(when));
        QVERIFY(v->isVisible());
        QVERIFY(!v->isFromMap());
        QCOMPARE(v->windowTitle(), name);
        // A second press raises it.
        QCOMPARE(openFromTable(*w, p), v);

        // One row per sounding: time to the second, latitude, longitude.
        QStandardItemModel *model = v->tableModel();
        QCOMPARE(model->rowCount(), soundings);
        for (int i = 0; i < soundings; ++i) {
            const QString time = kind == 0
                ? QStringLiteral("2010/01/02 03:04:%1").arg(5 + 3 * i, 2, 10, QLatin1Char('0'))
                : QStringLiteral("2019/06/01 03:04:%1").arg(i, 2, 10, QLatin1Char('0'));
            const QStringList row{time, kind == 0 ? QStringLiteral("10.000") : QStringLiteral("-20.000"),
                                  QString::asprintf("%.3f", (kind == 0 ? 130.0 : 140.0) + 3.0 * i)};
            for (int c = 0; c < 3; ++c)
                QCOMPARE(model->item(i, c)->text(), row.at(c));
        }
        QCOMPARE(FtsRoad::table(*v)->currentIndex().row(), 0);

        // The first sounding's spectra, one plot per band and polarisation.
        QCOMPARE(FtsRoad::plotLayout(*v), layout);
        QCOMPARE(FtsRoad::curvesDiffer(*v, 1), QString());

        // The pictures: FTS-1 by time from its own storage folder, FTS-2 by
        // sounding from the common part's.
        for (int row = 0; row < soundings; ++row) {
            QStringList want;
            if (pictures.at(row) >= 0 && kind == 0)
                want << p->storagePath + QLatin1Char('/') + FtsRoad::fts1Spec().pictures[size_t(pictures.at(row))].time
                        + QStringLiteral(".jpg");
            else if (pictures.at(row) >= 0)
                want << common->storagePath + QLatin1Char('/')
                        + QString::number(Fixture::defaultFts2Pictures()[size_t(pictures.at(row))].soundingId)
                        + QStringLiteral(".jpg");
            QCOMPARE(v->pictures().value(row), want);
        }
        QCOMPARE(FtsRoad::shownPictures(*v), QVector<int>{pictures.at(0)}.mid(0, pictures.at(0) >= 0 ? 1 : 0));
        const bool cameras = kind == 0 || com != 0;
        QCOMPARE(v->findChild<QWidget *>(QStringLiteral("wdCamImage"))->isEnabled(), cameras);
        QVERIFY(v->findChild<QSplitter *>(QStringLiteral("splitter"))->isEnabled());

        // The user's rows: their spectra and their pictures.
        FtsRoad::table(*v)->selectRow(2);
        QCOMPARE(FtsRoad::plotLayout(*v), layout);
        QCOMPARE(FtsRoad::curvesDiffer(*v, 3), QString());
        QCOMPARE(FtsRoad::shownPictures(*v), QVector<int>{pictures.at(2)}.mid(0, pictures.at(2) >= 0 ? 1 : 0));
        FtsRoad::table(*v)->selectRow(soundings - 1);
        QCOMPARE(FtsRoad::curvesDiffer(*v, soundings), QString());
        QVERIFY(v->camViews().isEmpty());
        QCOMPARE(boxes.textsOf(QMessageBox::Warning), QStringList());

        if (run == 0) {
            const QString commonName = common ? common->fileName : QString();
            // The program ends and starts again on the library it left.
            QVERIFY(w->close());
            w.reset();
            AppTest::resetSettings();
            w = start();
            QVERIFY(w);
            p = FtsRoad::product(*w, name);
            QVERIFY(p);
            if (common) {
                common = FtsRoad::product(*w, commonName);
                QVERIFY(common);
            }
        }
    }
}

// A registered product whose metadata lists no sounding (a library left by
// a damaged disk, say) opens no viewer and says so.
void TstFtsEntries::withoutSoundings()
{
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    ProductInfo *p = FtsRoad::registerFts1(*w, boxes, 202);
    QVERIFY(p);
    const QString name = p->fileName;
    const QString meta = p->storagePath + QStringLiteral("/prodInfo.xml");
    QVERIFY(w->close());
    w.reset();
    QVERIFY(AppTest::writeText(meta, "<doc><soundingNum>0</soundingNum><latList/><lonList/><timeList/></doc>\n"));
    AppTest::resetSettings();
    w = start();
    QVERIFY(w);
    p = FtsRoad::product(*w, name);
    QVERIFY(p);
    const int before = boxes.boxes.size();
    QPushButton *button = FtsRoad::viewerButton(*w, p);
    QVERIFY(button);
    button->click();
    QCOMPARE(boxes.texts().mid(before), QStringList{QStringLiteral("観測点がないプロダクトです。\n\n")});
    QVERIFY(w->viewers().ftsViewers().isEmpty());
    QVERIFY(!AppTest::visibleTopLevel<FormFTSViewer>());
}

QTEST_MAIN(TstFtsEntries)
#include "tst_ftsentries.moc"
