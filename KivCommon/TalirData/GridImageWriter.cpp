/*
 * Runs image writes on the thread pool and keeps a queue of their futures in submission order,
 * with a byte total and the first failure. Submitting makes room, then queues a task; collecting
 * pops finished tasks off the front and gives their bytes back. Tasks touch only what they
 * captured and the members have no lock, so calls must not overlap.
 */
#include "TalirData/GridImageWriter.h"

#include "TalirData/ProductInfo.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace TalirData {

GridImageWriter::GridImageWriter(int maxInFlight, qint64 maxBytes)
    : m_maxInFlight(maxInFlight > 0 ? maxInFlight : std::max(1, QThread::idealThreadCount()))
    , m_maxBytes(maxBytes)
{
}

GridImageWriter::~GridImageWriter()
{
    finish();
}

void GridImageWriter::waitForRoom(qint64 bytes)
{
    // With a limit of 100 and 60 queued, 40 more passes but 50 waits; an empty queue admits any
    // size.
    while (!m_running.empty() && (int(m_running.size()) >= m_maxInFlight || m_bytes + bytes > m_maxBytes)) {
        m_running.front().future.waitForFinished();
        collect(false);
    }
}

void GridImageWriter::submitBytes(std::shared_ptr<const void> owner, const char *bytes, qint64 size,
                                  const QString &path)
{
    waitForRoom(size);
    m_bytes += size;
    m_running.push_back({QtConcurrent::run([owner, bytes, size, path]() {
                             ImageWriteResult result;
                             result.path = path;
                             result.ok = ProductInfo::writeImageBytes(bytes, size, path, &result.error,
                                                                      &result.noSpace);
                             return result;
                         }),
                         size});
}

void GridImageWriter::collect(bool wait)
{
    // Results are taken in the order of submission, so the failure kept is
    // the one of the earliest image.
    while (!m_running.empty()) {
        Running &front = m_running.front();
        // An unfinished front also holds back finished writes behind it, whose bytes stay counted.
        if (!wait && !front.future.isFinished())
            break;
        const ImageWriteResult r = front.future.result();
        m_bytes -= front.bytes;
        m_running.pop_front();
        if (!r.ok && m_failure.ok)
            m_failure = r;
    }
}

ImageWriteResult GridImageWriter::firstFailure()
{
    collect(false);
    // A failure is never reset, so later calls return it again.
    return m_failure;
}

ImageWriteResult GridImageWriter::finish()
{
    collect(true);
    return m_failure;
}

} // namespace TalirData
