#pragma once
// printf-style formatting of UTF-16 text. One engine serves every entry point.
//
// Conversions: %d %i %u %x %X %o %c %s %p %f %F %e %E %g %G %%, flags '-' '+' '0' '#' and blank,
// width and precision, either of them '*'. In this wide format %s and %ls take a char16_t
// string (the device's meaning) and %hs a narrow code page 932 string; %c takes a UTF-16 unit.
// Length modifiers hh, h, l, ll, z and L (long double). 'l' on integers means the device's
// 32-bit long, so "%ld" with a LONG or a DWORD prints what the device prints.
// Numbers are always written in the "C" locale; floating conversions are correctly rounded and
// print exactly what glibc's printf prints, "inf" and "nan" included.

#include <cstdarg>
#include <cstddef>
// Before our overloads, so that std::vswprintf names only the C library's function.
#include <cwchar>
#include <string>

// Write at most count units including the terminator and always terminate when count > 0.
// Return the number of units written without the terminator, or -1 when the text did not fit
// (the buffer then holds as much of it as fits) or count is 0.
int swprintf(char16_t* buf, size_t count, const char16_t* fmt, ...);
int vswprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap);
// Same results: -1 when truncated. Unlike the device, a text of exactly count units is cut by
// one unit so that the buffer is always terminated.
int _snwprintf(char16_t* buf, size_t count, const char16_t* fmt, ...);
int _vsnwprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap);
// As on the device: the buffer holds at most 1024 units including the terminator; a longer
// text is cut. Returns the number of units written without the terminator.
int wsprintf(char16_t* buf, const char16_t* fmt, ...);

namespace olza {

std::u16string format(const char16_t* fmt, ...);
std::u16string vformat(const char16_t* fmt, va_list ap);

namespace detail {
// The engine: writes at most capacity units (no terminator) and returns the length of the
// whole text.
size_t format_to(char16_t* buf, size_t capacity, const char16_t* fmt, va_list ap);
} // namespace detail

} // namespace olza
