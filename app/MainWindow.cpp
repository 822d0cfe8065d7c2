#include "MainWindow.h"

#include "DialogNewProduct.h"
#include "DialogVersion.h"
#include "DocumentOpener.h"
#include "FormCAIViewer.h"
#include "FormFTSViewer.h"
#include "FtsPointSource.h"
#include "MapColorSetting.h"
#include "MessageBoxRunner.h"
#include "ProductOverlay.h"
#include "StateInfo.h"
#include "UserAppIni.h"
#include "ViewColorSetting.h"
#include "WheelGuard.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/KMLFile.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/ProductSetting.h"
#include "map/LayersCtrl.h"
#include "map/OrderedJobs.h"
#include "map/PointLayer.h"
#include "map/TileGrid.h"
#include "widgets/ProgressThreadDialog.h"
#include "widgets/WindowPlacement.h"

#include "ui_MainWindow.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalMapper>
#include <QSplitter>
#include <QStatusBar>

#include <memory>
#include <vector>

namespace {

QString stopLine(const char *job, int number)
{
    return QStringLiteral("stop function: %1[%2]").arg(QLatin1String(job)).arg(number);
}

// The window's place on a first start: about 80 % of the available screen,
// not below the window's minimum size, centred.
QRect firstStartGeometry(const QRect &available, const QSize &minimum)
{
    const QSize size = QSize(available.width() * 4 / 5, available.height() * 4 / 5).expandedTo(minimum);
    QRect r(QPoint(0, 0), size.boundedTo(available.size().expandedTo(minimum)));
    r.moveCenter(available.center());
    return r;
}

bool isUnder(const QString &path, const QString &dir)
{
    if (dir.isEmpty())
        return false;
    return path == dir || path.startsWith(dir + QLatin1Char('/'));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    // The pictures live in the static library, whose resource initialiser
    // the linker would otherwise drop.
    Q_INIT_RESOURCE(plumar);
    ui->setupUi(this);
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");

    connect(ui->listTableView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MainWindow::onHorizontalHeaderSectionClicked);
    connect(this, &MainWindow::sigViewRegiNGMsgBox, this, &MainWindow::viewRegiNGMsgBox);
    connect(this, &MainWindow::sigExecMsgDialog, this, &MainWindow::execMsgDialog);
    m_pointMenu = new QMenu(this);
    m_pointMenu->setFixedSize(80, 30);
    connect(m_pointMenu->addAction(QStringLiteral("view")), &QAction::triggered, this, &MainWindow::viewMenu_triggered);
    // A right click marks the pin it hits while its menu is shown. Once the
    // menu has closed and its action, if chosen, has run, the map marks the
    // point viewer's sounding alone again (unless a new click on the same
    // product opened the menu anew).
    connect(m_pointMenu, &QMenu::aboutToHide, this, [this]() {
        const int clicked = m_selectedProdIndex;
        CstmForm::ProgressThreadDialog::whenIdle(this, [this, clicked]() {
            if (m_pointMenu->isVisible() && clicked == m_selectedProdIndex)
                return;
            if (m_viewers.unmarkClicked(clicked, m_layersCtrl))
                m_layersCtrl->viewLayerSlot();
        });
    });
    ui->listTableView->setSortingEnabled(true);

    m_btnViewMapper = new QSignalMapper(this);
    connect(m_btnViewMapper, &QSignalMapper::mappedInt, this, &MainWindow::btnView_clicked);
    m_dispItemMapper = new QSignalMapper(this);
    connect(m_dispItemMapper, &QSignalMapper::mappedInt, this, &MainWindow::selectViewData);
    m_colorMenuMapper = new QSignalMapper(this);
    connect(m_colorMenuMapper, &QSignalMapper::mappedString, this, &MainWindow::colorMenu_triggered);
}

MainWindow::~MainWindow()
{
    delete m_tileGrid;
    delete m_colorBarGroup;
    delete m_detailFilter;
    delete ui;
}

// ---------------------------------------------------------------- start-up

bool MainWindow::init()
{
    const QString abort = tr("を正しく読みこめませんでした。\n アプリケーションを中断します。\n\n");
    UserAppIni *app = UserAppIni::getData();
    if (!app) {
        emit sigExecMsgDialog(QMessageBox::Warning, QStringLiteral("[userApp.ini]") + abort);
        return false;
    }
    if (!MapColorSetting::getData()) {
        emit sigExecMsgDialog(QMessageBox::Warning, QStringLiteral("[mapColorSetting.ini]") + abort);
        return false;
    }
    if (!ViewColorSetting::getData()) {
        emit sigExecMsgDialog(QMessageBox::Warning, QStringLiteral("[viewerColorSettingDefault.ini]") + abort);
        return false;
    }
    if (!TalirData::ProductSetting::getData()) {
        emit sigExecMsgDialog(QMessageBox::Warning,
                              QStringLiteral("[productSetting.ini]") + abort + productSettingFault());
        return false;
    }
    // Without a base map that can be shown there is no map to build.
    bool anyMap = false;
    for (int i = 0; i < app->mapInfoList.size() && !anyMap; ++i)
        anyMap = isUsableMap(i);
    if (!anyMap) {
        emit sigExecMsgDialog(QMessageBox::Warning, QStringLiteral("[userApp.ini]") + abort);
        return false;
    }

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ui->mapFrame);
    splitter->addWidget(ui->filterFrame1);
    splitter->addWidget(ui->listFrame);
    setCentralWidget(splitter);
    ui->centralWidget = splitter;
    connect(splitter, &QSplitter::splitterMoved, this, &MainWindow::on_splitterMoved);
    ui->mapFrame->setGeometry(QRect(ui->mapFrame->pos(), QSize(800, 400)));

    m_detailFilter = new FormDetailFilter(nullptr);
    connect(m_detailFilter, &FormDetailFilter::sigDetailExecMsgDialog, this, &MainWindow::execMsgDialog);

    // A library without a storage directory could register nothing.
    if (!m_productMng.init(app->tlkParameterPath, app->saveBaseDir)) {
        emit sigExecMsgDialog(QMessageBox::Warning, QStringLiteral("[userApp.ini]") + abort);
        return false;
    }
    if (!m_productMng.ReadListFile())
        emit sigExecMsgDialog(QMessageBox::Warning,
                              tr("登録情報を読み込めませんでした。\n 再度プロダクトを登録してください。\n\n"));
    else if (m_productMng.keptEntryCount() > 0)
        emit sigExecMsgDialog(QMessageBox::Warning,
                              tr("登録情報のうち%1件を読み込めませんでした。\n"
                                 " 読み込めなかった登録情報は一覧に表示しませんが、登録リストにそのまま残します。\n\n")
                                  .arg(m_productMng.keptEntryCount()));

