// The part table of the work records (PART.DAT) and the functions on its entries.

#include "libs/pointstore/boxes.h"
#include "libs/pointstore/folder_ops.h"
#include "libs/pointstore/node_io.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/site_paths.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_state.h"
#include "platform/core/text.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace olza::pointstore {
namespace {

constexpr std::u16string_view kTableFile = u"\\PART.DAT";
constexpr size_t kTableBytes = sizeof(PartEntry) * kPartEntries;
// load_table accepts a file of exactly this size only, so a change to PartEntry's layout would
// shut out every PART.DAT already written. The assert stops such a change at build time.
static_assert(kTableBytes == 84000);

// Built afresh on every call so that it follows the current site. Comparing it with the path kept
// in WorkRecords is how a change of site is noticed.
std::u16string current_table_file() {
    return store_file(kWorkFolder, kTableFile);
}

void count_parts(WorkRecords& w) {
    w.count = 0;
    for (int part = 1; part <= kMaxPart; ++part)
        if (part_in_use(w, part))
            ++w.count;
}

void clear_all_slots(WorkRecords& w) {
    for (auto& slot : w.slots)
        clear_slot(slot);
}

// Copies a text into a fixed field: at most size - 1 characters, the rest zero.
template <size_t N>
void put_text(char16_t (&field)[N], const char16_t* text) {
    // The whole field is cleared first, so that nothing of a longer earlier text stays behind the
    // new one and gets written to the file.
    std::fill(std::begin(field), std::end(field), u'\0');
    if (!text)
        return;
    // With N = 4, "ABCDE" is stored as "ABC" and a zero.
    for (size_t i = 0; i + 1 < N && text[i]; ++i)
        field[i] = text[i];
}

template <size_t N>
void get_text(const char16_t (&field)[N], WCHAR* out) {
    // `out` needs room for all N characters, because the whole field is copied however short its
    // text is. The last one is then forced to zero, in case the field came from the file
    // unterminated.
    if (!out)
        return;
    std::memcpy(out, field, sizeof field);
    out[N - 1] = u'\0';
}

bool load_table(WorkRecords& w, const std::u16string& file) {
    // The path is recorded even if the load then fails, so ensure_current_table does not try the
    // same file again on every call. commit_entry passes w.table_file itself as `file`, so that
    // string must not be cleared before it is used below.
    w.table_file = file;
    w.table = {};
    w.count = 0;
    w.last_added = 0;
    w.loaded = false;
    // The slots may hold parts of another site, or of a table that is no longer valid.
    clear_all_slots(w);
    StoreFile in = StoreFile::open(file, StoreFile::Mode::read);
    if (!in)
        return false;
    auto size = in.size();
    if (!size || *size != kTableBytes || !in.read_exact(0, w.table.data(), kTableBytes)) {
        // A failed read may have filled part of the table; an empty one keeps every search from
        // finding anything in it.
        w.table = {};
        return false;
    }
    w.loaded = true;
    count_parts(w);
    return true;
}

// JDbInit for the current site.
int init_table() {
    // Recovery must come before the test for the table, since a missing table leads to JDbReset,
    // which wipes the folder.
    recover_folder_swap(store_folder(kWorkFolder));
    std::u16string file = current_table_file();
    if (!file_exists(file))
        return JDbReset();
    // A table that exists but cannot be loaded is reported, not reset, so the work records' files
    // stay where they are.
    return load_table(work_records(), file) ? 0 : -1;
}

bool valid_part(int part) {
    return part >= 1 && part <= kMaxPart;
}

// Program 0 matches the work records of every program.
bool matches(const WorkRecords& w, int part, int program) {
    return part_in_use(w, part) && (program == 0 || w.table[static_cast<size_t>(part)].program == program);
}

} // namespace

// The one set of table and slots that all the functions share, made on the first call.
WorkRecords& work_records() {
    static WorkRecords w;
    return w;
}

// An entry is in use when it holds its own number: entry 5 holds 5, a free one 0. The range test
// comes first, so any number can be asked about.
bool part_in_use(const WorkRecords& w, int part) {
    return part >= 1 && part <= kMaxPart && w.table[static_cast<size_t>(part)].part == part;
}

