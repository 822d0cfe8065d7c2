/*
 * Supplies the steps that level 2 products share: storage directory, observation period and
 * positions. getLatLon fills m_lat and m_lon for the readProduct of a derived class, which frees
 * them through releasePositions, so they must be read again before another run.
 */
#include "TalirData/T1L2ProductInfo.h"

namespace TalirData {

T1L2ProductInfo::T1L2ProductInfo()
{
    satelliteName = QStringLiteral("TALIR");
    Level = LevelType::L2;
    isLoadedFromList = false;
}

T1L2ProductInfo::~T1L2ProductInfo() = default;

int T1L2ProductInfo::init()
{
    return makeStorageDir(9);
}

int T1L2ProductInfo::WriteMetaData()
{
    return writeMetaData(-1);
}

int T1L2ProductInfo::ReadMetaData()
{
    return RESULT_OK;
}

int T1L2ProductInfo::getObsDate(hid_t fileId)
{
    // Kept in a variable because the pointer from constData is valid only while the byte array
    // lives.
    const QByteArray path = m_timeListPath.toUtf8();
    if (readTimeListPeriod(fileId, path.constData()) != 0) {
        qDebug() << "read err :timeList " << m_timeListPath << "ret: " << RESULT_NG;
        return RESULT_READ;
    }
    return checkObsDates();
}

int T1L2ProductInfo::getLatLon(hid_t fileId)
{
    int code = 0;
    switch (readPositionPair(fileId, m_latPath, m_lonPath, m_lat, m_lon, &code)) {
    case PositionRead::LatitudeFailed:
        qDebug() << "read err :latitude " << m_latPath << "ret: " << code;
        return RESULT_READ;
    case PositionRead::LongitudeFailed:
        qDebug() << "read err :longitude " << m_lonPath << "ret: " << code;
        return RESULT_READ;
    case PositionRead::Ok:
        break;
    }
    return RESULT_OK;
}

void T1L2ProductInfo::releasePositions()
{
    // Assigning an empty vector gives up the buffer, whereas resizing to zero could keep it
    // allocated.
    m_lat = QVector<float>();
    m_lon = QVector<float>();
}

} // namespace TalirData
