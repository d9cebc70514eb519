#pragma once
// Fixed-size records of the field book and the coordinate list (and their secondary files).

#include "libs/pointstore/store_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace olza::pointstore {

// Reads record index of a file; false when the file or the whole record cannot be read.
bool read_record(StoreFile& file, int32_t index, void* record, size_t size);

// Rewrites a record whose first int32 is its flags. The flags word is the commit point: bits
// that are set go in after the rest of the record, bits that are cleared before it. A killed
// process so never leaves a record marked in use with half its contents, and a failed write
// puts the old bytes back. A record that lies within one page of the file is written whole in
// one write, which a killed process cannot split either.
bool write_flagged_record(StoreFile& file, int32_t index, const void* old_record, const void* new_record,
                          size_t size);

// A secondary record (three or five doubles) owned by a primary record: read for merging
// (zeros when the owner has none yet, or it lies past the end of the file; a file that could
// not be opened reads as zeros only when path does not exist), and written at the owner's index
// or appended when the owner has none or its index lies past the end of the file. Returns the
// index written.
bool read_secondary(StoreFile& file, const std::u16string& path, int32_t index, void* record, size_t size);
std::optional<int32_t> write_secondary(StoreFile& file, int32_t index, const void* old_record,
                                       const void* record, size_t size);
// The records such a write changes: the one it writes, and, when it appends after a torn last
// record (a cut file), that record too, which the append pads whole with zeros. -1 for none,
// or for a record past the table's records. A file not open counts as empty.
struct SecondaryReach {
    int32_t written = -1;
    int32_t padded = -1;
};
SecondaryReach secondary_reach(StoreFile& file, int32_t index, size_t size);
// Both on one open file (opened to update, or created): the owner's record (or zeros) is read
// into record, change alters it there, and it is written back as write_secondary does.
std::optional<int32_t> update_secondary(StoreFile& file, int32_t index, void* record, size_t size,
                                        const std::function<void()>& change);

// Writes a whole file of fixed contents (an empty table), atomically.
bool write_whole_file(const std::u16string& path, const void* bytes, size_t size);

} // namespace olza::pointstore
