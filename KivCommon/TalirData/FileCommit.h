#ifndef TALIRDATA_FILECOMMIT_H
#define TALIRDATA_FILECOMMIT_H

#include <QString>

namespace TalirData {

// Why a file could not be written.
struct FileCommitError {
    // The system's text for the failure.
    QString text;
    // The disk, the quota or the process's file size limit is full.
    bool noSpace = false;
};

// Writes bytes as the whole content of path through a temporary file in the
// same directory, which replaces path only when every byte reached the disk;
// otherwise the temporary file is removed and path is left as it was. Unlike
// Qt's buffered files, a write cut short keeps the system's reason (a full
// disk among them). False with error filled on failure.
bool commitFile(const QString &path, const char *bytes, qint64 size, FileCommitError *error = nullptr);

} // namespace TalirData

#endif // TALIRDATA_FILECOMMIT_H
