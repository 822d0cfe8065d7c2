#ifndef TALIRDATA_FRESHMEMORY_H
#define TALIRDATA_FRESHMEMORY_H

// Large arrays that are written in full right after they are made: a read
// of a whole dataset, a gather, a conversion. Their elements are left
// unset instead of being zero-filled on one thread (memory that is about to
// be overwritten), and their pages are first touched on every core, where
// that pays: the first touch of fresh memory, not the writing itself, is
// what costs on a large array.

#include <QVector>

#include <cstddef>
#include <type_traits>

namespace TalirData {

// Touches every page of fresh memory [data, data + bytes) once by writing a
// zero byte into it, on the thread pool when the block is large (a small
// one is left to its first writer). For memory whose content is unset.
void touchPages(void *data, size_t bytes);

// A vector of n elements (n >= 0) of a type without constructor whose
// values are unset, its pages touched (touchPages). Throws std::bad_alloc
// when there is no memory for it, as QVector's own sizing does.
template <typename T>
QVector<T> freshVector(int n)
{
    static_assert(std::is_trivial<T>::value, "elements without constructor");
    if (n <= 0)
        return QVector<T>();
    // The array data that QVector(int) allocates, without its zero-fill.
    QTypedArrayData<T> *d = QTypedArrayData<T>::allocate(size_t(n));
    Q_CHECK_PTR(d);
    d->size = n;
    QVector<T> v(QArrayDataPointerRef<T>{d});
    touchPages(v.data(), size_t(n) * sizeof(T));
    return v;
}

} // namespace TalirData

#endif // TALIRDATA_FRESHMEMORY_H
