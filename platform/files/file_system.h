#pragma once
// Operations on names in the device file system: delete, move, copy, folders, attributes.
// The root "\" and the folders mounts sit on cannot be deleted, moved or removed.

#include "platform/core/errors.h"
#include "platform/core/types.h"
#include "platform/files/file_api.h"

#include <cstddef>

// A read-only file, a folder, or a file open in this process cannot be deleted
// (ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION).
BOOL DeleteFile(LPCWSTR lpFileName);
// Fails with ERROR_ALREADY_EXISTS when the new name exists, as on the device; a change of case
// only ("a.txt" to "A.TXT") renames. A file moves across mounts by copy and delete.
BOOL MoveFile(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
// The new file appears whole or not at all (copied to a hidden temporary, then renamed); it gets
// the source's read-only attribute and last-write time. ERROR_FILE_EXISTS with bFailIfExists.
BOOL CopyFile(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
BOOL CreateDirectory(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectory(LPCWSTR lpPathName);
// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_READONLY (a file without write permission) or
// FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES with the last error when there is no such name.
DWORD GetFileAttributes(LPCWSTR lpFileName);
// GetFileAttributes with the size and the times (creation: the birth time where the file system
// keeps one, else the last-write time), in one look at the name and without opening the file.
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };
struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36);
static_assert(offsetof(WIN32_FILE_ATTRIBUTE_DATA, dwFileAttributes) == 0);
static_assert(offsetof(WIN32_FILE_ATTRIBUTE_DATA, ftCreationTime) == 4);
static_assert(offsetof(WIN32_FILE_ATTRIBUTE_DATA, ftLastAccessTime) == 12);
static_assert(offsetof(WIN32_FILE_ATTRIBUTE_DATA, ftLastWriteTime) == 20);
static_assert(offsetof(WIN32_FILE_ATTRIBUTE_DATA, nFileSizeHigh) == 28);
static_assert(offsetof(WIN32_FILE_ATTRIBUTE_DATA, nFileSizeLow) == 32);
BOOL GetFileAttributesEx(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
// Only FILE_ATTRIBUTE_READONLY of a file is kept (as its write permission bits); the other
// attributes have no place on Linux and are accepted without effect.
BOOL SetFileAttributes(LPCWSTR lpFileName, DWORD dwFileAttributes);
