/*
 * Stores the address under which the fetcher later unregisters the job.
 */
#include "map/TileDownload.h"

namespace TalirMap {

TileDownload::TileDownload(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
}

} // namespace TalirMap
