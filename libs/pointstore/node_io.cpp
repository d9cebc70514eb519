/*
 * Reads, appends and rewrites the fixed-size entries of a part's index file and the bytes of its
 * data file, keeping the cached slots in step. A node read tries the slot's cache before the file,
 * while a node write goes to the file first and then into each slot holding the same part.
 * Rewritten entries leave their old contents in m_written, from which undo() restores them when a
 * call or its commit() fails. Open files belong to the object or, while a WorkRecordHold lives, to
 * one shared map. step() counts the steps of walks to catch chains that loop.
 */
#include "libs/pointstore/node_io.h"

#include "libs/pointstore/site_paths.h"
#include "libs/pointstore/work_record_hold.h"
#include "platform/core/errors.h"

#include <map>

namespace olza::pointstore {
namespace {

// Every link of a node must be a node index or -1; anything else comes from a damaged file
// and must not be followed.
bool links_valid(const Node& n) {
    auto link = [&](int f) { return n.f[f] >= -1; };
    switch (n.kind) {
    case kRootNode:
        return link(root_field::first_child) && link(root_field::last_child) &&
               link(root_field::first_data) && link(root_field::last_data);
    case kChildNode:
        for (int f = 0; f < 7; ++f)
            if (!link(f))
                return false;
        return true;
    // Offset and length have no -1 case: they address bytes of the data file, so a negative one is
    // damage.
    case kBlockNode:
        return link(block_field::prev) && link(block_field::next) && n.f[block_field::offset] >= 0 &&
               n.f[block_field::length] >= 0;
    default:
        return true; // not a node at all; callers check the kind they need
    }
}

struct HeldWorkFiles {
    int holds = 0;
    std::map<std::u16string, StoreFile> files; // by path, open while a hold lives
};

HeldWorkFiles& held_work() {
    static HeldWorkFiles h;
    return h;
}

// The file one step of a call works on: the kept one while a hold lives (StoreFile::kept_or_own).
StoreFile& work_file(const std::u16string& path, StoreFile::Mode mode, StoreFile& own) {
    // Under a hold, files[path] makes the entry on a path's first use. Map elements stay put when
    // others are added, so a NodeIo can keep its pointer while the data file is opened.
    return StoreFile::kept_or_own(held_work().holds > 0 ? &held_work().files[path] : nullptr, path, mode,
                                  own);
}

} // namespace

WorkRecordHold::WorkRecordHold() {
    ++held_work().holds;
}

// Holds nest: files opened under an outer hold survive the end of an inner one, and only the step
// from 1 to 0 closes them.
WorkRecordHold::~WorkRecordHold() {
    if (--held_work().holds == 0)
        close_held_work_files();
}

// Destroys the kept StoreFile objects but leaves the hold count, so the next use under a hold
// opens them again. A NodeIo that took its index file from here must not be used afterwards.
void close_held_work_files() {
    held_work().files.clear();
}

bool owner_kind(const Node& n) {
    return n.kind == kRootNode || n.kind == kChildNode;
}

// In these four, whatever is not a root is taken for a child node, so check owner_kind() first.
int first_child_field(const Node& owner) {
    return owner.kind == kRootNode ? root_field::first_child : node_field::first_child;
}
int last_child_field(const Node& owner) {
    return owner.kind == kRootNode ? root_field::last_child : node_field::last_child;
}
int first_data_field(const Node& owner) {
    return owner.kind == kRootNode ? root_field::first_data : node_field::first_data;
}
int last_data_field(const Node& owner) {
    return owner.kind == kRootNode ? root_field::last_data : node_field::last_data;
}

NodeIo::NodeIo(int part, int slot) : m_part(part) {
    PartFiles files = part_files(part);
    m_index_path = std::move(files.index);
    m_data_path = std::move(files.data);
    if (slot >= 0 && slot < kSlots) {
        CacheSlot& s = work_records().slots[slot];
        // The walk counts are used even when the slot caches another part; the node and data
        // caches need part and path to match.
        m_walk_slot = &s;
        if (s.part == part && part != 0 && s.index_file == m_index_path)
            m_slot = &s;
    }
}

StoreFile& NodeIo::index_file(bool for_write) {
    // A file opened for reading is opened again at the first write; once writable, it serves later
    // reads too.
    if (!m_index || !*m_index || (for_write && !m_index_writable)) {
        m_own_index = StoreFile();
        m_index = &work_file(
            m_index_path, for_write ? StoreFile::Mode::update_or_create : StoreFile::Mode::read, m_own_index);
        m_index_writable = for_write;
        // A kept file may have deferred for an earlier call: this call decides for itself.
        if (for_write)
            m_index->defer_flushes(m_defer_flushes);
    }
    return *m_index;
}

bool NodeIo::commit() {
    if (!m_index || !*m_index || m_index->flush_deferred())
        return true;
    // The undo does file work of its own that may change the last error, so the cause of the
    // failed flush is saved and put back.
    const DWORD error = GetLastError();
    undo();
    m_index->flush_deferred();
    SetLastError(error);
    return false;
}

void NodeIo::cache(int32_t index, const Node& node) {
    // More than one slot may hold the same part, and each must see the new entry.
    for (CacheSlot& s : work_records().slots) {
        if (s.part != m_part || m_part == 0 || s.index_file != m_index_path)
            continue;
        auto at = static_cast<size_t>(index);
        if (at < kMaxCachedNodes) {
            // With 3 nodes cached, index 5 grows the list to 6; entries 3 and 4 stay empty, and
            // read() goes to the file for them.
            if (at >= s.nodes.size())
                s.nodes.resize(at + 1);
            s.nodes[at] = node;
        }
        // Counted even for an index too high to be cached, since step() uses it as a lower bound
        // of the file's entries.
        if (index + 1 > s.known_nodes)
            s.known_nodes = index + 1;
    }
}

void NodeIo::drop_data(std::optional<uint64_t> offset, size_t size) {
    for (CacheSlot& s : work_records().slots) {
        if (s.part != m_part || m_part == 0 || s.index_file != m_index_path)
            continue;
        if (offset)
            s.data.drop(*offset, size);
        else
            s.data.clear();
    }
}

std::optional<Node> NodeIo::read(int32_t index) {
    if (index < 0)
        return std::nullopt;
    Node node{};
    if (m_slot && static_cast<size_t>(index) < m_slot->nodes.size() &&
        m_slot->nodes[static_cast<size_t>(index)].kind != kNoNode) {
        node = m_slot->nodes[static_cast<size_t>(index)];
    } else {
        StoreFile& file = index_file(false);
        if (!file)
            return std::nullopt;
        size_t got = 0;
        if (!file.read_at(static_cast<uint64_t>(index) * sizeof(Node), &node, sizeof node, &got))
            return std::nullopt;
        // An entry cut short by the end of the file counts as absent too.
        if (got < sizeof node)
            return Node{}; // beyond the end: no node
    }
    if (!links_valid(node)) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    return node;
}

// The new entry is not put in m_written, so undo() leaves it in the file and restores only
// rewritten ones.
std::optional<int32_t> NodeIo::append(const Node& node) {
    StoreFile& file = index_file(true);
    if (!file)
        return std::nullopt;
    auto index = file.append_record(&node, sizeof node);
    if (!index)
        return std::nullopt;
    cache(*index, node);
    // On the disk before any link to it is written: the links reach it only at the call's flush,
    // in any order, and a link to an entry that is not there would cut the chain. An entry left
    // unlinked by a failure here is never reached.
    if (!file.flush_deferred())
        return std::nullopt;
    return index;
}

bool NodeIo::write(int32_t index, const Node& old, const Node& now) {
    StoreFile& file = index_file(true);
    if (!file || !file.replace(static_cast<uint64_t>(index) * sizeof(Node), &old, &now, sizeof now))
        return false;
    cache(index, now);
    m_written.emplace_back(index, old);
    return true;
}

void NodeIo::undo() {
    StoreFile& file = index_file(true);
    // Last first matters when a node was written twice: with A saved, then B, B is put back before
    // A, and A remains. The cache follows only where the file write succeeded.
    for (auto it = m_written.rbegin(); it != m_written.rend(); ++it) {
        if (file && file.write_at(static_cast<uint64_t>(it->first) * sizeof(Node), &it->second, sizeof(Node)))
            cache(it->first, it->second);
    }
    m_written.clear();
}

std::optional<int32_t> NodeIo::append_data(const void* bytes, size_t size) {
    StoreFile own;
    StoreFile& file = work_file(m_data_path, StoreFile::Mode::update_or_create, own);
    auto offset = file ? file.append_bytes(bytes, size) : std::nullopt;
    drop_data(offset ? std::optional<uint64_t>(static_cast<uint64_t>(*offset)) : std::nullopt, size);
    return offset;
}

bool NodeIo::read_data(int32_t offset, void* bytes, size_t size) {
    // An empty block reads successfully without the data file being opened.
    if (size == 0)
        return true;
    if (m_slot)
        return read_through(m_slot->data, m_data_path, static_cast<uint64_t>(offset), bytes, size);
    StoreFile own;
    StoreFile& file = work_file(m_data_path, StoreFile::Mode::read, own);
    return file && file.read_exact(static_cast<uint64_t>(offset), bytes, size);
}

bool NodeIo::rewrite_data(int32_t offset, const void* bytes, size_t size) {
    StoreFile own;
    StoreFile& file = work_file(m_data_path, StoreFile::Mode::update, own);
    if (!file)
        return false;
    // replace() takes the old bytes as well, so a range that cannot be read in full is refused
    // before anything is written.
    std::vector<char> old(size);
    if (!file.read_exact(static_cast<uint64_t>(offset), old.data(), size))
        return false;
    bool written = file.replace(static_cast<uint64_t>(offset), old.data(), bytes, size);
    drop_data(written ? std::optional<uint64_t>(static_cast<uint64_t>(offset)) : std::nullopt, size);
    return written;
}

int64_t NodeIo::node_count() {
    StoreFile& file = index_file(false);
    if (!file)
        return 0;
    auto size = file.size();
    // Rounds up, so a partial last entry counts as one.
    return size ? static_cast<int64_t>((*size + sizeof(Node) - 1) / sizeof(Node)) : 0;
}

// A walk is known by the node it should step from next. With 3 entries and a loop between 1 and 2,
// the steps 0 to 1, 1 to 2 and 2 to 1 count 1, 2, 3; the next would be 4, more than the entries,
// and fails. Without a slot there is nowhere to count, and every step passes.
bool NodeIo::step(Walks CacheSlot::*walk, int32_t from, int32_t to) {
    if (!m_walk_slot)
        return true;
    Walks& w = m_walk_slot->*walk;
    if (w.part != m_part) {
        w = Walks{};
        w.part = m_part;
    }
    int64_t steps = 1;
    if (auto it = w.by_expected.find(from); it != w.by_expected.end()) {
        steps = it->second.steps + 1;
        w.by_expected.erase(it);
    }
    int64_t known = m_slot ? m_slot->known_nodes : 0;
    // The cached count is tried first, so the file's size is asked for only when a walk goes
    // beyond it.
    if (steps > known && steps > node_count()) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    if (to == -1)
        return true;
    if (w.by_expected.size() >= Walks::kMax) {
        // Forget the older half: a walk still stepping has been stepped recently.
        uint64_t cut = w.clock - Walks::kMax / 2;
        // A forgotten walk starts again from 1 at its next step, so a loop in it is found later.
        std::erase_if(w.by_expected, [cut](const auto& e) { return e.second.used < cut; });
    }
    auto& entry = w.by_expected[to];
    // Walks waiting for the same node share an entry, which keeps the higher count.
    entry.steps = std::max(entry.steps, steps);
    entry.used = ++w.clock;
    return true;
}

} // namespace olza::pointstore
