#pragma once
// The reference for file work: the same bytes read from the page cache, each file opened, read
// whole in 64 KB pieces and closed, as a plain program reads a file it has just written.

#include "bench/support/reference.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::bench {

class PageCacheRead : public Reference {
public:
    // Reads `file`, which the benchmark made (its export, its store's file), or, given a folder,
    // every file in it and its subfolders (a device's root: the files the work went through).
    explicit PageCacheRead(const std::filesystem::path& file);
    // Reads a file of its own of `bytes` bytes in `folder` (removed again at the end), for work
    // whose bytes are spread over several files or never reach one.
    PageCacheRead(const std::filesystem::path& folder, size_t bytes);
    ~PageCacheRead() override;
    PageCacheRead(const PageCacheRead&) = delete;
    PageCacheRead& operator=(const PageCacheRead&) = delete;

    const char* name() const override { return "read"; }
    std::string missing() const override;
    double run(Clock clock) override;

private:
    std::vector<std::filesystem::path> m_files;
    bool m_own = false;
    std::string m_why;
};

} // namespace olza::bench
