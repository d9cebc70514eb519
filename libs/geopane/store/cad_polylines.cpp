// CAD polylines: a header row with the attributes and one row per vertex with its coordinates,
// the vertex list of the polyline read last, the free-hand stroke, and their exports.

#include "libs/geopane/store/cad_ops.h"
#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_ops.h"

#include "platform/files/object_store.h"

namespace geopane {
namespace {

// Both row kinds share these property numbers. 172 and 173 are integers in a header row and
// doubles in a vertex row, so the row number must be examined before they are decoded.
enum : WORD { kRow = 171, kA = 172, kB = 173 };
constexpr int32_t kCadPolylineBase = 700000000;

struct Words {
    int32_t a, b;
};

// Adds the closed flag as a seventh digit above the line word: layer 3, type 12, width 5 give
// 31205, and 1031205 when closed. Any nonzero closed counts as 1.
bool pack(const CadPlyAttr& at, Words& w) {
    if (!cad_line_words(at.layer, at.lineType, at.width, at.pattern1, at.pattern2, at.pattern3, at.colour,
                        w.a, w.b))
        return false;
    w.a += at.closed != 0 ? 1000000 : 0;
    return true;
}

CadPlyAttr unpack(int32_t a, int32_t b) {
    CadPlyAttr at{};
    at.closed = a / 1000000 == 1 ? 1 : 0;
    // The remainder drops the closed digit first: 1031205 leaves 31205, hence layer 3.
    at.layer = (a % 1000000) / 10000;
    at.lineType = (a % 10000) / 100;
    at.width = a % 100;
    at.pattern1 = b / 1000000;
    at.pattern2 = (b % 1000000) / 10000;
    at.pattern3 = (b % 10000) / 100;
    at.colour = b % 100;
    return at;
}

TCeDBRecord header_row(int32_t id, Words w) {
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(id, kRow));
    r.Append(TCeDBProp::Int(w.a, kA));
    r.Append(TCeDBProp::Int(w.b, kB));
    return r;
}

// Vertices carry no index of their own. Their order is that of their row numbers, which follow the
// header's id.
TCeDBRecord vertex_row(int32_t row, double x, double y) {
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(row, kRow));
    r.Append(TCeDBProp::Real(x, kA));
    r.Append(TCeDBProp::Real(y, kB));
    return r;
}

// Starts a polyline and leaves the cursor on its first vertex row, id + 1. The cursor is zeroed
// beforehand, so after a failure add_cad_polyline_vertex refuses instead of extending an earlier
// polyline.
int write_header(CadPolylineTable& t, Words w, int32_t* id) {
    t.vertex_cursor = 0;
    if (!serial_left(t))
        return -1;
    int32_t new_id = row_element_id(kCadPolylineBase, t.next_serial);
    if (!t.db().WriteRecord(header_row(new_id, w), 0))
        return -1;
    *id = new_id;
    t.vertex_cursor = new_id + 1;
    t.changed = 1;
    ++t.next_serial;
    return 0;
}

// Appends rows from the cursor on. The cursor moves after each successful write, so it points to
// the next free row and a later call can continue there.
int write_vertices(CadPolylineTable& t, int32_t count, const double* x, const double* y) {
    for (int32_t i = 0; i < count; ++i) {
        // A multiple of kRowsPerElement would be the first row number of the next element, so this
        // polyline is full.
        if (t.vertex_cursor % kRowsPerElement == 0)
            return -2;
        if (!t.db().WriteRecord(vertex_row(t.vertex_cursor, x[i], y[i]), 0))
            return -2;
        ++t.vertex_cursor;
    }
    return 0;
}

// An empty polyline is allowed, and then the arrays may be null.
bool count_fits(int32_t count, const double* x, const double* y) {
    return count >= 0 && count <= kMaxVertices && (count == 0 || (x && y));
}