    getCondition();
    viewProdTable(true);

    // A first start opens at a share of the screen, centred; a saved
    // geometry replaces it.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(firstStartGeometry(screen->availableGeometry(), minimumSize()));
    StateInfo::getData()->LoadStatFile(this, *m_productMng.GetProductList(), m_ftsGeometry);

    initMap();
    return true;
}

QString MainWindow::productSettingFault() const
{
    const TalirData::ProductSetting::Fault fault = TalirData::ProductSetting::lastFault();
    if (fault.key.isEmpty())
        return QString();
    QString value;
    if (fault.missing) {
        value = tr("（値がありません）");
    } else {
        // The value may be anything the file held: shown short and without
        // control characters.
        for (const QChar c : fault.value.left(40))
            value += c.isPrint() ? c : QLatin1Char('?');
        if (fault.value.size() > 40)
            value += QStringLiteral("...");
        value = QLatin1Char('"') + value + QLatin1Char('"');
    }
    return tr("グループ：%1\n キー：%2\n 値：%3\n").arg(fault.group, fault.key, value);
}

bool MainWindow::isUsableMap(int index) const
{
    const UserAppIni *app = UserAppIni::getData();
    if (!app || index < 0 || index >= app->mapInfoList.size())
        return false;
    const TalirMap::MapInfo &info = app->mapInfoList.at(index);
    return info.isWeb || QFileInfo::exists(info.mapPath);
}

// The selected base map: the state's choice over the settings' one, and the
// first map that can be shown when the number names none. False when the
// settings list no usable map at all.
bool MainWindow::chooseBaseMap()
{
    UserAppIni *app = UserAppIni::getData();
    int selected = app->selectMapNo;
    const int saved = StateInfo::getData()->mapSelectNo;
    if (saved >= 0)
        selected = saved;
    if (!isUsableMap(selected)) {
        selected = -1;
        for (int i = 0; i < app->mapInfoList.size() && selected < 0; ++i) {
            if (isUsableMap(i))
                selected = i;
        }
    }
    if (selected < 0)
        return false;
    app->selectMapNo = selected;
    return true;
}

void MainWindow::initMap()
{
    UserAppIni *app = UserAppIni::getData();
    StateInfo *state = StateInfo::getData();
    if (!chooseBaseMap())
        return;
    TalirMap::MapInfo &info = app->mapInfoList[app->selectMapNo];
    const int zoom = state->zoomLevel >= 0 ? state->zoomLevel : info.defZoomLevel;
    // Zoom levels from the files are kept within 0 to 20 and the map's range.
    info.defZoomLevel = TalirMap::TileGrid::boundZoom(zoom, info);

    m_tileGrid = new TalirMap::TileGrid(ui->mapFrame->width(), ui->mapFrame->height(), &info, nullptr);
    // Web tiles that cannot be fetched are grey; the status bar says why,
    // naming the host, until tiles arrive again or another map is chosen.
    connect(m_tileGrid, &TalirMap::TileGrid::tileFetchFailed, this, [this](const QString &host) {
        m_tileNotice = tr("地図タイルを取得できませんでした（接続先：%1）。ネットワーク接続を確認してください。").arg(host);
        ui->statusBar->showMessage(m_tileNotice);
    });
    connect(m_tileGrid, &TalirMap::TileGrid::tileFetchRecovered, this, [this]() {
        if (!m_tileNotice.isEmpty() && ui->statusBar->currentMessage() == m_tileNotice)
            ui->statusBar->clearMessage();
        m_tileNotice.clear();
    });
    QGeoCoordinate centre(state->centerLat, state->centerLon);
    m_tileGrid->makeTileGrid(centre);
    ui->mapLayout->addWidget(m_tileGrid);

    m_layersCtrl = new TalirLayer::LayersCtrl(m_tileGrid);
    m_layersCtrl->setParent(m_tileGrid);
    m_layersCtrl->repaint();

    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < app->mapInfoList.size(); ++i) {
        if (!isUsableMap(i))
            continue;
        auto *action = new QAction(app->mapInfoList.at(i).name, this);
        action->setCheckable(true);
        action->setChecked(i == app->selectMapNo);
        connect(action, &QAction::triggered, this, &MainWindow::triggered_map);
        ui->menuMap->addAction(action);
        group->addAction(action);
    }
    connect(m_layersCtrl, &TalirLayer::LayersCtrl::FTSPointSelected, this, &MainWindow::FTSPointSelected);
}

void MainWindow::triggered_map()
{
    auto *action = qobject_cast<QAction *>(sender());
    UserAppIni *app = UserAppIni::getData();
    if (!action || !app)
        return;
    int index = -1;
    for (int i = 0; i < app->mapInfoList.size() && index < 0; ++i) {
        if (app->mapInfoList.at(i).name == action->text())
            index = i;
    }
    if (index < 0)
        return;
    if (m_tileGrid) {
        // The map area: the grid's own size once it is laid out (the frame
        // around it is a few pixels larger, and the grid, already of the
        // layout's size, gets no resize that would correct it).
        const QSize area = m_tileGrid->isVisible() ? m_tileGrid->size() : ui->mapFrame->size();
        m_tileGrid->initTileGrid(area.width(), area.height(), &app->mapInfoList[index]);
        m_layersCtrl->MapTypeChange();
        m_tileGrid->makeTileGrid();
        app->selectMapNo = index;
    }
    fitMapToLayout();
    if (m_layersCtrl)
        m_layersCtrl->repaint();
}

void MainWindow::fitMapToLayout()
{
    if (!m_tileGrid || !m_layersCtrl)
        return;
    const QSize size = ui->mapLayout->geometry().size();
    m_tileGrid->resize(size);
    m_layersCtrl->resize(size);
}

void MainWindow::on_splitterMoved(int, int)
{
    if (!m_tileGrid || !m_layersCtrl)
        return;
    if (m_jobRunning) {
        m_resizePending = true;
        return;
    }
    m_layersCtrl->resize(m_tileGrid->size());
    m_layersCtrl->repaint();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!m_tileGrid)
        return;
    if (m_jobRunning) {
        m_resizePending = true;
        return;
    }
    fitMapToLayout();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_tileGrid && m_layersCtrl && !m_jobRunning)
        m_layersCtrl->resize(m_tileGrid->size());
}

// While a job fills the layers on the worker, the map neither redraws nor
// rebuilds its overlays: the grid's signals are held back and its painting
// (and that of the overlay, its child) is switched off until the job ends.
void MainWindow::beginJob()
{
    m_jobRunning = true;
    m_resizePending = false;
    if (m_tileGrid) {
        m_tileGrid->blockSignals(true);
        m_tileGrid->setUpdatesEnabled(false);
    }
}

