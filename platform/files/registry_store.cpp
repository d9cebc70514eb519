#include "platform/files/registry_store.h"

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/files/registry_journal.h"
#include "platform/files/registry_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace olza::registry_detail {

namespace {

constexpr const char* kSnapshotName = ".olza-registry";
constexpr const char* kJournalName = ".olza-registry-journal";
// The journal is folded into the snapshot once it is this much larger than the snapshot, so
// that the rewrites cost a constant share of the bytes appended.
constexpr size_t kJournalSlack = 1024 * 1024;

std::optional<std::string> read_whole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// ".olza-registry.broken", then ".olza-registry.broken-2" and on: an earlier copy is never replaced.
void keep_broken(const fs::path& file, bool move) {
    for (int n = 1; n < 1000; ++n) {
        fs::path copy = file;
        copy += n == 1 ? std::string(".broken") : ".broken-" + std::to_string(n);
        std::error_code ec;
        if (move) {
            if (file_ops::rename(file, copy, false) || errno != EEXIST)
                return;
        } else if (fs::copy_file(file, copy, fs::copy_options::none, ec) || ec != std::errc::file_exists) {
            return;
        }
    }
}

} // namespace

Tree Store::open(const fs::path& folder) {
    close();
    m_snapshot = folder / kSnapshotName;
    m_journal = folder / kJournalName;
    m_snapshot_size = 0;
    std::optional<std::string> snapshot = read_whole(m_snapshot);
    std::optional<std::string> journal = read_whole(m_journal);
    Tree tree;
    if (snapshot) {
        std::optional<Tree> loaded = from_text(*snapshot);
        if (!loaded) {
            // Our writes are atomic, so a damaged snapshot was damaged from outside: keep it for a
            // person to look at and start empty rather than overwrite it at the next change. Its
            // journal belongs to it and goes with it.
            keep_broken(m_snapshot, true);
            if (journal)
                keep_broken(m_journal, true);
            return tree;
        }
        tree = std::move(*loaded);
        m_snapshot_size = snapshot->size();
    }
    if (!journal)
        return tree;
    std::optional<std::string> base = journal_base(*journal);
    if (base && *base != snapshot_id(snapshot) && snapshot) {
        // A compaction wrote the snapshot and stopped before it started the new journal: the
        // snapshot already holds every change of this one.
        std::error_code ec;
        fs::remove(m_journal, ec);
        return tree;
    }
    if (!base || *base != snapshot_id(snapshot)) {
        keep_broken(m_journal, true);
        return tree;
    }
    Replayed replayed = replay(*journal, tree);
    // A dropped tail was never acknowledged, or was damaged from outside: keep a copy. The
    // compaction replaces the journal; while it cannot, the journal stays closed and nothing is
    // appended after that tail.
    if (replayed.damaged)
        keep_broken(m_journal, false);
    if (replayed.groups > 0 || replayed.damaged) {
        compact(tree);
        return tree;
    }
    m_fd = ::open(m_journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    m_size = m_header = journal->size();
    return tree;
}

bool Store::commit(const Tree& tree, std::string_view changes) {
    // Another process that opened the same registry has replaced the journal: an append would go
    // to a file nobody reads. The whole tree is written instead, as each change once was.
    struct stat st;
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || st.st_nlink == 0))
        close();
    if (m_fd < 0)
        return compact(tree);
    std::string group = sealed(changes);
    if (!file_ops::write(m_fd, group.data(), group.size())) {
        int error = errno;
        // Take back what reached the file; if even that fails, nothing more is appended to it.
        if (!file_ops::truncate(m_fd, static_cast<off_t>(m_size)))
            close();
        SetLastError(win32_error_from_errno(error));
        return false;
    }
    m_size += group.size();
    if (m_size - m_header > m_snapshot_size + kJournalSlack)
        compact(tree); // the changes are safe in the journal whether or not this succeeds
    return true;
}

bool Store::compact(const Tree& tree) {
    std::error_code ec;
    fs::create_directories(m_snapshot.parent_path(), ec);
    std::string text = to_text(tree);
    // When only the last flush of the folder failed, the snapshot is in place all the same.
    if (!write_file_atomically(m_snapshot, text) && read_whole(m_snapshot) != text)
        return false;
    // The old journal no longer names the snapshot: whatever happens below, it is not replayed.
    close();
    m_snapshot_size = text.size();
    std::string header = journal_header(snapshot_id(text));
    if (write_file_atomically(m_journal, header)) {
        m_fd = ::open(m_journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        m_size = m_header = header.size();
    }
    return true;
}

bool Store::flush(const Tree& tree) {
    // Every change either went into the open journal or was written by a compaction.
    if (m_fd < 0 || m_size == m_header)
        return true;
    return compact(tree);
}

void Store::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = m_header = 0;
}

} // namespace olza::registry_detail
