#pragma once
// Linking and unlinking in the doubly linked chains of a work record (children of an owner,
// or data blocks of an owner). Child nodes and blocks both keep previous at field 0 and next
// at field 1.
//
// The order of the writes is what keeps acknowledged entries through a killed process: a new
// entry is made reachable from its previous entry (or the owner's first) before the backward
// link and the owner's last are set, and an entry leaving the chain first loses its backward
// links. A process killed between two writes so leaves at worst the entry of that unfinished
// call in or out of the chain, and later calls relink around it without dropping any other.
//
// A power cut keeps no such order between the writes that reach the disk only at the call's one
// flush: the new entry is flushed before any link to it is written, and of the links (written
// together, flushed once) any may be lost. Each is a single write, so the forward chain that
// readers walk is the one before the call or the one after it. A backward link or an owner's
// last left behind is not trusted: an entry counts as in the chain only when its previous entry
// (or the owner) leads to it, and otherwise the walk from the owner's first finds the entry
// before it, or the chain's end.

#include "libs/pointstore/node_io.h"

namespace olza::pointstore {

inline constexpr int kPrev = 0;
inline constexpr int kNext = 1;

struct ChainOwner {
    int32_t index;
    Node node;
    int first_field;
    int last_field;
};

ChainOwner child_chain(int32_t index, const Node& owner);
ChainOwner data_chain(int32_t index, const Node& owner);

// Appends `entry` (its previous and next are filled in here) at the end of the owner's chain.
std::optional<int32_t> link_at_end(NodeIo& io, ChainOwner owner, Node entry, uint8_t kind);
// Inserts `entry` before the chain entry `before`.
std::optional<int32_t> link_before(NodeIo& io, ChainOwner owner, int32_t before, const Node& before_node,
                                   Node entry, uint8_t kind);
// Unlinks the entry at index from the chain; the entry itself is not rewritten.
bool unlink(NodeIo& io, ChainOwner owner, int32_t index, const Node& entry, uint8_t kind);

// JDbNode0cnt (children) and JDbData0cnt (blocks): -1 when the node cannot be read or the
// chain comes round again, 0 for an entry that owns no chains.
int count_chain(int part, int node, int slot, bool children);

} // namespace olza::pointstore
