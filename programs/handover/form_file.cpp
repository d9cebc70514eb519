#include "programs/handover/form_file.h"

#include "outside/charmap/charmap.h"
#include "platform/files/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace olza::handover {

std::u16string FormFromFileBytes(std::string_view bytes) {
    // The conversion reads a terminated text: a zero byte ends the form like the end of the file.
    std::array<char, kFormFileBytes + 1> in{};
    bytes = bytes.substr(0, kFormFileBytes);
    bytes.copy(in.data(), bytes.size());
    std::array<WCHAR, kFormFileBytes> out{};
    const int n = CharmapCharToTChar(in.data(), out.data(), static_cast<int>(out.size()));
    std::u16string text(out.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' ||
                             text.back() == u'\n' || text.back() == u'　'))
        text.pop_back();
    return text;
}

std::string FormFileBytes(std::u16string_view formText) {
    const std::u16string terminated(formText.substr(0, formText.find(u'\0')));
    std::array<char, kFormFileBytes> out{};
    const int n = CharmapTCharToChar(terminated.c_str(), out.data(), static_cast<int>(out.size()));
    return std::string(out.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::optional<std::u16string> ImportFormFile(const std::filesystem::path& file) {
    // Opened without waiting and taken only as a plain file: a FIFO in its place would hang the
    // screen until someone wrote to it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::array<char, kFormFileBytes> bytes{};
    size_t got = 0;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (ok && got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return FormFromFileBytes(std::string_view(bytes.data(), got));
}

bool ExportFormFile(const std::filesystem::path& file, std::u16string_view formText) {
    // Whole or not at all: a failed write leaves the old file, never an empty one.
    return write_file_atomically(file, FormFileBytes(formText));
}

} // namespace olza::handover