int new_polyline(CadPolylineTable& t, int32_t* id, int32_t count, const double* x, const double* y, Words w) {
    if (!serial_left(t)) {
        t.vertex_cursor = 0;
        return -1;
    }
    // Header and vertices belong to one transaction that counts only once committed, so a failure
    // halfway does not leave a polyline with part of its vertices.
    olza::ObjectStoreTransaction change;
    int32_t serial = t.next_serial;
    if (int rc = write_header(t, w, id))
        return rc;
    if (int rc = write_vertices(t, count, x, y); rc != 0 || !change.commit()) {
        // Serial and cursor live in the table object, outside the transaction, so they are put
        // back by hand.
        t.next_serial = serial;
        t.vertex_cursor = 0;
        return rc ? rc : -2;
    }
    return 0;
}

// Exchanges the vertices of the polyline whose header is current and keeps its id and attributes.
// A missing property answers -4, -5 or -6 in the order of the array.
int replace_vertices(CadPolylineTable& t, int32_t id, int32_t count, const double* x, const double* y) {
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    const TCeDBProp* p[3] = {r.Find(kRow), r.Find(kA), r.Find(kB)};
    for (int i = 0; i < 3; ++i)
        if (!p[i])
            return -4 - i;
    // Taken before the delete, because the header is removed with the old rows and has to be
    // written again under the same id.
    Words w{p[1]->GetInt(), p[2]->GetInt()};
    olza::ObjectStoreTransaction change;
    if (int rc = delete_element(t, id))
        return rc;
    if (!t.db().WriteRecord(header_row(id, w), 0))
        return -5;
    t.vertex_cursor = id + 1;
    if (write_vertices(t, count, x, y) != 0 || !change.commit()) {
        // Zero marks that no polyline is open for appending.
        t.vertex_cursor = 0;
        return -6;
    }
    t.changed = 1;
    return 0;
}

// Reads the polyline whose header is current; its vertices replace the vertex list, and the
// cursor ends on the row after its last vertex.
int read_polyline(CadPolylineTable& t, int32_t* id, int32_t* count, CadPlyAttr* attrs) {
    if (count)
        *count = 0;
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r) || r.values().size() < 3)
        return -1;
    // Cleared only once a row was read, so the answers -2 and -1 keep the previous list, while -4
    // leaves it empty.
    t.vertices.clear();
    int32_t header = r.values()[0].GetInt();
    if (!is_header_row(header))
        return -4;
    if (id)
        *id = header;
    if (attrs)
        *attrs = unpack(r.values()[1].GetInt(), r.values()[2].GetInt());
    while (t.db().SeekNext()) {
        if (!t.read(r) || r.values().size() < 3)
            return -7;
        // Integer division gives the same quotient for all rows of one element. The first row with
        // another quotient is the next header, and staying on it lets repeated MapdbCdPly_Red
        // calls walk the table.
        if (r.values()[0].GetInt() / kRowsPerElement != header / kRowsPerElement)
            break;
        t.vertices.emplace_back(r.values()[1].GetReal(), r.values()[2].GetReal());
    }
    if (count)
        *count = static_cast<int32_t>(t.vertices.size());
    return 0;
}

// Zero-based lookup in the list left by the last read. An index outside it answers -1 and leaves x
// and y alone.
int vertex_at(int32_t index, double* x, double* y) {
    Store* s = store();
    if (!s)
        return -2;
    const auto& v = s->cad_polylines.vertices;
    if (index < 0 || static_cast<size_t>(index) >= v.size())
        return -1;
    *x = v[static_cast<size_t>(index)].first;
    *y = v[static_cast<size_t>(index)].second;
    return 0;
}

// Takes no size: both arrays must have room for the count the last read reported.
int copy_vertices(double* x, double* y) {
    Store* s = store();
    if (!s)
        return -2;
    size_t i = 0;
    for (const auto& [vx, vy] : s->cad_polylines.vertices) {
        x[i] = vx;
        y[i++] = vy;
    }
    return 0;
}

} // namespace

// Writes just the header, without a transaction, since the vertices of a stroke arrive one at a
// time through add_cad_polyline_vertex.
int begin_cad_polyline(const CadPlyAttr& attrs, int32_t* id) {
    Store* s = store();
    if (!s)
        return -2;
    Words w{};
    if (!pack(attrs, w))
        return kRefused;
    return write_header(s->cad_polylines, w, id);
}

int add_cad_polyline_vertex(double x, double y) {
    Store* s = store();
    if (!s)
        return -2;
    CadPolylineTable& t = s->cad_polylines;
    // No header was opened, or the last attempt to write one failed.
    if (t.vertex_cursor == 0)
        return -1;
    return write_vertices(t, 1, &x, &y);
}

} // namespace geopane

