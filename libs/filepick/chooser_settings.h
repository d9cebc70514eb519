#pragma once
// What the file chooser remembers between runs, in the shared settings of all programs: the
// view ("JFileList_Mode": 0 name list, 1 detail list) and the detail list's column widths
// ("JFileList_TTL1W" to "JFileList_TTL3W", pixels).

#include <optional>

namespace olza::filepick {

enum class ViewMode { name_list = 0, detail_list = 1 };

// A missing setting is the name list.
ViewMode load_view_mode();
void store_view_mode(ViewMode mode);

// The stored width of column 0, 1 or 2; nullopt when there is none.
std::optional<int> load_column_width(int column);
void store_column_width(int column, int width);

} // namespace olza::filepick
