// Map polylines: a header row and one row per vertex, and their exports.

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_ops.h"

#include "platform/files/object_store.h"

#include <algorithm>

namespace geopane {
namespace {

// A header row keeps the packed attributes in kWordA and kWordB; a vertex row keeps its point id
// in kWordA and 0 in kWordB. Vertex rows take the ids that follow their header's.
enum : WORD { kRow = 121, kWordA = 122, kWordB = 123 };
constexpr int kByRow = 0;

TCeDBRecord row(int32_t id, int32_t a, int32_t b) {
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(id, kRow));
    r.Append(TCeDBProp::Int(a, kWordA));
    r.Append(TCeDBProp::Int(b, kWordB));
    return r;
}

int create_header(PolylineTable& t, const LineWords& w, int32_t* id) {
    // 0 means no polyline is open for append_vertex, which is how it stays if the header cannot be
    // written.
    t.vertex_cursor = 0;
    // Serial 10000 would give row ids of another kind of element.
    if (!serial_left(t))
        return -1;
    int32_t new_id = row_element_id(kPolylineBase, t.next_serial);
    if (!t.db().WriteRecord(row(new_id, w.a, w.b), 0))
        return -1;
    *id = new_id;
    // The cursor is the row id the next vertex will get, so the first one lands right behind the
    // header.
    t.vertex_cursor = new_id + 1;
    t.changed = 1;
    ++t.next_serial;
    return 0;
}

// Needs a polyline opened by create_header or MapdbPly_Sel.
int append_vertex(PolylineTable& t, int32_t point) {
    if (t.vertex_cursor == 0)
        return -1;
    // Past the 9998th vertex the row would belong to the next polyline.
    if (t.vertex_cursor % kRowsPerElement == 0)
        return -2;
    // The cursor moves on even if the write fails. The row ids may then have a gap, which
    // read_current does not mind, since it goes by the next row and not by the next id.
    int32_t at = t.vertex_cursor++;
    return t.db().WriteRecord(row(at, point, 0), 0) ? 0 : -2;
}

// Reads the polyline whose header is current; its vertices go to the id list.
int read_current(PolylineTable& t, int32_t* id, int32_t* count, MapPlyAttr* attrs) {
    if (count)
        *count = 0;
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -1;
    // The list changes only once a row has been read, so running off the end of the table keeps
    // the previous one.
    t.ids.clear();
    const TCeDBProp* header = r.Find(kRow);
    if (!header)
        return -3;
    // The cursor has to stand on a header; a vertex row gives -4.
    if (!is_header_row(header->GetInt()))
        return -4;
    const TCeDBProp* a = r.Find(kWordA);
    if (!a)
        return -5;
    const TCeDBProp* b = r.Find(kWordB);
    if (!b)
        return -6;
    if (id)
        *id = header->GetInt();
    if (attrs)
        *attrs = unpack_line_words(a->GetInt(), b->GetInt(), false);
    // Rows of one polyline share the quotient of row id and kRowsPerElement, and in row order they
    // follow their header. The loop ends at the first row with another quotient, which starts the
    // next polyline, so calling again reads that one; MapdbPly_Red goes on this way when its walk
    // gives nothing.
    int32_t element = header->GetInt() / kRowsPerElement;
    while (t.db().SeekNext()) {
        if (!t.read(r))
            return -6;
        const TCeDBProp* v = r.Find(kRow);
        if (!v)
            return -7;
        if (v->GetInt() / kRowsPerElement != element)
            break;
        const TCeDBProp* p = r.Find(kWordA);
        if (!p)
            return -8;
        t.ids.push_back(p->GetInt());
    }
    if (count)
        *count = static_cast<int32_t>(t.ids.size());
    return 0;
}

// Rewrites polyline id with new words (none: the old ones) and vertices, all or nothing.
int replace(PolylineTable& t, int32_t id, const LineWords* words, const std::vector<int32_t>& points) {
    t.vertex_cursor = 0;
    if (!t.is_open())
        return -2;
    // Checked before anything is deleted: more vertices would run into the row ids of the next
    // polyline.
    if (points.size() > static_cast<size_t>(kMaxVertices))
        return -6;
    // -2 is kept for a table that cannot be opened; a polyline not found becomes -3.
    if (int rc = t.seek_by_id(id))
        return rc == -2 ? -2 : -3;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    const TCeDBProp* row_id = r.Find(kRow);
    if (!row_id)
        return -4;
    const TCeDBProp* a = r.Find(kWordA);
    const TCeDBProp* b = r.Find(kWordB);
    if (!a)
        return -5;
    if (!b)
        return -6;
    int32_t header = row_id->GetInt();
    // Without new words the stored ones are taken from the record read before the delete.
    LineWords w = words ? *words : LineWords{a->GetInt(), b->GetInt()};
    // From here a return without commit undoes the delete and the rows written so far.
    olza::ObjectStoreTransaction change;
    if (int rc = delete_element(t, header))
        return rc;
    if (!t.db().WriteRecord(row(header, w.a, w.b), 0))
        return -5;
    // The polyline keeps its id: with header row h, three points go to h + 1, h + 2 and h + 3, in
    // list order.
    for (size_t i = 0; i < points.size(); ++i)
        if (!t.db().WriteRecord(row(header + 1 + static_cast<int32_t>(i), points[i], 0), 0))
            return -6;
    t.changed = 1;
    return change.commit() ? 0 : -6;
}

// Changes the row under the cursor, so the caller must have sought the header; the vertex rows
// stay as they are.
int change_attrs(PolylineTable& t, const LineWords& w) {
    t.vertex_cursor = 0;
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    TCeDBProp* a = r.Find(kWordA);
    if (!a)
        return -4;
    TCeDBProp* b = r.Find(kWordB);
    if (!b)
        return -5;
    a->SetInt(w.a);
    b->SetInt(w.b);
    t.changed = 1;
    return t.db().WriteRecord(r, 1) ? 0 : -1;
}

void draw(int32_t id) {
    if (redraw_on())
        globals().window->draw(id);
}

// ids must have room for the whole list, whose length is the count given by the call that filled
// it. MapdbPly_GetLst, MapdbPly_RedLst and MapdbPly_SekLst all read this one list, so each has to
// come before another call refills it.
int copy_list(int32_t* ids) {
    Store* s = store();
    if (!s)
        return -2;
    std::copy(s->polylines.ids.begin(), s->polylines.ids.end(), ids);
    return 0;
}

} // namespace

