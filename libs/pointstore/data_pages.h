#pragma once
// The pages of a work record's data file that reads through a loaded slot have fetched. A
// station's records are read one call at a time, and a file open costs far more than the read;
// a page serves every record within it with one open. NodeIo writes the data file and drops
// the pages a write touches in every slot holding the part (all of them when a write fails), so
// a page always holds what the file holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace olza::pointstore {

struct DataPages {
    static constexpr uint64_t kPageBytes = 32 * 1024;
    static constexpr size_t kMaxPages = 64; // 2 MB a slot; all go when one more is needed

    // Page number -> its bytes; the last page of the file is shorter.
    std::unordered_map<uint64_t, std::vector<char>> pages;

    // Buffers of pages let go when the cache was full, kept for the next fetches: a work record
    // larger than the cache is read page by page on every walk, and fresh buffers each time
    // cost a page fault per 4 KB.
    std::vector<std::vector<char>> spare;

    // Drops the pages that bytes [offset, offset + size) touch.
    void drop(uint64_t offset, uint64_t size);
    void clear() {
        pages.clear();
        spare.clear();
    }
    // Lets every page go, keeping the buffers.
    void recycle();
    // A buffer of kPageBytes, a spare one if there is one.
    std::vector<char> buffer();
};

// Reads size bytes at offset, fetching missing pages from the file at path (one open for the
// call); false when the file cannot be read or ends before the range does.
bool read_through(DataPages& cache, const std::u16string& path, uint64_t offset, void* bytes, size_t size);

} // namespace olza::pointstore
