#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "DialogColorSetting.h"
#include "FormDetailFilter.h"
#include "OpenViewers.h"
#include "ProductListView.h"

#include "TalirData/ProductMng.h"
#include "widgets/ColorRecords.h"

#include <QByteArray>
#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class ProductOverlay;
class QActionGroup;
class QCloseEvent;
class QMenu;
class QSignalMapper;
class Ui_MainWindow;
class DialogNewProduct;

namespace CstmForm {
class ProgressThreadDialog;
}
namespace TalirData {
class FTSPointDataAccessor;
class ProductInfo;
}
namespace TalirLayer {
class LayersCtrl;
}
namespace TalirMap {
class TileGrid;
}

// The program's one main window: the map with its overlays, the library
// table with its filters, the registration and map display jobs and the
// message boxes through which every part of the program reports.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(MainWindow)

public:
    // A question lists at most this many items under its text; more go to
    // its scrolling details area.
    static constexpr int kListedItems = 10;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Reads every settings file, the library and the state, builds the
    // table and the map. False (after one warning) when the program cannot
    // start.
    bool init();
    void initMap();

    // The library table.
    void getCondition();
    void viewProdTable(bool toTop);
    QVector<TalirData::ProductInfo *> getFilterlingProduct();
    int countChecked();

    // Registration.
    void pickupRegistUpdateFils(QVector<bool> &flags, const QVector<QString> &files);
    // The job, on the worker: registers the flagged files in order, by copy
    // or by link; results gets each file's code (left as it was for a file
    // not tried).
    int thread_actionNewProduct(const QVector<QString> &files, bool copy, const QVector<bool> &flags,
                                CstmForm::ProgressThreadDialog &progress, QVector<int> &results);

    // Map display.
    QVector<TalirData::ProductInfo *> getChecekedProdList();
    QVector<TalirData::ProductInfo *> getViewProdOnMapList();
    void mapViewMain(QVector<TalirData::ProductInfo *> list);
    // What one map display job works on and what it hands back. Made on the
    // GUI thread as the job starts: the overlay of each product of the list,
    // planned from the product and the map colour settings as they are then
    // (null where it names none), and the products' names for the failure
    // messages. Filled by the job: which products it drew, the palettes it
    // drew by product code, and the stops and title of the last one.
    struct MapJob {
        MapJob();
        ~MapJob();
        MapJob(MapJob &&) noexcept;
        MapJob &operator=(MapJob &&) noexcept;

        std::vector<std::unique_ptr<ProductOverlay>> overlays;
        QStringList names;
        QVector<char> drawn;
        QMap<QString, QVector<tag_ColorCode>> colorBars;
        QVector<tag_ColorCode> codes;
        QString title;
    };
    MapJob planMapJob(const QVector<TalirData::ProductInfo *> &list);
    void thread_MapView(MapJob &job, CstmForm::ProgressThreadDialog &progress);
    bool productViewOnMap(TalirData::ProductInfo *product, int &index, QVector<tag_ColorCode> &codes,
                          QString &title);
    void clearColorBarMenu();
    void creatColorBarMenu(QString title);

    void on_splitterMoved(int pos, int index);

    // Viewers: whether one of the file is open (it is raised), and the point
    // sets of the spectrometer products on the map, in library order.
    bool isFtsViewing(const QString &fileName);
    bool isCAIViewing(const QString &fileName);
    void getViewedFtsList(QList<TalirData::FTSPointDataAccessor *> &list);

    // For the tests: the parts of the window that they drive and inspect.
    TalirData::ProductMng &library() { return m_productMng; }
    ProductListView &tableModel() { return m_tableModel; }
    TalirMap::TileGrid *tileGrid() const { return m_tileGrid; }
    TalirLayer::LayersCtrl *layersCtrl() const { return m_layersCtrl; }
    FormDetailFilter *detailFilter() const { return m_detailFilter; }
    // The colour setting dialog, built on first use.
    DialogColorSetting &colorDialog();
    const QMap<QString, QVector<tag_ColorCode>> &colorBarMap() const { return m_colorBarMap; }
    const QVector<TalirData::ProductInfo *> &drawnList() const { return m_drawnList; }
    bool isJobRunning() const { return m_jobRunning; }
    OpenViewers &viewers() { return m_viewers; }
    QMenu *pointMenu() const { return m_pointMenu; }
    int selectedProdIndex() const { return m_selectedProdIndex; }
    int selectedPointIndex() const { return m_selectedPointIndex; }