void MainWindow::endJob()
{
    if (m_tileGrid) {
        m_tileGrid->setUpdatesEnabled(true);
        m_tileGrid->blockSignals(false);
    }
    m_jobRunning = false;
    if (m_resizePending) {
        m_resizePending = false;
        fitMapToLayout();
        if (m_layersCtrl)
            m_layersCtrl->updateDispRangeSlot();
    }
}

int MainWindow::execMsgDialog(QMessageBox::Icon icon, const QString &text)
{
    QString title;
    switch (icon) {
    case QMessageBox::Information: title = tr("情報"); break;
    case QMessageBox::Warning: title = tr("警告"); break;
    case QMessageBox::Critical: title = tr("異常"); break;
    case QMessageBox::Question:
        qCritical() << "質問は本関数対象外";
        return 0;
    default: title = tr("メッセージ"); break;
    }
    QMessageBox box(icon, title, text, QMessageBox::NoButton, this);
    return MessageBoxRunner::exec(box);
}

bool MainWindow::ask(const QString &text, const QStringList &items)
{
    QMessageBox box(QMessageBox::Question, tr("確認"), text, QMessageBox::Yes | QMessageBox::No, this);
    // The items the question is about, one a line: under the question where
    // they are few, else in the box's scrolling details area, opened.
    if (items.size() <= kListedItems) {
        box.setInformativeText(items.join(QLatin1Char('\n')));
    } else {
        box.setDetailedText(items.join(QLatin1Char('\n')));
        for (QAbstractButton *button : box.buttons()) {
            if (box.buttonRole(button) == QMessageBox::ActionRole)
                button->click();
        }
    }
    return MessageBoxRunner::exec(box) == QMessageBox::Yes;
}

QStringList MainWindow::checkedNames() const
{
    // In the order the table shows them.
    QStringList names;
    for (int row = 0; row < m_proxyModel.rowCount(); ++row) {
        const int source = m_proxyModel.mapToSource(m_proxyModel.index(row, 0)).row();
        const TalirData::ProductInfo *p = m_tableModel.productList.value(source);
        if (p && p->isChecked)
            names << p->fileName;
    }
    return names;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Not while a job runs: the job works on the library, the map and the
    // viewers that the close would take down.
    if (CstmForm::ProgressThreadDialog::running()) {
        event->ignore();
        return;
    }
    // A dialog never built holds no edits to keep.
    if (m_dlgColorSetting && m_dlgColorSetting->isVisible() && !m_dlgColorSetting->close()) {
        event->ignore();
        return;
    }
    m_viewers.closeFtsViewers();
    StateInfo::getData()->SaveStatFile(this, m_tileGrid, *m_productMng.GetProductList(), m_ftsGeometry);
    m_viewers.closeCaiViewers();
    delete m_layersCtrl;
    m_layersCtrl = nullptr;
    event->accept();
}

void MainWindow::on_actionTerm_triggered()
{
    close();
}

void MainWindow::on_actionVersion_triggered()
{
    DialogVersion dialog(nullptr);
    CstmForm::WindowPlacement::place(&dialog, this);
    dialog.exec();
}


// ------------------------------------------------------------ library table

void MainWindow::getCondition()
{
    m_isCai = ui->chkBoxCai->isChecked();
    m_isFts = ui->chkBoxFts->isChecked();
    m_isSat1 = ui->chckBoxSat1->isChecked();
    m_isSat2 = ui->chckBoxSat2->isChecked();
    if (m_detailFilter)
        m_detailCond = m_detailFilter->getCondition();
}

QVector<TalirData::ProductInfo *> MainWindow::getFilterlingProduct()
{
    QVector<TalirData::ProductInfo *> out;
    const DetailCondition &d = m_detailCond;
    for (TalirData::ProductInfo *p : *m_productMng.GetProductList()) {
        if (p->band == TalirData::BandType::COMMON)
            continue;
        if (p->satelliteName == QLatin1String("TALIR")) {
            if (!m_isSat1 || (!d.T1paths.isEmpty() && !d.T1paths.contains(p->pass)))
                continue;
        } else if (p->satelliteName == QLatin1String("TALIR2")) {
            if (!m_isSat2 || (!d.T2paths.isEmpty() && !d.T2paths.contains(p->pass)))
                continue;
        }
        if (p->sensorName.contains(QLatin1String("CAI"))) {
            if (!m_isCai)
                continue;
        } else if (p->sensorName.contains(QLatin1String("FTS"))) {
            if (!m_isFts)
                continue;
        }
        if (d.levelOn) {
            const TalirData::LevelType l = p->Level;
            if ((l == TalirData::LevelType::L1A || l == TalirData::LevelType::L1B) && !d.L1)
                continue;
            if (l == TalirData::LevelType::L2 && !d.L2)
                continue;
            if (l == TalirData::LevelType::L3 && !d.L3)
                continue;
        }
        if (d.periodOn) {
            // A date in the ISO form ("T" between date and time) compares as
            // the same date in the record's form.
            const auto key = [](const QString &date) { return date.left(23).replace(QLatin1Char('T'), QLatin1Char(' ')); };
            if (key(p->endDate) < d.periodStart || d.periodEnd < key(p->startDate))
                continue;
        }
        out.append(p);
    }
    return out;
}

void MainWindow::viewProdTable(bool toTop)
{
    // The rows' old widgets go with the model reset; their mappings go now,
    // so that a row number maps to its new widgets only.
    for (const QPointer<QObject> &widget : qAsConst(m_mappedWidgets)) {
        if (widget) {
            m_btnViewMapper->removeMappings(widget);
            m_dispItemMapper->removeMappings(widget);
        }
    }
    m_mappedWidgets.clear();
    QTableView *view = ui->listTableView;
    if (toTop) {
        view->scrollToTop();
        view->horizontalScrollBar()->setValue(0);
    }

    m_tableModel.BeginReset();
    m_tableModel.productList = getFilterlingProduct();
    m_tableModel.EndReset();
    m_proxyModel.setDynamicSortFilter(false);
    m_proxyModel.setSourceModel(&m_tableModel);
    view->setModel(&m_proxyModel);
    view->verticalHeader()->hide();
    view->setAutoScroll(true);
    view->setAlternatingRowColors(true);

    for (int i = 0; i < m_tableModel.productList.size(); ++i) {
        TalirData::ProductInfo *p = m_tableModel.productList.at(i);
        if (p->dispItemList.size() > 1) {
            auto *combo = new QComboBox();
            for (const QString &item : qAsConst(p->dispItemList))
                combo->addItem(item);
            combo->setCurrentText(p->dispItem);
            // The wheel scrolls the table over a combo box not clicked.
            WheelGuard::protect(combo);
            m_dispItemMapper->setMapping(combo, i);
            m_mappedWidgets.append(combo);
            connect(combo, &QComboBox::textActivated, m_dispItemMapper, QOverload<>::of(&QSignalMapper::map));
            view->setIndexWidget(m_proxyModel.mapFromSource(m_tableModel.index(i, ProductListView::COL_DISPITEM)),
                                 combo);
        }
        if (p->isShowViewerProduct()) {
            auto *button = new QPushButton(p->sensorName.contains(QLatin1String("FTS")) ? tr("グラフ表示")
                                                                                         : tr("画像表示"));
            // Focus from the keyboard only: a row widget that takes the focus
            // makes its row current, and the table scrolls a row shown in
            // part into view, away under the pointer between the press and
            // the release of a click, which then opens nothing.
            button->setFocusPolicy(Qt::TabFocus);
            m_btnViewMapper->setMapping(button, i);
            m_mappedWidgets.append(button);
            connect(button, &QPushButton::clicked, m_btnViewMapper, QOverload<>::of(&QSignalMapper::map));
            view->setIndexWidget(m_proxyModel.mapFromSource(m_tableModel.index(i, ProductListView::COL_VIEWER)),
                                 button);
        }
    }
    view->resizeColumnsToContents();
}

