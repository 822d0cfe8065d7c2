#include "tlk_com.h"
#include "tlk_com_internal.h"

#include <stdint.h>

/* a * b, or UINT64_MAX when the product does not fit. */
static unsigned long long saturating_mul(unsigned long long a, unsigned long long b)
{
    if (a != 0 && b > UINT64_MAX / a)
        return UINT64_MAX;
    return a * b;
}

/* What the written chunks of a chunked dataset hold once decompressed: every
 * written chunk delivers at most its full extent, whatever its filters made
 * of it on disk. Never more than TLK_READ_CEILING. */
static unsigned long long chunked_bound(hid_t dataset, hid_t plist, size_t type_size)
{
    hsize_t chunk[TLK_MAX_RANK];
    hsize_t written = 0;
    unsigned long long chunk_bytes = type_size;
    unsigned long long bound;
    herr_t status;
    hid_t space;
    int rank;
    int i;

    rank = H5Pget_chunk(plist, TLK_MAX_RANK, chunk);
    if (rank <= 0)
        return 0;
    for (i = 0; i < rank; ++i)
        chunk_bytes = saturating_mul(chunk_bytes, chunk[i]);
    /* This HDF5 takes the dataset's own dataspace, not H5S_ALL. */
    space = H5Dget_space(dataset);
    if (space < 0) {
        H5Eclear2(H5E_DEFAULT);
        return 0;
    }
    TLK_H5_QUIET(status, H5Dget_num_chunks(dataset, space, &written));
    H5Sclose(space);
    if (status < 0)
        return 0;
    bound = saturating_mul(chunk_bytes, written);
    return bound < TLK_READ_CEILING ? bound : TLK_READ_CEILING;
}

/* The size of the file that holds the dataset, 0 when it cannot be told. */
static unsigned long long file_bound(hid_t dataset)
{
    hsize_t size = 0;
    herr_t status;
    hid_t file = H5Iget_file_id(dataset);
    if (file < 0) {
        H5Eclear2(H5E_DEFAULT);
        return 0;
    }
    TLK_H5_QUIET(status, H5Fget_filesize(file, &size));
    H5Fclose(file);
    return status < 0 ? 0 : (unsigned long long)size;
}

unsigned long long tlk_com_readbound(hid_t dataset, size_t type_size)
{
    unsigned long long bound = 0;
    const hid_t plist = H5Dget_create_plist(dataset);
    if (plist < 0) {
        H5Eclear2(H5E_DEFAULT);
        return 0;
    }
    switch (H5Pget_layout(plist)) {
    case H5D_COMPACT:
        bound = file_bound(dataset);
        break;
    case H5D_CONTIGUOUS:
        /* Data kept in external files is not bounded by this one. */
        bound = H5Pget_external_count(plist) > 0 ? TLK_READ_CEILING : file_bound(dataset);
        break;
    case H5D_CHUNKED:
        bound = chunked_bound(dataset, plist, type_size);
        break;
    default:
        bound = TLK_READ_CEILING;
        break;
    }
    H5Pclose(plist);
    return bound;
}