using namespace geopane;

GEOPANE_API int32_t MapdbCdPly_Put(int32_t* id, int32_t count, const double* x, const double* y,
                                   CadPlyAttr attrs) {
    Store* s = store();
    if (!s || !id)
        return -2;
    CadPolylineTable& t = s->cad_polylines;
    if (!count_fits(count, x, y))
        return kRefused;
    int rc;
    // For an existing polyline attrs is not used; MapdbCdPly_Chg changes attributes. Any failure
    // to find it answers -1.
    if (*id > 0) {
        if (seek_for_change(t, *id) != 0)
            return -1;
        rc = replace_vertices(t, *id, count, x, y);
    } else {
        Words w{};
        if (!pack(attrs, w))
            return kRefused;
        rc = new_polyline(t, id, count, x, y, w);
    }
    if (rc == 0 && redraw_on())
        globals().window->draw(*id);
    return rc;
}

// Rewrites the two attribute words in the header row and leaves the vertex rows as they are.
GEOPANE_API int32_t MapdbCdPly_Chg(int32_t id, CadPlyAttr attrs) {
    Store* s = store();
    if (!s)
        return -2;
    Words w{};
    if (!pack(attrs, w))
        return kRefused;
    CadPolylineTable& t = s->cad_polylines;
    if (int rc = seek_for_change(t, id))
        return rc;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    TCeDBProp* a = r.Find(kA);
    if (!a)
        return -4;
    TCeDBProp* b = r.Find(kB);
    if (!b)
        return -5;
    a->SetInt(w.a);
    b->SetInt(w.b);
    t.changed = 1;
    if (!t.db().WriteRecord(r, 1))
        return -1;
    if (redraw_on())
        globals().window->draw(id);
    return 0;
}

GEOPANE_API int32_t MapdbCdPly_Get(int32_t id, int32_t* count, CadPlyAttr* attrs) {
    Store* s = store();
    if (count)
        *count = 0;
    if (!s)
        return -2;
    // A failed seek keeps the vertex list of the polyline read before. On success the list is
    // replaced, and the list and index exports then serve the new one.
    if (int rc = s->cad_polylines.seek_by_id(id))
        return rc;
    return read_polyline(s->cad_polylines, nullptr, count, attrs);
}

GEOPANE_API int32_t MapdbCdPly_Top() {
    Store* s = store();
    if (!s)
        return -2;
    return s->cad_polylines.top(0);
}

GEOPANE_API int32_t MapdbCdPly_Red(int32_t* id, int32_t* count, CadPlyAttr* attrs) {
    Store* s = store();
    if (count)
        *count = 0;
    if (!s)
        return -2;
    // Reads from the current row, so it needs MapdbCdPly_Top or an earlier sequential read to have
    // left the table on a header.
    return read_polyline(s->cad_polylines, id, count, attrs);
}

GEOPANE_API int32_t MapdbCdPly_GetLst(double* x, double* y) {
    return copy_vertices(x, y);
}

GEOPANE_API int32_t MapdbCdPly_RedLst(double* x, double* y) {
    return copy_vertices(x, y);
}

GEOPANE_API int32_t MapdbCdPly_GetIdx(int32_t index, double* x, double* y) {
    return vertex_at(index, x, y);
}

GEOPANE_API int32_t MapdbCdPly_RedIdx(int32_t index, double* x, double* y) {
    return vertex_at(index, x, y);
}

GEOPANE_API int32_t MapdbCdPly_Del(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    CadPolylineTable& t = s->cad_polylines;
    // Set before the delete and kept even if that fails, which costs at most one extra scan of the
    // extent.
    t.changed = 1;
    // Erased while the rows still exist.
    if (redraw_on())
        globals().window->erase(id);
    return delete_element(t, id);
}

GEOPANE_API int32_t MapdbCdPly_GetCnt(int32_t* n) {
    Store* s = store();
    if (!s) {
        *n = 0;
        return -2;
    }
    // Counts polylines rather than records, since each one takes a header and its vertex rows.
    return count_elements(s->cad_polylines, n);
}
