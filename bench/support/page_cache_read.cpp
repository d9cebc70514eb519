/*
 * Times how long a set of files takes to read from start to end. The constructors settle the set:
 * one given file, the regular files under a folder, or a file written here, which the destructor
 * removes. missing() adds up the sizes beforehand, so an empty set or a failed write comes back as
 * a reason.
 */
#include "bench/support/page_cache_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>
#include <vector>

namespace olza::bench {

PageCacheRead::PageCacheRead(const std::filesystem::path& file) {
    std::error_code ec;
    // A path that does not exist is no directory either, so it is listed as a file and missing()
    // counts it as 0 bytes.
    if (!std::filesystem::is_directory(file, ec)) {
        m_files.push_back(file);
        return;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(file, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            m_files.push_back(it->path());
}

PageCacheRead::PageCacheRead(const std::filesystem::path& folder, size_t bytes)
    : m_files{folder / ("olza-read-reference-" + std::to_string(::getpid()))}, m_own(true) {
    std::ofstream out(m_files[0], std::ios::binary | std::ios::trunc);
    const std::string block(64 * 1024, 'r');
    // 150,000 bytes go out as pieces of 65,536, 65,536 and 18,928.
    for (size_t left = bytes; left > 0 && out;) {
        const size_t piece = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(piece));
        left -= piece;
    }
    if (!out.good())
        m_why = "cannot write " + m_files[0].string();
}

PageCacheRead::~PageCacheRead() {
    std::error_code ec;
    if (m_own)
        std::filesystem::remove(m_files[0], ec);
}

std::string PageCacheRead::missing() const {
    if (!m_why.empty())
        return m_why;
    uintmax_t bytes = 0;
    for (const auto& file : m_files) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(file, ec);
        // On an error file_size gives the largest uintmax_t, which would spoil the sum, so such a
        // file adds 0.
        bytes += ec ? 0 : size;
    }
    if (bytes == 0)
        return "no bytes to read";
    return {};
}

double PageCacheRead::run(Clock clock) {
    // Allocated once per thread and before the clock starts, so the timing holds no allocation.
    static thread_local std::vector<char> buffer(64 * 1024);
    bool ok = true;
    const double seconds = time_of(clock, [&] {
        for (const auto& file : m_files) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            ok = ok && fd >= 0;
            while (fd >= 0) {
                const ssize_t got = ::read(fd, buffer.data(), buffer.size());
                ok = ok && got >= 0;
                // 0 is the end of the file and a negative result an error, which has already
                // cleared ok.
                if (got <= 0)
                    break;
            }
            if (fd >= 0)
                ::close(fd);
        }
    });
    return ok ? seconds : -1;
}

} // namespace olza::bench
