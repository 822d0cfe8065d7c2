/*
 * Parses a text file of "key = value" lines into the destinations described by an array of
 * CAI2KeyEntry. Each line is split at its first equals sign, firstWord reduces both sides to one
 * word, and storeValue converts the value by the entry's type. Unknown keys are reported and
 * skipped, while an invalid value ends the read with -1. Entries found are marked as given, and
 * the required ones are checked once the whole file has been read.
 */
#include "CAI2ParameterFile.h"

#include <stdlib.h>
#include <string.h>

/* Cuts the first word out of text (words are delimited by any character of
 * delimiters): returns its start and terminates it in place. */
static char *firstWord(char *text, const char *delimiters)
{
    char *end;
    /* Text made of delimiters alone gives an empty word, not NULL; " On\r\n" gives "On". */
    text += strspn(text, delimiters);
    end = text + strcspn(text, delimiters);
    *end = '\0';
    return text;
}

/* The style selects the wording; the CAI2_INVALID_PROCESS form leaves out the key. */
static void reportInvalid(const CAI2KeyFileStyle *style, const char *path, int lineNo,
                          const char *key, const char *value)
{
    switch (style->invalidStyle) {
    case CAI2_INVALID_STRAY_B1B6:
        printf("Invalid parameter: %s = %s (file: %s line: %d)\n", key, value, path, lineNo);
        break;
    case CAI2_INVALID_STRAY_B5B10:
        printf("Invalid key (file: %s, line: %d): %s = %s\n", path, lineNo, key, value);
        break;
    case CAI2_INVALID_PROCESS:
        printf("Invalid parameter: %s, Please set [On] or [Off] (file: %s, line: %d)\n", value,
               path, lineNo);
        break;
    }
}

/* Converts value into the entry's destination; 0, or -1 when it is no valid
 * value of the entry. */
static int storeValue(CAI2KeyEntry *entry, const char *value)
{
    /* An allowed empty value clears a string, but a number or switch keeps what its destination
       held before the call. */
    if (value[0] == '\0') {
        if (!entry->emptyAllowed)
            return -1;
        if (entry->type == CAI2_KEY_STRING)
            ((char *)entry->destination)[0] = '\0';
        return 0;
    }
    switch (entry->type) {
    case CAI2_KEY_INT: {
        char *end;
        /* Trailing text is tolerated: "12abc" stores 12, and a value is refused only when it does
           not begin with a number. Numbers beyond the 32-bit range are clamped to its ends. */
        long number = strtol(value, &end, 10);
        if (end == value)
            return -1;
        *(int *)entry->destination = number > 2147483647L    ? 2147483647
                                     : number < -2147483647L ? -2147483647 - 1
                                                             : (int)number;
        return 0;
    }
    case CAI2_KEY_STRING:
        /* The destination must offer CAI2_FILE_NAME_SIZE bytes; this check leaves room for the
           terminating zero and so bounds the strcpy. */
        if (strlen(value) >= CAI2_FILE_NAME_SIZE)
            return -1;
        strcpy((char *)entry->destination, value);
        return 0;
    /* The comparison is case-sensitive, so "on" and "OFF" are invalid. */
    case CAI2_KEY_ON_OFF:
        if (strcmp(value, "On") == 0)
            *(int *)entry->destination = 1;
        else if (strcmp(value, "Off") == 0)
            *(int *)entry->destination = 0;
        else
            return -1;
        return 0;
    }
    return -1;
}

int CAI2_ReadKeyFile(const char *path, const CAI2KeyFileStyle *style, CAI2KeyEntry *entries,
                     int count)
{
    char line[1023];
    int lineNo = 0, i;
    FILE *file = fopen(path, "r");
    if (!file) {
        printf("Failed to read file %s :%s [%s(%d)]\n", path, "File open error.", style->source,
               style->openFailLine);
        return -1;
    }
    /* Marks left by an earlier read would otherwise satisfy the check for required keys. */
    for (i = 0; i < count; ++i)
        entries[i].given = 0;

    while (fgets(line, sizeof line, file)) {
        char *equal, *key, *value;
        CAI2KeyEntry *entry = NULL;
        /* Counted before any line is skipped, so that messages include comment lines in their line
           numbers. */
        ++lineNo;
        /* A comment needs its # in the very first column. */
        if (line[0] == '#')
            continue;
        equal = strchr(line, '=');
        if (!equal && style->skipLinesWithoutEqual)
            continue;
        /* Cutting the line at the equals sign keeps the key search out of the value: "Key=On"
           gives "Key" and "On". */
        if (equal) {
            *equal = '\0';
            value = firstWord(equal + 1, " \t\r\n");
        } else {
            /* Without an equals sign the key goes on with an empty value, which storeValue accepts
               only where emptyAllowed is set. */
            value = line + strlen(line); /* empty */
        }
        key = firstWord(line, " \t\r\n");

        for (i = 0; i < count && !entry; ++i)
            if (strcmp(entries[i].key, key) == 0)
                entry = &entries[i];
        if (!entry) {
            printf("Unspecified key: %s (file: %s, line: %d)\n", key, path, lineNo);
            continue;
        }
        if (storeValue(entry, value) != 0) {
            reportInvalid(style, path, lineNo, key, value);
            fclose(file);
            return -1;
        }
        /* A repeated key is stored again, so its last value stands. */
        entry->given = 1;
    }
    fclose(file);

    for (i = 0; i < count; ++i) {
        if (entries[i].required && !entries[i].given) {
            printf("No enough %s (required: %s, file: %s)\n", style->missingWord, entries[i].key,
                   path);
            return -1;
        }
    }
    return 0;
}
