/*
 * Fills, reads and sorts the list control in which a chooser shows a folder's entries. add() gives
 * each row a running number as item data and a state image for folder or file, and the sort and
 * is_folder() read these back from the control, as no copy of the entries is kept here. clear()
 * empties the control and restarts the numbering together; otherwise two rows could carry the same
 * number and a sort would compare the wrong one.
 */
#include "libs/filepick/chooser_list.h"

#include "libs/formkit/numbered_name.h"

#include "platform/core/format.h"
#include "platform/kernel/time.h"

namespace olza::filepick {
namespace {

// Reaches compare() as a pointer in the sort's LPARAM. It may live on the stack of sort(), because
// SortItems returns only when the sorting is done.
struct Sorter {
    const ChooserList* list;
    int column;
    bool descending;
};

// The sort callback gets the item data of two entries, not their rows, so the row an entry has at
// the moment is searched for by that data.
int row_of(const ChooserList& list, LPARAM data) {
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    return list.FindItem(&find);
}

} // namespace

std::u16string size_text(const WIN32_FIND_DATA& entry) {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return u"<ﾌｫﾙﾀﾞ>";
    // The high half is widened before the shift, which would otherwise lose it: high 1 and low 0
    // give 4294967296.
    const unsigned long long size =
        (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    return format(u"%llu", size);
}

std::u16string time_text(const FILETIME& utc) {
    FILETIME local{};
    SYSTEMTIME t{};
    // A time that cannot be converted leaves its column blank.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t))
        return {};
    return format(u"%02d/%02d/%02d %02d:%02d:%02d", t.wYear % 100, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
}

void ChooserList::clear() {
    DeleteAllItems();
    m_count = 0;
}

int ChooserList::add(const WIN32_FIND_DATA& entry) {
    const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = GetItemCount();
    item.pszText = const_cast<LPWSTR>(entry.cFileName);
    item.iImage = 0;
    item.lParam = m_count;
    item.state = INDEXTOSTATEIMAGEMASK(folder ? kFolderImage : kFileImage);
    item.stateMask = LVIS_STATEIMAGEMASK;
    const int row = InsertItem(&item);
    // After a failed insert the number is not used up, and no column text is set on a row that
    // does not exist.
    if (row < 0)
        return row;
    ++m_count;
    if (m_columns == Columns::name_size_time)
        SetItemText(row, 1, size_text(entry).c_str());
    SetItemText(row, time_column(), time_text(entry.ftLastWriteTime).c_str());
    return row;
}

void ChooserList::add_found(std::u16string_view pattern, bool folders) {
    const std::u16string text(pattern);
    WIN32_FIND_DATA entry{};
    HANDLE find = FindFirstFile(text.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folders)
            add(entry);
    } while (FindNextFile(find, &entry));
    FindClose(find);
}

bool ChooserList::is_folder(int row) const {
    // The state image index sits in the state from bit 12 up, so the shift undoes
    // INDEXTOSTATEIMAGEMASK: 1 is stored as 0x1000 and comes back as 1.
    return (GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == kFolderImage;
}

std::u16string ChooserList::name(int row) const {
    return GetItemText(row, 0).GetString();
}

int CALLBACK ChooserList::compare(LPARAM first, LPARAM second, LPARAM sorter) {
    const Sorter& s = *reinterpret_cast<const Sorter*>(sorter);
    const int a = row_of(*s.list, first);
    const int b = row_of(*s.list, second);
    const bool a_file = (s.list->GetItemState(a, LVIS_STATEIMAGEMASK) >> 12) == kFileImage;
    const bool b_file = (s.list->GetItemState(b, LVIS_STATEIMAGEMASK) >> 12) == kFileImage;
    int result;
    // The kind decides before any text is compared, whatever the column. The negation below covers
    // this result too, so a descending sort puts the files first.
    if (a_file != b_file)
        result = a_file ? 1 : -1;
    else
        result = olza::formkit::CompareNumberedName(s.list->GetItemText(a, s.column).GetString(),
                                                    s.list->GetItemText(b, s.column).GetString());
    return s.descending ? -result : result;
}

bool ChooserList::sort(int column, uint32_t& descending) {
    // A column outside 0 to 31 has no bit; it is sorted ascending and turns nothing over.
    const uint32_t bit = column >= 0 && column < 32 ? 1u << column : 0u;
    Sorter sorter{this, column, (descending & bit) != 0};
    if (!SortItems(&ChooserList::compare, reinterpret_cast<DWORD_PTR>(&sorter)))
        return false;
    // With descending 0, sorting column 1 goes upwards and leaves 2; sorting it again goes
    // downwards and leaves 0.
    descending ^= bit;
    return true;
}

void ChooserList::show_view(ViewMode mode) {
    const DWORD type = mode == ViewMode::detail_list ? LVS_REPORT : LVS_LIST;
    // The view types are values of one field, not separate flags, so the whole field is cleared
    // before the new type is set.
    if ((GetStyle() & LVS_TYPEMASK) != type)
        ModifyStyle(LVS_TYPEMASK, type);
}

} // namespace olza::filepick
