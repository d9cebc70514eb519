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

} // namespace

ChainOwner child_chain(int32_t index, const Node& owner) {
    return {index, owner, first_child_field(owner), last_child_field(owner)};
}

ChainOwner data_chain(int32_t index, const Node& owner) {
    return {index, owner, first_data_field(owner), last_data_field(owner)};
}

std::optional<int32_t> link_at_end(NodeIo& io, ChainOwner owner, Node entry, uint8_t kind) {
    int32_t last = owner.node.f[owner.last_field];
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
    int32_t prev = before_node.f[kPrev];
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

bool unlink(NodeIo& io, ChainOwner owner, const Node& entry, uint8_t kind) {
    int32_t prev = entry.f[kPrev];
    int32_t next = entry.f[kNext];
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
