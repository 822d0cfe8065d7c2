/*
 * Showing a product starts in SetProduct(), which looks up the table row of its type, takes the
 * composite from the viewer colour settings and calls loadProduct(). That runs threadLoadProduct()
 * as a job and gives the finished image to the view. Later changes arrive from the colour dialog
 * in on_ColorChanged(), which reads the file again only when a band changed. m_rgbColor is the
 * composite in force, m_row decides how samples are read and shown, and m_loading holds back
 * closing while a job runs.
 */
#include "FormCAIViewer.h"

#include "CaiViewerTable.h"
#include "MessageBoxRunner.h"
#include "ViewColorSetting.h"

#include "TalirData/ProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/CaiViewer.h"
#include "widgets/ProgressThreadDialog.h"
#include "widgets/WindowPlacement.h"

#include "ui_FormCAIViewer.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>

#include <utility>

namespace {

QLabel *statusLabel(QStatusBar *bar, const QString &text)
{
    auto *label = new QLabel(text, bar);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The equal stretch of 1 shares the width of the bar evenly among the labels.
    bar->addWidget(label, 1);
    return label;
}

} // namespace

FormCAIViewer::FormCAIViewer(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_FormCAIViewer)
    , m_parent(parent)
    , m_colorDialog(nullptr)
{
    Q_INIT_RESOURCE(plumar);
    ui->setupUi(this);
    // A window of its own, although the main window is its parent.
    setWindowFlags(windowFlags() | Qt::Window);
    m_cursorLabel = statusLabel(ui->statusbar, tr("cursor: ( --- , --- )"));
    m_valueLabel = statusLabel(ui->statusbar, tr("value(r,g,b):( --- , ---, --- )"));
    m_sizeLabel = statusLabel(ui->statusbar, tr("size: --- x ---"));
    m_zoomLabel = statusLabel(ui->statusbar, tr("zoom: 100.00%"));
    m_colorDialog.hide();
    connect(&m_colorDialog, &DialogViewerColor::on_ColorChanged, this, &FormCAIViewer::on_ColorChanged);
}

FormCAIViewer::~FormCAIViewer()
{
    delete ui;
}

int FormCAIViewer::critical(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, tr("異常"), text, QMessageBox::Ok, this);
    return MessageBoxRunner::exec(box);
}

bool FormCAIViewer::SetProduct(TalirData::ProductInfo *product)
{
    m_failureReason.clear();
    if (!product)
        return false;
    m_product = product;
    setWindowTitle(product->fileName);
    m_fileName = product->fileName;

    // setCentralWidget() below hands the view to the window, which deletes it. The view exists
    // before the checks, so it is there even when SetProduct() returns false.
    m_viewer = new CstmForm::CaiViewer(this);
    m_productType = product->ProductType;
    connect(m_viewer, &CstmForm::CaiViewer::CursorPosChanged, this, &FormCAIViewer::on_CursorPosChanged);
    connect(m_viewer, &CstmForm::CaiViewer::DispMagChanged, this, &FormCAIViewer::on_DispMagChanged);
    setCentralWidget(m_viewer);

    m_row = CaiViewerTable::row(m_productType);
    ViewColorSetting *colors = ViewColorSetting::getData();
    // No row means a product type that this window cannot show.
    if (!m_row || !colors)
        return false;
    // The row holds a pointer to a member of ViewColorSetting, which selects the composite
    // belonging to this product type.
    m_rgbColor = colors->*(m_row->composite);
    // Kept unchanged from here on: on_actionSetting_triggered() offers it to the colour dialog as
    // the initial state, whatever was applied since.
    m_iniRgbColor = m_rgbColor;
    // A composite of the settings file that the product kind cannot show
    // together is refused before anything is read; the caller's one
    // message about the failure gives the reason.
    if (!m_row->acceptsComposite(m_rgbColor)) {
        m_failureReason = tr("band1～band5 もしくは band6～band10の組み合わせで設定して下さい。");
        return false;
    }
    // The first load hangs its progress dialog on the parent window; reloads from
    // on_ColorChanged() hang it on this one.
    if (!loadProduct(product, m_parent))
        return false;
    showSize();
    return true;
}