// Replaces the table's id list as a side effect, and leaves points empty on failure.
int polyline_vertices(PolylineTable& t, int32_t id, std::vector<int32_t>& points) {
    points.clear();
    if (int rc = t.seek_by_id(id))
        return rc;
    int32_t count = 0;
    if (int rc = read_current(t, nullptr, &count, nullptr))
        return rc;
    points = t.ids;
    return 0;
}

int polyline_replace_vertices(PolylineTable& t, int32_t id, const std::vector<int32_t>& points) {
    return replace(t, id, nullptr, points);
}

} // namespace geopane

using namespace geopane;

GEOPANE_API int32_t MapdbPly_Put(int32_t* id, int32_t layer, int32_t lineType, int32_t width,
                                 int32_t pattern1, int32_t pattern2, int32_t pattern3, int32_t colour) {
    Store* s = store();
    if (!s || !id)
        return -2;
    PolylineTable& t = s->polylines;
    MapPlyAttr attrs{layer, lineType, width, pattern1, pattern2, pattern3, colour};
    LineWords w = pack_line_words(attrs, false, false);
    if (*id <= 0) {
        int rc = create_header(t, w, id);
        // MapdbPly_Add draws its segments with these attributes; the 0 means no last point yet.
        globals().polyline = {attrs, *id, 0};
        return rc;
    }
    if (seek_for_change(t, *id) != 0)
        return -1;
    int rc = change_attrs(t, w);
    if (rc == 0)
        draw(*id);
    return rc;
}

