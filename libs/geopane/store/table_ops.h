#pragma once
// Table operations that one table's exports use of another's (a point delete reaches into
// lines, polylines and figures), and the helpers the tables share.

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/tables.h"

#include <string_view>

namespace geopane {

// Copies a NUL-terminated text of a fixed-size field, never reading past the field.
std::u16string_view field_text(const char16_t* field, size_t units);
// What a put answers for a value its row or the saved map file cannot hold (a word's field
// overflowing, a text that fills its field without an end).
constexpr int32_t kRefused = -20;
inline bool text_fits(const char16_t* field, size_t units) {
    return field_text(field, units).size() < units;
}
// Fills a fixed-size field with text, cut to units - 1 and NUL-terminated.
void set_field_text(char16_t* field, size_t units, std::u16string_view text);
// The local date and time now, and the two words a row stores them in (year x 10000 + month x
// 100 + day; hour x 10000 + minute x 100 + second).
MapTimeRec local_now();
int32_t pack_date(const MapTimeRec& t);
int32_t pack_time(const MapTimeRec& t);
MapTimeRec unpack_date_time(int32_t date, int32_t time);
// A read's answer: the record made from the values read when the read succeeded and the caller
// wants it, and the read's result.
template <typename Rec, typename Values, typename Make>
int32_t read_answer(int rc, const Values& v, Rec* out, Make make) {
    if (rc == 0 && out)
        *out = make(v);
    return rc;
}
// The ids in the list unless already there.
void add_unique(std::vector<int32_t>& ids, int32_t id);

// Map lines: the ids of the lines that end at a point (into the table's id list).
int lines_at_point(LineTable& t, int32_t point);
int delete_line(LineTable& t, int32_t id);

// Multi-row elements (polylines, figures): the oids of an element's rows from its header on,
// the elements whose vertex rows name a point, deleting an element.
// Whether a table of multi-row elements (polylines, figures) takes another: open, with a serial
// left. Asked before a new element's store transaction opens, so that a refusal, which writes
// nothing, fails no transaction of the caller's (a bulk entry keeps what else it wrote).
inline bool serial_left(const MapTable& t) {
    return t.is_open() && t.next_serial >= 1 && t.next_serial <= kMaxRowSerial;
}
int element_rows(MapTable& t, int32_t header, std::vector<CEOID>& rows);
// With the cursor on an element's header row: walks its vertex rows to the last. 0 with the last
// row's number (the header's when there is none) and its point word from column point_number;
// -1 a row unread, -2 a row without its number, -3 a vertex row without its point.
int last_vertex_row(MapTable& t, int32_t header, WORD point_number, int32_t& last_row, int32_t& last_point);
int elements_at_point(MapTable& t, int order, WORD value_number, int32_t point, std::vector<int32_t>& ids);
int delete_element(MapTable& t, int32_t id);
// Number of elements (header rows).
int count_elements(MapTable& t, int32_t* count);
// Seeks an element and, with the immediate-redraw switch on, erases it and seeks it again.
int seek_for_change(MapTable& t, int32_t id);

// Polylines and figures as a point update or delete needs them.
int polyline_vertices(PolylineTable& t, int32_t id, std::vector<int32_t>& points);
int polyline_replace_vertices(PolylineTable& t, int32_t id, const std::vector<int32_t>& points);
int figure_vertices(FigureTable& t, int32_t id, std::vector<int32_t>& points);
int rewrite_gen_vertices(FigureTable& t, int32_t id, const std::vector<int32_t>& points);
int invalidate_gen_extent(FigureTable& t, int32_t id);

} // namespace geopane
