#include "libs/pointstore/record_file.h"

#include "libs/pointstore/records.h"
#include "platform/files/file_ops.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace olza::pointstore {
namespace {

constexpr uint64_t kPage = 4096;

} // namespace

bool read_record(StoreFile& file, int32_t index, void* record, size_t size) {
    return index >= 0 && file && file.read_exact(static_cast<uint64_t>(index) * size, record, size);
}

bool write_flagged_record(StoreFile& file, int32_t index, const void* old_record, const void* new_record,
                          size_t size) {
    const auto* o = static_cast<const char*>(old_record);
    const auto* n = static_cast<const char*>(new_record);
    uint64_t at = static_cast<uint64_t>(index) * size;
    int32_t old_flags = 0, new_flags = 0;
    std::memcpy(&old_flags, o, 4);
    std::memcpy(&new_flags, n, 4);
    bool clearing = (old_flags & ~new_flags) != 0 && (new_flags & ~old_flags) == 0;
    // A record within one page of the file goes in with one write when both parts change: the
    // kernel copies it whole, so a killed process leaves it old or new, as with the two writes.
    const bool one_page = at / kPage == (at + size - 1) / kPage;
    if (one_page && old_flags != new_flags && std::memcmp(o + 4, n + 4, size - 4) != 0)
        return file.replace(at, o, n, size);
    auto write_rest = [&] {
        return std::memcmp(o + 4, n + 4, size - 4) == 0 || file.replace(at + 4, o + 4, n + 4, size - 4);
    };
    auto write_flags = [&] { return old_flags == new_flags || file.replace(at, o, n, 4); };
    if (clearing) {
        if (!write_flags())
            return false;
        if (!write_rest()) {
            file.write_at(at, o, 4);
            return false;
        }
        return true;
    }
    if (!write_rest())
        return false;
    if (!write_flags()) {
        file.write_at(at + 4, o + 4, size - 4);
        return false;
    }
    return true;
}

namespace {

// The record at index of an open secondary file; zeros when it lies past the end.
bool read_open_secondary(StoreFile& file, int32_t index, void* record, size_t size) {
    size_t got = 0;
    if (!file.read_at(static_cast<uint64_t>(index) * size, record, size, &got))
        return false;
    if (got < size)
        std::memset(record, 0, size);
    return true;
}

// The owner's own record while the whole of it lies in the file; past the end (a stale or
// damaged index) the write appends instead of padding the file with zero records, which other
// owners naming them would read as values never given.
bool owns_stored_record(uint64_t length, int32_t index, size_t size) {
    return secondary_index_valid(index) && (static_cast<uint64_t>(index) + 1) * size <= length;
}

// The owner's own record lies whole in the file: known without a look at its size when this
// call has read or written it.
bool holds_own_record(StoreFile& file, int32_t index, size_t size) {
    return secondary_index_valid(index) && file.reaches((static_cast<uint64_t>(index) + 1) * size);
}

std::optional<int32_t> write_open_secondary(StoreFile& file, int32_t index, const void* old_record,
                                            const void* record, size_t size) {
    if (holds_own_record(file, index, size)) {
        if (!file.replace(static_cast<uint64_t>(index) * size, old_record, record, size))
            return std::nullopt;
        return index;
    }
    auto length = file.size();
    if (!length)
        return std::nullopt;
    if (!owns_stored_record(*length, index, size))
        return file.append_record(record, size);
    if (!file.replace(static_cast<uint64_t>(index) * size, old_record, record, size))
        return std::nullopt;
    return index;
}

} // namespace

SecondaryReach secondary_reach(StoreFile& file, int32_t index, size_t size) {
    if (file && holds_own_record(file, index, size))
        return {index, -1};
    auto length = file ? file.size() : std::optional<uint64_t>(0);
    if (!length)
        return {};
    if (owns_stored_record(*length, index, size))
        return {index, -1};
    auto in_table = [](uint64_t at) {
        return at < static_cast<uint64_t>(kRecords) ? static_cast<int32_t>(at) : -1;
    };
    uint64_t whole = *length / size;
    bool torn = *length % size != 0;
    return {in_table(whole + (torn ? 1 : 0)), torn ? in_table(whole) : -1};
}

bool read_secondary(StoreFile& file, const std::u16string& path, int32_t index, void* record, size_t size) {
    std::memset(record, 0, size);
    if (!secondary_index_valid(index))
        return true;
    if (!file)
        return !file_exists(path);
    return read_open_secondary(file, index, record, size);
}

std::optional<int32_t> write_secondary(StoreFile& file, int32_t index, const void* old_record,
                                       const void* record, size_t size) {
    if (!file)
        return std::nullopt;
    return write_open_secondary(file, index, old_record, record, size);
}

std::optional<int32_t> update_secondary(StoreFile& file, int32_t index, void* record, size_t size,
                                        const std::function<void()>& change) {
    if (!file)
        return std::nullopt;
    std::vector<char> old(size, '\0');
    if (secondary_index_valid(index) && !read_open_secondary(file, index, old.data(), size))
        return std::nullopt;
    std::memcpy(record, old.data(), size);
    change();
    return write_open_secondary(file, index, old.data(), record, size);
}

bool write_whole_file(const std::u16string& path, const void* bytes, size_t size) {
    return write_device_file_atomically(path, std::string_view(static_cast<const char*>(bytes), size));
}

} // namespace olza::pointstore
