// Work records built aside and listed only whole (work_aside.h).

#include "libs/pointstore/work_aside.h"

#include "libs/pointstore/node_io.h"
#include "libs/pointstore/site_paths.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_state.h"
#include "platform/files/device_root.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

#include <algorithm>

namespace olza::pointstore {
namespace {

bool aside_entry_free(int part) {
    return part >= 1 && part <= kMaxPart && ensure_current_table() && !part_in_use(work_records(), part);
}

template <size_t N>
void copy_field(char16_t (&field)[N], const WCHAR* text) {
    std::fill(std::begin(field), std::end(field), u'\0');
    for (size_t i = 0; text && i + 1 < N && text[i]; ++i)
        field[i] = text[i];
}

// Flushes a file's written bytes to the disk, whatever run of writes is under way.
bool flush_written(const std::u16string& path) {
    HANDLE h = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(h) != FALSE;
    CloseHandle(h);
    return flushed;
}

bool flush_folder_of(const std::u16string& path) {
    const auto host = map_device_path(path.substr(0, path.rfind(u'\\')));
    return host && file_ops::fsync_folder(*host);
}

} // namespace

int make_part_aside(int slot, int part, int programNo, int value, JDbNodeLoc* root) {
    if (!root || !valid_slot(slot) || !aside_entry_free(part))
        return -1;
    close_held_work_files();
    clear_slots_of(part);
    const PartFiles files = part_files(part);
    DeleteFile(files.data.c_str());
    Node top{};
    top.kind = kRootNode;
    top.f[root_field::program] = programNo;
    top.f[root_field::value] = value;
    top.f[root_field::first_child] = top.f[root_field::last_child] = -1;
    top.f[root_field::first_data] = top.f[root_field::last_data] = -1;
    {
        StoreFile index = StoreFile::open(files.index, StoreFile::Mode::create);
        if (!index || !index.write_at(0, &top, sizeof top))
            return -1;
    }
    // The slot holds the new part as JDbNode0serch would have loaded it.
    CacheSlot& s = work_records().slots[static_cast<size_t>(slot)];
    clear_slot(s);
    s.part = part;
    s.index_file = files.index;
    s.nodes.assign(1, top);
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
    const PartEntry before = e;
    e.part = part;
    copy_field(e.name, name);
    e.program = programNo;
    copy_field(e.title, title);
    e.value = value;
    e.deleted = 0;
    if (!save_table()) {
        // The old table again, in memory and (as far as it goes) in the file.
        e = before;
        if (!save_table())
            w.table_file.clear();
        ensure_current_table();
        return -1;
    }
    ++w.count;
    w.last_added = part;
    return 0;
}

int drop_part_aside(int part) {
    if (!aside_entry_free(part))
        return -1;
    close_held_work_files();
    clear_slots_of(part);
    const PartFiles files = part_files(part);
    DeleteFile(files.index.c_str());
    DeleteFile(files.data.c_str());
    return 0;
}

} // namespace olza::pointstore
