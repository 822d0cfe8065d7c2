#include "FormFTSViewer.h"

#include "FtsPointSource.h"
#include "MessageBoxRunner.h"
#include "PlotWidget.h"
#include "UserAppIni.h"

#include "TalirData/ProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperFts.h"
#include "widgets/CamViewer.h"

#include "ui_FormFTSViewer.h"

#include <QCloseEvent>
#include <QDate>
#include <QDebug>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <QTime>

#include <qwt_plot_curve.h>

#include <algorithm>
#include <climits>

namespace {

// The value of n decimal digits of text from position at; -1 unless they
// are all digits.
int digits(const QString &text, int at, int n)
{
    if (at < 0 || at + n > text.size())
        return -1;
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// Seconds from two digits: 60 and above read as 59.
int clampSeconds(int seconds)
{
    return seconds >= 60 ? 59 : seconds;
}

// Seconds since 1970 (UTC) of a date and time; false unless both are valid.
bool toSeconds(int year, int month, int day, int hour, int minute, int second, qint64 &out)
{
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return false;
    out = (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

// A first-satellite camera name: two digits each of year (20yy), month,
// day, hour, minute and second.
bool cameraTime(const QString &name, qint64 &out)
{
    const int year = digits(name, 0, 2);
    const int second = digits(name, 10, 2);
    return year >= 0 && second >= 0
        && toSeconds(2000 + year, digits(name, 2, 2), digits(name, 4, 2), digits(name, 6, 2), digits(name, 8, 2),
                     clampSeconds(second), out);
}

// A sounding time "yyyy/MM/dd hh:mm:ss.zzz" to the whole second.
bool soundingTime(const QString &text, qint64 &out)
{
    const auto at = [&](int i, char c) { return i < text.size() && text.at(i) == QLatin1Char(c); };
    if (!at(4, '/') || !at(7, '/') || !at(10, ' ') || !at(13, ':') || !at(16, ':'))
        return false;
    const int second = digits(text, 17, 2);
    return second >= 0
        && toSeconds(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2), digits(text, 11, 2),
                     digits(text, 14, 2), clampSeconds(second), out);
}

QString coordinateText(float v)
{
    if (v == -999.0f || v == -8192.0f)
        return QStringLiteral("-");
    return QString::asprintf("%.3f", double(v));
}

int bandSlots(int type)
{
    switch (type) {
    case TalirData::T1L1BFTS:
        return 4;
    case TalirData::T2L1BFTS_SWIR:
    case TalirData::T2L1BFTS_TIR:
        return 5;
    default:
        return 0;
    }
}

struct CameraTime {
    qint64 secs;
    int index;
    bool operator<(const CameraTime &o) const { return secs < o.secs || (secs == o.secs && index < o.index); }
};

} // namespace

FormFTSViewer::FormFTSViewer(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_FormFTSViewer)
{
    ui->setupUi(this);
    // The plots scroll where the window is too small for all of them at
    // their smallest size; the graph area shows the frame's background.
    ui->scrollGraph->viewport()->setAutoFillBackground(false);
    ui->wdGraph->setAutoFillBackground(false);
    show();
}

FormFTSViewer::~FormFTSViewer()
{
    clearPlot();
    clearCamViewList();
    delete m_model;
    delete ui;
}

int FormFTSViewer::tableRows(const TalirData::FTSPointDataAccessor &points)
{
    const int n = std::min({points.soundingNum, int(points.timeList.size()), int(points.latList.size()),
                            int(points.lonList.size())});
    return std::max(n, 0);
}

int FormFTSViewer::init(TalirData::ProductInfo *product, int row, bool fromMap)
{
    const TalirData::FTSPointDataAccessor *points = FtsPointSource::of(product);
    return initPoints(points ? *points : TalirData::FTSPointDataAccessor(), row, fromMap);
}

int FormFTSViewer::initPoints(const TalirData::FTSPointDataAccessor &points, int row, bool fromMap)
{
    m_fromMap = fromMap;
    if (!ui->wdGraph->layout()) {
        m_plotGrid.setContentsMargins(3, 3, 3, 3);
        ui->wdGraph->setLayout(&m_plotGrid);
    }
    if (!fromMap) {
        setObjectName(QStringLiteral("viewer"));
        setStyleSheet(QStringLiteral("#viewer {background:#0065A6}"));
        ui->frame->setObjectName(QStringLiteral("ftsGra"));
        ui->frame->setStyleSheet(QStringLiteral("#ftsGra {background:white;}"));
    }
    const int bandCount = bandSlots(points.productType);
    const int rows = tableRows(points);
    // Nothing to show, or a row the table does not have.
    if (bandCount == 0 || rows == 0 || row < 0 || row >= rows)
        return RESULT_NG;
    m_points = points;
    m_rows = rows;

    viewFTSTable(m_points.soundingNum, m_points.timeList, m_points.latList, m_points.lonList);
    if (m_points.productType == TalirData::T1L1BFTS)
        initFTSL1BCamImgPath();
    else
        initFTS2L1BCamImgPath();
    m_curvesP.fill(nullptr, bandCount);
    m_curvesS.fill(nullptr, bandCount);
    m_plotsP.fill(nullptr, bandCount);
    m_plotsS.fill(nullptr, bandCount);

    setWindowTitle(m_points.fileName);
    ui->tblFTSView->selectRow(row);
    selectRowView(row);
    connect(ui->tblFTSView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FormFTSViewer::FTSTable_Row_clicked, Qt::UniqueConnection);
    return 0;
}

void FormFTSViewer::viewFTSTable(const int &count, const QVector<QString> &times, const QVector<float> &lat,
                                 const QVector<float> &lon)
{
    // One row per sounding that every list has an entry for.
    const int rows = std::max(0, std::min({count, int(times.size()), int(lat.size()), int(lon.size())}));
    auto *model = new QStandardItemModel(rows, 3, this);
    model->setHorizontalHeaderLabels({QStringLiteral("Observation time"), QStringLiteral("Lat"), QStringLiteral("Lon")});
    for (int i = 0; i < rows; ++i) {
        const QString &t = times.at(i);
        model->setItem(i, 0, new QStandardItem(t.isEmpty() ? QStringLiteral("-") : t.left(19)));
        model->setItem(i, 1, new QStandardItem(coordinateText(lat.at(i))));
        model->setItem(i, 2, new QStandardItem(coordinateText(lon.at(i))));
    }
    QTableView *view = ui->tblFTSView;
    view->setModel(model);
    delete m_model;
    m_model = model;
    view->setAlternatingRowColors(true);
    view->resizeColumnsToContents();
    fitTableWidth();
    view->setAutoScroll(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void FormFTSViewer::initFTSL1BCamImgPath()
{
    m_pictures.clear();
    for (int row = 0; row < m_rows; ++row)
        m_pictures.insert(row, QStringList());

    // Camera times sorted (equal times in list order), so that each row
    // finds its nearest picture by binary search; names that are no valid
    // time match nothing.
    QVector<CameraTime> cameras;
    const QVector<QString> &names = m_points.CAMImageList;
    for (int i = 0; i < names.size(); ++i) {
        qint64 secs = 0;
        if (cameraTime(names.at(i), secs))
            cameras.append(CameraTime{secs, i});
    }
    if (cameras.isEmpty())
        return;
    std::sort(cameras.begin(), cameras.end());
    const auto firstAt = [&](qint64 secs) {
        return std::lower_bound(cameras.cbegin(), cameras.cend(), CameraTime{secs, INT_MIN});
    };

    for (int row = 0; row < m_rows; ++row) {
        const QString &text = m_points.timeList.at(row);
        if (text.isEmpty())
            continue;
        qint64 secs = 0;
        if (!soundingTime(text, secs))
            continue;
        const auto after = firstAt(secs);
        const CameraTime *best = nullptr;
        qint64 bestDistance = 0;
        const auto consider = [&](const CameraTime &c) {
            const qint64 d = qAbs(c.secs - secs);
            // At equal distance the picture that comes first in the list.
            if (!best || d < bestDistance || (d == bestDistance && c.index < best->index)) {
                best = &c;
                bestDistance = d;
            }
        };
        if (after != cameras.cend())
            consider(*after);
        if (after != cameras.cbegin())
            consider(*firstAt((after - 1)->secs));
        if (best && bestDistance < 5 && !m_points.storagePath.isEmpty())
            m_pictures[row] << m_points.storagePath + QLatin1Char('/') + names.at(best->index)
                    + QStringLiteral(".jpg");
    }
}

void FormFTSViewer::initFTS2L1BCamImgPath()
{
    m_pictures.clear();
    const QVector<QString> &paths = m_points.CAMImageList;
    for (int i = 0; i < paths.size() && i < m_rows; ++i) {
        const QString path = paths.at(i) + QStringLiteral(".jpg");
        m_pictures.insert(i, QFileInfo(path).isFile() ? QStringList{path} : QStringList());
    }
}

void FormFTSViewer::FTSTable_Row_clicked(const QModelIndex &index)
{
    selectRowView(index.row());
    emit selectedRow_changed(index.row());
}

int FormFTSViewer::selectRowView(int row)
{
    clearCamViewList();
    // A row never shows another sounding's plots, also when it fails.
    clearPlot();
    if (row < 0 || row >= m_rows || m_points.timeList.at(row).isEmpty()) {
        showPicturePane();
        return RESULT_NG;
    }

    const int result = specView(row + 1);
    if (result != 0) {
        QMessageBox box(QMessageBox::Warning, tr("警告"),
                        tr("プロダクトファイルの読み込みに失敗しました。グラフを表示できません。\n ファイル名:")
                            + m_points.fileFullName,
                        QMessageBox::Ok, this);
        MessageBoxRunner::exec(box);
    }
    const bool cameras = !m_points.CAMImageList.isEmpty();
    if (cameras) {
        for (const QString &path : m_pictures.value(row)) {
            QPixmap picture;
            if (!picture.load(path))
                continue;
            auto *view = new CstmForm::CamViewer(this);
            view->setCamImage(picture);
            ui->horizontalLayout->addWidget(view);
            m_camViews.append(view);
        }
    }
    showPicturePane();
    resizeWidget();
    return result;
}

void FormFTSViewer::showPicturePane()
{
    // The spectra do not depend on the pictures: the plots stay usable, and
    // only the picture pane tells that there is no picture, disabled when
    // the product has none at all.
    const bool cameras = !m_points.CAMImageList.isEmpty();
    ui->wdCamImage->setEnabled(cameras);
    ui->wdCamImage->setStyleSheet(cameras ? QString() : QStringLiteral("background: transparent"));
    ui->lblNoPicture->setText(cameras ? tr("この観測点のカメラ画像はありません。")
                                      : tr("このプロダクトにはカメラ画像がありません。"));
    ui->lblNoPicture->setVisible(m_camViews.isEmpty());
}

void FormFTSViewer::fitTableWidth()
{
    // As wide as its columns need (each sized to its contents) with the row
    // numbers and a vertical scroll bar, so that no column is cut.
    QTableView *view = ui->tblFTSView;
    int width = 2 * view->frameWidth() + view->verticalHeader()->sizeHint().width()
        + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; m_model && c < m_model->columnCount(); ++c)
        width += view->columnWidth(c);
    view->setFixedWidth(width);
}

int FormFTSViewer::specView(int sounding)
{
    const hid_t file = TalirData::fileOpenHdf(m_points.fileFullName);
    if (file < 0) {
        qDebug() << "read open err";
        qDebug() << m_points.fileFullName;
        return TalirData::RESULT_READ;
    }
    QVector<int> bands;
    switch (m_points.productType) {
    case TalirData::T1L1BFTS:
        bands = {1, 2, 3, 4};
        break;
    case TalirData::T2L1BFTS_SWIR:
        bands = {1, 2, 3};
        break;
    case TalirData::T2L1BFTS_TIR:
        bands = {4, 5};
        break;
    default:
        TalirData::fileCloseHdf(file);
        return TalirData::RESULT_READ;
    }
    const UserAppIni *app = UserAppIni::getData();
    const UserAppIni::PlotData plotData = app ? app->plotData : UserAppIni::PlotData();
    int column0 = 0;
    int column1 = 0;
    for (const int band : qAsConst(bands)) {
        bool hasData = m_points.soundingNum > 0;
        if (m_points.productType == TalirData::T1L1BFTS)
            hasData = band <= 3 ? m_points.soundingNumSWIR > 0 : m_points.soundingNumTIR > 0;
        if (!hasData)
            continue;
        int result = showSpecView(file, sounding, band, column0, column1, FTS_P, m_plotsP, m_curvesP, plotData.pcolor);
        if (result == 0 && band <= 3)
            result = showSpecView(file, sounding, band, column0, column1, FTS_S, m_plotsS, m_curvesS, plotData.scolor);
        if (result != 0) {
            TalirData::fileCloseHdf(file);
            return result;
        }
    }
    m_graphMinimum = QSize(plotData.xscale, plotData.yscale);
    fitGraphArea();
    ui->wdGraph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->wdGraph->repaint();
    TalirData::fileCloseHdf(file);
    return 0;
}

int FormFTSViewer::showSpecView(const hid_t &fileId, int sounding, int band, int &column0, int &column1,
                                fts_flag_ps ps, QVector<PlotWidget *> &plots, QVector<QwtPlotCurve *> &curves,
                                const QString &colour)
{
    const int slot = band - 1;
    if (slot < 0 || slot >= plots.size() || slot >= curves.size())
        return RESULT_NG;
    QVector<double> x;
    QVector<double> y;
    const int read = m_points.productType != TalirData::T1L1BFTS
        ? TalirData::tlkFuncFts2Getspc(fileId, sounding, band, ps, x, y)
        : TalirData::tlkFuncFts1Getspc(fileId, sounding, band, ps, x, y);
    if (read != 0)
        return read;

    auto *plot = new PlotWidget;
    plot->init(x, y, band, ps);
    if (plots[slot]) {
        // The plot deletes the items attached to it: the curve goes first.
        delete curves[slot];
        delete plots[slot];
    }
    plots[slot] = plot;
    auto *curve = new QwtPlotCurve(QString());
    curve->setPen(QColor(colour));
    curve->setSamples(x, y);
    curve->attach(plot);
    curves[slot] = curve;

    if (band > 2)
        m_plotGrid.addWidget(plot, 1, column1++);
    else
        m_plotGrid.addWidget(plot, 0, column0++);
    // Shown at once (not only once the event loop runs), so that the grid
    // counts it when the graph area takes the grid's minimum size.
    plot->show();
    return 0;
}

PlotWidget *FormFTSViewer::plot(int band, fts_flag_ps ps) const
{
    const QVector<PlotWidget *> &plots = ps == FTS_P ? m_plotsP : m_plotsS;
    return band >= 1 && band <= plots.size() ? plots.at(band - 1) : nullptr;
}

QwtPlotCurve *FormFTSViewer::curve(int band, fts_flag_ps ps) const
{
    const QVector<QwtPlotCurve *> &curves = ps == FTS_P ? m_curvesP : m_curvesS;
    return band >= 1 && band <= curves.size() ? curves.at(band - 1) : nullptr;
}

void FormFTSViewer::resizeWidget()
{
    // Equal columns and rows from the plots' own minimum sizes (not from
    // their size hints, which grow with the ticks their axes have before
    // they are fitted, nor from the minimums set here before, which would
    // make the grid grow at every call), so that the grid fits the window;
    // a minimum is only set when it changes.
    const int columns = m_plotGrid.columnCount();
    const int rows = m_plotGrid.rowCount();
    QVector<int> widths(columns, 0);
    QVector<int> heights(rows, 0);
    for (int i = 0; i < m_plotGrid.count(); ++i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        m_plotGrid.getItemPosition(i, &r, &c, &rs, &cs);
        const QSize least = m_plotGrid.itemAt(i)->minimumSize();
        widths[c] = std::max(widths[c], least.width());
        heights[r] = std::max(heights[r], least.height());
    }
    if (m_plotGrid.count() > 0) {
        const int spacingH = std::max(0, m_plotGrid.horizontalSpacing());
        const int spacingV = std::max(0, m_plotGrid.verticalSpacing());
        int totalW = spacingH * (columns - 1);
        for (const int w : qAsConst(widths))
            totalW += w;
        int totalH = spacingV * (rows - 1);
        for (const int h : qAsConst(heights))
            totalH += h;
        for (int c = 0; c < std::min(columns, 4); ++c) {
            if (m_plotGrid.columnMinimumWidth(c) != totalW / columns)
                m_plotGrid.setColumnMinimumWidth(c, totalW / columns);
        }
        for (int r = 0; r < std::min(rows, 2); ++r) {
            if (m_plotGrid.rowMinimumHeight(r) != totalH / rows)
                m_plotGrid.setRowMinimumHeight(r, totalH / rows);
        }
    }
    fitGraphArea();
    for (CstmForm::CamViewer *view : qAsConst(m_camViews))
        view->customfitInView();
}

void FormFTSViewer::fitGraphArea()
{
    // The settings' size, or what every plot needs at its smallest: the
    // scroll area around the graph area scrolls to the rest.
    const QSize least = m_graphMinimum.expandedTo(m_plotGrid.minimumSize());
    if (ui->wdGraph->minimumSize() != least)
        ui->wdGraph->setMinimumSize(least);
}

void FormFTSViewer::clearPlot()
{
    for (int i = 0; i < m_plotsP.size(); ++i) {
        for (const auto &pair : {std::make_pair(&m_plotsP, &m_curvesP), std::make_pair(&m_plotsS, &m_curvesS)}) {
            QVector<PlotWidget *> &plots = *pair.first;
            QVector<QwtPlotCurve *> &curves = *pair.second;
            if (plots[i]) {
                delete curves[i];
                delete plots[i];
            }
            plots[i] = nullptr;
            curves[i] = nullptr;
        }
    }
}

void FormFTSViewer::clearCamViewList()
{
    for (CstmForm::CamViewer *view : qAsConst(m_camViews)) {
        ui->horizontalLayout->removeWidget(view);
        view->close();
        view->deleteLater();
    }
    m_camViews.clear();
}

void FormFTSViewer::announceClose()
{
    if (m_fromMap)
        emit closed_FTSViewer();
    else
        emit closed_FTSViewer(m_points.fileName);
}

void FormFTSViewer::closeEvent(QCloseEvent *event)
{
    announceClose();
    event->accept();
}

void FormFTSViewer::slotClose(QString name)
{
    if (name != m_points.fileName)
        return;
    hide();
    announceClose();
}

void FormFTSViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeWidget();
}

void FormFTSViewer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The window's own style sheet background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    resizeWidget();
}
