#pragma once
// UTF-16 string functions on char16_t, as global overloads beside the C library's wchar_t ones
// (which stay untouched). Everything here works in the "C" locale: digits, spaces and the
// decimal point are ASCII whatever the process locale says.
//
// Integer widths follow the device, where long is 32 bits: wcstol returns a LONG clamped to
// its range, and "%ld" in swscanf stores a LONG.

#include "platform/core/types.h"

#include <cstddef>
// The C library's declarations come first, so that std::wcstol and friends (whose addresses the
// standard library takes) name only the wchar_t functions and never these overloads.
#include <cwchar>
#include <cwctype>

// Length, copy and concatenation.
size_t wcslen(const char16_t* s);
char16_t* wcscpy(char16_t* dst, const char16_t* src);
// Copies at most n units and pads the rest of the n with zeros, like the C function; the result
// is not terminated when src has n or more units.
char16_t* wcsncpy(char16_t* dst, const char16_t* src, size_t n);
char16_t* wcscat(char16_t* dst, const char16_t* src);
// Appends at most n units of src and always terminates.
char16_t* wcsncat(char16_t* dst, const char16_t* src, size_t n);

// Comparison by code unit; the results are negative, zero or positive.
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, size_t n);
// Case-insensitive: both sides folded with towlower first.
int _wcsicmp(const char16_t* a, const char16_t* b);
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n);

// Searching.
const char16_t* wcschr(const char16_t* s, char16_t c);
char16_t* wcschr(char16_t* s, char16_t c);
const char16_t* wcsrchr(const char16_t* s, char16_t c);
char16_t* wcsrchr(char16_t* s, char16_t c);
const char16_t* wcsstr(const char16_t* s, const char16_t* find);
char16_t* wcsstr(char16_t* s, const char16_t* find);
const char16_t* wcspbrk(const char16_t* s, const char16_t* set);
char16_t* wcspbrk(char16_t* s, const char16_t* set);
size_t wcsspn(const char16_t* s, const char16_t* set);
size_t wcscspn(const char16_t* s, const char16_t* set);

// Case mapping of ASCII, Latin-1, basic Greek and Cyrillic, and full-width Latin letters
// (the letters code page 932 carries). Other units are returned unchanged.
char16_t towupper(char16_t c);
char16_t towlower(char16_t c);
// In place; return s.
char16_t* _wcsupr(char16_t* s);
char16_t* _wcslwr(char16_t* s);

// Number parsing. Leading ASCII white space and a sign are accepted; parsing stops at the first
// unit that cannot continue the number ("2000f" gives 2000 and end points at 'f'). When there is
// no number, the result is 0 and end points at the start of s. Out-of-range values give the
// limit and errno ERANGE. wcstod reads decimal numbers, "inf", "infinity" and "nan".
double wcstod(const char16_t* s, char16_t** end);
LONG wcstol(const char16_t* s, char16_t** end, int base);
ULONG wcstoul(const char16_t* s, char16_t** end, int base);
int _wtoi(const char16_t* s);
LONG _wtol(const char16_t* s);
double _wtof(const char16_t* s);
// Digits in radix 2..36 (lower-case letters); a minus sign only in radix 10, other radixes show
// the two's-complement value. Return buf, which must hold 33 units.
char16_t* _itow(int value, char16_t* buf, int radix);
char16_t* _ltow(LONG value, char16_t* buf, int radix);

// Reads input by a format: %d %i %u %x %o (with h, hh, l = LONG, ll), %f %e %g (float, with l
// double), %s (char16_t*, terminated), %c (char16_t*, width units, not terminated), %%, '*' to
// skip, a width, white space matching any white space and literal text. Returns the number of
// values stored, or -1 (EOF) when the input ends before the first conversion.
int swscanf(const char16_t* input, const char16_t* fmt, ...);

// The device's string calls. lstrcmp orders by plain code unit ("Version 1.3.2.0" sorts after
// "Version 1.3.11.0"); the results are -1, 0 or 1. Null pointers are treated as empty strings.
int lstrlenW(const char16_t* s);
char16_t* lstrcpyW(char16_t* dst, const char16_t* src);
char16_t* lstrcatW(char16_t* dst, const char16_t* src);
int lstrcmpW(const char16_t* a, const char16_t* b);
int lstrcmpiW(const char16_t* a, const char16_t* b);
// Narrow texts are code page 932; case folding leaves the second byte of a double-byte
// character alone, so two different kanji never compare equal.
int lstrcmpA(const char* a, const char* b);
int lstrcmpiA(const char* a, const char* b);

// TCHAR is char16_t, so the plain names are the wide calls.
inline int lstrlen(const char16_t* s) {
    return lstrlenW(s);
}
inline char16_t* lstrcpy(char16_t* dst, const char16_t* src) {
    return lstrcpyW(dst, src);
}
inline char16_t* lstrcat(char16_t* dst, const char16_t* src) {
    return lstrcatW(dst, src);
}
inline int lstrcmp(const char16_t* a, const char16_t* b) {
    return lstrcmpW(a, b);
}
inline int lstrcmpi(const char16_t* a, const char16_t* b) {
    return lstrcmpiW(a, b);
}

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define NORM_IGNORECASE 0x00000001
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

// Compares in code-point order; NORM_IGNORECASE folds case first, other flags are accepted and
// ignored. A length of -1 means zero-terminated. Returns CSTR_*, or 0 with
// ERROR_INVALID_PARAMETER for a null text or a length below -1.
int CompareString(LCID locale, DWORD flags, const char16_t* a, int aLen, const char16_t* b, int bLen);
