#pragma once
// Reading and writing the nodes of one work record within one call. The index file is opened
// at most once per call and closed with the object (kept open instead while a WorkRecordHold
// lives, as the data file is). Writes are remembered so that a call that
// fails half-way can put the earlier entries back.

#include "libs/pointstore/records.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_state.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olza::pointstore {

class NodeIo {
public:
    // slot may be out of range (then no cache is used); the cache of a slot is used only when
    // it holds this part of the current site.
    NodeIo(int part, int slot);
    ~NodeIo() = default;
    NodeIo(const NodeIo&) = delete;
    NodeIo& operator=(const NodeIo&) = delete;

    // A node; kind 0 when it lies beyond the end of the file. nullopt for index -1 (or below),
    // an unreadable file, or an entry whose links cannot be node indexes.
    std::optional<Node> read(int32_t index);
    // Appends an entry and flushes it (a deferring call too) before anything links to it.
    std::optional<int32_t> append(const Node& node);
    // Rewrites a node that read() returned as old.
    bool write(int32_t index, const Node& old, const Node& now);
    // Puts every node written by this object back as it was, last first.
    void undo();
    // Within a StoreCall the index file's writes are flushed once, by commit(), rather than one
    // by one. commit() false (the error set): the caller undoes and fails.
    void defer_flushes() { m_defer_flushes = true; }
    bool commit();

    std::optional<int32_t> append_data(const void* bytes, size_t size);
    bool read_data(int32_t offset, void* bytes, size_t size);
    bool rewrite_data(int32_t offset, const void* bytes, size_t size);

    // The number of entries the index file holds, for bounding walks.
    int64_t node_count();
    // One step of a caller-driven walk from `from` to `to`; false when the walk has gone
    // round a loop.
    bool step(Walks CacheSlot::*walk, int32_t from, int32_t to);
    CacheSlot* slot() const { return m_slot; }

private:
    StoreFile& index_file(bool for_write);
    void cache(int32_t index, const Node& node);
    // After a write of the data file: drops the pages it touched, or every page when the write
    // failed (the file may then hold either bytes), in each slot holding the part.
    void drop_data(std::optional<uint64_t> offset, size_t size);

    int m_part;
    CacheSlot* m_slot = nullptr; // only when it holds this part
    CacheSlot* m_walk_slot = nullptr;
    std::u16string m_index_path;
    std::u16string m_data_path;
    StoreFile* m_index = nullptr; // m_own_index, or the one a hold keeps
    StoreFile m_own_index;
    bool m_index_writable = false;
    bool m_defer_flushes = false;
    std::vector<std::pair<int32_t, Node>> m_written;
};

// Closes the files a WorkRecordHold keeps open, before a part's files are deleted, copied or
// created anew.
void close_held_work_files();

bool owner_kind(const Node& n);
// The chain ends of an owner (root or node), picked by its kind.
int first_child_field(const Node& owner);
int last_child_field(const Node& owner);
int first_data_field(const Node& owner);
int last_data_field(const Node& owner);

} // namespace olza::pointstore
