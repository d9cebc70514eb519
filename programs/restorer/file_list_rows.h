#pragma once
// What the observation-file lists show per data kind: the columns and the rows of a whole file,
// one per block, read with the readers' line classifiers (lines of up to 255 bytes). Nothing is
// written into the store.

#include "programs/restorer/list_rows.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace olza::restorer {

inline constexpr size_t kListLineBytes = 255;

using ListRow = std::vector<std::u16string>;

// Kinds 1 (boundary distance), 3 (cross-section) and 4 (profile) so far.
bool HasFileList(int kind);
std::span<const ListColumn> FileListColumns(int kind);
// The rows of the file in file order; nothing when it cannot be opened.
std::optional<std::vector<ListRow>> ReadFileListRows(int kind, const std::u16string& path);

} // namespace olza::restorer