void MainWindow::selectViewData(int row)
{
    if (row < 0 || row >= m_tableModel.productList.size())
        return;
    if (auto *combo = qobject_cast<QComboBox *>(m_dispItemMapper->mapping(row)))
        m_tableModel.productList[row]->dispItem = combo->currentText();
}

int MainWindow::countChecked()
{
    int n = 0;
    for (const TalirData::ProductInfo *p : qAsConst(m_tableModel.productList)) {
        if (p->isChecked)
            ++n;
    }
    return n;
}

void MainWindow::on_btnFilter_clicked()
{
    bool onMap = false;
    for (const TalirData::ProductInfo *p : qAsConst(m_tableModel.productList))
        onMap = onMap || p->isOnMap;
    if (onMap && !ask(tr("地図上に表示中の観測データをクリアしますが、よろしいでしょうか？")))
        return;
    if (m_layersCtrl)
        m_layersCtrl->clearLayer();
    m_tableModel.init();
    getCondition();
    viewProdTable(true);
}

void MainWindow::on_btnSelectAll_clicked()
{
    for (TalirData::ProductInfo *p : qAsConst(m_tableModel.productList))
        p->isChecked = true;
    viewProdTable(false);
}

void MainWindow::on_btnUnselectAll_clicked()
{
    for (TalirData::ProductInfo *p : qAsConst(m_tableModel.productList))
        p->isChecked = false;
    viewProdTable(false);
}

void MainWindow::onHorizontalHeaderSectionClicked(int column)
{
    ui->listTableView->model()->sort(column, ui->listTableView->horizontalHeader()->sortIndicatorOrder());
}

void MainWindow::on_btnLayoutFilter_clicked()
{
    // Folded, only the row of the fold button stays; the filters go whole
    // and come back whole.
    if (m_filterFrameOpen) {
        ui->frame_5->hide();
        ui->filterFrame1->setMinimumHeight(15);
        ui->filterFrame1->setMaximumHeight(15);
        ui->btnLayoutFilter->setText(QStringLiteral("+"));
        ui->mapFrame->resize(ui->mapFrame->width(), ui->mapFrame->height() + 30);
        m_filterFrameOpen = false;
    } else {
        ui->frame_5->show();
        ui->filterFrame1->setMinimumHeight(70);
        ui->filterFrame1->setMaximumHeight(70);
        ui->btnLayoutFilter->setText(QStringLiteral("-"));
        ui->mapFrame->resize(ui->mapFrame->width(), ui->mapFrame->height() - 40);
        m_filterFrameOpen = true;
    }
    fitMapToLayout();
}

void MainWindow::on_btnDetail_pressed()
{
    if (!m_detailFilter)
        return;
    m_detailFilter->popupAt(ui->btnDetail);
}

// ------------------------------------------------------------- registration

void MainWindow::on_actionNewProduct_triggered()
{
    auto *dialog = new DialogNewProduct(nullptr);
    CstmForm::WindowPlacement::place(dialog, this);
    if (dialog->exec() == QDialog::Accepted && !dialog->fileList.isEmpty()) {
        QVector<bool> flags;
        pickupRegistUpdateFils(flags, dialog->fileList);
        // The job works on its own copies of the files and flags and hands
        // back each file's code once it has ended.
        const QVector<QString> files = dialog->fileList;
        const bool copy = dialog->copyFlag;
        const int n = files.size();
        QVector<int> results(n, 1);
        {
            CstmForm::ProgressThreadDialog progress(n != 1 ? CstmForm::MultiProgressDialog::TOTAL_AND_INDIVIDUAL
                                                           : CstmForm::MultiProgressDialog::INDIVIDUAL_ONLY,
                                                    true, this);
            progress.setMinMaxTotalProgressValue(0, n);
            progress.setMinMaxIndividualProgressValue(0, 100);
            progress.runExec([&]() { thread_actionNewProduct(files, copy, flags, progress, results); });
        }
        finishOverwrites(results);
    }
    viewProdTable(true);
    delete dialog;
}

bool MainWindow::isInsideStorage(const QString &path) const
{
    const UserAppIni *app = UserAppIni::getData();
    if (!app)
        return false;
    const QString root = QFileInfo(UserAppIni::baseDir() + QLatin1Char('/') + app->saveBaseDir).canonicalFilePath();
    return isUnder(QFileInfo(path).canonicalFilePath(), root);
}

