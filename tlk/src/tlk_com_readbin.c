#define TLK_SRC "../tlk/src/tlk_com_readbin"
#include "tlk_com.h"
#include "tlk_com_internal.h"
#include "tlk_report.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static void set_status(int *status, int code)
{
    if (status != NULL)
        *status = code;
}

/* Reads every string of the variable-length string dataset `dataset` (count
 * elements) into one new block of count strings of the longest string's
 * width, each zero-padded, stored in *buffer. Returns the block's size (0
 * when every string is empty or on failure; then *buffer is untouched). The
 * strings HDF5 allocated go back to it on every path. */
static unsigned long long read_vlen_strings(void **buffer, hid_t dataset, hid_t space, hid_t filetype,
                                            const char *name, hsize_t count, int *status)
{
    hid_t memtype;
    char **strings;
    size_t width = 0;
    unsigned long long block;
    char *out = NULL;
    herr_t read_status;
    hsize_t i;

    memtype = H5Tcopy(H5T_C_S1);
    if (memtype < 0 || H5Tset_size(memtype, H5T_VARIABLE) < 0
        || H5Tset_cset(memtype, H5Tget_cset(filetype)) < 0) {
        TLK_REPORT(name, "H5Dread error.");
        if (memtype >= 0)
            H5Tclose(memtype);
        return 0;
    }

    strings = (char **)calloc((size_t)count, sizeof(char *));
    if (strings == NULL) {
        TLK_REPORT(name, TLK_MSG_MEMORY);
        H5Tclose(memtype);
        return 0;
    }
    TLK_H5_QUIET(read_status, H5Dread(dataset, memtype, H5S_ALL, H5S_ALL, H5P_DEFAULT, strings));
    if (read_status < 0) {
        TLK_REPORT(name, "H5Dread error.");
        free(strings);
        H5Tclose(memtype);
        return 0;
    }

    for (i = 0; i < count; ++i) {
        const size_t length = strings[i] != NULL ? strlen(strings[i]) : 0;
        if (length > width)
            width = length;
    }
    /* The block holds count x width bytes and its reader one terminator per
     * string more: both within the ceiling, or nothing is allocated. */
    block = (unsigned long long)count * (unsigned long long)width;
    if (width > 0
        && ((unsigned long long)width + 1 > TLK_READ_CEILING / (unsigned long long)count
            || (unsigned long long)count * ((unsigned long long)width + 1) > TLK_READ_CEILING)) {
        TLK_REPORT(name, TLK_MSG_DATA_SIZE);
        set_status(status, TLK_ERR_DATA_SIZE);
        block = 0;
    } else if (width > 0) {
        out = (char *)calloc((size_t)block, 1);
        if (out == NULL) {
            TLK_REPORT(name, TLK_MSG_MEMORY);
            block = 0;
        } else {
            for (i = 0; i < count; ++i)
                if (strings[i] != NULL)
                    memcpy(out + (size_t)i * width, strings[i], strlen(strings[i]));
        }
    }
    H5Dvlen_reclaim(memtype, space, H5P_DEFAULT, strings);
    free(strings);
    H5Tclose(memtype);

    /* Only empty strings deliver nothing. */
    if (block == 0)
        return 0;
    *buffer = out;
    return block;
}

unsigned long long tlk_com_readbin(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer,
                                   hid_t loc, const char *name)
{
    return tlk_com_readbin_status(rank, extents, buffer, loc, name, NULL, NULL);
}

/* Reads a whole dataset into a new buffer (or the target's room) in its file
 * datatype. Returns the buffer's size in bytes, 0 on every failure, with its
 * cause in *status. */
