#ifndef TALIRDATA_T2L2CAIPRODUCTINFO_H
#define TALIRDATA_T2L2CAIPRODUCTINFO_H

#include "TalirData/T2CAIProductInfo.h"

#include <QString>
#include <QVector>

namespace TalirData {

// Base of the second-satellite imager level 2 products: pass and frame
// number and the storage directory from the file name, the observation
// period from the forward start and the backward end, the positions of both
// views, and the reading as two steps of the subclass (read the observed
// data, write the images). Each display item names one image file.
class T2L2CAIProductInfo : public T2CAIProductInfo
{
public:
    // A display item (translation context "QObject") and its image file in
    // the storage directory.
    struct DisplayFile {
        const char *item;
        const char *file;
    };

    T2L2CAIProductInfo();
    ~T2L2CAIProductInfo() override;

    int init() override;
    // Level 2 products keep no metadata: 0, no file touched.
    int WriteMetaData() override;
    int ReadMetaData() override;
    // Reads the four position lists of the two views.
    int getLatLon(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // The two steps of the reading; the progress runner is the one of the
    // registration (the images are written through the table runner, which
    // checks it for a cancel between the images).
    virtual int readObservedData(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) = 0;
    virtual int writeImageData(CstmForm::ProgressThreadDialog &dialog) = 0;

    // The image file of a display item: storagePath and the item's file;
    // empty for a text that is not one of the items, and for a record that
    // names no storage directory.
    QString getOutputFilePath(QString item);

    const char *const m_latFwdPath = "/ImageGeometry/latitude_FWD";
    const char *const m_latBwdPath = "/ImageGeometry/latitude_BWD";
    const char *const m_lonFwdPath = "/ImageGeometry/longitude_FWD";
    const char *const m_lonBwdPath = "/ImageGeometry/longitude_BWD";
    QVector<float> m_latFwd;
    QVector<float> m_lonFwd;
    QVector<float> m_latBwd;
    QVector<float> m_lonBwd;

    // The class's display items, as dispItemList holds them.
    QVector<QString> m_itemList;

protected:
    // Fills m_itemList, dispItemList (the same texts), dispItem (the first)
    // and the file of each item.
    void setDisplayFiles(const QVector<DisplayFile> &table);
    // The file name of item position p inside the storage directory.
    QString outputName(int p) const { return m_outputNames.value(p); }
    // Reads a whole dataset; one that holds no element (a view without
    // samples) gives an empty list, which the classes judge against their
    // counts. 0 or -300.
    static int readListOrNone(hid_t fileId, const char *path, QVector<float> &out);
    static int readListOrNone(hid_t fileId, const char *path, QVector<int> &out);
    // Frees the positions read from the file.
    void freePositions();

private:
    QVector<QString> m_outputNames;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2CAIPRODUCTINFO_H