void MainWindow::pickupRegistUpdateFils(QVector<bool> &flags, const QVector<QString> &files)
{
    flags.fill(false, files.size());
    m_overwrites.clear();
    int remembered = 0;
    QStringList chosen;
    for (int i = 0; i < files.size(); ++i) {
        const QString fileName = QFileInfo(files.at(i)).fileName();
        if (isInsideStorage(files.at(i))) {
            emit sigExecMsgDialog(QMessageBox::Warning,
                                  tr("ライブラリの保存領域にあるファイルは登録できません。\n ファイル名：")
                                      + files.at(i) + QLatin1Char('\n'));
            continue;
        }
        // Two files of one name would share one record name and one storage
        // directory; only the first of them is registered.
        if (chosen.contains(fileName)) {
            emit sigExecMsgDialog(QMessageBox::Warning,
                                  tr("同じ名前のプロダクトファイルは一度に一つだけ登録できます。\n ファイル名：")
                                      + files.at(i) + QLatin1Char('\n'));
            continue;
        }
        if (!m_productMng.isRegiProduct(fileName)) {
            flags[i] = true;
            chosen << fileName;
            continue;
        }
        bool yes = remembered == 1;
        if (remembered == 0) {
            QMessageBox box(QMessageBox::Question, tr("確認"),
                            tr("既に登録済みのプロダクトファイルです。\n上書き登録しますか？\n\n") + fileName
                                + QLatin1Char('\n'),
                            QMessageBox::Yes | QMessageBox::No, this);
            QCheckBox *sameForAll = nullptr;
            if (files.size() > 1) {
                sameForAll = new QCheckBox(tr("以降のファイルも同様に処理する。"));
                sameForAll->setChecked(false);
                box.setCheckBox(sameForAll);
            }
            yes = MessageBoxRunner::exec(box) == QMessageBox::Yes;
            if (sameForAll && sameForAll->isChecked())
                remembered = yes ? 1 : -1;
        }
        if (yes && prepareOverwrite(i, fileName)) {
            flags[i] = true;
            chosen << fileName;
        }
    }

    // The map drops the products about to be replaced.
    bool drawn = false;
    for (const Overwrite &ow : qAsConst(m_overwrites))
        drawn = drawn || m_drawnList.contains(ow.old);
    if (drawn) {
        QVector<TalirData::ProductInfo *> keep = getViewProdOnMapList();
        for (const Overwrite &ow : qAsConst(m_overwrites))
            keep.removeAll(ow.old);
        m_tableModel.initViewList();
        mapViewMain(keep);
    }

    m_tableModel.BeginReset();
    m_tableModel.productList = getFilterlingProduct();
    m_tableModel.EndReset();
}

// Takes the registered product of fileName out of the way of its new
// registration: its viewers close and the library sets it aside, so that the
// old product comes back whole when the new registration fails, and a start
// after a kill finds either product listed once.
bool MainWindow::prepareOverwrite(int fileIndex, const QString &fileName)
{
    emit sigCloseFTSCAIViewer(fileName);

    TalirData::ProductInfo *old = nullptr;
    for (const QVector<TalirData::ProductInfo *> *list : {&m_productMng.products, &m_productMng.comProducts}) {
        for (TalirData::ProductInfo *p : *list) {
            if (!old && p->fileName == fileName)
                old = p;
        }
    }
    if (!old)
        return false;
    if (!m_productMng.setAside(old)) {
        qDebug() << "move aside NG" << old->storagePath;
        emit sigExecMsgDialog(QMessageBox::Warning, tr("プロダクトファイルの登録削除に失敗しました。\n")
                                                        + tr("ファイル名:") + fileName + QLatin1Char('\n'));
        return false;
    }
    Overwrite ow;
    ow.fileIndex = fileIndex;
    ow.fileName = fileName;
    ow.old = old;
    m_overwrites.append(ow);
    return true;
}

bool MainWindow::changeLibrary(const std::function<bool()> &change)
{
    m_tableModel.BeginReset();
    m_tableModel.productList.clear();
    const bool done = change();
    m_tableModel.productList = getFilterlingProduct();
    m_tableModel.EndReset();
    return done;
}

bool MainWindow::removeFromLibrary(const QString &fileName)
{
    return changeLibrary([&]() { return m_productMng.DelProduct(fileName); });
}

void MainWindow::finishOverwrites(const QVector<int> &results)
{
    for (const Overwrite &ow : qAsConst(m_overwrites)) {
        const bool registered = ow.fileIndex >= 0 && ow.fileIndex < results.size() && results.at(ow.fileIndex) == 0;
        if (!registered) {
            // Failed, cancelled or not reached: the old product comes back.
            if (!m_productMng.restoreAside(ow.old))
                qDebug() << "move back NG" << ow.old->storagePath;
            continue;
        }
        // The old record leaves the library with its set-aside folder; the
        // table lets go of it first.
        m_drawnList.removeAll(ow.old);
        const QString aside = ow.old->storagePath;
        const bool removed = changeLibrary([&]() { return m_productMng.dropAside(ow.old); });
        if (!removed) {
            qDebug() << "Del NG " << ow.fileName;
            emit sigExecMsgDialog(QMessageBox::Warning, tr("プロダクトファイルの登録削除に失敗しました。\n")
                                                            + tr("ファイル名:") + ow.fileName + QLatin1Char('\n')
                                                            + aside + QLatin1Char('\n'));
        }
    }
    m_overwrites.clear();
}

int MainWindow::thread_actionNewProduct(const QVector<QString> &files, bool copy, const QVector<bool> &flags,
                                        CstmForm::ProgressThreadDialog &progress, QVector<int> &results)
{
    const int n = files.size();
    const QString message = tr("プロダクト登録中") + QStringLiteral("(%1/%2)");
    int result = RESULT_NG;
    for (int i = 1; i <= n; ++i) {
        progress.changeShowMessage(message.arg(i).arg(n));
        progress.setIndividualProgressValue(0);
        if (progress.wasCanceled()) {
            qDebug().noquote() << stopLine("thread_actionNewProduct", 633);
            return result;
        }
        progress.setIndividualProgressValue(5);
        const QString path = files.at(i - 1);
        if (i - 1 < flags.size() && flags.at(i - 1)) {
            const int code = m_productMng.RegiNewProduct(path, copy, progress);
            if (i - 1 < results.size())
                results[i - 1] = code;
            progress.setIndividualProgressValue(90);
            if (code != 0) {
                qDebug() << "RegiNewProduct NG";
                emit sigViewRegiNGMsgBox(code, path, m_productMng.lastStorageDir());
                return RESULT_NG;
            }
            result = 0;
        }
        progress.setTotalProgressValue(i);
        progress.setIndividualProgressValue(100);
        if (progress.wasCanceled()) {
            qDebug().noquote() << stopLine("thread_actionNewProduct", 669);
            return result;
        }
    }
    return result;
}