unsigned long long tlk_com_readbin_status(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer,
                                          hid_t loc, const char *name, int *status,
                                          const tlk_read_target *target)
{
    hid_t dataset;
    hid_t space;
    hid_t plist;
    hid_t datatype;
    H5S_class_t space_class;
    H5T_class_t type_class;
    int nfilters;
    size_t type_size;
    hsize_t count;
    unsigned long long size;
    int overflow = 0;
    void *data;
    herr_t read_status;
    int i;

    set_status(status, TLK_ERR_DATA_READ);
    if (rank == NULL) {
        TLK_REPORT("ndims(first parameter)", TLK_MSG_PARAMETER);
        return 0;
    }
    if (extents == NULL) {
        TLK_REPORT("dims(second parameter)", TLK_MSG_PARAMETER);
        return 0;
    }
    *rank = 0;
    for (i = 0; i < TLK_MAX_RANK; ++i)
        extents[i] = 0;

    TLK_H5_QUIET(dataset, H5Dopen2(loc, name, H5P_DEFAULT));
    if (dataset < 0) {
        TLK_REPORT(name, TLK_MSG_H5DOPEN);
        return 0;
    }
    space = H5Dget_space(dataset);
    if (space < 0) {
        TLK_REPORT(name, "H5Dget_space error.");
        H5Dclose(dataset);
        return 0;
    }

    space_class = H5Sget_simple_extent_type(space);
    if (space_class == H5S_SCALAR) {
        *rank = 1;
        extents[0] = 1;
    } else if (space_class == H5S_SIMPLE) {
        int ndims = H5Sget_simple_extent_ndims(space);
        if (ndims < 0) {
            TLK_REPORT(name, "H5Sget_simple_extent_ndims error.");
            goto fail_space;
        }
        *rank = ndims;
        if (ndims > 0) {
            ndims = H5Sget_simple_extent_dims(space, extents, NULL);
            if (ndims < 0) {
                TLK_REPORT(name, "H5Sget_simple_extent_dims error.");
                goto fail_space;
            }
            *rank = ndims;
        }
    } else {
        TLK_REPORT(name, "H5Sget_simple_extent_type error.");
        goto fail_space;
    }

    plist = H5Dget_create_plist(dataset);
    nfilters = plist >= 0 ? H5Pget_nfilters(plist) : -1;
    if (plist >= 0)
        H5Pclose(plist);
    if (nfilters < 0) {
        TLK_REPORT(name, "nfilters < 0");
        goto fail_space;
    }

    datatype = H5Dget_type(dataset);
    if (datatype < 0) {
        TLK_REPORT(name, "data_type < 0");
        goto fail_space;
    }
    type_class = H5Tget_class(datatype);
    if (type_class != H5T_INTEGER && type_class != H5T_FLOAT && type_class != H5T_STRING
        && type_class != H5T_COMPOUND) {
        printf("%s : unknown data_type:%d [%s(%d)]\n", name, (int)type_class, TLK_SRC, __LINE__);
        H5Tclose(datatype);
        goto fail_space;
    }

    /* The buffer holds every element: its size is the element count times
     * the element size, whatever the file stores. */
    type_size = H5Tget_size(datatype);
    count = 1;
    for (i = 0; i < *rank; ++i) {
        if (extents[i] != 0 && count > UINT64_MAX / extents[i])
            overflow = 1;
        else
            count *= extents[i];
    }
    if (!overflow && count != 0 && type_size > UINT64_MAX / count)
        overflow = 1;
    if (overflow) {
        TLK_REPORT(name, TLK_MSG_DATA_SIZE);
        set_status(status, TLK_ERR_DATA_SIZE);
        H5Tclose(datatype);
        goto fail_space;
    }
    size = (unsigned long long)count * type_size;
    /* A dataset without elements, or one never written (contiguous, or
     * chunked without a single chunk written), has nothing to read. */
    if (size == 0 || H5Dget_storage_size(dataset) == 0) {
        TLK_REPORT(name, "H5Dget_storage_size error.");
        H5Tclose(datatype);
        goto fail_space;
    }
    /* A size the file cannot hold is refused before anything is allocated:
     * the extents are only what the file declares. */
    if (size > tlk_com_readbound(dataset, type_size)) {
        TLK_REPORT(name, TLK_MSG_DATA_SIZE);
        set_status(status, TLK_ERR_DATA_SIZE);
        H5Tclose(datatype);
        goto fail_space;
    }

    if (type_class == H5T_STRING && H5Tis_variable_str(datatype) > 0) {
        size = read_vlen_strings(buffer, dataset, space, datatype, name, count, status);
        H5Tclose(datatype);
        H5Sclose(space);
        H5Dclose(dataset);
        if (size != 0)
            set_status(status, TLK_OK);
        return size;
    }

    if ((size_t)size != size)
        data = NULL;
    else if (target != NULL)
        data = target->allocate(target->context, size);
    else
        data = malloc((size_t)size);
    if (data == NULL) {
        TLK_REPORT(name, TLK_MSG_MEMORY);
        H5Tclose(datatype);
        goto fail_space;
    }
    TLK_H5_QUIET(read_status, H5Dread(dataset, datatype, H5S_ALL, H5S_ALL, H5P_DEFAULT, data));
    if (read_status < 0) {
        TLK_REPORT(name, "H5Dread error.");
        if (target == NULL)
            free(data);
        H5Tclose(datatype);
        goto fail_space;
    }
    if (target == NULL)
        *buffer = data;
    H5Tclose(datatype);
    H5Sclose(space);
    H5Dclose(dataset);
    set_status(status, TLK_OK);
    return size;

fail_space:
    H5Sclose(space);
    H5Dclose(dataset);
    return 0;
}