// Opens a stored polyline for MapdbPly_Add. The cursor stays 0 until the last vertex row is found,
// so after a failure MapdbPly_Add returns -1 and does not write behind some other polyline.
GEOPANE_API int32_t MapdbPly_Sel(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    PolylineTable& t = s->polylines;
    globals().polyline.id = id;
    t.vertex_cursor = 0;
    if (int rc = t.seek_by_id(id))
        return rc;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    const TCeDBProp* a = r.Find(kWordA);
    if (!a)
        return -4;
    const TCeDBProp* b = r.Find(kWordB);
    if (!b)
        return -5;
    globals().polyline.attrs = unpack_line_words(a->GetInt(), b->GetInt(), false);
    int32_t last_row, last_point;
    // A failure here is shifted below the codes above: -1 becomes -6.
    if (int rc = last_vertex_row(t, id, kWordA, last_row, last_point))
        return -5 + rc;
    t.vertex_cursor = last_row + 1;
    globals().polyline.last_point = last_point;
    return 0;
}

GEOPANE_API int32_t MapdbPly_Add(int32_t pointId) {
    Store* s = store();
    if (!s)
        return -2;
    int rc = append_vertex(s->polylines, pointId);
    auto& current = globals().polyline;
    // Only the new piece is drawn, from the last point to this one.
    if (rc == 0 && redraw_on())
        globals().window->draw_segment(current.last_point, pointId, current.attrs);
    current.last_point = pointId;
    return rc;
}

// Writes a whole polyline at once: a positive id is rewritten under that same id, any other value
// creates a new polyline, and id is then set only after the commit.
GEOPANE_API int32_t MapdbPly_PutAll(int32_t* id, int32_t count, const int32_t* pointIds, int32_t layer,
                                    int32_t lineType, int32_t width, int32_t pattern1, int32_t pattern2,
                                    int32_t pattern3, int32_t colour) {
    Store* s = store();
    if (!s || !id)
        return -2;
    if (count < 0 || (count > 0 && !pointIds))
        return -2;
    PolylineTable& t = s->polylines;
    LineWords w =
        pack_line_words({layer, lineType, width, pattern1, pattern2, pattern3, colour}, false, false);
    // A null pointIds gets here only with count 0 and gives an empty list.
    std::vector<int32_t> points(pointIds, pointIds + count);
    int rc = 0;
    if (*id > 0) {
        if (seek_for_change(t, *id) != 0)
            return -1;
        rc = replace(t, *id, &w, points);
    } else {
        if (count > kMaxVertices)
            return -2;
        if (!serial_left(t))
            return -1;
        olza::ObjectStoreTransaction change;
        // create_header moves the serial on in memory, which undoing the stored rows does not turn
        // back.
        const int32_t serial = t.next_serial;
        int32_t new_id = 0;
        if (create_header(t, w, &new_id) != 0)
            return -1;
        bool whole = true;
        for (size_t i = 0; whole && i < points.size(); ++i)
            whole = append_vertex(t, points[i]) == 0;
        // The commit is tried only when every vertex was written.
        if (!whole || !change.commit()) {
            // Nothing of it is stored: a vertex added next must not go to rows no header owns,
            // which the next polyline of this serial would take as its own.
            t.next_serial = serial;
            t.vertex_cursor = 0;
            return -2;
        }
        *id = new_id;
    }
    if (rc == 0)
        draw(*id);
    return rc;
}

