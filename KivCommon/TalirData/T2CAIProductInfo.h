#ifndef TALIRDATA_T2CAIPRODUCTINFO_H
#define TALIRDATA_T2CAIPRODUCTINFO_H

#include "TalirData/T2ProductInfo.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

#include <initializer_list>

namespace TalirData {

// Base of the second-satellite imager (CAI-2) classes: ten bands, 1 to 5
// of the forward view and 6 to 10 of the backward view, with the image size
// of each band. Also the checks the imager classes make on what their files
// say about sizes.
class T2CAIProductInfo : public T2ProductInfo
{
public:
    T2CAIProductInfo();
    ~T2CAIProductInfo() override;

    // Records the image size of every band of bandList: bands 5 and 10 (the
    // coarse bands) take pair B, the others pair A.
    virtual void setLinePixels(int pixelsA, int linesA, int pixelsB, int linesB);
    // Rebuilds bandList from the view in `band`: 1 to 5 forward, 6 to 10
    // backward, none otherwise.
    void setBand();

    // Read by the CAI viewer: band -> lines, band -> pixels per line.
    QMap<int, int> m_linesMap;
    QMap<int, int> m_pixelsMap;
    int m_lastFwdBand = 5;
    int m_lastBand = 10;

protected:
    // Reads a count: a dataset of one 32-bit integer (a list of counts says
    // nothing about the image). 0, or -300 after the debug line
    // "read err :" + what.
    static int readCount(hid_t fileId, const char *path, int &count, const char *what);
    // A count to read: its dataset, where it goes, what the log line names.
    struct CountRead {
        const char *path;
        int *count;
        const char *what;
    };
    // Reads the counts in their order; the first failure gives -300.
    static int readCounts(hid_t fileId, std::initializer_list<CountRead> counts);
    // The values that mean no data, as the table runner takes them.
    template <typename T>
    static QVector<double> fillValuesOf(const QVector<T> &invalid)
    {
        QVector<double> out;
        for (const T v : invalid)
            out.append(double(v));
        return out;
    }
    // True when a dataset is an image of lines x pixels samples
    // ([lines][pixels], with [per] after it when a sample has per values);
    // both counts must be positive. Nothing is read.
    static bool hasPixelShape(hid_t fileId, const char *path, int lines, int pixels, int per = 1);
    // Reads the named integers and texts of the metadata file, in document
    // order (a later element overrides an earlier one; non-numeric text
    // gives 0; other elements are ignored). 0, or -403.
    int readMetaIntegers(const QVector<QPair<QString, int *>> &integers,
                         const QVector<QPair<QString, QString *>> &texts = {});
    // Writes the named integers as the metadata file; 0, -404 or -406.
    int writeMetaIntegers(const QVector<QPair<QString, int>> &integers);
};

} // namespace TalirData

#endif // TALIRDATA_T2CAIPRODUCTINFO_H
