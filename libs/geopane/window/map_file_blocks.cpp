/*
 * Carries the window's display settings and its background picture into and out of an open map
 * file, working on from the current place. The settings are records of 104 bytes, each after a
 * nonzero marker, closed by a zero word. The picture is a flag, a descriptor and the image file's
 * raw bytes. As no length is stored for those bytes, reading takes everything up to the end of the
 * file, so nothing may be written after the image block.
 */
#include "libs/geopane/window/map_file_blocks.h"

#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_blocks.h"
#include "libs/geopane/window/window_state.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <cstring>
#include <vector>

namespace geopane {
namespace {

constexpr DWORD kPiece = 16384;

int32_t put(HANDLE file, const void* bytes, DWORD size) {
    DWORD done = 0;
    if (!WriteFile(file, bytes, size, &done, nullptr) || done != size)
        return int32_t(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
    return 0;
}

int32_t put_word(HANDLE file, int32_t v) {
    return put(file, &v, sizeof v);
}

// Bytes read; fewer than size at the end of the file.
DWORD get(HANDLE file, void* bytes, DWORD size) {
    DWORD total = 0;
    while (total < size) {
        DWORD got = 0;
        if (!ReadFile(file, static_cast<uint8_t*>(bytes) + total, size - total, &got, nullptr) || got == 0)
            break;
        total += got;
    }
    return total;
}

} // namespace

int32_t write_window_block(HANDLE file) {
    MapWnd* w = window_state().wnd.get();
    if (!w)
        return -1;
    // The reader takes 104 bytes after each marker, so these words must stay 26 in number.
    const auto words = w->state_block();
    if (int32_t rc = put_word(file, 10))
        return rc;
    if (int32_t rc = put_word(file, 1))
        return rc;
    if (int32_t rc = put(file, words.data(), DWORD(words.size() * sizeof(int32_t))))
        return rc;
    return put_word(file, 0);
}

int32_t read_window_block(HANDLE file) {
    MapWnd* w = window_state().wnd.get();
    for (;;) {
        int32_t marker = 0;
        if (get(file, &marker, 4) < 4 || marker == 0)
            return 0;
        uint8_t record[104];
        if (get(file, record, sizeof record) < sizeof record)
            return -1;
        // Without a window the records are still read, which leaves the file at the block that
        // follows.
        if (w)
            w->apply_state_block(record, sizeof record);
    }
}

int32_t write_image_block(HANDLE file) {
    MapWnd* w = window_state().wnd.get();
    const bool present = w && w->back_image().loaded();
    if (int32_t rc = put_word(file, 11))
        return rc;
    if (int32_t rc = put_word(file, present ? 1 : 0))
        return rc;
    if (!present)
        return 0;
    const BackImage& image = w->back_image();
    ImageDescriptor d{};
    // At most 255 characters are copied into the zeroed field of 256, so a terminating zero
    // remains, which image_path_of requires.
    std::copy_n(image.path().begin(), std::min<size_t>(image.path().size(), 255), d.path);
    const ImagePlacement& p = image.placement();
    d.column1 = p.column1;
    d.row1 = p.row1;
    d.x1 = p.x1;
    d.y1 = p.y1;
    d.column2 = p.column2;
    d.row2 = p.row2;
    d.x2 = p.x2;
    d.y2 = p.y2;
    // The picture first: a map file must not claim a picture it does not carry.
    HANDLE picture = CreateFile(reinterpret_cast<LPCWSTR>(d.path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (picture == INVALID_HANDLE_VALUE)
        return int32_t(GetLastError());
    int32_t rc = put(file, &d, sizeof d);
    std::vector<uint8_t> buffer(kPiece);
    while (rc == 0) {
        DWORD got = 0;
        if (!ReadFile(picture, buffer.data(), kPiece, &got, nullptr)) {
            rc = int32_t(GetLastError());
            break;
        }
        if (got == 0)
            break;
        rc = put(file, buffer.data(), got);
    }
    CloseHandle(picture);
    return rc;
}

int32_t read_image_block(HANDLE file) {
    int32_t present = 0;
    if (get(file, &present, 4) < 4)
        return -1;
    if (present == 0)
        return 0;
    ImageDescriptor d{};
    if (get(file, &d, sizeof d) < sizeof d)
        return -2;
    // The path comes from the file, so it is checked before CREATE_ALWAYS can empty an existing
    // file.
    std::optional<std::u16string> path = image_path_of(d);
    if (!path)
        return -3;
    HANDLE picture = CreateFile(reinterpret_cast<LPCWSTR>(path->c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (picture == INVALID_HANDLE_VALUE)
        return int32_t(GetLastError());
    std::vector<uint8_t> buffer(kPiece);
    for (;;) {
        DWORD got = get(file, buffer.data(), kPiece);
        if (got == 0)
            break;
        if (int32_t rc = put(picture, buffer.data(), got)) {
            CloseHandle(picture);
            return rc;
        }
        // A short piece means the end was reached: 20000 bytes arrive as 16384 and then 3616.
        if (got < kPiece)
            break;
    }
    // The handle was opened without sharing, so it has to be closed before the picture can be
    // loaded from the same path.
    CloseHandle(picture);
    return MapdbHai_Bmp(path->c_str(), d.column1, d.row1, d.x1, d.y1, d.column2, d.row2, d.x2, d.y2);
}

} // namespace geopane