bool ensure_current_table() {
    WorkRecords& w = work_records();
    // After a change of site this loads the other table and empties all slots. Code that keeps a
    // reference to an entry or slot has to call this before it fills them.
    if (w.table_file != current_table_file())
        init_table();
    return w.loaded;
}

bool save_table() {
    WorkRecords& w = work_records();
    // A table that is not loaded, or that belongs to a site no longer current, is refused, so the
    // caller's change fails instead of reaching the wrong file.
    if (!w.loaded || w.table_file != current_table_file())
        return false;
    return write_device_file_atomically(
        w.table_file, std::string_view(reinterpret_cast<const char*>(w.table.data()), kTableBytes));
}

void clear_slot(CacheSlot& slot) {
    slot.part = 0;
    slot.index_file.clear();
    slot.known_nodes = 0;
    slot.nodes.clear();
    slot.data.clear();
    slot.node_walk = Walks{};
    slot.data_walk = Walks{};
}

// Needed whenever a part's files are made anew or deleted, as cached nodes would otherwise outlive
// them.
void clear_slots_of(int part) {
    for (auto& slot : work_records().slots)
        if (slot.part == part)
            clear_slot(slot);
}

// Writes the table with entry `part` changed from `before`. On failure the entry goes back and
// the old table is written again (the new one may be in place already when only the final
// folder flush failed), so that memory and file agree on the old table.
bool commit_entry(int part, const PartEntry& before) {
    if (save_table())
        return true;
    WorkRecords& w = work_records();
    w.table[static_cast<size_t>(part)] = before;
    // When even the old table cannot be written, what the disk holds is taken as the truth. The
    // reload also recounts the parts and empties every slot, which is why callers change w.count
    // only after a success.
    if (!save_table())
        load_table(w, w.table_file);
    return false;
}

// Changes memory only; commit_entry is what writes it. Clearing `deleted` makes a once deleted
// entry an ordinary one again.
void fill_entry(PartEntry& e, int part, const WCHAR* name, int programNo, const WCHAR* title, int value) {
    e.part = part;
    put_text(e.name, name);
    e.program = programNo;
    put_text(e.title, title);
    e.value = value;
    e.deleted = 0;
}

std::optional<Node> start_part_files(int part, int programNo, int value) {
    // Held files are closed and cached copies dropped before the files under them are replaced.
    close_held_work_files();
    clear_slots_of(part);
    // The new root has no blocks, so an old data file has nothing to offer. That there may be none
    // to delete does not matter.
    DeleteFile(part_data_file(part).c_str());
    StoreFile index = StoreFile::open(part_index_file(part), StoreFile::Mode::create);
    Node root{};
    root.kind = kRootNode;
    root.f[root_field::program] = programNo;
    root.f[root_field::value] = value;
    // -1 marks the empty chains, as 0 is the root's own index.
    root.f[root_field::first_child] = root.f[root_field::last_child] = -1;
    root.f[root_field::first_data] = root.f[root_field::last_data] = -1;
    if (!index || !index.write_at(0, &root, sizeof root))
        return std::nullopt;
    return root;
}

} // namespace olza::pointstore

using namespace olza::pointstore;