void MainWindow::viewRegiNGMsgBox(int code, QString fileName, QString storageDir)
{
    // A failed write names the folder it could not write into.
    const QString folder = storageDir.isEmpty() ? QString() : tr("保存先：") + storageDir + QLatin1Char('\n');
    const QString file = tr("\n ファイル名：");
    QString reason;
    switch (code) {
    case -500:
        return;
    case -100: reason = tr("ファイル名が不正です。\n ファイル名："); break;
    case -200: reason = tr("ディレクトリの作成に失敗しました。\n空き容量を確認してください。\n ファイル名："); break;
    case -300: reason = tr("プロダクトファイルの読み込みに失敗しました。\n ファイル名："); break;
    case -301:
        reason = tr("登録ファイルの書き込みに失敗しました。\n空き容量を確認してください。\n ファイル名：");
        break;
    case -400:
        reason = tr("プロダクトファイルのコピーに失敗しました。\n指定したファイルが存在するか確認してください。\n"
                    "または空き容量が十分か確認してください。\n\n");
        break;
    case -401: reason = tr("プロダクトリストファイルの読み込みに失敗しました。\n ファイル名："); break;
    case -402:
    case -403:
    case RESULT_NG: reason = file; break;
    case -404: reason = tr("プロダクト情報ファイルの書き込みに失敗しました。\n") + folder + tr(" ファイル名："); break;
    case TalirData::RESULT_NO_POSITION:
        reason = tr("表示できる位置を持つ観測データがありません。\n ファイル名：");
        break;
    case TalirData::RESULT_IMAGE_NOT_WRITTEN:
        reason = tr("画像ファイルの書き込みに失敗しました。\n") + folder + tr(" ファイル名：");
        break;
    case TalirData::RESULT_DISK_FULL:
        reason = tr("ディスクの空き容量が不足しているため、ファイルを書き込めませんでした。\n") + folder
            + tr("空き容量を確認してください。\n ファイル名：");
        break;
    default:
        // A code without a text of its own still names the file and the code.
        reason = tr("エラーコード：%1").arg(code) + file;
        break;
    }
    emit sigExecMsgDialog(QMessageBox::Warning,
                          tr("プロダクトファイルの登録に失敗しました。\n 登録処理を中断します。\n\n") + reason + fileName
                              + QLatin1Char('\n'));
}

// -------------------------------------------------------------- map display

QVector<TalirData::ProductInfo *> MainWindow::getChecekedProdList()
{
    QVector<TalirData::ProductInfo *> out;
    for (TalirData::ProductInfo *p : qAsConst(m_tableModel.productList)) {
        if (p->isChecked)
            out.append(p);
    }
    return out;
}

QVector<TalirData::ProductInfo *> MainWindow::getViewProdOnMapList()
{
    QVector<TalirData::ProductInfo *> out;
    for (TalirData::ProductInfo *p : qAsConst(m_tableModel.productList)) {
        if (p->isOnMap)
            out.append(p);
    }
    return out;
}

void MainWindow::on_btnMapView_clicked()
{
    const QVector<TalirData::ProductInfo *> list = getChecekedProdList();
    if (list.isEmpty()) {
        viewProdTable(false);
        emit sigExecMsgDialog(QMessageBox::Warning,
                              tr("表示対象のプロダクトが選択されていません。\nプロダクトを選択してください。"));
        return;
    }
    m_tableModel.initViewList();
    mapViewMain(list);
}

void MainWindow::mapViewMain(QVector<TalirData::ProductInfo *> list)
{
    if (!m_layersCtrl)
        return;
    m_layersCtrl->clearLayer();
    m_colorBarMap.clear();
    m_drawnList = list;

    // The job draws what the products and the colour settings say now, into
    // overlays of its own that the map takes over once the job has ended.
    MapJob job = planMapJob(list);
    beginJob();
    m_layersCtrl->beginFill();
    {
        CstmForm::ProgressThreadDialog progress(CstmForm::MultiProgressDialog::INDIVIDUAL_ONLY, true, this);
        progress.setMinMaxIndividualProgressValue(0, list.size());
        progress.runExec([&]() { thread_MapView(job, progress); });
    }
    m_layersCtrl->endFill();
    endJob();
    for (int i = 0; i < list.size(); ++i)
        list.at(i)->isOnMap = job.drawn.at(i) != 0;
    m_colorBarMap = job.colorBars;

    clearColorBarMenu();
    if (!job.title.isEmpty()) {
        m_layersCtrl->SetColorBar(job.codes, job.title);
        creatColorBarMenu(job.title);
        m_layersCtrl->SetIsVisibleColorBar(true);
    } else {
        m_layersCtrl->SetIsVisibleColorBar(false);
    }
    m_layersCtrl->resize(ui->mapLayout->geometry().size());
    m_viewers.markPointAgain(m_drawnList, m_layersCtrl);
    m_layersCtrl->viewLayerSlot();
    viewProdTable(false);
}

MainWindow::MapJob::MapJob() = default;
MainWindow::MapJob::~MapJob() = default;
MainWindow::MapJob::MapJob(MapJob &&) noexcept = default;
MainWindow::MapJob &MainWindow::MapJob::operator=(MapJob &&) noexcept = default;

MainWindow::MapJob MainWindow::planMapJob(const QVector<TalirData::ProductInfo *> &list)
{
    MapJob job;
    const MapColorSetting *colors = MapColorSetting::getData();
    job.drawn.fill(0, list.size());
    for (int i = 0; i < list.size(); ++i) {
        TalirData::ProductInfo *p = list.at(i);
        job.names << (p ? p->fileName : QString());
        std::unique_ptr<ProductOverlay> overlay;
        if (p && colors && m_layersCtrl) {
            overlay = std::make_unique<ProductOverlay>(*p, i, *m_layersCtrl, *colors);
            if (!overlay->plan())
                overlay.reset();
        }
        job.overlays.push_back(std::move(overlay));
    }
    return job;
}

// On the worker: the planned overlays load in parallel and are added,
// reported and counted one by one in list order, as a loop over the
// products would: the later overlays stack over the earlier ones, the last
// palette drawn gives the colour bar, a failed product is reported and
// skipped, and a cancel stops before the next product. The job reads
// nothing but the plans and fills nothing but the job record and the layer
// controller's fill.
void MainWindow::thread_MapView(MapJob &job, CstmForm::ProgressThreadDialog &progress)
{
    const int n = int(job.overlays.size());
    QVector<char> loaded(n, 0);
    const bool finished = TalirLayer::OrderedJobs::run(
        n, TalirLayer::OrderedJobs::defaultWindow(),
        [&](int i) { loaded[i] = job.overlays[size_t(i)] && job.overlays[size_t(i)]->load() ? 1 : 0; },
        [&]() { return progress.wasCanceled(); },
        [&](int i) {
            ProductOverlay *overlay = job.overlays[size_t(i)].get();
            if (loaded[i] && overlay->add()) {
                if (overlay->drewPalette()) {
                    job.codes = overlay->paletteCodes();
                    job.title = overlay->paletteTitle();
                    job.colorBars.insert(job.title, job.codes);
                }
                job.drawn[i] = 1;
                progress.setIndividualProgressValue(i + 1);
            } else {
                emit sigExecMsgDialog(QMessageBox::Warning,
                                      tr("プロダクトの表示に失敗しました。\n ") + job.names.value(i));
            }
            job.overlays[size_t(i)].reset();
        });
    if (!finished)
        qDebug().noquote() << stopLine("thread_MapView", 1204);
}

