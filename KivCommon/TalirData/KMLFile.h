#ifndef TALIRDATA_KMLFILE_H
#define TALIRDATA_KMLFILE_H

#include <QList>
#include <QString>

namespace TalirData {

class FTSPointDataAccessor;

// Writes the soundings of spectrometer level 1B products as one KML 2.1
// document: one placemark per sounding with a time and a valid position.
class KMLFile
{
public:
    explicit KMLFile(const QString &filePath);
    virtual ~KMLFile();

    // Writes (or rewrites) the whole file from the point sets, in list
    // order; false when the file cannot be opened or written.
    bool write(const QList<FTSPointDataAccessor *> &pointSets);

private:
    QString m_filePath;
};

} // namespace TalirData

#endif // TALIRDATA_KMLFILE_H
