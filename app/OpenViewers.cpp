/*
 * Creates, finds and deletes the viewer windows and keeps the point viewer's mark on the map in
 * step with it. Library viewers sit in two lists searched by file name, while the point viewer is
 * held apart with its product position, row and file name. Each path that ends an FTS viewer
 * through its closing first stores its geometry for the next openFts().
 */
#include "OpenViewers.h"

#include "FormCAIViewer.h"
#include "FormFTSViewer.h"

#include "TalirData/ProductInfo.h"
#include "map/LayersCtrl.h"
#include "map/PointLayer.h"
#include "widgets/WindowPlacement.h"

namespace {

// The first match wins; -1 when no viewer shows the file.
template <typename V>
int indexOf(const QVector<V *> &list, const QString &fileName)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->fileName() == fileName)
            return i;
    }
    return -1;
}

template <typename V>
bool raise(const QVector<V *> &list, const QString &fileName)
{
    const int i = indexOf(list, fileName);
    if (i < 0)
        return false;
    list.at(i)->activateWindow();
    list.at(i)->raise();
    return true;
}

} // namespace

OpenViewers::OpenViewers(QByteArray &ftsGeometry)
    : m_ftsGeometry(ftsGeometry)
{
}

OpenViewers::~OpenViewers()
{
    delete m_point;
    qDeleteAll(m_fts);
    qDeleteAll(m_cai);
}

FormCAIViewer *OpenViewers::openCai(TalirData::ProductInfo *product, QWidget *parent, QString *reason)
{
    auto *viewer = new FormCAIViewer(parent);
    // The reason must be copied before the viewer that holds it is deleted. The list is only
    // extended after success, so it holds no failed viewer.
    if (!viewer->SetProduct(product)) {
        if (reason)
            *reason = viewer->failureReason();
        delete viewer;
        return nullptr;
    }
    CstmForm::WindowPlacement::place(viewer, parent);
    viewer->show();
    m_cai.append(viewer);
    return viewer;
}

// A viewer opened from the map is not put into m_fts, so raiseFts() and removeFts() do not find
// it; the caller has to pass it to setPointViewer() for it to be tracked and deleted here.
FormFTSViewer *OpenViewers::openFts(TalirData::ProductInfo *product, int row, bool fromMap, const QWidget *owner)
{
    auto *viewer = new FormFTSViewer(nullptr);
    viewer->restoreGeometry(m_ftsGeometry);
    if (viewer->init(product, row, fromMap) != 0) {
        viewer->close();
        delete viewer;
        return nullptr;
    }
    CstmForm::WindowPlacement::place(viewer, owner);
    viewer->show();
    if (!fromMap)
        m_fts.append(viewer);
    return viewer;
}

bool OpenViewers::raiseCai(const QString &fileName)
{
    return raise(m_cai, fileName);
}

bool OpenViewers::raiseFts(const QString &fileName)
{
    return raise(m_fts, fileName);
}

void OpenViewers::removeCai(const QString &fileName)
{
    const int i = indexOf(m_cai, fileName);
    if (i >= 0)
        m_cai.takeAt(i)->deleteLater();
}

void OpenViewers::removeFts(const QString &fileName)
{
    const int i = indexOf(m_fts, fileName);
    if (i < 0)
        return;
    // Taken off the list first, so that no later search returns a viewer already due for deletion.
    FormFTSViewer *viewer = m_fts.takeAt(i);
    m_ftsGeometry = viewer->saveGeometry();
    viewer->deleteLater();
}

// Only records the values; a viewer held before is not deleted, so deletePointViewer() or
// pointViewerClosed() must come first.
void OpenViewers::setPointViewer(FormFTSViewer *viewer, int product, int row, const QString &fileName)
{
    m_point = viewer;
    m_pointProduct = product;
    m_pointRow = row;
    m_pointFile = fileName;
}

void OpenViewers::clearPointMark(TalirLayer::LayersCtrl *layers)
{
    if (!layers || m_pointProduct < 0)
        return;
    if (TalirLayer::PointLayer *layer = layers->GetPointItems(m_pointProduct))
        layer->SetSelectIndex(-1);
}

void OpenViewers::deletePointViewer(TalirLayer::LayersCtrl *layers)
{
    if (!m_point)
        return;
    // The mark goes before the reset, because clearPointMark() needs the m_pointProduct that
    // setPointViewer() sets to -1.
    clearPointMark(layers);
    delete m_point;
    setPointViewer(nullptr, -1, -1, QString());
}

void OpenViewers::pointViewerClosed(TalirLayer::LayersCtrl *layers)
{
    if (!m_point)
        return;
    clearPointMark(layers);
    // The geometry has to be read while the viewer is still recorded. deleteLater() lets a viewer
    // that is still handling its own close finish first.
    m_ftsGeometry = m_point->saveGeometry();
    m_point->deleteLater();
    setPointViewer(nullptr, -1, -1, QString());
}

bool OpenViewers::unmarkClicked(int product, TalirLayer::LayersCtrl *layers)
{
    TalirLayer::PointLayer *layer = layers && product >= 0 ? layers->GetPointItems(product) : nullptr;
    if (!layer)
        return false;
    // With the point viewer at product 2, row 14, a click on product 2 returns the mark to 14, and
    // one on product 0 returns it to -1, no mark.
    const int mark = m_point && m_pointProduct == product ? m_pointRow : -1;
    if (layer->GetSelectIndex() == mark)
        return false;
    layer->SetSelectIndex(mark);
    return true;
}

void OpenViewers::markPointAgain(const QVector<TalirData::ProductInfo *> &drawn, TalirLayer::LayersCtrl *layers)
{
    if (!m_point)
        return;
    // The old position may now belong to another product, so it is dropped before the search. If
    // the file is no longer drawn it stays -1 and clearPointMark() does nothing, while the viewer
    // stays open.
    m_pointProduct = -1;
    for (int i = 0; i < drawn.size() && m_pointProduct < 0; ++i) {
        if (drawn.at(i) && drawn.at(i)->fileName == m_pointFile)
            m_pointProduct = i;
    }
    if (m_pointProduct < 0 || !layers)
        return;
    if (TalirLayer::PointLayer *layer = layers->GetPointItems(m_pointProduct))
        layer->SetSelectIndex(m_pointRow);
}

void OpenViewers::closeFtsViewers()
{
    for (FormFTSViewer *viewer : qAsConst(m_fts)) {
        // Each pass overwrites the geometry, so the last viewer in the list counts, unless a point
        // viewer that is not hidden replaces it below.
        m_ftsGeometry = viewer->saveGeometry();
        delete viewer;
    }
    m_fts.clear();
    if (m_point) {
        if (!m_point->isHidden())
            m_ftsGeometry = m_point->saveGeometry();
        delete m_point;
        setPointViewer(nullptr, -1, -1, QString());
    }
}

void OpenViewers::closeCaiViewers()
{
    qDeleteAll(m_cai);
    m_cai.clear();
}