bool FormCAIViewer::loadProduct(TalirData::ProductInfo *product, QWidget *parent)
{
    // The job reads the composite as it is now and fills an image of its
    // own, which the window takes once the job has ended.
    const tag_RGBColor composite = m_rgbColor;
    CaiBandImage image;
    bool read = false;
    // The previous value is put back afterwards instead of false, so a load started within another
    // does not clear the flag too early.
    const bool wasLoading = std::exchange(m_loading, true);
    {
        CstmForm::ProgressThreadDialog progress(CstmForm::MultiProgressDialog::INDIVIDUAL_ONLY, false, parent);
        progress.setMinMaxIndividualProgressValue(0, 100);
        progress.runExec([&]() { read = threadLoadProduct(product, composite, progress, image); });
    }
    m_loading = wasLoading;
    m_bandList = m_row ? m_row->bands : QVector<int>();
    if (!read || !m_row)
        return false;
    // The row's sample type tells which of the two sets of arrays readBands() has filled.
    const bool loaded = m_row->samples == CaiViewerRow::Float
        ? m_viewer->LoadData_float(image.width, image.height, image.floats[0], image.floats[1], image.floats[2])
        : m_viewer->LoadData_short(image.width, image.height, image.shorts[0], image.shorts[1], image.shorts[2]);
    if (!loaded)
        return false;
    setDisplayRanges();
    return true;
}

bool FormCAIViewer::threadLoadProduct(TalirData::ProductInfo *product, const tag_RGBColor &composite,
                                      CstmForm::ProgressThreadDialog &dialog, CaiBandImage &image)
{
    dialog.setIndividualProgressValue(10);
    // A null product gets the error value in place of a handle and shares the path of a file that
    // could not be opened.
    const hid_t file = product ? TalirData::fileOpenHdf(product->fileFullName) : hid_t(TalirData::FILE_OPEN_ERROR);
    dialog.setIndividualProgressValue(20);
    bool result = false;
    if (file < 0) {
        qDebug().noquote() << QStringLiteral("[file open err] filename:") + (product ? product->fileFullName : QString());
    } else {
        if (m_row) {
            dialog.setIndividualProgressValue(m_row->readProgress);
            result = CaiViewerTable::readBands(*m_row, product, file, composite, image);
        }
        dialog.setIndividualProgressValue(70);
        // Closed whether or not the bands could be read; result carries the outcome past this
        // point.
        TalirData::fileCloseHdf(file);
    }
    dialog.setIndividualProgressValue(100);
    return result;
}

void FormCAIViewer::showSize()
{
    m_sizeLabel->setText(tr("size: %1 x %2").arg(m_viewer->GetImageWidth()).arg(m_viewer->GetImageHeight()));
}

void FormCAIViewer::setDisplayRanges()
{
    const tag_RGBColor &c = m_rgbColor;
    m_viewer->setDispMinMax(c.R.min, c.R.max, c.G.min, c.G.max, c.B.min, c.B.max);
}

void FormCAIViewer::on_CursorPosChanged(int x, int y)
{
    m_cursorLabel->setText(tr("cursor: ( %1 , %2 )").arg(x).arg(y));
    const QString text = tr("value(r,g,b):( %1, %2, %3 )");
    // The cursor position is already updated here; only the pixel values need a row and a view.
    if (!m_row || !m_viewer)
        return;
    if (m_row->samples == CaiViewerRow::Short) {
        // The stored signed value: -999 stays -999.
        short r, g, b;
        // Where the view has no value for the position, the label keeps its last text.
        if (m_viewer->getPixelValue(x, y, r, g, b))
            m_valueLabel->setText(text.arg(r).arg(g).arg(b));
    } else {
        float r, g, b;
        // Six significant digits: 0.123456789 is shown as 0.123457.
        if (m_viewer->getPixelValue(x, y, r, g, b))
            m_valueLabel->setText(text.arg(double(r), 0, 'g', 6).arg(double(g), 0, 'g', 6).arg(double(b), 0, 'g', 6));
    }
}

