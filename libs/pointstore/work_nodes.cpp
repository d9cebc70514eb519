// The node functions of the work records: finding a part, and walking and editing its tree.

#include "libs/pointstore/chains.h"
#include "libs/pointstore/node_io.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/site_paths.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_state.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <cstring>

namespace olza::pointstore {
namespace {

// Copied byte by byte through memcpy, so the caller's handle need not be aligned.
JDbNodeLoc get_handle(const JDbNodeLoc* handle) {
    JDbNodeLoc h;
    std::memcpy(&h, handle, sizeof h);
    return h;
}

void put_handle(JDbNodeLoc* handle, int part, int node, int slot) {
    JDbNodeLoc h{part, node, slot};
    std::memcpy(handle, &h, sizeof h);
}

// Stops at the first difference. A shorter `name` differs at its own terminator, so it is never
// read beyond that.
bool name_equals(const char16_t (&field)[kPartNameChars], const WCHAR* name) {
    if (!name)
        return false;
    for (int i = 0; i < kPartNameChars; ++i) {
        if (field[i] != name[i])
            return false;
        if (field[i] == u'\0')
            return true;
    }
    return false; // an unterminated field equals nothing
}

// The part that a search in this mode names, or 0.
int find_part(int mode, int part, const WCHAR* name) {
    const WorkRecords& w = work_records();
    switch (mode) {
    case 1:
        // Mode 1 wants number and name to agree, mode 2 takes the number alone, and mode 3 below
        // looks by name alone. Any other mode finds nothing.
        return part_in_use(w, part) && name_equals(w.table[static_cast<size_t>(part)].name, name) ? part : 0;
    case 2:
        return part_in_use(w, part) ? part : 0;
    case 3:
        // Any entry that has held a work record and bears the name; the entry found is the
        // one loaded.
        for (int n = 1; n <= kMaxPart; ++n) {
            const PartEntry& e = w.table[static_cast<size_t>(n)];
            if ((part_in_use(w, n) || e.deleted == 1) && name_equals(e.name, name))
                return n;
        }
        return 0;
    default:
        return 0;
    }
}

// Fills a slot from the part's index file. It expects a slot already cleared, as JDbNode0serch
// passes it, because the early returns leave the slot as they found it.
bool load_slot(CacheSlot& slot, int part) {
    std::u16string path = part_index_file(part);
    StoreFile file = StoreFile::open(path, StoreFile::Mode::read);
    if (!file)
        return false;
    auto size = file.size();
    if (!size)
        return false;
    // Tested before anything is allocated, so a damaged file's size cannot ask for a huge buffer.
    if (*size > static_cast<uint64_t>(kMaxNodes) * sizeof(Node)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    // Caches whole nodes only, from the start of the file and at most kMaxCachedNodes of them.
    slot.nodes.assign(std::min<size_t>(static_cast<size_t>(*size / sizeof(Node)), kMaxCachedNodes), Node{});
    size_t bytes = slot.nodes.size() * sizeof(Node);
    size_t got = 0;
    if (!file.read_at(0, slot.nodes.data(), bytes, &got) || got != bytes) {
        clear_slot(slot);
        return false;
    }
    slot.part = part;
    slot.index_file = path;
    // Rounded up, unlike the cached count: a file of two and a half nodes caches 2 and has 3 known
    // nodes. Nodes beyond the cache limit are counted here too, since walk_length takes this as
    // its first bound.
    slot.known_nodes = static_cast<int64_t>((*size + sizeof(Node) - 1) / sizeof(Node));
    return true;
}

// -1 stands for "none" in the child and data links. Zero would not do, because index 0 is the
// root.
Node child_template(int32_t parent) {
    Node n{};
    n.kind = kChildNode;
    n.f[node_field::parent] = parent;
    for (int f :
         {node_field::first_child, node_field::last_child, node_field::first_data, node_field::last_data})
        n.f[f] = -1;
    return n;
}

// Number of kind entries along a chain from first, following field; -1 when the chain comes
// round again (a damaged file) or an entry cannot be read.
int walk_length(NodeIo& io, int32_t first, int field, uint8_t kind) {
    int64_t count = 0;
    // -1 means that the node count has not been asked for yet.
    int64_t bound = -1;
    for (int32_t at = first;;) {
        // The end of a chain shows up as a read that fails at index -1. A failed read at any other
        // index is an error.
        auto node = io.read(at);
        if (!node)
            return at == -1 ? static_cast<int>(count) : -1;
        // An entry of another kind ends the count without an error, and the entries before it are
        // returned.
        if (node->kind != kind)
            return static_cast<int>(count);
        ++count;
        // A chain cannot have more entries than the file has nodes, so a larger count means a
        // loop. The slot's known count is tried first, and io.node_count() is asked once, only
        // when that is passed. With 5 known nodes and a loop, the sixth entry asks for the count;
        // if it is still 5, the walk returns -1. Without a slot the count is asked for at the
        // first entry.
        if (count > (io.slot() ? io.slot()->known_nodes : 0)) {
            if (bound < 0)
                bound = io.node_count();
            if (count > bound)
                return -1;
        }
        at = node->f[field];
    }
}

} // namespace

int count_chain(int part, int node, int slot, bool children) {
    if (!valid_slot(slot))
        return -1;
    NodeIo io(part, slot);
    auto owner = io.read(node);
    if (!owner)
        return -1;
    // A node that cannot own a chain has 0 entries, which is not an error; -1 is kept for a bad
    // slot or an unreadable node or chain.
    if (!owner_kind(*owner))
        return 0;
    if (children)
        return walk_length(io, owner->f[first_child_field(*owner)], kNext, kChildNode);
    return walk_length(io, owner->f[first_data_field(*owner)], kNext, kBlockNode);
}

} // namespace olza::pointstore

using namespace olza::pointstore;

extern "C" {

int JDbNode0serch(int slot, JDbNodeLoc* handle, int mode, int part, const WCHAR* name) {
    if (!handle || !valid_slot(slot)) {
        if (handle)
            put_handle(handle, 0, 0, slot);
        return -1;
    }
    CacheSlot& s = work_records().slots[static_cast<size_t>(slot)];
    // The slot is emptied before the search, so after a failed search it holds no part, not the
    // previous one.
    clear_slot(s);
    // The result can be ignored: a table that failed to load is all zero, and find_part finds
    // nothing in it.
    ensure_current_table();
    int found = find_part(mode, part, name);
    if (found == 0 || !load_slot(s, found)) {
        put_handle(handle, 0, 0, slot);
        return -1;
    }
    // Node 0 is the root, where every walk through the part begins.
    put_handle(handle, found, 0, slot);
    return 0;
}

static int add_node(int part, int parent, int slot, JDbNodeLoc* handle) {
    if (!handle || !valid_slot(slot))
        return -1;
    NodeIo io(part, slot);
    io.defer_flushes();
    auto owner = io.read(parent);
    if (!owner || !owner_kind(*owner))
        return -1;
    // The new node becomes the last child of `parent`. The handle is written only after the
    // commit, so a failed add leaves it unchanged.
    auto added = link_at_end(io, child_chain(parent, *owner), child_template(parent), kChildNode);
    if (!added || !io.commit())
        return -1;
    put_handle(handle, part, *added, slot);
    return 0;
}

int JDbNode0add(int part, int parent, int slot, JDbNodeLoc* handle) {
    return store_call([&] { return add_node(part, parent, slot, handle); });
}

static int insert_node(JDbNodeLoc* handle) {
    if (!handle)
        return -1;
    // The handle is both input and output: it names the node to insert before and, on success,
    // comes back naming the new one.
    JDbNodeLoc h = get_handle(handle);
    if (!valid_slot(h.slot))
        return -1;
    NodeIo io(h.part, h.slot);
    io.defer_flushes();
    auto located = io.read(h.node);
    // The root is refused here because it has another kind; it has no siblings to be inserted
    // among.
    if (!located || located->kind != kChildNode)
        return -1;
    // The parent is taken from the located node itself, so the new node is sure to join the same
    // chain.
    int32_t parent = located->f[node_field::parent];
    auto owner = io.read(parent);
    if (!owner || !owner_kind(*owner))
        return -1;
    auto added =
        link_before(io, child_chain(parent, *owner), h.node, *located, child_template(parent), kChildNode);
    if (!added || !io.commit())
        return -1;
    put_handle(handle, h.part, *added, h.slot);
    return 0;
}

int JDbNode0ins(JDbNodeLoc* handle) {
    return store_call([&] { return insert_node(handle); });
}

static int delete_node(int part, int node, int slot) {
    if (!valid_slot(slot))
        return -1;
    NodeIo io(part, slot);
    io.defer_flushes();
    auto entry = io.read(node);
    if (!entry || entry->kind != kChildNode)
        return -1;
    // The caller gives only the node; the chain to take it from is found through its parent link.
    // No walk is made over the node's own children or blocks.
    int32_t parent = entry->f[node_field::parent];
    auto owner = io.read(parent);
    if (!owner || !owner_kind(*owner))
        return -1;
    return unlink(io, child_chain(parent, *owner), node, *entry, kChildNode) && io.commit() ? 0 : -1;
}

int JDbNode0del(int part, int node, int slot) {
    return store_call([&] { return delete_node(part, node, slot); });
}

int JDbNode0top(int part, int node, int slot, JDbNodeLoc* handle) {
    if (!handle || !valid_slot(slot))
        return -1;
    NodeIo io(part, slot);
    auto owner = io.read(node);
    if (!owner || !owner_kind(*owner))
        return -1;
    int32_t first = owner->f[first_child_field(*owner)];
    // A node without children returns -1 and leaves the handle alone, the same as an unreadable
    // one.
    if (first == -1)
        return -1;
    put_handle(handle, part, first, slot);
    return 0;
}

// Moves a handle from a kind-2 node along one of its links.
static int move_handle(JDbNodeLoc* handle, int field) {
    if (!handle)
        return -1;
    JDbNodeLoc h = get_handle(handle);
    if (!valid_slot(h.slot))
        return -1;
    NodeIo io(h.part, h.slot);
    auto node = io.read(h.node);
    if (!node || node->kind != kChildNode)
        return -1;
    // -1 here is the ordinary end of a walk: the handle stays on the node it was on, so the caller
    // still has the last one reached.
    int32_t to = node->f[field];
    if (to == -1)
        return -1;
    // Nodes are only appended, each after its parent: a parent's index is below its child's.
    // A link against that order is damage, and refusing it keeps parent and child walks from
    // ever coming round.
    if ((field == node_field::parent && to >= h.node) || (field == node_field::first_child && to <= h.node)) {
        // From node 7, for example, up must lead to 6 or lower and down to 8 or higher.
        SetLastError(ERROR_INVALID_DATA);
        return -1;
    }
    // Siblings have no such order: inserting before node 3 may append node 8, whose next link
    // leads back to 3. These moves are handed to io.step with the slot's node_walk instead, and
    // the handle moves only if it agrees.
    if (field == node_field::next && !io.step(&CacheSlot::node_walk, h.node, to))
        return -1;
    put_handle(handle, h.part, to, h.slot);
    return 0;
}

int JDbNode0next(JDbNodeLoc* handle) {
    return move_handle(handle, node_field::next);
}

int JDbNode0Up(JDbNodeLoc* handle) {
    return move_handle(handle, node_field::parent);
}

int JDbNode0Down(JDbNodeLoc* handle) {
    return move_handle(handle, node_field::first_child);
}

int JDbNode0cnt(int part, int node, int slot) {
    return count_chain(part, node, slot, true);
}

// Counts the levels below `node` by going from first child to first child; siblings are not
// visited. If the root's first child is 3, whose first child is 5, and 5 has none, the result is
// 2.
int JDbNode0width(int part, int node, int slot) {
    if (!valid_slot(slot))
        return -1;
    NodeIo io(part, slot);
    auto owner = io.read(node);
    if (!owner)
        return -1;
    if (!owner_kind(*owner))
        return 0;
    return walk_length(io, owner->f[first_child_field(*owner)], node_field::first_child, kChildNode);
}

int JDbNode0limit(void) {
    return 1000;
}

} // extern "C"