signals:
    void sigCloseFTSCAIViewer(QString fileName);
    void sigViewRegiNGMsgBox(int code, QString fileName, QString storageDir = QString());
    void sigExecMsgDialog(QMessageBox::Icon icon, QString text);

public slots:
    int execMsgDialog(QMessageBox::Icon icon, const QString &text);
    void viewRegiNGMsgBox(int code, QString fileName, QString storageDir = QString());
    void triggered_map();
    void colorSetChanged();
    void selectViewData(int row);
    void onHorizontalHeaderSectionClicked(int column);
    void colorMenu_triggered(QString code);
    void coloeMenue0_triggered(bool checked);
    void FTSPointSelected(int prodIndex, int pointIndex, QPoint pos);
    void btnView_clicked(int row);
    void viewMenu_triggered();
    void selectedRow_changed(int row);
    void closed_FTSViewer();
    void closed_FTSViewer(QString fileName);
    void closed_CAIViewer(QString fileName);

private slots:
    void on_actionNewProduct_triggered();
    void on_actionTerm_triggered();
    void on_actionVersion_triggered();
    void on_actionColorSetting_triggered();
    void on_menuScale_triggered();
    void on_menuRefMap_triggered();
    void on_btnLayoutFilter_clicked();
    void on_btnDetail_pressed();
    void on_btnFilter_clicked();
    void on_btnSelectAll_clicked();
    void on_btnUnselectAll_clicked();
    void on_btnMapView_clicked();
    void on_btnMapClear_clicked();
    void on_btnDell_clicked();
    void on_actionKml_triggered();
    void on_actionManual_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A registered product whose file the user chose to register again. The
    // library sets it aside for the registration and removes it only when
    // the new registration succeeded.
    struct Overwrite {
        int fileIndex = -1;
        QString fileName;
        TalirData::ProductInfo *old = nullptr;
    };

    // A Yes/No question; items, when given, are listed in the same box.
    bool ask(const QString &text, const QStringList &items = QStringList());
    // The file names of the checked table products.
    QStringList checkedNames() const;
    bool chooseBaseMap();
    bool isUsableMap(int index) const;
    // The group, key and value at which the product settings file failed,
    // as lines of the start-up message; empty when the file was missing.
    QString productSettingFault() const;
    bool isInsideStorage(const QString &path) const;
    bool prepareOverwrite(int fileIndex, const QString &fileName);
    void finishOverwrites(const QVector<int> &results);
    // Runs change, which may destroy product records, while the table holds
    // none, and refills the table from the library after it; change's result.
    bool changeLibrary(const std::function<bool()> &change);
    bool removeFromLibrary(const QString &fileName);
    void fitMapToLayout();
    void beginJob();
    void endJob();

    Ui_MainWindow *ui;
    TalirLayer::LayersCtrl *m_layersCtrl = nullptr;
    QActionGroup *m_colorBarGroup = nullptr;
    // Built on first use (colorDialog()): its form is the largest of the
    // program and is not needed to start.
    std::unique_ptr<DialogColorSetting> m_dlgColorSetting;
    bool m_isCai = true;
    bool m_isFts = true;
    bool m_isSat1 = true;
    bool m_isSat2 = true;
    DetailCondition m_detailCond;
    QMap<QString, QVector<tag_ColorCode>> m_colorBarMap;
    // The mappers live as long as the window: a click that one of them
    // delivers may run a job whose end redraws the table or the menu, and a
    // mapper never goes while it delivers. A redraw only replaces the
    // mappings of the rows' widgets, listed in m_mappedWidgets.
    QSignalMapper *m_btnViewMapper = nullptr;
    QSignalMapper *m_colorMenuMapper = nullptr;
    QSignalMapper *m_dispItemMapper = nullptr;
    QVector<QPointer<QObject>> m_mappedWidgets;
    int m_selectedProdIndex = -1;
    int m_selectedPointIndex = -1;
    QMenu *m_pointMenu = nullptr;
    QSortFilterProxyModel m_proxyModel;
    ProductListView m_tableModel;
    TalirData::ProductMng m_productMng;
    bool m_filterFrameOpen = true;
    TalirMap::TileGrid *m_tileGrid = nullptr;
    FormDetailFilter *m_detailFilter = nullptr;
    QByteArray m_ftsGeometry;
    OpenViewers m_viewers{m_ftsGeometry};
    // The status bar's notice about web tiles that could not be fetched.
    QString m_tileNotice;

    QVector<TalirData::ProductInfo *> m_drawnList;
    QVector<Overwrite> m_overwrites;
    bool m_jobRunning = false;
    bool m_resizePending = false;
};

#endif // MAINWINDOW_H
