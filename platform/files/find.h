#pragma once
// Listing a folder: FindFirstFile/FindNextFile/FindClose.

#include "platform/core/errors.h"
#include "platform/core/types.h"
#include "platform/files/file_api.h"

#include <cstddef>

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;
using PWIN32_FIND_DATA = WIN32_FIND_DATA*;
static_assert(offsetof(WIN32_FIND_DATA, dwFileAttributes) == 0);
static_assert(offsetof(WIN32_FIND_DATA, ftCreationTime) == 4);
static_assert(offsetof(WIN32_FIND_DATA, ftLastAccessTime) == 12);
static_assert(offsetof(WIN32_FIND_DATA, ftLastWriteTime) == 20);
static_assert(offsetof(WIN32_FIND_DATA, nFileSizeHigh) == 28);
static_assert(offsetof(WIN32_FIND_DATA, nFileSizeLow) == 32);
static_assert(offsetof(WIN32_FIND_DATA, cFileName) == 36);
static_assert(sizeof(WIN32_FIND_DATA) == 36 + 2 * MAX_PATH);

// The pattern's last component may hold '*' and '?' and matches without regard to case; "*.*"
// (any pattern ending in ".*") also matches names without a dot. "." and ".." are never listed.
// Entries come sorted by name without regard to case, so a listing is the same on every run.
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when
// the folder does not exist.
HANDLE FindFirstFile(LPCWSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
