/*
 * Declares the vocabulary that the rest of the code shares: fixed-width integers, UTF-16 text
 * pointers, opaque handles, plain records and the macros that pack and unpack message values.
 * Integers have the same width on every build, while WPARAM, LPARAM and LRESULT grow with the
 * pointer, so the packing macros take care over how 32-bit values are widened. Handles are
 * pointers to dummy structs, which lets the compiler tell them apart. Record layouts are partly
 * pinned by static assertions.
 */
#pragma once
// Base types, handles and macros of the device API, declared for the suite's own code.
// Sizes follow the 32-bit device where records depend on them (LONG and DWORD are 32 bits);
// pointer-sized types are pointer-sized here.

#include <cstddef>
#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using UCHAR = uint8_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using FLOAT = float;
using DWORD_PTR = uintptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using INT_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using SIZE_T = size_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HRESULT = int32_t;
using COLORREF = uint32_t;
using ATOM = uint16_t;
using LCID = uint32_t;

// Text is UTF-16 everywhere in the suite; Linux wchar_t is never used.
using WCHAR = char16_t;
using TCHAR = char16_t;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using LPTSTR = char16_t*;
using LPCTSTR = const char16_t*;
using LPSTR = char*;
using LPCSTR = const char*;
using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;
using LPBOOL = BOOL*;

#ifndef TEXT
// Pastes the prefix onto the literal, so TEXT("a") becomes u"a". Pasting happens before the
// argument is expanded, so the name of another macro does not work here.
#define TEXT(s) u##s
#endif
#ifndef _T
#define _T(s) u##s
#endif

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

// Distinct handle types so that passing a window where a pen belongs does not compile.
#define OLZA_DECLARE_HANDLE(name)                                                                            \
    struct name##__ {                                                                                        \
        int unused;                                                                                          \
    };                                                                                                       \
    using name = name##__*

using HANDLE = void*;
using LPHANDLE = HANDLE*;
// Makes a struct HWND__ and the pointer alias HWND. Such a handle still converts silently to
// HANDLE, which is void*, but the way back needs a cast.
OLZA_DECLARE_HANDLE(HWND);
OLZA_DECLARE_HANDLE(HINSTANCE);
OLZA_DECLARE_HANDLE(HKEY);
OLZA_DECLARE_HANDLE(HDC);
OLZA_DECLARE_HANDLE(HMENU);
OLZA_DECLARE_HANDLE(HICON);
OLZA_DECLARE_HANDLE(HRSRC);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using PHKEY = HKEY*;
using REGSAM = DWORD;

// GDI objects share one handle space: a pen, a brush or a bitmap is a HGDIOBJ.
struct HGDIOBJ__ {
    int unused;
};
using HGDIOBJ = HGDIOBJ__*;
// Inheritance lets a HPEN pass where a HGDIOBJ is expected; going back to HPEN takes a
// static_cast, and a HPEN does not convert to a HBRUSH.
struct HPEN__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;
using HPALETTE = HPALETTE__*;
// Left incomplete here: code that sees only this declaration can pass the pointer around but not
// look inside.
struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

// All bits set, so it differs from null; a plain null test does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    // The weekday stands before the day of the month, so a positional initialiser must count it: 1
    // January 2000, a Saturday, begins {2000, 1, 6, 1}.
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
// Eight WORDs of two bytes each; adding or widening a field stops the build.
static_assert(sizeof(SYSTEMTIME) == 16);

// 100-nanosecond intervals since 1601-01-01.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
// Two DWORDs need only 4-byte alignment, so a FILETIME may lie where a 64-bit integer may not.
// Copy the halves into a ULARGE_INTEGER to calculate with them.
static_assert(sizeof(FILETIME) == 8);
using PFILETIME = FILETIME*;

// Passed by CreateFile, the registry and the kernel object calls; the device ignores it.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The halves overlay the 64-bit value with the low one first, which fits a little-endian machine:
// LowPart 1 and HighPart 2 read as 0x200000001.
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        // Signed, because the top half carries the sign: -1 is HighPart -1 with LowPart
        // 0xFFFFFFFF.
        LONG HighPart;
    };
    LONGLONG QuadPart;
};

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
// IID and CLSID are aliases of GUID, so this one operator also serves them and the IsEqual macros.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))
#define IsEqualCLSID(a, b) ((a) == (b))

using BSTR = char16_t*;
using OLECHAR = char16_t;
using LPOLESTR = char16_t*;
using LPCOLESTR = const char16_t*;

// Word and byte packing.
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// Each half is cut to 16 bits before joining, so a negative low half does not spill into the high
// one: MAKELONG(-1, 2) is 0x0002FFFF.
#define MAKELONG(a, b)                                                                                       \
    (static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
// The step through DWORD prevents sign extension on 64-bit: a high half of 0x8000 gives 0x80000000
// and not 0xFFFFFFFF80000000.
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// The cast to SHORT brings back the sign that LOWORD drops, so 0xFFF6 reads as -10; coordinates
// can be negative.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(HIWORD(lp))))

// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412.
#define RGB(r, g, b)                                                                                         \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) |           \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(static_cast<WORD>(rgb) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Only the sign bit decides, so positive codes such as 1 also count as success.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#define INFINITE 0xFFFFFFFFu
#define MAXDWORD 0xFFFFFFFFu

// MulDiv as the device computes it: a 64-bit product, rounded half away from zero; -1 on a zero divisor.
inline int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    int64_t p = static_cast<int64_t>(number) * numerator;
    // The sign is taken off first, because integer division cuts toward zero and adding half
    // rounds properly only for positive values.
    bool negative = (p < 0) != (denominator < 0);
    int64_t ap = p < 0 ? -p : p;
    // Widened before the negation, as the smallest int has no positive counterpart in 32 bits.
    int64_t ad = denominator < 0 ? -static_cast<int64_t>(denominator) : denominator;
    // MulDiv(5, 1, 2) gives (5 + 1) / 2 = 3, and with -5 the same steps give -3.
    int64_t q = (ap + ad / 2) / ad;
    return static_cast<int>(negative ? -q : q);
}

// The parameter binds only to a real array, so passing a pointer fails to compile instead of
// giving a wrong count. The result is in elements: 260 for TCHAR[260], not 520.
template <typename T, size_t N>
constexpr size_t olza_countof(T (&)[N]) {
    return N;
}
#define _countof(a) olza_countof(a)
