// The picture loader: the file's bytes, at most 64 MB, handed to the decoders.

#include "outside/picturekit/picturekit.h"

#include "outside/picturekit/picture_formats.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/kernel/ordinals.h"

#include <optional>
#include <vector>

OLZA_ORDINAL_TABLE({1, "PictureLoad"});

namespace olza::picturekit {
namespace {

// Gives nullopt when the file cannot be opened or read or is above kMaxFileBytes; an empty file
// gives an empty vector, which the decoders refuse by its length.
std::optional<std::vector<uint8_t>> read_file(const WCHAR* path) {
    HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<uint8_t> out;
    // The size only serves to reserve memory once; the limit itself is enforced on the bytes
    // really read.
    DWORD size = GetFileSize(f, nullptr);
    if (size != INVALID_FILE_SIZE && size <= kMaxFileBytes)
        out.reserve(size);
    uint8_t piece[65536];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        // Checked before the insert, so the vector never grows past the limit.
        if (!ReadFile(f, piece, sizeof piece, &got, nullptr) || out.size() + got > kMaxFileBytes) {
            ok = false;
            break;
        }
        // A successful read of zero bytes marks the end of the file.
        if (got == 0)
            break;
        out.insert(out.end(), piece, piece + got);
    }
    CloseHandle(f);
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace
} // namespace olza::picturekit

using namespace olza::picturekit;

HBITMAP PictureLoad(const WCHAR* path) {
    if (!path)
        return nullptr;
    auto bytes = read_file(path);
    if (!bytes)
        return nullptr;
    return decode_picture(*bytes);
}
