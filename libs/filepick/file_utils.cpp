// The small file functions that the choosers use and that other libraries import by name.

#include "libs/filepick/card.h"
#include "libs/filepick/display_path.h"
#include "libs/filepick/filepick.h"
#include "libs/filepick/find_entry.h"

#include "platform/core/handles.h"
#include "platform/files/disk.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <string>

using namespace olza::filepick;

FILEPICK_API int AccessFile(const WCHAR* path) {
    if (path == nullptr)
        return -1;
    const auto entry = find_entry(path);
    return entry && !is_folder_entry(entry) ? 0 : -1;
}

FILEPICK_API int CheckFileName(const WCHAR* path) {
    if (path == nullptr || *path == 0)
        return -1;
    // Whatever is there already stays as it is: an existing file shows the name is a good one;
    // only where nothing exists is a file made to try the name, and that file alone removed.
    if (const DWORD attributes = GetFileAttributes(path); attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? -1 : 0;
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS ? 0 : -1;
    CloseHandle(file);
    DeleteFile(path);
    return 0;
}

FILEPICK_API double GetCardFreeSize(const WCHAR* path) {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceEx(path, &available, &total, &free))
        return 0.0;
    return static_cast<double>(available.QuadPart) / 1024.0;
}

FILEPICK_API int CheckCardDrive(void) {
    return is_folder_entry(find_entry(kCardFolder)) ? 0 : -1;
}

FILEPICK_API void GetCardDriveName(WCHAR* name) {
    if (name == nullptr)
        return;
    const std::u16string_view card = kCardFolder;
    std::copy(card.begin(), card.end(), name);
    name[card.size()] = 0;
}

FILEPICK_API void GetDispPathName(const WCHAR* path, WCHAR* disp, int max) {
    if (disp == nullptr)
        return;
    const std::u16string shown = display_path(path ? std::u16string_view(path) : std::u16string_view(), max);
    std::copy(shown.begin(), shown.end(), disp);
    disp[shown.size()] = 0;
}
