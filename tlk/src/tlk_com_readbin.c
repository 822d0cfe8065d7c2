#define TLK_SRC "../tlk/src/tlk_com_readbin"
#include "tlk_com.h"
#include "tlk_com_internal.h"
#include "tlk_report.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Reads the variable-length string dataset `dataset` (first element only)
 * into a new terminated buffer stored in *buffer. Returns the string's
 * length, 0 on failure (then *buffer is null). */
static unsigned long long read_vlen_string(void **buffer, hid_t dataset, hid_t space, hid_t filetype,
                                           const char *name, hsize_t count)
{
    hid_t memtype;
    char **strings;
    size_t length;
    char *out;
    herr_t status;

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
    TLK_H5_QUIET(status, H5Dread(dataset, memtype, H5S_ALL, H5S_ALL, H5P_DEFAULT, strings));
    if (status < 0) {
        TLK_REPORT(name, "H5Dread error.");
        free(strings);
        H5Tclose(memtype);
        return 0;
    }

    length = strings[0] != NULL ? strlen(strings[0]) : 0;
    out = (char *)calloc(length + 1, 1);
    if (out == NULL) {
        TLK_REPORT(name, TLK_MSG_MEMORY);
        length = 0;
    } else if (length > 0) {
        memcpy(out, strings[0], length);
    }
    /* The strings themselves were allocated by HDF5 and go back to it. */
    H5Dvlen_reclaim(memtype, space, H5P_DEFAULT, strings);
    free(strings);
    H5Tclose(memtype);

    if (length == 0) {
        /* An empty string delivers nothing. */
        free(out);
        return 0;
    }
    *buffer = out;
    return (unsigned long long)length;
}

/* Reads a whole dataset into a new buffer in its file datatype. Returns the
 * buffer's size in bytes (for a variable-length string the length of the
 * delivered string), 0 on every failure. */
unsigned long long tlk_com_readbin(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer,
                                   hid_t loc, const char *name)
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
    void *data;
    herr_t status;
    int i;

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

    /* The buffer holds every element, whatever the file stores: a chunked
     * dataset with chunks never written reads back as fill values, so its
     * storage size says nothing about the memory the read needs. */
    type_size = H5Tget_size(datatype);
    count = 1;
    for (i = 0; i < *rank; ++i) {
        if (extents[i] != 0 && count > UINT64_MAX / extents[i]) {
            count = 0;
            break;
        }
        count *= extents[i];
    }
    if (count != 0 && type_size > UINT64_MAX / count)
        count = 0;
    size = (unsigned long long)count * type_size;
    /* A dataset without elements, or one never written, has nothing to read. */
    if (size == 0 || (nfilters == 0 && H5Dget_storage_size(dataset) == 0)) {
        TLK_REPORT(name, "H5Dget_storage_size error.");
        H5Tclose(datatype);
        goto fail_space;
    }

    if (type_class == H5T_STRING && H5Tis_variable_str(datatype) > 0) {
        size = read_vlen_string(buffer, dataset, space, datatype, name, count);
        H5Tclose(datatype);
        H5Sclose(space);
        H5Dclose(dataset);
        return size;
    }

    data = (size_t)size == size ? malloc((size_t)size) : NULL;
    if (data == NULL) {
        TLK_REPORT(name, TLK_MSG_MEMORY);
        H5Tclose(datatype);
        goto fail_space;
    }
    TLK_H5_QUIET(status, H5Dread(dataset, datatype, H5S_ALL, H5S_ALL, H5P_DEFAULT, data));
    if (status < 0) {
        TLK_REPORT(name, "H5Dread error.");
        free(data);
        H5Tclose(datatype);
        goto fail_space;
    }
    *buffer = data;
    H5Tclose(datatype);
    H5Sclose(space);
    H5Dclose(dataset);
    return size;

fail_space:
    H5Sclose(space);
    H5Dclose(dataset);
    return 0;
}
