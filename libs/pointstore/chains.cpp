#include "libs/pointstore/chains.h"

namespace olza::pointstore {
namespace {

bool set_field(NodeIo& io, int32_t index, int field, int32_t value, uint8_t kind) {
    auto node = io.read(index);
    if (!node || node->kind != kind)
        return false;
    Node now = *node;
    now.f[field] = value;
    return io.write(index, *node, now);
}

bool set_owner(NodeIo& io, ChainOwner& owner, int first, int32_t first_value, int last, int32_t last_value) {
    Node now = owner.node;
    if (first >= 0)
        now.f[first] = first_value;
    if (last >= 0)
        now.f[last] = last_value;
    if (!io.write(owner.index, owner.node, now))
        return false;
    owner.node = now;
    return true;
}

// Whether an entry is in the owner's chain by its backward link: its previous entry (or the
// owner, for the first) leads to it.
bool linked_from_before(NodeIo& io, const ChainOwner& owner, int32_t index, const Node& node, uint8_t kind) {
    const int32_t prev = node.f[kPrev];
    if (prev == -1)
        return owner.node.f[owner.first_field] == index;
    auto before = io.read(prev);
    return before && before->kind == kind && before->f[kNext] == index;
}

// The entry whose next is `index` (-1: the owner's first is `index`), found by a walk from the
// owner's first; nullopt when the chain does not reach it or cannot be read.
std::optional<int32_t> walk_to(NodeIo& io, const ChainOwner& owner, int32_t index, uint8_t kind) {
    int32_t at = owner.node.f[owner.first_field];
    if (at == index)
        return -1;
    const int64_t bound = io.node_count();
    for (int64_t steps = 0; at != -1 && steps <= bound; ++steps) {
        auto node = io.read(at);
        if (!node || node->kind != kind)
            return std::nullopt;
        if (node->f[kNext] == index)
            return at;
        at = node->f[kNext];
    }
    return std::nullopt;
}

// The entry before `index` in the chain (-1 for none). Its backward link says so unless a power
// cut kept only some of the links a call wrote: then the walk from the owner's first tells.
std::optional<int32_t> entry_before(NodeIo& io, const ChainOwner& owner, int32_t index, const Node& node,
                                    uint8_t kind) {
    const int32_t prev = node.f[kPrev];
    if (prev == -1 && owner.node.f[owner.first_field] == index)
        return -1;
    if (prev != -1) {
        auto before = io.read(prev);
        if (before && before->kind == kind && before->f[kNext] == index &&
            linked_from_before(io, owner, prev, *before, kind))
            return prev;
    }
    return walk_to(io, owner, index, kind);
}

// The chain's last entry (-1 when empty): the owner's last when that is in the chain and ends
// it, else found by the walk.
std::optional<int32_t> last_entry(NodeIo& io, const ChainOwner& owner, uint8_t kind) {
    const int32_t last = owner.node.f[owner.last_field];
    if (last == -1) {
        if (owner.node.f[owner.first_field] == -1)
            return -1;
    } else if (auto node = io.read(last); node && node->kind == kind && node->f[kNext] == -1 &&
                                          linked_from_before(io, owner, last, *node, kind)) {
        return last;
    }
    return walk_to(io, owner, -1, kind);
}

} // namespace

ChainOwner child_chain(int32_t index, const Node& owner) {
    return {index, owner, first_child_field(owner), last_child_field(owner)};
}

ChainOwner data_chain(int32_t index, const Node& owner) {
    return {index, owner, first_data_field(owner), last_data_field(owner)};
}

std::optional<int32_t> link_at_end(NodeIo& io, ChainOwner owner, Node entry, uint8_t kind) {
    auto found = last_entry(io, owner, kind);
    if (!found)
        return std::nullopt;
    const int32_t last = *found;
    entry.f[kPrev] = last;
    entry.f[kNext] = -1;
    auto added = io.append(entry);
    if (!added)
        return std::nullopt;
    bool ok = last == -1 ? set_owner(io, owner, owner.first_field, *added, owner.last_field, *added)
                         : set_field(io, last, kNext, *added, kind) &&
                               set_owner(io, owner, -1, 0, owner.last_field, *added);
    if (!ok) {
        io.undo();
        return std::nullopt;
    }
    return added;
}

std::optional<int32_t> link_before(NodeIo& io, ChainOwner owner, int32_t before, const Node& before_node,
                                   Node entry, uint8_t kind) {
    auto found = entry_before(io, owner, before, before_node, kind);
    if (!found)
        return std::nullopt;
    const int32_t prev = *found;
    entry.f[kPrev] = prev;
    entry.f[kNext] = before;
    auto added = io.append(entry);
    if (!added)
        return std::nullopt;
    bool ok = (prev == -1 ? set_owner(io, owner, owner.first_field, *added, -1, 0)
                          : set_field(io, prev, kNext, *added, kind)) &&
              set_field(io, before, kPrev, *added, kind);
    if (!ok) {
        io.undo();
        return std::nullopt;
    }
    return added;
}

bool unlink(NodeIo& io, ChainOwner owner, int32_t index, const Node& entry, uint8_t kind) {
    auto found = entry_before(io, owner, index, entry, kind);
    if (!found)
        return false;
    const int32_t prev = *found;
    const int32_t next = entry.f[kNext];
    bool ok;
    if (prev == -1 && next == -1) {
        ok = set_owner(io, owner, owner.first_field, -1, owner.last_field, -1);
    } else {
        ok = (next == -1 ? set_owner(io, owner, -1, 0, owner.last_field, prev)
                         : set_field(io, next, kPrev, prev, kind)) &&
             (prev == -1 ? set_owner(io, owner, owner.first_field, next, -1, 0)
                         : set_field(io, prev, kNext, next, kind));
    }
    if (!ok)
        io.undo();
    return ok;
}

} // namespace olza::pointstore
