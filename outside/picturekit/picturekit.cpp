#include "outside/picturekit/picturekit.h"

#include "outside/picturekit/picture_decode.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/gdi/bmp.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/ordinals.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

OLZA_ORDINAL_TABLE({1, "PictureLoad"});

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;

std::optional<std::vector<uint8_t>> read_file(const WCHAR* path) {
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (bytes.size() + got > kMaxFileBytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    CloseHandle(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace

extern "C" __attribute__((visibility("default"))) HBITMAP PictureLoad(const WCHAR* path) {
    if (!path)
        return nullptr;
    auto bytes = read_file(path);
    if (!bytes)
        return nullptr;
    return olza::picturekit::decode_picture(*bytes);
}
