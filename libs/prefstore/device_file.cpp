/*
 * Reads and replaces whole files by device path and converts between UTF-16 text and its
 * little-endian bytes. The functions share no state, and a read holds its handle in a FileHandle,
 * so each way out closes the file.
 */
#include "libs/prefstore/device_file.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/find.h"

namespace olza::jkn {

namespace {

// Sole owner of the handle: copying is deleted because two owners would close it twice.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : m_handle(h) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (is_open())
            CloseHandle(m_handle);
    }
    HANDLE get() const { return m_handle; }
    bool is_open() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

} // namespace

std::optional<std::string> read_device_file(std::u16string_view path, DWORD* error) {
    // A string_view need not end in a zero, which CreateFile expects, so the path is copied first.
    std::u16string name(path);
    FileHandle file(CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.is_open()) {
        if (error)
            *error = GetLastError();
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) {
            // The error is fetched before the return, where closing the handle could replace it.
            // The chunks read so far are dropped.
            if (error)
                *error = GetLastError();
            return std::nullopt;
        }
        // A successful read of 0 bytes is the end of the file, so an empty file gives an empty
        // string and not nullopt.
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    return bytes;
}

bool write_device_file(std::u16string_view path, std::string_view bytes) {
    return write_device_file_atomically(path, bytes);
}

// No attribute is checked, so a directory of that name counts as well.
bool device_file_exists(std::u16string_view path) {
    std::u16string name(path);
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile(name.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

std::string utf16le_bytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::u16string utf16le_text(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // The casts keep a signed char from spreading its sign: bytes A7 5E give 0x5EA7, where a
    // sign-extended A7 would turn the upper byte into FF.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
}

} // namespace olza::jkn
