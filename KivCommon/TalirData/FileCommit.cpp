/*
 * Writes a file by filling a temporary one, syncing and closing it, and renaming it over the
 * target. TemporaryFile cleans up on every early return, so commitFile only has to report the
 * error.
 */
#include "TalirData/FileCommit.h"

#include <QByteArray>
#include <QFile>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace TalirData {

namespace {

// The temporary file of one commit: closed and removed unless released.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QByteArray &path) : m_path(path) {}
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_released)
            ::unlink(m_path.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool open()
    {
        // O_EXCL makes an existing file of that name an error instead of overwriting it.
        m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        m_released = m_fd < 0; // nothing of ours to remove
        return m_fd >= 0;
    }
    int fd() const { return m_fd; }
    bool close()
    {
        const int r = ::close(m_fd);
        // Keeps the destructor from closing the descriptor a second time.
        m_fd = -1;
        return r == 0;
    }
    void release() { m_released = true; }

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_released = false;
};

// Takes the code by value, so the clean-up that runs afterwards cannot change the reported errno.
// Returns false so that callers can return it directly.
bool fail(FileCommitError *error, int code)
{
    if (error) {
        error->text = QString::fromLocal8Bit(std::strerror(code));
        error->noSpace = code == ENOSPC || code == EDQUOT || code == EFBIG;
    }
    return false;
}

} // namespace

bool commitFile(const QString &path, const char *bytes, qint64 size, FileCommitError *error)
{
    if (size < 0 || (size > 0 && bytes == nullptr))
        return fail(error, EINVAL);
    const QByteArray target = QFile::encodeName(path);
    // A name of its own per process and call, beside the target.
    static std::atomic<unsigned> serial{0};
    // The second commit of process 41 to a.dat uses a.dat.tmp-41-2. Staying in the target's
    // directory lets rename replace the target in one step.
    const QByteArray temporary = target + ".tmp-" + QByteArray::number(qint64(::getpid())) + '-'
        + QByteArray::number(++serial);
    TemporaryFile file(temporary);
    if (!file.open())
        return fail(error, errno);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(file.fd(), bytes + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, errno);
        }
        if (n == 0)
            return fail(error, EIO);
        // A write may take fewer bytes than asked; the loop goes on from there.
        done += n;
    }
    // Must precede the rename, or the target's name could point to data that never reached the
    // disk.
    if (::fsync(file.fd()) != 0)
        return fail(error, errno);
    if (!file.close())
        return fail(error, errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(error, errno);
    // After the rename the temporary name is gone, so there is nothing left to unlink.
    file.release();
    return true;
}

} // namespace TalirData
