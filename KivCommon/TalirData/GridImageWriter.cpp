#include "TalirData/GridImageWriter.h"

#include "TalirData/ProductInfo.h"

#include <QtConcurrent/QtConcurrentRun>

namespace TalirData {

GridImageWriter::GridImageWriter(int maxInFlight)
    : m_maxInFlight(std::max(1, maxInFlight))
{
}

GridImageWriter::~GridImageWriter()
{
    finish();
}

void GridImageWriter::enqueue(std::shared_ptr<const void> owner, const char *bytes, qint64 size, const QString &path)
{
    while (int(m_running.size()) >= m_maxInFlight) {
        m_running.front().waitForFinished();
        collect(false);
    }
    m_running.push_back(QtConcurrent::run([owner, bytes, size, path]() {
        ImageWriteResult result;
        result.path = path;
        result.ok = ProductInfo::writeImageBytes(bytes, size, path, &result.error, &result.noSpace);
        return result;
    }));
}

void GridImageWriter::collect(bool wait)
{
    // Results are taken in the order of submission, so the failure kept is
    // the one of the earliest image.
    while (!m_running.empty()) {
        QFuture<ImageWriteResult> &front = m_running.front();
        if (!wait && !front.isFinished())
            break;
        const ImageWriteResult r = front.result();
        m_running.pop_front();
        if (!r.ok && m_failure.ok)
            m_failure = r;
    }
}

ImageWriteResult GridImageWriter::firstFailure()
{
    collect(false);
    return m_failure;
}

ImageWriteResult GridImageWriter::finish()
{
    collect(true);
    return m_failure;
}

} // namespace TalirData
