#ifndef TALIRDATA_GRIDIMAGEWRITER_H
#define TALIRDATA_GRIDIMAGEWRITER_H

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QVector>

#include <deque>
#include <memory>

namespace TalirData {

// Outcome of writing one image file.
struct ImageWriteResult {
    bool ok = true;
    // The system said the disk (or the quota, or the file size limit) is
    // full.
    bool noSpace = false;
    QString path;
    QString error;
};

// Writes image files of the global grid on the thread pool while the caller
// goes on with the next image: at most maxInFlight grids (0: one per core)
// and at most maxBytes of them (but always one) are held at once, so memory
// stays bounded. The files are those that one writeImageFile per grid
// writes, one after another.
class GridImageWriter
{
public:
    // Eight float grids of the global grid (207 MB): enough to keep the
    // cores busy on products of many images, while a product of four bands
    // never holds more than its own.
    static constexpr qint64 DEFAULT_MAX_BYTES = 8 * qint64(3600 * 1800) * 4;

    explicit GridImageWriter(int maxInFlight = 0, qint64 maxBytes = DEFAULT_MAX_BYTES);
    // Waits for every write still running.
    ~GridImageWriter();
    GridImageWriter(const GridImageWriter &) = delete;
    GridImageWriter &operator=(const GridImageWriter &) = delete;

    // Queues a grid; waits first while the writes running hold too many
    // grids or bytes for it.
    template <typename V>
    void submit(QVector<V> &&grid, const QString &path)
    {
        auto held = std::make_shared<QVector<V>>(std::move(grid));
        const char *bytes = reinterpret_cast<const char *>(held->constData());
        const qint64 size = qint64(held->size()) * qint64(sizeof(V));
        submitBytes(std::shared_ptr<const void>(held, held.get()), bytes, size, path);
    }
    // Waits until a grid of this many bytes may be queued: call it before
    // making the grid, so that the grid being made counts too.
    void waitForRoom(qint64 bytes);
    // Queues size bytes at bytes, which owner keeps alive until written.
    void submitBytes(std::shared_ptr<const void> owner, const char *bytes, qint64 size, const QString &path);

    // Bytes of the grids queued and not yet known to be written.
    qint64 bytesInFlight() const { return m_bytes; }

    // The first failed write among those that have ended; ok when none.
    ImageWriteResult firstFailure();
    // Waits for every write and returns the first failure, or ok.
    ImageWriteResult finish();

private:
    void collect(bool wait);

    struct Running {
        QFuture<ImageWriteResult> future;
        qint64 bytes;
    };

    int m_maxInFlight;
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::deque<Running> m_running;
    ImageWriteResult m_failure;
};

} // namespace TalirData

#endif // TALIRDATA_GRIDIMAGEWRITER_H
