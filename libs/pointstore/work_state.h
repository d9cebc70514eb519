#pragma once
// Process state of the work records: the part table of PART.DAT and the node cache slots.
// Single GUI thread, as every caller of the store.

#include "libs/pointstore/data_pages.h"
#include "libs/pointstore/records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace olza::pointstore {

inline constexpr int kSlots = 5;
inline bool valid_slot(int slot) {
    return slot >= 0 && slot < kSlots;
}
inline constexpr int kMaxPart = 999;
// Node indexes are int32: an index file longer than this many nodes is damaged.
inline constexpr int64_t kMaxNodes = int64_t{1} << 31;
// A slot keeps at most this many nodes in memory (8 MB); later ones are read from the file.
inline constexpr size_t kMaxCachedNodes = size_t{1} << 18;

// The walks that callers drive one step per call (JDbData0get, JDbNode0next...). A damaged file
// can link a chain into a loop, and the caller's loop would never end; a walk that has taken
// more steps than the index file has nodes must have come round again, so it is stopped. Each
// walk is known by the index its last step handed out, so walks that a program interleaves
// (a child walk at each sibling, another node's blocks) keep their own counts.
struct Walks {
    struct Entry {
        int64_t steps = 0;
        uint64_t used = 0;
    };
    static constexpr size_t kMax = 4096; // the least recently stepped go first beyond this
    int part = 0;
    uint64_t clock = 0;
    std::unordered_map<int32_t, Entry> by_expected;
};

// The nodes of the part that JDbNode0serch loaded into the slot. Every node write goes to the
// file and to each slot holding the part, so the copy stays what the file holds. The whole
// index is kept, not only its first 1500 nodes: a read from the file costs an open, a read
// and a close, which a record of 5000 observations cannot afford within its budget. A kind-0
// entry means "not here", and the file is read; so is every node past kMaxCachedNodes.
struct CacheSlot {
    int part = 0; // 0: holds no part
    std::u16string index_file;
    int64_t known_nodes = 0; // nodes the index file had at load, or since written through us
    std::vector<Node> nodes;
    DataPages data;  // pages of the part's data file, kept on the same terms as the nodes
    Walks node_walk; // sibling steps; parent and child steps cannot loop (see move_handle)
    Walks data_walk;
};

struct WorkRecords {
    std::array<PartEntry, kPartEntries> table{};
    int count = 0;
    int last_added = 0;
    // The PART.DAT whose contents the table holds; the table follows the current site, so a
    // call on another site reloads it first and one site's table never reaches another's file.
    std::u16string table_file;
    bool loaded = false; // false while PART.DAT could not be read: the table is not written then
    std::array<CacheSlot, kSlots> slots;
};

WorkRecords& work_records();

bool part_in_use(const WorkRecords& w, int part);
// Loads the table of the current site when it holds another site's (or none); false when the
// current site's PART.DAT cannot be read.
bool ensure_current_table();
// Writes the whole table as the current site's PART.DAT, atomically.
bool save_table();
void clear_slot(CacheSlot& slot);
void clear_slots_of(int part);
// The files of a free entry started anew (leftovers of a call cut short, or of a part built aside
// and never listed): no data file, an index file holding the root node. The root, or nullopt.
std::optional<Node> start_part_files(int part, int programNo, int value);

// Entry `part` filled as the table lists a work record.
void fill_entry(PartEntry& e, int part, const WCHAR* name, int programNo, const WCHAR* title, int value);
// Writes the table with entry `part` changed from `before`; on failure the entry and the file
// are put back as they were.
bool commit_entry(int part, const PartEntry& before);

} // namespace olza::pointstore
