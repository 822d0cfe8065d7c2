#include "TalirData/FtsCameraLoop.h"

#include "TalirData/CurrentDirGuard.h"
#include "TalirData/ProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include <QDebug>
#include <QDir>

namespace TalirData {

int FtsCameraLoop::run(const QString &storagePath, CstmForm::ProgressThreadDialog &dialog) const
{
    // Resolved while the current directory is still the base directory, so
    // that every switch goes to the storage directory itself.
    const QString dir = storagePath.isEmpty() ? QString() : QDir(storagePath).absolutePath();
    for (int g = 0; g < count; ++g) {
        dialog.setIndividualProgressValue(progress(g));
        if (dialog.wasCanceled())
            return RESULT_CANCELED;
        bool written = false;
        {
            CurrentDirGuard guard(dir);
            // A switch that failed extracts nothing: the picture would land
            // in whatever directory is current.
            if (guard.entered() && extractPictures)
                written = extract(g) == 0;
            if (!guard.restore())
                return RESULT_READ;
            if (guard.entered() && !extractPictures)
                continue;
        }
        done(g, written);
        if (!written && failStops)
            return RESULT_READ;
    }
    return RESULT_OK;
}

} // namespace TalirData
