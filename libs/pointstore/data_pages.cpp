/*
 * Serves byte ranges of a file from 32 KB pages held in memory, opening the file only when a page
 * is missing. read_through fills the map with buffers from buffer() and, once the map is full,
 * empties it through recycle. A writer calls drop so that later reads fetch the changed pages
 * again.
 */
#include "libs/pointstore/data_pages.h"

#include "libs/pointstore/store_file.h"

#include <algorithm>
#include <cstring>

namespace olza::pointstore {

void DataPages::drop(uint64_t offset, uint64_t size) {
    // Size 0 counts as one byte, so the subtraction cannot wrap. Offset 32760 with size 16 ends at
    // byte 32775, so last is 1 and pages 0 and 1 go.
    const uint64_t last = (offset + std::max<uint64_t>(size, 1) - 1) / kPageBytes;
    for (uint64_t page = offset / kPageBytes; page <= last; ++page)
        pages.erase(page);
}

void DataPages::recycle() {
    for (auto& [page, bytes] : pages)
        spare.push_back(std::move(bytes));
    pages.clear();
}

std::vector<char> DataPages::buffer() {
    if (spare.empty())
        return std::vector<char>(kPageBytes);
    std::vector<char> b = std::move(spare.back());
    spare.pop_back();
    b.resize(kPageBytes); // a short last page grows back within its capacity
    return b;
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
            std::vector<char> fetched = cache.buffer();
            size_t got = 0;
            if (!file || !file.read_at(page * DataPages::kPageBytes, fetched.data(), fetched.size(), &got))
                return false;
            // Cached at its true length, since the check on `within` takes the page's size as the
            // end of the file.
            fetched.resize(got);
            // Recycling empties the whole map, so it must come before the emplace that sets `it`.
            if (cache.pages.size() >= DataPages::kMaxPages)
                cache.recycle();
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
