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

// The rows of a file in file order and, for the RTK files, the two texts above the list as the
// last line that set them left them.
struct FileList {
    std::vector<ListRow> rows;
    std::u16string baseText = u"基準点";
    std::u16string dateText = u"観測日";
};

// Kinds 0 to 9: the plane file list for 0, 2, 7, 8 and 9.
bool HasFileList(int kind);
std::span<const ListColumn> FileListColumns(int kind);
// Nothing when the file cannot be opened.
std::optional<FileList> ReadFileListRows(int kind, const std::u16string& path);

} // namespace olza::restorer
