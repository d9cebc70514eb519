/*
 * Reads and checks files through the device's file calls and leaves writing to
 * write_device_file_atomically; no state is kept between calls.
 */
#include "shell/device_io.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/find.h"

#include <string>

namespace olza::shell {

std::optional<std::string> read_device_file(std::u16string_view path) {
    // The copy supplies the terminating null that CreateFile needs and a string view does not
    // promise.
    std::u16string name(path);
    HANDLE file = CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        // A failed read drops what was gathered so far, so a caller never takes part of a file for
        // the whole.
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        // A successful read of no bytes marks the end; an empty file thus gives an empty string,
        // not nullopt.
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

bool write_device_file(std::u16string_view path, std::string_view bytes) {
    return write_device_file_atomically(path, bytes);
}

bool device_directory_exists(std::u16string_view path) {
    std::u16string name(path);
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile(name.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace olza::shell
