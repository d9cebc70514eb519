#pragma once
// A write-ahead log left behind by a writer that stopped without closing the safety log, and
// whether it was damaged since: SQLite replays such a log only up to its first bad frame and
// drops the rest without a word, acknowledged records included.

#include <filesystem>

namespace olza::vigilanc {

// Whether the log of `db` holds frames that no open connection of another process owns.
bool HotLog(const std::filesystem::path& db);

// Whether a log's frames of its current generation go on past a frame whose checksum fails:
// those after it would be dropped by the replay.
bool LogDamaged(const std::filesystem::path& wal);

// The first free name for a set-aside copy: "<db>.damaged", then "<db>.damaged-2", ...
std::filesystem::path AsideName(const std::filesystem::path& db);

} // namespace olza::vigilanc
