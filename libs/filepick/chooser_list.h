#pragma once
// The choosers' list: the entries of the current folder, folders first, each with its name, in
// the file chooser its size, and the time of its last change. A folder has state image 1, a file
// state image 2, and that is how the screens tell them apart. Each entry's item data is its
// place in the filling, which is how sorting finds it.

#include "libs/filepick/chooser_settings.h"

#include "platform/files/find.h"
#include "platform/mfc/list_ctrl.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace olza::filepick {

class ChooserList : public CListCtrl {
public:
    // The file chooser's columns are name, size and time; the folder chooser's name and time.
    enum class Columns { name_size_time, name_time };
    static constexpr int kFolderImage = 1;
    static constexpr int kFileImage = 2;

    explicit ChooserList(Columns columns) : m_columns(columns) {}

    int column_count() const { return m_columns == Columns::name_size_time ? 3 : 2; }
    // The column that shows the time of the last change.
    int time_column() const { return column_count() - 1; }

    void clear();
    // Appends an entry; its row.
    int add(const WIN32_FIND_DATA& entry);
    // Appends the folders (or the files) the pattern finds, in the order they are found.
    void add_found(std::u16string_view pattern, bool folders);

    bool is_folder(int row) const;
    std::u16string name(int row) const;

    // Sorts by the column in the numbered-name order, folders before files, or everything the
    // other way round where the column's bit in descending is set; the bit is turned over when
    // the list could be sorted, so the next sort of that column goes the other way.
    bool sort(int column, uint32_t& descending);

    void show_view(ViewMode mode);

private:
    static int CALLBACK compare(LPARAM first, LPARAM second, LPARAM sorter);

    Columns m_columns;
    int m_count = 0; // entries added since the last clear(): the next entry's item data
};

// "<ﾌｫﾙﾀﾞ>" or the size in bytes.
std::u16string size_text(const WIN32_FIND_DATA& entry);
// The local time "yy/mm/dd hh:mm:ss".
std::u16string time_text(const FILETIME& utc);

} // namespace olza::filepick
