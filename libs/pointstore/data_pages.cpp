#include "libs/pointstore/data_pages.h"

#include "libs/pointstore/store_file.h"

#include <algorithm>
#include <cstring>

namespace olza::pointstore {

void DataPages::drop(uint64_t offset, uint64_t size) {
    const uint64_t last = (offset + std::max<uint64_t>(size, 1) - 1) / kPageBytes;
    for (uint64_t page = offset / kPageBytes; page <= last; ++page)
        pages.erase(page);
}

bool read_through(DataPages& cache, const std::u16string& path, uint64_t offset, void* bytes, size_t size) {
    StoreFile file;
    auto* out = static_cast<char*>(bytes);
    while (size > 0) {
        const uint64_t page = offset / DataPages::kPageBytes;
        auto it = cache.pages.find(page);
        if (it == cache.pages.end()) {
            if (!file)
                file = StoreFile::open(path, StoreFile::Mode::read);
            std::vector<char> fetched(DataPages::kPageBytes);
            size_t got = 0;
            if (!file || !file.read_at(page * DataPages::kPageBytes, fetched.data(), fetched.size(), &got))
                return false;
            fetched.resize(got);
            if (cache.pages.size() >= DataPages::kMaxPages)
                cache.clear();
            it = cache.pages.emplace(page, std::move(fetched)).first;
        }
        const uint64_t within = offset - page * DataPages::kPageBytes;
        if (within >= it->second.size())
            return false; // the file ends before the range
        const size_t n = std::min<size_t>(size, it->second.size() - within);
        std::memcpy(out, it->second.data() + within, n);
        out += n;
        offset += n;
        size -= n;
    }
    return true;
}

} // namespace olza::pointstore
