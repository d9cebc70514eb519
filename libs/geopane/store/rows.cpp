// What the multi-row tables (polylines, figures) share: an element's rows, the elements at a
// point, deleting an element; and small helpers of every table.

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_ops.h"

#include "platform/files/object_store.h"
#include "platform/kernel/time.h"

#include <algorithm>

namespace geopane {

// Stops at the first NUL or after units characters, whichever comes first. A 42-unit field with no
// NUL gives a view of 42, which text_fits refuses because it needs fewer than 42. The view points
// into the field and must not outlive it.
std::u16string_view field_text(const char16_t* field, size_t units) {
    size_t n = 0;
    while (n < units && field[n])
        ++n;
    return {field, n};
}

// units must be at least 1, since units - 1 is unsigned and would wrap at 0. With 42 units a
// 50-character text keeps its first 41. The fill both ends the text and clears whatever a longer
// earlier text left behind it.
void set_field_text(char16_t* field, size_t units, std::u16string_view text) {
    size_t n = std::min(text.size(), units - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), field);
    std::fill(field + n, field + units, u'\0');
}

MapTimeRec local_now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

int32_t pack_date(const MapTimeRec& t) {
    return t.year * 10000 + t.month * 100 + t.day;
}

int32_t pack_time(const MapTimeRec& t) {
    return t.hour * 10000 + t.minute * 100 + t.second;
}

// Undoes pack_date and pack_time. A clock word of 90507 gives 90507 / 10000 = 9, then 507 / 100 =
// 5, then 7, so 9:05:07.
MapTimeRec unpack_date_time(int32_t d, int32_t c) {
    return {d / 10000, (d % 10000) / 100, d % 100, c / 10000, (c % 10000) / 100, c % 100};
}

void add_unique(std::vector<int32_t>& ids, int32_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

// Needs the rows of an element to follow its header in id order. Only a failed seek is reported.
// The end of the table, an unreadable row or the first row of another element just ends the list
// with 0.
int element_rows(MapTable& t, int32_t header, std::vector<CEOID>& rows) {
    rows.clear();
    if (int rc = t.seek_by_id(header))
        return rc;
    do {
        TCeDBRecord r;
        if (!t.read(r))
            break;
        const TCeDBProp* id = r.Find(t.id_number());
        if (!id || id->GetInt() / kRowsPerElement != header / kRowsPerElement)
            break;
        rows.push_back(r.oid());
    } while (t.db().SeekNext());
    return 0;
}

// The outputs are preset for an element without vertex rows, and the walk starts with SeekNext so
// the header is not taken for a vertex. After an error they hold the last vertex row that was read
// in full.
int last_vertex_row(MapTable& t, int32_t header, WORD point_number, int32_t& last_row, int32_t& last_point) {
    last_row = header;
    last_point = 0;
    TCeDBRecord r;
    while (t.db().SeekNext()) {
        if (!t.read(r))
            return -1;
        const TCeDBProp* row = r.Find(t.id_number());
        if (!row)
            return -2;
        if (row->GetInt() / kRowsPerElement != header / kRowsPerElement)
            break;
        const TCeDBProp* point = r.Find(point_number);
        if (!point)
            return -3;
        last_row = row->GetInt();
        last_point = point->GetInt();
    }
    return 0;
}

// In the given order rows with equal values lie together, so the walk starts at the first match
// and stops at the first other value. The table stays in that order afterwards. The list is
// emptied only after a match, so on -1 to -4 it still holds the caller's old ids.
int elements_at_point(MapTable& t, int order, WORD number, int32_t point, std::vector<int32_t>& ids) {
    if (t.reopen(order) != 0)
        return -2;
    if (t.db().GetRecordCount() == 0)
        return -3;
    if (!t.db().Seek(0, false))
        return -4;
    if (!t.db().SeekValue(point, number))
        return -1;
    ids.clear();
    do {
        TCeDBRecord r;
        if (!t.read(r))
            return -5;
        const TCeDBProp* value = r.Find(number);
        if (!value)
            return -6;
        if (value->GetInt() != point)
            break;
        const TCeDBProp* row = r.Find(t.id_number());
        if (!row)
            return -7;
        // Only vertex rows name points; a header's word that happens to equal the id does not.
        if (!is_header_row(row->GetInt()))
            add_unique(ids, header_of_row(row->GetInt()));
    } while (t.db().SeekNext());
    return 0;
}

// Collects the oids first, so that the walk does not depend on a cursor whose row has just been
// deleted. A failed delete returns before the commit: -3 for the first row, -4 for a later one or
// for the commit itself.
int delete_element(MapTable& t, int32_t id) {
    std::vector<CEOID> rows;
    if (int rc = element_rows(t, id, rows))
        return rc;
    if (rows.empty())
        return -1;
    olza::ObjectStoreTransaction change;
    t.changed = 1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!t.db().DeleteRecord(rows[i]))
            return i == 0 ? -3 : -4;
    return change.commit() ? 0 : -4;
}

int count_elements(MapTable& t, int32_t* count) {
    *count = 0;
    if (!t.is_open())
        return -2;
    if (t.db().GetRecordCount() == 0)
        return 0;
    if (int rc = t.top(0))
        return rc;
    // Counted apart from the output, so a walk that fails halfway leaves the caller with 0 and not
    // a partial number.
    int32_t n = 0;
    do {
        TCeDBRecord r;
        if (!t.read(r))
            return -3;
        const TCeDBProp* row = r.Find(t.id_number());
        if (!row)
            return -4;
        if (is_header_row(row->GetInt()))
            ++n;
    } while (t.db().SeekNext());
    *count = n;
    return 0;
}

// An unknown id returns before the window is asked to erase anything. On 0 the cursor stands on
// the element, ready for the change.
int seek_for_change(MapTable& t, int32_t id) {
    if (int rc = t.seek_by_id(id))
        return rc;
    if (redraw_on()) {
        globals().window->erase(id);
        // The window may read the store while it erases and so move the cursor, hence the second
        // seek.
        return t.seek_by_id(id);
    }
    return 0;
}

} // namespace geopane
