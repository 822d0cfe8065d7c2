#ifndef TALIRDATA_FTSCAMERALOOP_H
#define TALIRDATA_FTSCAMERALOOP_H

#include <QString>

#include <functional>

namespace CstmForm {
class ProgressThreadDialog;
}

namespace TalirData {

// The camera pictures of a spectrometer level 1B product, extracted one after
// another by the tool kit into the product's storage directory, which is the
// current directory only for the time of each extraction. What differs
// between the two satellites (which picture the tool kit is given, the
// progress value, what a failed picture means) is set by the product class.
class FtsCameraLoop
{
public:
    // Pictures to extract: g runs from 0 to count - 1.
    int count = 0;
    // Progress value set before picture g (followed by a cancel check).
    std::function<int(int g)> progress;
    // Writes picture g into the current directory; 0 or a failure code.
    std::function<int(int g)> extract;
    // Told after each picture whether it was written (a picture whose
    // directory switch failed was not).
    std::function<void(int g, bool written)> done;
    // True: the first picture not written fails the product and ends the
    // loop; false: it is only logged and the loop goes on.
    bool failStops = false;
    // False: the directory is switched for every picture but nothing is
    // extracted (and nothing reported to done).
    bool extractPictures = true;

    // Runs the loop for the storage directory (relative to the current
    // directory, resolved once before the first switch). 0; -300 when a
    // picture fails and failStops is set, or when the current directory
    // could not be restored; -500 when the user cancelled.
    int run(const QString &storagePath, CstmForm::ProgressThreadDialog &dialog) const;
};

} // namespace TalirData

#endif // TALIRDATA_FTSCAMERALOOP_H
