// Work records built aside and listed only whole (work_aside.h).

#include "libs/pointstore/work_aside.h"

#include "libs/pointstore/node_io.h"
#include "libs/pointstore/site_paths.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_state.h"
#include "platform/core/handles.h"
#include "platform/files/device_root.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

namespace olza::pointstore {
namespace {

// Whether `part` can be built aside: in range, with the current site's table loaded, and not
// listed there. ensure_current_table() has to come before part_in_use, as it may replace the table
// that is then read.
bool aside_entry_free(int part) {
    return part >= 1 && part <= kMaxPart && ensure_current_table() && !part_in_use(work_records(), part);
}

// Flushes a file's written bytes to the disk, whatever run of writes is under way.
bool flush_written(const std::u16string& path) {
    // OPEN_EXISTING makes a missing file a failure instead of creating an empty one. Write access
    // is asked for because FlushFileBuffers needs it.
    HANDLE h = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(h) != FALSE;
    CloseHandle(h);
    return flushed;
}

// The folder is the path up to its last backslash, turned into a host path for the sync. A path
// that maps to nothing counts as a failed flush.
bool flush_folder_of(const std::u16string& path) {
    const auto host = map_device_path(path.substr(0, path.rfind(u'\\')));
    return host && file_ops::fsync_folder(*host);
}

} // namespace

int make_part_aside(int slot, int part, int programNo, int value, JDbNodeLoc* root) {
    if (!root || !valid_slot(slot) || !aside_entry_free(part))
        return -1;
    const auto top = start_part_files(part, programNo, value);
    if (!top)
        return -1;
    // The slot holds the new part as JDbNode0serch would have loaded it.
    CacheSlot& s = work_records().slots[static_cast<size_t>(slot)];
    // The slot may hold another part with its walks and data, all of which must go before the new
    // part is entered.
    clear_slot(s);
    s.part = part;
    s.index_file = part_index_file(part);
    s.nodes.assign(1, *top);
    s.known_nodes = 1;
    *root = JDbNodeLoc{part, 0, slot};
    return 0;
}

int list_part_aside(int part, const WCHAR* name, int programNo, const WCHAR* title, int value) {
    if (!aside_entry_free(part))
        return -1;
    const PartFiles files = part_files(part);
    if (!file_exists(files.index))
        return -1;
    // What the table points to reaches the disk before the table does.
    if (!flush_written(files.index) || (file_exists(files.data) && !flush_written(files.data)) ||
        !flush_folder_of(files.index))
        return -1;
    WorkRecords& w = work_records();
    PartEntry& e = w.table[static_cast<size_t>(part)];
    // Kept for commit_entry, which puts it back when the table cannot be written.
    const PartEntry before = e;
    fill_entry(e, part, name, programNo, title, value);
    if (!commit_entry(part, before))
        return -1;
    // Counted only after the commit: a failed commit may reload the table and count it afresh.
    ++w.count;
    w.last_added = part;
    return 0;
}

int drop_part_aside(int part) {
    if (!aside_entry_free(part))
        return -1;
    close_held_work_files();
    // A slot still caching this part would go on answering for files that are about to go.
    clear_slots_of(part);
    const PartFiles files = part_files(part);
    DeleteFile(files.index.c_str());
    DeleteFile(files.data.c_str());
    return 0;
}

} // namespace olza::pointstore