GEOPANE_API int32_t MapdbPly_ChgPnt(int32_t id, int32_t count, const int32_t* pointIds) {
    Store* s = store();
    if (!s)
        return -2;
    if (count < 0 || (count > 0 && !pointIds))
        return -2;
    if (int rc = seek_for_change(s->polylines, id))
        return rc;
    int rc = replace(s->polylines, id, nullptr, std::vector<int32_t>(pointIds, pointIds + count));
    if (rc == 0)
        draw(id);
    return rc;
}

GEOPANE_API int32_t MapdbPly_Chg(int32_t id, int32_t layer, int32_t lineType, int32_t width, int32_t pattern1,
                                 int32_t pattern2, int32_t pattern3, int32_t colour) {
    Store* s = store();
    if (!s)
        return -2;
    if (int rc = seek_for_change(s->polylines, id))
        return rc;
    int rc = change_attrs(
        s->polylines,
        pack_line_words({layer, lineType, width, pattern1, pattern2, pattern3, colour}, false, false));
    if (rc == 0)
        draw(id);
    return rc;
}

GEOPANE_API int32_t MapdbPly_Sek(int32_t pointId, int32_t* count) {
    Store* s = store();
    *count = 0;
    if (!s)
        return -2;
    // After this search ids holds polyline ids, not point ids.
    int rc = elements_at_point(s->polylines, 1, kWordA, pointId, s->polylines.ids);
    if (rc == 0)
        *count = static_cast<int32_t>(s->polylines.ids.size());
    return rc;
}

GEOPANE_API int32_t MapdbPly_Get(int32_t id, int32_t* count, MapPlyAttr* attrs) {
    Store* s = store();
    *count = 0;
    if (!s)
        return -2;
    if (int rc = s->polylines.seek_by_id(id))
        return rc;
    return read_current(s->polylines, nullptr, count, attrs);
}

GEOPANE_API int32_t MapdbPly_GetLst(int32_t* ids) {
    return copy_list(ids);
}

GEOPANE_API int32_t MapdbPly_RedLst(int32_t* ids) {
    return copy_list(ids);
}

GEOPANE_API int32_t MapdbPly_SekLst(int32_t* ids) {
    return copy_list(ids);
}

GEOPANE_API int32_t MapdbPly_Top() {
    Store* s = store();
    if (!s)
        return -2;
    PolylineTable& t = s->polylines;
    int rc = t.top(kByRow);
    if (rc == 0) {
        // Reading every polyline leaves the id list alone.
        std::vector<int32_t> kept = t.ids;
        t.walk.start(
            t,
            [&](MapTable&, int32_t* id, PolylineRead* p) {
                int32_t count = 0;
                // read_current puts the vertices in t.ids, which the next polyline read
                // overwrites, so each read takes its own copy.
                int got = read_current(t, id, &count, &p->attrs);
                p->vertices = t.ids;
                return got;
            },
            true);
        t.ids = std::move(kept);
    }
    return rc;
}

GEOPANE_API int32_t MapdbPly_Red(int32_t* id, int32_t* count, MapPlyAttr* attrs) {
    Store* s = store();
    if (!s) {
        *count = 0;
        return -2;
    }
    PolylineTable& t = s->polylines;
    bool more = true;
    // With a polyline from the walk, its vertices go to ids for MapdbPly_RedLst; without one the
    // row under the cursor is read directly.
    if (const PolylineRead* p = t.walk.next(t, id, &more)) {
        t.ids.assign(p->vertices.begin(), p->vertices.end());
        if (count)
            *count = static_cast<int32_t>(p->vertices.size());
        if (attrs)
            *attrs = p->attrs;
        return 0;
    }
    return read_current(t, id, count, attrs);
}

GEOPANE_API int32_t MapdbPly_Del(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    if (redraw_on())
        globals().window->erase(id);
    return delete_element(s->polylines, id);
}

GEOPANE_API int32_t MapdbPly_GetCnt(int32_t* count) {
    Store* s = store();
    *count = 0;
    // Polylines are counted, not rows: MapTable::count would include the vertex rows.
    return s ? count_elements(s->polylines, count) : -2;
}
