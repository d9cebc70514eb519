#pragma once
// Private to platform/files: the registry on disk, a snapshot ".olza-registry" and its journal
// ".olza-registry-journal" in the device root's host folder (both hidden from the device).
//
// A change is appended to the journal without a flush: it survives a killed process once the
// append returns. The snapshot is rewritten atomically and flushed, and the journal started
// afresh, when the registry is opened with a journal that holds changes, when the journal
// outgrows its limit, and on flush (RegFlushKey, suspend, exit). A power loss can therefore cost
// the changes made since the last flush, never a whole or consistent snapshot.
//
// A snapshot or journal that cannot be read is kept under a new name (".olza-registry.broken",
// ".olza-registry.broken-2", …; the journal's the same way) and never overwritten.

#include "platform/files/registry_tree.h"

#include <filesystem>
#include <string_view>

namespace olza::registry_detail {

class Store {
public:
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() { close(); }

    // Loads the tree kept in folder.
    Tree open(const std::filesystem::path& folder);
    // Makes a group of change lines durable against a killed process; the tree already holds them.
    // false (with the last error set) when they could not be written: the disk keeps the tree
    // as it was before them.
    bool commit(const Tree& tree, std::string_view changes);
    // Writes the tree as the snapshot and starts an empty journal, both flushed to the disk.
    bool compact(const Tree& tree);
    // compact() when the journal holds changes.
    bool flush(const Tree& tree);
    // Forgets the files without writing, as a killed process would.
    void close();

private:
    std::filesystem::path m_snapshot;
    std::filesystem::path m_journal;
    int m_fd = -1;       // the journal, open for appending; -1: the next commit compacts
    size_t m_size = 0;   // journal bytes known whole
    size_t m_header = 0; // bytes of its first line
    size_t m_snapshot_size = 0;
};

} // namespace olza::registry_detail