bool MainWindow::productViewOnMap(TalirData::ProductInfo *product, int &index, QVector<tag_ColorCode> &codes,
                                  QString &title)
{
    MapColorSetting *colors = MapColorSetting::getData();
    if (!product || !colors || !m_layersCtrl)
        return false;
    ProductOverlay overlay(*product, index, *m_layersCtrl, *colors);
    if (!overlay.draw())
        return false;
    if (overlay.drewPalette()) {
        codes = overlay.paletteCodes();
        title = overlay.paletteTitle();
        m_colorBarMap.insert(title, codes);
    }
    return true;
}

void MainWindow::clearColorBarMenu()
{
    if (QMenu *menu = ui->menuColorBar->menu()) {
        const QList<QAction *> actions = menu->actions();
        for (QAction *a : actions)
            delete a;
        menu->clear();
        ui->menuColorBar->setMenu(nullptr);
        delete menu;
    }
    delete m_colorBarGroup;
    m_colorBarGroup = nullptr;
}

void MainWindow::creatColorBarMenu(QString title)
{
    m_colorBarGroup = new QActionGroup(this);
    m_colorBarGroup->setExclusive(true);
    auto *none = new QAction(tr("表示しない"), m_colorBarGroup);
    none->setCheckable(true);

    auto *menu = new QMenu(QStringLiteral("Menu"), this);
    menu->addAction(none);
    ui->menuColorBar->setMenu(menu);
    connect(none, &QAction::triggered, this, &MainWindow::coloeMenue0_triggered);

    for (auto it = m_colorBarMap.cbegin(); it != m_colorBarMap.cend(); ++it) {
        auto *action = new QAction(it.key(), menu);
        action->setCheckable(true);
        action->setChecked(it.key() == title);
        menu->addAction(action);
        m_colorBarGroup->addAction(action);
        m_colorMenuMapper->setMapping(action, it.key());
        connect(action, &QAction::triggered, m_colorMenuMapper, QOverload<>::of(&QSignalMapper::map),
                Qt::UniqueConnection);
    }
}

void MainWindow::colorMenu_triggered(QString code)
{
    if (!m_layersCtrl)
        return;
    m_layersCtrl->SetIsVisibleColorBar(true);
    if (m_colorBarMap.contains(code)) {
        QVector<tag_ColorCode> stops = m_colorBarMap.value(code);
        m_layersCtrl->SetColorBar(stops, code);
    }
    m_layersCtrl->repaint();
}

void MainWindow::coloeMenue0_triggered(bool)
{
    if (!m_layersCtrl)
        return;
    m_layersCtrl->SetIsVisibleColorBar(false);
    m_layersCtrl->repaint();
}

void MainWindow::on_btnMapClear_clicked()
{
    if (!m_layersCtrl || (m_layersCtrl->GetLayerItemCount() == 0 && m_layersCtrl->GetPointItemCount() == 0))
        return;
    if (!ask(tr("地図上の観測データ表示をクリアしますがよろしいでしょうか？")))
        return;
    m_colorBarMap.clear();
    m_layersCtrl->SetIsVisibleColorBar(false);
    m_layersCtrl->clearLayer();
    m_tableModel.initViewList();
    clearColorBarMenu();
    viewProdTable(false);
}

DialogColorSetting &MainWindow::colorDialog()
{
    if (!m_dlgColorSetting) {
        // Built as the start-up would have built it: with no parent, loaded
        // from the settings read by init(), its "適用" connected to the
        // redraw of the map.
        m_dlgColorSetting = std::make_unique<DialogColorSetting>(nullptr);
        connect(m_dlgColorSetting.get(), &DialogColorSetting::apply_signal, this, &MainWindow::colorSetChanged);
        m_dlgColorSetting->init();
    }
    return *m_dlgColorSetting;
}

void MainWindow::on_actionColorSetting_triggered()
{
    DialogColorSetting &dialog = colorDialog();
    if (dialog.isHidden()) {
        dialog.setModal(false);
        CstmForm::WindowPlacement::place(&dialog, this);
        dialog.show();
        dialog.setMapIniFileDataCAI();
        dialog.setMapIniFileDataFTS();
        dialog.setViwerInifileDataCAI();
    }
    dialog.activateWindow();
    dialog.raise();
}

void MainWindow::colorSetChanged()
{
    mapViewMain(getViewProdOnMapList());
}

void MainWindow::on_menuScale_triggered()
{
    if (!m_layersCtrl)
        return;
    m_layersCtrl->SetIsVisibleScale(ui->menuScale->isChecked());
    m_layersCtrl->repaint();
}

void MainWindow::on_menuRefMap_triggered()
{
    if (!m_layersCtrl)
        return;
    m_layersCtrl->SetIsVisibleRefMap(ui->menuRefMap->isChecked());
    m_layersCtrl->repaint();
}

// ------------------------------------------------------------------ viewers

void MainWindow::btnView_clicked(int row)
{
    TalirData::ProductInfo *p
        = row >= 0 && row < m_tableModel.productList.size() ? m_tableModel.productList.at(row) : nullptr;
    if (!p || !p->isShowViewerProduct()) {
        emit sigExecMsgDialog(QMessageBox::Warning,
                              tr("プロダクトファイルを正常に読み込めませんでした。\n 再度プロダクトを登録してください。\n\n"));
        return;
    }
    if (!p->sensorName.contains(QLatin1String("FTS"))) {
        if (isCAIViewing(p->fileName))
            return;
        QString reason;
        FormCAIViewer *viewer = m_viewers.openCai(p, this, &reason);
        if (!viewer) {
            // One box, with the viewer's reason where it gave one.
            QString text = tr("プロダクトファイルの読み込みに失敗しました。\n\n") + p->fileFullName;
            if (!reason.isEmpty())
                text += QStringLiteral("\n\n") + reason;
            emit sigExecMsgDialog(QMessageBox::Warning, text);
            return;
        }
        connect(viewer, &FormCAIViewer::closed_CAIViewer, this, &MainWindow::closed_CAIViewer);
        connect(this, &MainWindow::sigCloseFTSCAIViewer, viewer, &FormCAIViewer::slotClose);
        return;
    }
    if (isFtsViewing(p->fileName))
        return;
    FormFTSViewer *viewer = m_viewers.openFts(p, 0, false, this);
    if (!viewer) {
        emit sigExecMsgDialog(QMessageBox::Warning, tr("観測点がないプロダクトです。\n\n"));
        return;
    }
    connect(viewer, QOverload<QString>::of(&FormFTSViewer::closed_FTSViewer), this,
            QOverload<QString>::of(&MainWindow::closed_FTSViewer));
    connect(this, &MainWindow::sigCloseFTSCAIViewer, viewer, &FormFTSViewer::slotClose);
}

