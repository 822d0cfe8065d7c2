/* Helpers shared by several tool-kit functions; not part of the exported
 * interface. */
#ifndef TLK_COM_INTERNAL_H
#define TLK_COM_INTERNAL_H

#include "tlk_com.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs an HDF5 call that may fail without printing HDF5's own error stack;
 * after a failure the stack is emptied, so that nothing is left on the
 * calling thread (a worker's stack would otherwise outlive its job). */
#define TLK_H5_QUIET(result, call)                 \
    do {                                           \
        H5E_BEGIN_TRY {                            \
            (result) = (call);                     \
        } H5E_END_TRY;                             \
        if ((result) < 0)                          \
            H5Eclear2(H5E_DEFAULT);                \
    } while (0)

/* tlk_com_readbin with the cause of a failure: *status (when not null) is
 * TLK_OK, TLK_ERR_DATA_SIZE for a dataset larger than the file can hold or
 * whose size overflows, TLK_ERR_DATA_READ for any other failure. */
unsigned long long tlk_com_readbin_status(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer,
                                          hid_t loc, const char *name, int *status);

/* The most bytes the open dataset can deliver as elements of type_size
 * bytes: the file's size for data stored in the file itself, what the
 * written chunks hold for chunked data (at most TLK_READ_CEILING), and
 * TLK_READ_CEILING for data stored elsewhere. 0 when it cannot be told. */
unsigned long long tlk_com_readbound(hid_t dataset, size_t type_size);

int tlk_com_readtyped(int code, const char *mismatch_message, int mismatch_code, const char *src,
                      int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);

int tlk_ftscai_readvalue(void *value, size_t element_size, hid_t loc, const char *name, int index,
                         int (*reader)(int *, hsize_t *, void **, hid_t, const char *),
                         const char *message, int error, const char *src);

#ifdef __cplusplus
}
#endif

#endif /* TLK_COM_INTERNAL_H */