extern "C" {

int JDbInit(void) {
    close_held_work_files();
    return init_table();
}

// Empties the current site's work folder and writes an empty table: every work record of the site
// is gone afterwards.
int JDbReset(void) {
    close_held_work_files();
    WorkRecords& w = work_records();
    std::u16string folder = store_folder(kWorkFolder);
    recover_folder_swap(folder);
    wipe_folder(folder);
    make_store_folders(kWorkFolder);
    w.table = {};
    w.count = 0;
    w.last_added = 0;
    // Path and `loaded` are set before the save because save_table refuses a table without them.
    // If the save fails, `loaded` is taken back.
    w.table_file = current_table_file();
    w.loaded = true;
    clear_all_slots(w);
    if (!save_table()) {
        w.loaded = false;
        return -1;
    }
    return 0;
}

int JDbPart0cnt(void) {
    ensure_current_table();
    return work_records().count;
}

int JDbPart0limit(void) {
    return kMaxPart;
}

// 0 after a load or reset, until a part is added or listed.
int JDbPart0Get(void) {
    ensure_current_table();
    return work_records().last_added;
}

int JDbPart0inf(int part, WCHAR* name, int* programNo, WCHAR* title, int* value) {
    ensure_current_table();
    const WorkRecords& w = work_records();
    if (!part_in_use(w, part))
        return -1;
    const PartEntry& e = w.table[static_cast<size_t>(part)];
    get_text(e.name, name);
    get_text(e.title, title);
    if (programNo)
        *programNo = e.program;
    if (value)
        *value = e.value;
    return 0;
}

// Gives the paths for any number, whether or not such a part exists. Each buffer needs MAX_PATH
// characters: a longer path is cut to 259 and a zero.
int JDbPart0fil(int part, WCHAR* indexFile, WCHAR* dataFile) {
    auto copy = [](const std::u16string& path, WCHAR* out) {
        if (!out)
            return;
        size_t n = std::min<size_t>(path.size(), MAX_PATH - 1);
        std::copy_n(path.data(), n, out);
        out[n] = u'\0';
    };
    copy(part_index_file(part), indexFile);
    copy(part_data_file(part), dataFile);
    return 0;
}

// A free number gets new files and an entry. A number the same program already uses keeps its
// files and only has its name, title and value replaced, and one used by another program is
// refused.
int JDbPart0add(int slot, int part, const WCHAR* name, int programNo, const WCHAR* title, int value) {
    if (part == 0) {
        show_box(u"PART_NO 0 ADD", u"???????", kIconStop);
        return -1;
    }
    if (!valid_part(part) || !ensure_current_table())
        return -1;
    WorkRecords& w = work_records();
    PartEntry& e = w.table[static_cast<size_t>(part)];
    // Must be settled before fill_entry, which makes the entry count as in use.
    bool fresh = !part_in_use(w, part);
    // Taking over another program's work record would delete its observations.
    if (!fresh && e.program != programNo)
        return -1;
    if (fresh) {
        // A free entry's files are leftovers (of a call cut short): start them anew.
        if (!start_part_files(part, programNo, value))
            return -1;
        // Programs load the new part into their slot with JDbNode0serch before using it; a
        // slot that holds another part keeps it.
        (void)slot;
    }
    PartEntry before = e;
    fill_entry(e, part, name, programNo, title, value);
    if (!commit_entry(part, before))
        return -1;
    if (fresh)
        ++w.count;
    w.last_added = part;
    return 0;
}

int JDbPart0del(int part) {
    if (!valid_part(part) || !ensure_current_table())
        return -1;
    WorkRecords& w = work_records();
    if (!part_in_use(w, part))
        return -1;
    PartEntry& e = w.table[static_cast<size_t>(part)];
    PartEntry before = e;
    // Name, program and title stay in the freed entry. With `deleted` set, mode 3 of JDbNode0serch
    // can still match the name, and mode 1 of JDbNext0partno passes over the number.
    e.part = 0;
    e.deleted = 1;
    if (!commit_entry(part, before))
        return -1;
    --w.count;
    // The entry is free first, so files left by a cut-short delete belong to no work record.
    close_held_work_files();
    DeleteFile(part_index_file(part).c_str());
    DeleteFile(part_data_file(part).c_str());
    clear_slots_of(part);
    return 0;
}

// The lowest number in use by the program. When there is none, *part is set to 1 along with the
// -1.
int JDbPart0first(int* part, int programNo) {
    if (!part)
        return -1;
    ensure_current_table();
    const WorkRecords& w = work_records();
    for (int n = 1; n <= kMaxPart; ++n) {
        if (matches(w, n, programNo)) {
            *part = n;
            return 0;
        }
    }
    *part = 1;
    return -1;
}

int JDbPart0next(int* part, int programNo) {
    if (!part)
        return -1;
    ensure_current_table();
    const WorkRecords& w = work_records();
    int given = *part;
    // With parts 2 and 5 listed, 2 leads to 5, and 5 fails with *part set to 6. A zero or negative
    // start begins at part 1.
    for (int n = std::max(given + 1, 1); n <= kMaxPart; ++n) {
        if (matches(w, n, programNo)) {
            *part = n;
            return 0;
        }
    }
    *part = given + 1;
    return -1;
}

int JDbNext0partno(int* part, int mode) {
    if (!part)
        return -1;
    ensure_current_table();
    const WorkRecords& w = work_records();
    for (int n = 1; n <= kMaxPart; ++n) {
        const PartEntry& e = w.table[static_cast<size_t>(n)];
        // Mode 1 hands out only numbers without a deleted mark; other modes also reuse deleted
        // ones. Nothing is reserved, and *part is unchanged when no number is free.
        if (e.part == 0 && (mode != 1 || e.deleted == 0)) {
            *part = n;
            return 0;
        }
    }
    return -1;
}

int JDbPart0copy(int source, int destination) {
    if (!valid_part(source) || !valid_part(destination) || !ensure_current_table())
        return -1;
    WorkRecords& w = work_records();
    // A destination in use holds another work record's observations: never overwritten.
    if (!part_in_use(w, source) || part_in_use(w, destination))
        return -1;
    close_held_work_files();
    std::u16string from_index = part_index_file(source), to_index = part_index_file(destination);
    std::u16string from_data = part_data_file(source), to_data = part_data_file(destination);
    // FALSE lets the copy replace a leftover index file, which a free destination may still have.
    bool copied = CopyFile(from_index.c_str(), to_index.c_str(), FALSE);
    // Opened just to learn the size. A missing or empty data file is no error: the copy then gets
    // none, and a leftover one at the destination is deleted.
    StoreFile data = StoreFile::open(from_data, StoreFile::Mode::read);
    auto data_size = data ? data.size() : std::nullopt;
    // Closes the source before it is copied.
    data = StoreFile();
    const bool with_data = copied && data_size && *data_size > 0;
    if (with_data)
        copied = CopyFile(from_data.c_str(), to_data.c_str(), FALSE);
    else
        DeleteFile(to_data.c_str());
    // The copies are on the disk before the table lists them: a copy renamed into place reaches
    // the disk at the system's leisure.
    copied = copied && flush_file_and_folder(to_index) && (!with_data || flush_file_and_folder(to_data));
    if (!copied) {
        DeleteFile(to_index.c_str());
        DeleteFile(to_data.c_str());
        return -1;
    }
    PartEntry& e = w.table[static_cast<size_t>(destination)];
    PartEntry before = e;
    // Takes over name, program, title and value, then puts in the destination's own number,
    // without which part_in_use would not see the entry.
    e = w.table[static_cast<size_t>(source)];
    e.part = destination;
    if (!commit_entry(destination, before)) {
        // With the table back as it was, the copied files belong to no entry and are removed.
        DeleteFile(to_index.c_str());
        DeleteFile(to_data.c_str());
        return -1;
    }
    ++w.count;
    clear_slots_of(destination);
    return 0;
}

int JDbBackup(const WCHAR* prefix) {
    return backup_store_folder({kWorkFolder, u"\\PART.DAT", true}, prefix);
}

int JDbRestore(const WCHAR* prefix) {
    close_held_work_files();
    if (restore_store_folder({kWorkFolder, u"\\PART.DAT", true}, prefix) != 0)
        return -1;
    // The table in memory describes the folder just replaced. Without a path it no longer passes
    // for the current one, and JDbInit then loads the restored table.
    work_records().table_file.clear();
    return JDbInit();
}

int JDbRemove(const WCHAR* prefix) {
    close_held_work_files();
    return remove_store_folder({kWorkFolder, u"\\PART.DAT", true}, prefix);
}

int JDbSize(const WCHAR* prefix) {
    return size_store_folder({kWorkFolder, u"\\PART.DAT", true}, prefix);
}

int JDbAccess(const WCHAR* prefix) {
    return access_store_folder({kWorkFolder, u"\\PART.DAT", true}, prefix);
}

} // extern "C"