void FormCAIViewer::on_DispMagChanged(double magnification)
{
    // A magnification of 1.5 is shown as 150.00%.
    m_zoomLabel->setText(tr("zoom: %1%").arg(magnification * 100.0, 0, 'f', 2));
}

void FormCAIViewer::zoomAboutCentre(double factor)
{
    if (m_viewer)
        m_viewer->Scale(QPoint(m_viewer->width() / 2, m_viewer->height() / 2), factor);
}

void FormCAIViewer::on_actionZoomIn_triggered(bool)
{
    // The factors for in and out are not reciprocal: 1.5 times 0.5 is 0.75.
    zoomAboutCentre(1.5);
}

void FormCAIViewer::on_actionZoomOut_triggered(bool)
{
    zoomAboutCentre(0.5);
}

void FormCAIViewer::on_actionSetting_triggered()
{
    // The form is filled only when the dialog is opened. If it is already showing, it just comes
    // to the front and keeps what the user has typed.
    if (m_colorDialog.isHidden()) {
        m_colorDialog.SetColor(m_rgbColor, m_iniRgbColor, m_bandList);
        m_colorDialog.setModal(false);
        CstmForm::WindowPlacement::place(&m_colorDialog, this);
        m_colorDialog.show();
        m_colorDialog.setFixedSize(m_colorDialog.size());
    }
    m_colorDialog.activateWindow();
    m_colorDialog.raise();
}

void FormCAIViewer::on_ColorChanged(RGBColor color)
{
    const tag_RGBColor previous = m_rgbColor;
    // Set before the load, because loadProduct() takes the composite from m_rgbColor. Each failure
    // below puts the previous one back, so the member keeps matching the last composite applied.
    m_rgbColor = color;
    if (m_row && !m_row->acceptsComposite(m_rgbColor)) {
        critical(tr("band1～band5 もしくは band6～band10の組み合わせで設定して下さい。"));
        m_rgbColor = previous;
        return;
    }
    // Changing only a cut-off, say the maximum of R, leaves all three bands equal and skips the
    // file; the new ranges are then applied to the image already loaded.
    const bool sameBands = color.R.band == previous.R.band && color.G.band == previous.G.band
        && color.B.band == previous.B.band;
    if (!sameBands) {
        if (!loadProduct(m_product, this)) {
            critical(tr("画像表示に失敗しました。"));
            m_rgbColor = previous;
            return;
        }
        showSize();
    }
    setDisplayRanges();
    m_viewer->PreviewImage(false);
    m_colorDialog.activateWindow();
    m_colorDialog.raise();
}

void FormCAIViewer::closeEvent(QCloseEvent *event)
{
    // Not while the window's load runs: the load hands its image to this
    // window when it ends.
    if (m_loading) {
        event->ignore();
        return;
    }
    emit closed_CAIViewer(m_fileName);
    event->accept();
}

void FormCAIViewer::slotClose(QString name)
{
    // The name selects the window: one that shows another product ignores the call.
    if (name != m_fileName)
        return;
    // Closing waits for the window's load to end.
    if (m_loading) {
        // The retry runs through both checks again, so a load started in the meantime postpones it
        // once more.
        CstmForm::ProgressThreadDialog::whenIdle(this, [this, name]() { slotClose(name); });
        return;
    }
    // The product is about to go: nothing of this window may be used
    // until the main window has deleted it.
    m_colorDialog.hide();
    // hide() sends no close event, so closed_CAIViewer is emitted once here and not a second time
    // by closeEvent().
    hide();
    emit closed_CAIViewer(m_fileName);
}
