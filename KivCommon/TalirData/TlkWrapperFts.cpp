/*
 * Copies tool-kit spectra into Qt vectors and maps every non-zero tool-kit status to RESULT_NG.
 * The two spectrum functions share readSpectrum and differ only in the reader they pass and in how
 * a pair of floats becomes one value.
 */
#include "TalirData/TlkWrapperFts.h"

#include "tlk_fts.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace TalirData {

namespace {

// A buffer handed out by the tool kit, released with free.
struct FreeDeleter {
    // The default deleter of unique_ptr would call delete, which does not match memory released
    // with free.
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using TlkBuffer = std::unique_ptr<T, FreeDeleter>;

using SpectrumReader = int (*)(int *, double **, float **, hid_t, int, int, double, double, int, int);

// Runs a tool-kit spectrum reader and appends its axis and the value that
// valueOf gives for each sample pair.
template <typename ValueOf>
int readSpectrum(SpectrumReader reader, const hid_t &fileId, int number, int band, fts_flag_ps polarisation,
                 QVector<double> &wavenumbers, QVector<double> &values, ValueOf valueOf)
{
    int n = 0;
    double *axisRaw = nullptr;
    float *spectrumRaw = nullptr;
    const int ret = reader(&n, &axisRaw, &spectrumRaw, fileId, TLK_FTS_SELECT_NUMBER, number, 0.0, 0.0, band,
                           int(polarisation));
    // Ownership is taken before the status is tested, so buffers set by a failing reader are freed
    // as well.
    const TlkBuffer<double> axis(axisRaw);
    const TlkBuffer<float> spectrum(spectrumRaw);
    // A spectrum of no samples is a success even with null buffers, and appends nothing.
    if (ret != 0 || n < 0 || (n > 0 && (!axis || !spectrum)))
        return RESULT_NG;
    // The samples go behind what the vectors already hold: a second call with 100 samples after a
    // first with 100 leaves 200.
    wavenumbers.reserve(wavenumbers.size() + n);
    values.reserve(values.size() + n);
    for (int i = 0; i < n; ++i) {
        wavenumbers.append(axis.get()[i]);
        // Each axis value has two neighbouring floats: sample 3 uses elements 6 and 7.
        values.append(valueOf(spectrum.get()[2 * i], spectrum.get()[2 * i + 1]));
    }
    return 0;
}

} // namespace

int tlkfuncfts1Readcam(const hid_t &fileId, int number)
{
    return tlk_fts1_readcam(fileId, number) == 0 ? 0 : RESULT_NG;
}

int tlkfuncfts2Readcam(const hid_t &fileId, int number)
{
    return tlk_fts2_readcam(fileId, number) == 0 ? 0 : RESULT_NG;
}

int tlkFuncFts1Getspc(const hid_t &fileId, int number, int band, fts_flag_ps polarisation,
                      QVector<double> &wavenumbers, QVector<double> &values)
{
    return readSpectrum(tlk_fts1_getspc, fileId, number, band, polarisation, wavenumbers, values,
                        [](float real, float) { return double(real); });
}

int tlkFuncFts2Getspc(const hid_t &fileId, int number, int band, fts_flag_ps polarisation,
                      QVector<double> &wavenumbers, QVector<double> &values)
{
    // The magnitude of the pair, so 3 and 4 give 5. The squares are summed as float and widened
    // only for the root.
    return readSpectrum(tlk_fts2_getspc, fileId, number, band, polarisation, wavenumbers, values,
                        [](float a, float b) { return std::sqrt(double(a * a + b * b)); });
}

} // namespace TalirData
