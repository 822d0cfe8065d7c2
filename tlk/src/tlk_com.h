/*
 * Product tool kit: conventions, status codes, type codes and the HDF5
 * dataset readers.
 *
 * Every function returns 0 on success or a negative status code; each
 * failure prints one line "%s : %s [%s(%d)]\n" on standard output (subject,
 * message, source location, line). Buffers handed out through a
 * pointer-to-pointer are allocated with malloc and released by the caller
 * with free, also after a failure.
 */
#ifndef TLK_COM_H
#define TLK_COM_H

#include <hdf5.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Largest rank HDF5 allows; readers fill an extents array of this length. */
#define TLK_MAX_RANK 32

/* Most bytes one read may deliver from a dataset whose size the file does
 * not bound by itself (chunked or otherwise stored data, the string block of
 * a variable-length string dataset): 2 GiB. */
#define TLK_READ_CEILING (2ULL * 1024ULL * 1024ULL * 1024ULL)

/* Type codes: the tool kit's classification of a dataset's datatype. */
#define TLK_TYPE_CHAR     200
#define TLK_TYPE_I1S      201
#define TLK_TYPE_I1U      202
#define TLK_TYPE_I2S      203
#define TLK_TYPE_I2U      204
#define TLK_TYPE_I4S      205
#define TLK_TYPE_I4U      206
#define TLK_TYPE_I8S      207
#define TLK_TYPE_I8U      208
#define TLK_TYPE_I16S     209
#define TLK_TYPE_I16U     210
#define TLK_TYPE_R4       211
#define TLK_TYPE_R8       212
#define TLK_TYPE_COMPOUND 213

/* Status codes and their fixed messages. */
#define TLK_OK                  0
#define TLK_ERR_PASS           -1   /* passes a callee's failure on */
#define TLK_ERR_MEMORY       -100
#define TLK_ERR_FILE_OPEN    -101
#define TLK_ERR_PARAMETER    -102
#define TLK_ERR_FILE_WRITE   -103
#define TLK_ERR_FILE_READ    -200
#define TLK_ERR_FLAG         -201
#define TLK_ERR_INVALID      -400
#define TLK_ERR_MINIMUM      -401
#define TLK_ERR_NO_TYPE      -500
#define TLK_ERR_DATA_READ    -501
#define TLK_ERR_DATA_SIZE    -502   /* declared size beyond what the file holds */
#define TLK_ERR_NOT_COMPOUND -504
#define TLK_ERR_FILE_ID      -506
#define TLK_ERR_TYPE_MATCH   -508
#define TLK_ERR_NOT_POSITIVE -600
#define TLK_ERR_BAND         -601
#define TLK_ERR_PS           -602
#define TLK_ERR_OBS_NUMBER   -603
#define TLK_ERR_LAT_INPUT    -604
#define TLK_ERR_LON_INPUT    -605
#define TLK_ERR_LAT_READ     -606
#define TLK_ERR_LON_READ     -607
#define TLK_ERR_LATLON_RANGE -608
#define TLK_ERR_CAM_DUMP     -640
#define TLK_ERR_READI1U      -805
#define TLK_ERR_READI4S      -808
#define TLK_ERR_READR4       -810
#define TLK_ERR_READR8       -811
#define TLK_ERR_READCHAR     -812
#define TLK_ERR_H5DOPEN      -902
#define TLK_ERR_H5DGET_TYPE  -904
#define TLK_ERR_H5FCLOSE     -906

#define TLK_MSG_MEMORY       "Memory allocate error."
#define TLK_MSG_FILE_OPEN    "File open error."
#define TLK_MSG_PARAMETER    "Invalid parameter."
#define TLK_MSG_FILE_WRITE   "File write error."
#define TLK_MSG_FILE_READ    "File read error."
#define TLK_MSG_FLAG         "Flag error."
#define TLK_MSG_INVALID      "Invalid value exists."
#define TLK_MSG_MINIMUM      "Minimum value error."
#define TLK_MSG_DATA_READ    "Data read error."
#define TLK_MSG_DATA_SIZE    "Data size exceeds the file."
#define TLK_MSG_NOT_COMPOUND "Data type is not TLK_TYPE_COMPOUND."
#define TLK_MSG_FILE_ID      "Invalid file_id."
#define TLK_MSG_TYPE_MATCH   "Data type no match."
#define TLK_MSG_NOT_POSITIVE "data is not positive."
#define TLK_MSG_BAND         "band error."
#define TLK_MSG_PS           "PS error."
#define TLK_MSG_OBS_NUMBER   "observation point number error."
#define TLK_MSG_LAT_INPUT    "Latitude input error."
#define TLK_MSG_LON_INPUT    "Longitude input error."
#define TLK_MSG_LAT_READ     "Latitude read error."
#define TLK_MSG_LON_READ     "Longitude read error."
#define TLK_MSG_LATLON_RANGE "Latitude or Longitude range error."
#define TLK_MSG_CAM_DUMP     "CAM data dump error."
#define TLK_MSG_READI1U      "readi1u error."
#define TLK_MSG_READI4S      "readi4s error."
#define TLK_MSG_READR4       "readr4 error."
#define TLK_MSG_READR8       "readr8 error."
#define TLK_MSG_READCHAR     "readchar error."
#define TLK_MSG_H5DOPEN      "H5Dopen error."
#define TLK_MSG_H5DGET_TYPE  "H5Dget_type error."
#define TLK_MSG_H5FCLOSE     "H5Fclose error."

/* Type classification. */
int tlk_com_getdatatype(hid_t loc, const char *name);
int tlk_com_getdatatype_int(hid_t datatype);
int tlk_com_getdatatype_float(hid_t datatype);

/* The single whole-dataset reader under all typed readers: returns the size
 * of the delivered buffer in bytes, 0 on every failure. A dataset whose
 * declared element count times element size is more than the file can hold
 * is refused before anything is allocated ("Data size exceeds the file.").
 * A variable-length string dataset is delivered as one block of n strings of
 * the longest string's width, zero-padded. */
unsigned long long tlk_com_readbin(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer,
                                   hid_t loc, const char *name);

/* Strings: n strings of stride length + 1, each zero-terminated. */
int tlk_com_readchar(int *rank, hsize_t extents[TLK_MAX_RANK], int *length, char **strings,
                     hid_t loc, const char *name);

/* Typed readers: the buffer holds the elements in their file datatype. */
int tlk_com_readi1s(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);
int tlk_com_readi1u(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);
int tlk_com_readi2s(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);
int tlk_com_readi2u(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);
int tlk_com_readi4s(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);
int tlk_com_readr4(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);
int tlk_com_readr8(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);
int tlk_com_readstruct(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name);

/* Single elements of a flattened dataset. */
int tlk_ftscai_readi4s(int *value, hid_t loc, const char *name, int index);
int tlk_ftscai_readr8(double *value, hid_t loc, const char *name, int index);

int tlk_com_hdfclose(hid_t file);

#ifdef __cplusplus
}
#endif

#endif /* TLK_COM_H */
