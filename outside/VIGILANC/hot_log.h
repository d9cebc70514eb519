#pragma once
// A write-ahead log left behind by a writer that stopped without closing the safety log, and
// whether it was damaged since: SQLite replays such a log only up to its first bad frame and
// drops the rest without a word, acknowledged records included.

#include <filesystem>

namespace olza::vigilanc {

// Whether the log of `db` holds frames that no open connection of another process owns.
bool HotLog(const std::filesystem::path& db);

// Whether a log's frames of its current generation hold a transaction past the one with a frame
// whose checksum fails: the replay would drop it. The transaction being written when the power
// went may be torn without damage (its frames reach the disk in any order until its sync); one
// after it was acknowledged.
bool LogDamaged(const std::filesystem::path& wal);

// The first free name for a set-aside copy: "<db>.damaged", then "<db>.damaged-2", ...
std::filesystem::path AsideName(const std::filesystem::path& db);

} // namespace olza::vigilanc
