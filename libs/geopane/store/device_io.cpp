/*
 * Reads, creates and appends to device files and makes folders through the platform's file calls.
 * A small owner class closes the handle whichever way a function returns, and reads and new files
 * move their bytes in pieces of kPiece. Each call opens what it needs and closes it again, so no
 * state is shared between calls.
 */
#include "libs/geopane/store/device_io.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

namespace geopane {
namespace {

class File {
public:
    explicit File(HANDLE h) : m_h(h) {}
    ~File() {
        if (ok())
            CloseHandle(m_h);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool ok() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_h; }

private:
    HANDLE m_h;
};

constexpr DWORD kPiece = 16384;

} // namespace

std::optional<std::string> read_device_file(std::u16string_view path, size_t limit) {
    std::u16string name(path);
    File f(CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!f.ok())
        return std::nullopt;
    std::string out;
    char piece[kPiece];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(f.get(), piece, kPiece, &got, nullptr))
            return std::nullopt;
        // A successful read of 0 bytes marks the end of the file, the one way out that returns the
        // data.
        if (got == 0)
            return out;
        // Tested before the append, so out never grows past limit; a file of exactly limit bytes
        // still passes.
        if (out.size() + got > limit) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return std::nullopt;
        }
        out.append(piece, got);
    }
}

bool write_new_device_file(std::u16string_view path, std::string_view bytes) {
    std::u16string name(path);
    bool written = false;
    {
        File f(
            CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        // CREATE_NEW refuses an existing name, and this return comes before the DeleteFile below,
        // so a file that was already there is left alone.
        if (!f.ok())
            return false;
        written = true;
        for (size_t at = 0; written && at < bytes.size(); at += kPiece) {
            DWORD n = static_cast<DWORD>(std::min<size_t>(kPiece, bytes.size() - at)), done = 0;
            written = WriteFile(f.get(), bytes.data() + at, n, &done, nullptr) && done == n;
        }
    }
    if (!written) {
        // The inner block has closed the handle by now, so the file can be deleted; the error is
        // kept because DeleteFile may overwrite it.
        DWORD error = GetLastError();
        DeleteFile(name.c_str());
        SetLastError(error);
    }
    return written;
}

bool append_debug_trace(std::u16string_view text) {
    text = text.substr(0, 255);
    File f(CreateFile(u"debug.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.ok() || SetFilePointer(f.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
        return false;
    const DWORD n = static_cast<DWORD>(text.size() * sizeof(char16_t));
    DWORD done = 0;
    return WriteFile(f.get(), text.data(), n, &done, nullptr) && done == n;
}

bool make_device_folders(std::u16string_view folder) {
    // Starts at 1 so that a leading backslash makes no empty name: \a\b is tried as \a, then as
    // \a\b.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != u'\\')
            continue;
        std::u16string part(folder.substr(0, at));
        if (GetFileAttributes(part.c_str()) == INVALID_FILE_ATTRIBUTES &&
            !CreateDirectory(part.c_str(), nullptr))
            return false;
    }
    return true;
}

} // namespace geopane
