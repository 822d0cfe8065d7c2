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

/* Where a read puts the elements of a dataset instead of a new buffer of
 * its own: allocate(context, size) is called once the rank and the extents
 * are known (they are already stored in the reader's arguments) and returns
 * room for size bytes, or null when there is none (reported as "Memory
 * allocate error."). The room stays the caller's: the tool kit never frees
 * it, also after a failed read, and leaves *buffer null. Variable-length
 * strings always come in a buffer of the tool kit's own. */
typedef struct tlk_read_target {
    void *(*allocate)(void *context, unsigned long long size);
    void *context;
} tlk_read_target;

/* tlk_com_readbin with the cause of a failure: *status (when not null) is
 * TLK_OK, TLK_ERR_DATA_SIZE for a dataset larger than the file can hold or
 * whose size overflows, TLK_ERR_DATA_READ for any other failure. With a
 * target (not null) the elements go where it says. */
unsigned long long tlk_com_readbin_status(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer,
                                          hid_t loc, const char *name, int *status,
                                          const tlk_read_target *target);

/* The most bytes the open dataset can deliver as elements of type_size
 * bytes: the file's size for data stored in the file itself, what the
 * written chunks hold for chunked data (at most TLK_READ_CEILING), and
 * TLK_READ_CEILING for data stored elsewhere. 0 when it cannot be told. */
unsigned long long tlk_com_readbound(hid_t dataset, size_t type_size);

int tlk_com_readtyped(int code, const char *mismatch_message, int mismatch_code, const char *src,
                      int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name,
                      const tlk_read_target *target);

/* The typed reader of a type code (tlk_com_readi1s to tlk_com_readr8 and
 * tlk_com_readstruct, with their messages and source locations), reading
 * into target when it is not null. TLK_ERR_NO_TYPE, without a message, for
 * a code that has no reader. */
int tlk_com_readcode(int code, int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc,
                     const char *name, const tlk_read_target *target);

int tlk_ftscai_readvalue(void *value, size_t element_size, hid_t loc, const char *name, int index,
                         int (*reader)(int *, hsize_t *, void **, hid_t, const char *),
                         const char *message, int error, const char *src);

#ifdef __cplusplus
}
#endif

#endif /* TLK_COM_INTERNAL_H */
