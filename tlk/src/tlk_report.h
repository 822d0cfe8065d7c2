/*
 * Report lines of the tool kit. Each source file defines TLK_SRC as its own
 * location ("../tlk/src/" and the function's name) before including this
 * header; the macros print one line on standard output.
 */
#ifndef TLK_REPORT_H
#define TLK_REPORT_H

#include <stdio.h>

#ifndef TLK_SRC
#error "define TLK_SRC before including tlk_report.h"
#endif

/* "%s : %s [%s(%d)]" with a text subject. */
#define TLK_REPORT(subject, message) \
    printf("%s : %s [%s(%d)]\n", (subject), (message), TLK_SRC, __LINE__)
/* Subjects that are numbers. */
#define TLK_REPORT_D(subject, message) \
    printf("%d : %s [%s(%d)]\n", (int)(subject), (message), TLK_SRC, __LINE__)
#define TLK_REPORT_F(subject, message) \
    printf("%f : %s [%s(%d)]\n", (double)(subject), (message), TLK_SRC, __LINE__)
#define TLK_REPORT_C(subject, message) \
    printf("%c : %s [%s(%d)]\n", (char)(subject), (message), TLK_SRC, __LINE__)
/* Passing on a callee's negative code. */
#define TLK_REPORT_PASS(code) \
    printf("%d [%s(%d)]\n", (int)(code), TLK_SRC, __LINE__)

#endif /* TLK_REPORT_H */
