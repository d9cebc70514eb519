#include "bench/support/page_cache_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>
#include <vector>

namespace olza::bench {

PageCacheRead::PageCacheRead(std::filesystem::path file) : m_file(std::move(file)) {}

PageCacheRead::PageCacheRead(const std::filesystem::path& folder, size_t bytes)
    : m_file(folder / ("olza-read-reference-" + std::to_string(::getpid()))), m_own(true) {
    std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
    const std::string block(64 * 1024, 'r');
    for (size_t left = bytes; left > 0 && out;) {
        const size_t piece = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(piece));
        left -= piece;
    }
    if (!out.good())
        m_why = "cannot write " + m_file.string();
}

PageCacheRead::~PageCacheRead() {
    std::error_code ec;
    if (m_own)
        std::filesystem::remove(m_file, ec);
}

std::string PageCacheRead::missing() const {
    if (!m_why.empty())
        return m_why;
    std::error_code ec;
    if (std::filesystem::file_size(m_file, ec) == 0 || ec)
        return "no bytes to read in " + m_file.string();
    return {};
}

double PageCacheRead::run(Clock clock) {
    static thread_local std::vector<char> buffer(64 * 1024);
    bool ok = true;
    const double seconds = time_of(clock, [&] {
        const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0;
        while (ok) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            ok = got >= 0;
            if (got <= 0)
                break;
        }
        if (fd >= 0)
            ::close(fd);
    });
    return ok ? seconds : -1;
}

} // namespace olza::bench
