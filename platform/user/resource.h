#pragma once
// Resources compiled from each library's .rc script (see cmake/olza_rc.cmake), looked up by module
// and by name, as on the device: a library finds its own dialogs, strings and pictures, and two
// libraries may use the same ids without meeting.
//
// A module NULL means the program. Lookups fail with
//   ERROR_RESOURCE_DATA_NOT_FOUND (1812) when the module has no resources at all (or is not a module),
//   ERROR_RESOURCE_TYPE_NOT_FOUND (1813) when it has none of that type,
//   ERROR_RESOURCE_NAME_NOT_FOUND (1814) when it has none of that name.
//
// The data of a resource stays valid while its module is loaded. What LockResource gives:
//   RT_BITMAP      the .bmp file without its 14-byte file header (BITMAPINFOHEADER first)
//   RT_GROUP_ICON  the whole .ico file; RT_ICON finds the same data under the same name
//   "WAVE", RT_RCDATA  the file's bytes, or the inline RCDATA bytes
//   RT_STRING      blocks of 16 strings (id / 16 + 1), each a WORD length and that many UTF-16 units
//   RT_DIALOG      an olza::DialogTemplate (platform/user/dlgtemplate.h), not the binary template
//   RT_MENU        an olza::MenuTemplate (platform/user/menutemplate.h), not the binary template

#include "platform/core/errors.h"
#include "platform/core/types.h"

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) MAKEINTRESOURCE(i)
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#endif

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// name and type: MAKEINTRESOURCE(id), a string compared without regard to case, or "#123" for id 123.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
inline HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    return FindResourceW(module, name, type);
}
// The data of a found resource (no copy is made); NULL with ERROR_INVALID_HANDLE for an unknown HRSRC.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// 0 with ERROR_INVALID_HANDLE for an unknown HRSRC.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string id into buffer, truncated to size - 1 units and terminated, and returns the number of
// units copied. 0 when there is no such string (buffer then holds ""). With size 0, buffer is taken
// as an LPCWSTR* and receives a read-only pointer to the string in the resource, which is not
// terminated; the return value is its length.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size);
inline int LoadString(HINSTANCE module, UINT id, LPWSTR buffer, int size) {
    return LoadStringW(module, id, buffer, size);
}
