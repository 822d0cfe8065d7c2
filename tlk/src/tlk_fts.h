/*
 * Product tool kit: spectrometer (FTS and FTS-2) level 1B soundings.
 *
 * File identifier checks, sounding selection, one spectrum of one sounding
 * with its wavenumber axis, and the extraction of camera pictures as JPEG
 * files into the current directory. Conventions are those of tlk_com.h:
 * 0 or a negative status, one report line per failure on standard output,
 * buffers allocated inside and released by the caller with free.
 *
 * Nothing read from a product file is used as an index or a size before it
 * has been checked against the extents of the dataset it indexes.
 */
#ifndef TLK_FTS_H
#define TLK_FTS_H

#include <hdf5.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Level letter of a level 1B product and the FTS-2 granule kinds. */
#define TLK_FTS_LEVEL_1B   'B'
#define TLK_FTS2_KIND_SWIR 'S'
#define TLK_FTS2_KIND_TIR  'T'
#define TLK_FTS2_KIND_COM  'C'
#define TLK_FTS2_KIND_ANY  ' '

/* The only sounding selection the tool kit offers: by sounding number. */
#define TLK_FTS_SELECT_NUMBER 2

/* Size of the camera picture name buffer, terminator included. */
#define TLK_FTS_CAMNAME_SIZE 32

/* File identity. */
int tlk_fts1_check_fileid(hid_t file, int level);
int tlk_fts2_check_fileid(char *kind, hid_t file, int level, int wantedKind);

/* Sounding selection. */
int tlk_fts_check_num(hid_t file, const char *countDataset, int number);
int tlk_fts_check_ps(int band, int polarisation);
int tlk_ftscai_check_band(int band, int lowest, int highest);
int tlk_fts1_get_numout(int *out, hid_t file, int flag, int number, int band, int polarisation,
                        double latitude, double longitude);
int tlk_fts2_get_numout(int *out, hid_t file, int flag, int number, int band, int polarisation,
                        double latitude, double longitude, int kind);

/* Spectra: n samples of two floats (2n floats) and n wavenumbers. */
int tlk_fts1_getspc(int *n, double **axis, float **spectrum, hid_t file, int flag, int number,
                    double latitude, double longitude, int band, int polarisation);
int tlk_fts2_getspc(int *n, double **axis, float **spectrum, hid_t file, int flag, int number,
                    double latitude, double longitude, int band, int polarisation);
int tlk_fts1_readspc(int *n, float **spectrum, hid_t file, const char *dataset, int number, int band,
                     int polarisation);
int tlk_fts2_readspc(int *n, float **spectrum, hid_t file, const char *dataset, int number);
int tlk_fts_calcwn(double **axis, int n, double start, double step);

/* Camera pictures, written as JPEG files into the current directory. */
int tlk_fts1_readcam(hid_t file, int number);
int tlk_fts2_readcam(hid_t file, int number);
int tlk_fts1_sizecam(int *offset, int *size, hid_t file, const char *sizeDataset, int number);
int tlk_fts_savefilename(char *name, hid_t file, const char *timeDataset, int number);
int tlk_fts1_dumpcam(const char *bytes, const char *fileName, int offset, int size);
int tlk_fts2_dumpcam(const hsize_t *extents, const unsigned char *raster, const char *fileName);

#ifdef __cplusplus
}
#endif

#endif /* TLK_FTS_H */