bool MainWindow::isFtsViewing(const QString &fileName)
{
    return m_viewers.raiseFts(fileName);
}

bool MainWindow::isCAIViewing(const QString &fileName)
{
    return m_viewers.raiseCai(fileName);
}

void MainWindow::closed_CAIViewer(QString fileName)
{
    m_viewers.removeCai(fileName);
}

void MainWindow::closed_FTSViewer(QString fileName)
{
    m_viewers.removeFts(fileName);
}

// The right-clicked point is kept apart from the point viewer's until the
// user chooses "view".
void MainWindow::FTSPointSelected(int prodIndex, int pointIndex, QPoint pos)
{
    m_selectedProdIndex = prodIndex;
    m_selectedPointIndex = pointIndex;
    m_pointMenu->popup(pos);
}

void MainWindow::viewMenu_triggered()
{
    m_viewers.deletePointViewer(m_layersCtrl);
    if (m_selectedProdIndex < 0 || m_selectedProdIndex >= m_drawnList.size())
        return;
    TalirData::ProductInfo *product = m_drawnList.at(m_selectedProdIndex);
    FormFTSViewer *viewer = m_viewers.openFts(product, m_selectedPointIndex, true, this);
    if (!viewer) {
        emit sigExecMsgDialog(QMessageBox::Warning,
                              tr("プロダクトファイルを正常に読み込めませんでした。\n 再度プロダクトを登録してください。\n\n"));
        return;
    }
    // The new viewer's point (the old viewer's mark went with that viewer,
    // also where it was the same product's).
    if (m_layersCtrl) {
        if (TalirLayer::PointLayer *layer = m_layersCtrl->GetPointItems(m_selectedProdIndex))
            layer->SetSelectIndex(m_selectedPointIndex);
    }
    m_viewers.setPointViewer(viewer, m_selectedProdIndex, m_selectedPointIndex, product->fileName);
    connect(viewer, &FormFTSViewer::selectedRow_changed, this, &MainWindow::selectedRow_changed);
    connect(viewer, QOverload<>::of(&FormFTSViewer::closed_FTSViewer), this,
            QOverload<>::of(&MainWindow::closed_FTSViewer));
    connect(this, &MainWindow::sigCloseFTSCAIViewer, viewer, &FormFTSViewer::slotClose);
    if (m_layersCtrl)
        m_layersCtrl->viewLayerSlot();
}

// The point viewer's row, marked on the map. Where its product is not drawn
// the row is kept all the same, so that the next map job that draws the
// product marks the row the viewer shows.
void MainWindow::selectedRow_changed(int row)
{
    m_viewers.setPointRow(row);
    TalirLayer::PointLayer *layer = m_layersCtrl && m_viewers.pointProduct() >= 0
        ? m_layersCtrl->GetPointItems(m_viewers.pointProduct())
        : nullptr;
    if (layer)
        layer->SetSelectIndex(row);
    else
        emit sigExecMsgDialog(QMessageBox::Critical, tr("観測点の表示に失敗しました。"));
    if (m_layersCtrl)
        m_layersCtrl->viewLayerSlot();
}

void MainWindow::closed_FTSViewer()
{
    m_viewers.pointViewerClosed(m_layersCtrl);
    if (m_layersCtrl)
        m_layersCtrl->viewLayerSlot();
}

void MainWindow::getViewedFtsList(QList<TalirData::FTSPointDataAccessor *> &list)
{
    for (TalirData::ProductInfo *p : qAsConst(m_tableModel.productList)) {
        if (!p->isOnMap)
            continue;
        if (TalirData::FTSPointDataAccessor *points = FtsPointSource::of(p))
            list.append(points);
    }
}

void MainWindow::on_actionKml_triggered()
{
    QList<TalirData::FTSPointDataAccessor *> list;
    getViewedFtsList(list);
    if (list.isEmpty()) {
        emit sigExecMsgDialog(QMessageBox::Warning, tr("地図上にFTS/FTS-2 L1Bプロダクトが存在しません。\n"
                                                       "FTS/FTS-2 L1Bプロダクトを選択して地図上表示してください。"));
        return;
    }
    const QString name = QFileDialog::getSaveFileName(this, tr("名前を付けて保存"), QStringLiteral("."),
                                                      QStringLiteral("kml document(*.kml)"));
    if (name.isEmpty())
        return;
    TalirData::KMLFile kml(name);
    if (kml.write(list))
        emit sigExecMsgDialog(QMessageBox::Information, tr("KMLファイル出力完了"));
    else
        emit sigExecMsgDialog(QMessageBox::Critical, tr("KMLファイル出力に失敗しました。"));
}

// Deletes the checked products from the last table row up. The table's
// list is rebuilt from the library after every removal, also a failed one
// (a record may be gone although its list entry could not be rewritten), so
// that no destroyed record stays in the table, on the map or in a viewer.
void MainWindow::on_btnDell_clicked()
{
    const int n = countChecked();
    if (n == 0) {
        emit sigExecMsgDialog(QMessageBox::Warning,
                              tr("削除対象のプロダクトが選択されていません。\nプロダクトを選択してください。"));
        return;
    }
    if (!ask(tr("%1件のプロダクトをライブラリから削除しますが、よろしいでしょうか？").arg(n), checkedNames()))
        return;
    for (int i = m_tableModel.productList.size() - 1; i >= 0; --i) {
        if (i >= m_tableModel.productList.size() || !m_tableModel.productList.at(i)->isChecked)
            continue;
        const QString name = m_tableModel.productList.at(i)->fileName;
        emit sigCloseFTSCAIViewer(name);
        m_drawnList.removeAll(m_tableModel.productList.value(i));
        if (!removeFromLibrary(name)) {
            qDebug() << "Del NG " << name;
            emit sigExecMsgDialog(QMessageBox::Warning, tr("プロダクトファイルの登録削除に失敗しました。\n　処理を中断します。\n\n")
                                                            + tr("ファイル名:") + name + QLatin1Char('\n'));
            break;
        }
    }
    const QVector<TalirData::ProductInfo *> onMap = getViewProdOnMapList();
    m_tableModel.initViewList();
    mapViewMain(onMap);
    viewProdTable(true);
}

void MainWindow::on_actionManual_triggered()
{
    const UserAppIni *app = UserAppIni::getData();
    const QString path = app ? app->instructionManualPath : QString();
    // Only a file: a missing key names the base directory itself.
    if (!QFileInfo(path).isFile()) {
        emit sigExecMsgDialog(QMessageBox::Warning, tr("取扱説明書が存在しません。\n") + path);
        return;
    }
    DocumentOpener::open(path, this, [this, path]() {
        emit sigExecMsgDialog(QMessageBox::Warning, tr("取扱説明書を開くことができませんでした。\n") + path);
    });
}
