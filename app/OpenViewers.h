#ifndef OPENVIEWERS_H
#define OPENVIEWERS_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

class FormCAIViewer;
class FormFTSViewer;

namespace TalirData {
class ProductInfo;
}
namespace TalirLayer {
class LayersCtrl;
}

// The viewer windows the main window has open: the CAI and FTS viewers of
// library products (one per product file, found by file name) and the one
// point viewer opened from the map, with the drawn product and the sounding
// it marks there. Opens them, raises an open one instead of a second,
// removes and deletes them when they close and closes them all when the
// main window closes. FTS viewers share one saved geometry, held by the
// main window.
class OpenViewers
{
public:
    explicit OpenViewers(QByteArray &ftsGeometry);
    ~OpenViewers();
    OpenViewers(const OpenViewers &) = delete;
    OpenViewers &operator=(const OpenViewers &) = delete;

    // A new CAI viewer of the product, shown on the screen of parent; null
    // (nothing kept) when the product could not be shown, with the
    // viewer's reason, where it gave one, in reason.
    FormCAIViewer *openCai(TalirData::ProductInfo *product, QWidget *parent, QString *reason = nullptr);
    // A new FTS viewer at row of the product, shown with the saved
    // geometry on the screen of owner; null when it shows nothing.
    FormFTSViewer *openFts(TalirData::ProductInfo *product, int row, bool fromMap, const QWidget *owner);

    // Whether a viewer of the file is open; it is raised.
    bool raiseCai(const QString &fileName);
    bool raiseFts(const QString &fileName);

    // A viewer of the file reported its closing: the first of the list goes,
    // deleted once control returns to the event loop.
    void removeCai(const QString &fileName);
    void removeFts(const QString &fileName);

    // The point viewer: the drawn list position of its product (-1 when the
    // product is not drawn) and the sounding it marks.
    FormFTSViewer *pointViewer() const { return m_point; }
    int pointProduct() const { return m_pointProduct; }
    int pointRow() const { return m_pointRow; }
    void setPointRow(int row) { m_pointRow = row; }
    void setPointViewer(FormFTSViewer *viewer, int product, int row, const QString &fileName);
    // Deletes the point viewer at once, taking its mark off the map.
    void deletePointViewer(TalirLayer::LayersCtrl *layers);
    // The point viewer closed: its geometry is kept, its mark taken off the
    // map, and it goes once control returns to the event loop.
    void pointViewerClosed(TalirLayer::LayersCtrl *layers);
    // A right click marked a pin of the drawn product whose point menu has
    // closed: that product's pins go back to marking what the point viewer
    // marks (nothing when it shows another product). True when a mark
    // changed.
    bool unmarkClicked(int product, TalirLayer::LayersCtrl *layers);
    // After a map job: the point viewer's product is found again by file
    // name in the new drawn list and its sounding marked again.
    void markPointAgain(const QVector<TalirData::ProductInfo *> &drawn, TalirLayer::LayersCtrl *layers);

    // The close sequence: the FTS viewers (the geometry of the last one
    // shown is kept), then, after the state is saved, the CAI viewers.
    void closeFtsViewers();
    void closeCaiViewers();

    const QVector<FormCAIViewer *> &caiViewers() const { return m_cai; }
    const QVector<FormFTSViewer *> &ftsViewers() const { return m_fts; }

private:
    void clearPointMark(TalirLayer::LayersCtrl *layers);

    QByteArray &m_ftsGeometry;
    QVector<FormCAIViewer *> m_cai;
    QVector<FormFTSViewer *> m_fts;
    FormFTSViewer *m_point = nullptr;
    int m_pointProduct = -1;
    int m_pointRow = -1;
    QString m_pointFile;
};

#endif // OPENVIEWERS_H
