/*
 * Shared pieces of the CAI-2 sensor parameter readers: paths, the CSV table
 * reader and the key = value settings reader. Used only by the readers.
 */
#ifndef CAI2_CAI2PARAMETERFILE_H
#define CAI2_CAI2PARAMETERFILE_H

#include "CAI2SensorParameter.h"

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The directory, "/" and the file name in a new buffer (free it), or null
 * when memory is short. The directory is used at its full length. */
char *CAI2_JoinPath(const char *directory, const char *fileName);

/* Puts the directory and "/" in front of a file name field that is neither
 * empty nor absolute; -1 (with a report line) when the result would not fit
 * the field. */
int CAI2_MakeAbsoluteFileName(const char *directory, char fileName[CAI2_FILE_NAME_SIZE],
                              const char *settingPath);

/* Numbers of a table token: integers like atoi (clamped to the int range),
 * doubles like atof. */
int CAI2_TokenToInt(const char *token);
double CAI2_TokenToDouble(const char *token);

/* --- CSV tables: one header line, then rows of tokens separated by blanks,
 * tabs and commas (runs count as one). --- */

#define CAI2_CSV_LINE_SIZE 1024 /* a line is read up to 1023 characters */
#define CAI2_CSV_MAX_TOKENS 40  /* no row needs more; later tokens are ignored */

typedef struct {
    FILE *file;
    char *path; /* owned: the directory, "/" and the file name */
    int dataRow; /* 1-based number of the current data row (header not counted) */
    int tokenCount;
    char line[CAI2_CSV_LINE_SIZE];
    char *token[CAI2_CSV_MAX_TOKENS];
} CAI2CsvTable;

/* Opens the table (directory null: fileName is the full path) and skips its
 * header: 0, or -1 after "Failed to open file" or "Failed to read file".
 * CAI2_CsvClose releases the table in every case. */
int CAI2_CsvOpen(CAI2CsvTable *table, const char *directory, const char *fileName);
/* Next data row: 1 with at least one token, 0 at the end of the file, -1
 * after "Failed to read file" for a row without tokens (the table is then
 * closed). */
int CAI2_CsvNextRow(CAI2CsvTable *table);
/* Fails the table: prints "Failed to read file" (strange = 0) or "The format
 * of ... is strange" (strange = 1), closes its file and returns -1. */
int CAI2_CsvFail(CAI2CsvTable *table, int strange);
/* Closes the file and releases the path. */
void CAI2_CsvClose(CAI2CsvTable *table);

/* 0 when every band was seen in the table at path, else -1 after "No data
 * for band %d (file: %s)" for the first one missing: a geometry table must
 * define each band it is read for. */
int CAI2_CheckEveryBand(const int seen[CAI2_BAND_NUM], const char *path);

/* The member of a band block that a "band, 4 values" table fills. */
typedef double *(*CAI2BandValuesSelector)(CAI2BandBlock *block);
/* The member of a band block that a "band, pixel, 4 values" table fills. */
typedef double (*(*CAI2BandPixelSelector)(CAI2BandBlock *block))[CAI2_COEF_NUM];

/* Rows "band, 4 doubles" into the selected member of the band's block. */
int CAI2_ReadBandValuesTable(const char *directory, const char *fileName,
                             CAI2SensorParameter *param, CAI2BandValuesSelector select);
/* Rows "band, pixel, 4 doubles" into entry [pixel - 1] of the selected
 * member. */
int CAI2_ReadBandPixelTable(const char *directory, const char *fileName,
                            CAI2SensorParameter *param, CAI2BandPixelSelector select);

/* Stores one value of a pixel row table (data row = pixel, column = band);
 * returns -1 after printing its own line to fail the table. */
typedef int (*CAI2PixelValueStore)(void *context, const char *path, int row, int band, int value);
/* Exactly 2056 data rows "ignored token, 10 integers"; an earlier end of
 * the file is a read failure, later rows are not read. */
int CAI2_ReadPixelRowTable(const char *path, CAI2PixelValueStore store, void *context);
/* The store of the band registration tables (context: a CAI2BandRegistration). */
int CAI2_StoreBandRegistration(void *context, const char *path, int row, int band, int value);

/* --- key = value settings files. --- */

typedef enum {
    CAI2_KEY_INT,    /* "%d" */
    CAI2_KEY_STRING, /* "%s": one word into a CAI2_FILE_NAME_SIZE field */
    CAI2_KEY_ON_OFF  /* exactly "On" (1) or "Off" (0) */
} CAI2KeyType;

typedef struct {
    const char *key;
    CAI2KeyType type;
    int required;
    int emptyAllowed;
    void *destination; /* int* or char[CAI2_FILE_NAME_SIZE] */
    int given;         /* set by the reader */
} CAI2KeyEntry;

typedef enum {
    CAI2_INVALID_STRAY_B1B6,   /* "Invalid parameter: key = value (file: .. line: ..)" */
    CAI2_INVALID_STRAY_B5B10,  /* "Invalid key (file: .., line: ..): key = value" */
    CAI2_INVALID_PROCESS       /* "Invalid parameter: value, Please set [On] or [Off] ..." */
} CAI2InvalidStyle;

typedef struct {
    const char *source;      /* "../tlk/src/CAI2/" and the reader's name */
    int openFailLine;        /* line number printed when the file cannot be opened */
    int skipLinesWithoutEqual;
    CAI2InvalidStyle invalidStyle;
    const char *missingWord; /* "data" or "setting" in "No enough %s (required: ...)" */
} CAI2KeyFileStyle;

/* Appends the keys both stray-light files share (filtering window, terms
 * H_i with their pixel ranges, matrix file A) from entry n on, in file
 * order; termKeys holds the key texts. Returns the new entry count. */
int CAI2_AddStrayLightEntries(CAI2KeyEntry *entries, int n, char termKeys[CAI2_STRAY_TERM_NUM][3][64],
                              int *startPixelNo, int *endPixelNo, int *woutside, CAI2StrayLightTerm *term,
                              char *fileNameA);

/* Reads the file into the entries (destinations are not cleared here),
 * then checks the required ones in table order: 0 or -1. */
int CAI2_ReadKeyFile(const char *path, const CAI2KeyFileStyle *style, CAI2KeyEntry *entries,
                     int count);

#ifdef __cplusplus
}
#endif

#endif /* CAI2_CAI2PARAMETERFILE_H */
