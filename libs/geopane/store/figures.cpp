// Current-state figures: a header row and one row per vertex (the first one dated), the figure
// extent cache, and their exports.

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_ops.h"
#include "libs/geopane/store/window_access.h"

#include "platform/files/object_store.h"

#include <algorithm>

namespace geopane {
namespace {

// Both row types share these four columns. In a header they are the row id, the packed word, the
// kind's value and the attribute; in a vertex row, the row id, the point id, then date and time,
// which are 0 after the first vertex.
enum : WORD { kRow = 191, kWord = 192, kValue = 193, kAttr = 194 };
constexpr int kByRow = 0, kByWord = 1;
constexpr int32_t kKindFactor10M = 10000000;

bool valid_kind(int32_t kind) {
    return kind >= 0 && kind <= 2;
}

// A header in its stored form, between GenHeadRec and the table row. The kind is the top decimal
// group of word, so a word of 11200507 is kind 1.
struct HeaderValues {
    int32_t word;
    int32_t value;       // kinds 0 and 1
    std::u16string text; // kind 2
    int32_t attribute;
    int32_t kind() const { return word / kKindFactor10M; }
};

// Packs a head: kind 1, layer 12, markOrType 5 and colour 7 give the word 11200507, and patterns
// 1, 2, 3 with width 4 give the value 1020304. Kind 2 stores 0 in the markOrType digits and
// carries its text instead of a number.
HeaderValues values_of(const GenHeadRec& h) {
    HeaderValues v{};
    int32_t middle = h.kind == 2 ? 0 : h.line.markOrType;
    v.word = h.kind * kKindFactor10M + h.layer * 100000 + middle * 100 + h.colour;
    if (h.kind == 1)
        v.value = h.line.pattern1 * 1000000 + h.line.pattern2 * 10000 + h.line.pattern3 * 100 + h.line.width;
    if (h.kind == 2)
        v.text.assign(field_text(h.text, 42));
    v.attribute = h.attribute;
    return v;
}

GenHeadRec head_of(const HeaderValues& v) {
    GenHeadRec h{};
    h.kind = static_cast<int8_t>(v.kind());
    h.layer = (v.word % kKindFactor10M) / 100000;
    h.colour = v.word % 100;
    if (h.kind == 2) {
        set_field_text(h.text, 42, v.text);
    } else {
        h.line.markOrType = (v.word % 100000) / 100;
        if (h.kind == 1) {
            h.line.pattern1 = v.value / 1000000;
            h.line.pattern2 = (v.value % 1000000) / 10000;
            h.line.pattern3 = (v.value % 10000) / 100;
            h.line.width = v.value % 100;
        }
    }
    h.attribute = v.attribute;
    return h;
}

TCeDBRecord header_row(int32_t id, const HeaderValues& v) {
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(id, kRow));
    r.Append(TCeDBProp::Int(v.word, kWord));
    r.Append(v.kind() == 2 ? TCeDBProp::Text(v.text, kValue) : TCeDBProp::Int(v.value, kValue));
    r.Append(TCeDBProp::Int(v.attribute, kAttr));
    return r;
}

TCeDBRecord vertex_row(int32_t row, int32_t point, const MapTimeRec& time) {
    // Header rows end in 0001, so the first vertex ends in 0002: 900050002 belongs to header
    // 900050001. Only that row carries the packed date and time of the figure.
    bool first = row % kRowsPerElement == 2;
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(row, kRow));
    r.Append(TCeDBProp::Int(point, kWord));
    r.Append(TCeDBProp::Int(first ? pack_date(time) : 0, kValue));
    r.Append(TCeDBProp::Int(first ? pack_time(time) : 0, kAttr));
    return r;
}

// Starts a figure by writing its header and pointing vertex_cursor at the row after it, where
// write_vertex goes on. The serial is used up only when the write succeeds.
int write_header(FigureTable& t, const HeaderValues& v, int32_t* id) {
    if (!valid_kind(v.kind()))
        return -2;
    if (!serial_left(t))
        return -1;
    int32_t new_id = row_element_id(kFigureBase, t.next_serial);
    if (!t.db().WriteRecord(header_row(new_id, v), 0))
        return -1;
    *id = new_id;
    t.vertex_cursor = new_id + 1;
    ++t.next_serial;
    return 0;
}

int write_vertex(FigureTable& t, int32_t point, const MapTimeRec& time) {
    if (t.vertex_cursor == 0)
        return -1;
    // A figure's block has rows 0002 to 9999 for its vertices, which makes 9998. After the last
    // one the cursor ends in 0000, in the next figure's block, and writing there would mix the
    // two.
    if (t.vertex_cursor % kRowsPerElement == 0)
        return -2;
    int32_t row = t.vertex_cursor++;
    return t.db().WriteRecord(vertex_row(row, point, time), 0) ? 0 : -2;
}

// The header row's values; codes as reading a figure gives them.
int header_values(const TCeDBRecord& r, HeaderValues& v) {
    const TCeDBProp* word = r.Find(kWord);
    if (!word)
        return -5;
    v.word = word->GetInt();
    const TCeDBProp* value = r.Find(kValue);
    // A missing value is accepted for kind 0 alone. Past this test value is not null for kind 2,
    // which the text branch below relies on.
    if (!value && v.kind() != 0)
        return -6;
    if (!valid_kind(v.kind()))
        return -7;
    if (v.kind() == 2)
        v.text = value->is_text() ? value->GetText() : u"";
    else
        v.value = value && !value->is_text() ? value->GetInt() : 0;
    const TCeDBProp* attr = r.Find(kAttr);
    if (!attr)
        return -8;
    v.attribute = attr->GetInt();
    return 0;
}

// Reads the figure whose header is current; its vertices go to the id list.
int read_figure(FigureTable& t, int32_t* id, int32_t* count, GenHeadRec* head, MapTimeRec* time,
                HeaderValues* values = nullptr) {
    if (count)
        *count = 0;
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -1;
    // This is the list that MapdbGen_GetLst copies. It is emptied only once a row has been read,
    // so an earlier failure keeps the previous list, while a later one can leave part of the new.
    t.ids.clear();
    const TCeDBProp* row = r.Find(kRow);
    if (!row)
        return -3;
    if (!is_header_row(row->GetInt()))
        return -4;
    HeaderValues v;
    if (int rc = header_values(r, v))
        return rc;
    int32_t figure = row->GetInt();
    if (id)
        *id = figure;
    if (head)
        *head = head_of(v);
    if (values)
        *values = v;
    // Needs the handle in row-id order. The loop stops on the first row of the next figure, so
    // another call without a seek reads that figure; this is how MapdbGen_Red steps through the
    // table.
    while (t.db().SeekNext()) {
        if (!t.read(r))
            return -9;
        const TCeDBProp* vrow = r.Find(kRow);
        if (!vrow)
            return -10;
        // Rows of one figure agree in everything but the last four digits: 900050001 and 900050003
        // both give 90005.
        if (vrow->GetInt() / kRowsPerElement != figure / kRowsPerElement)
            break;
        const TCeDBProp* point = r.Find(kWord);
        if (!point)
            return -11;
        if (vrow->GetInt() % kRowsPerElement == 2) {
            const TCeDBProp* date = r.Find(kValue);
            if (!date)
                return -12;
            const TCeDBProp* clock = r.Find(kAttr);
            if (!clock)
                return -13;
            if (time) {
                int32_t d = date->GetInt(), c = clock->GetInt();
                *time = unpack_date_time(d, c);
            }
        }
        t.ids.push_back(point->GetInt());
    }
    if (count)
        *count = static_cast<int32_t>(t.ids.size());
    return 0;
}

// Replaces figure id's header and vertices in one change; the first vertex gets time.
int rewrite(FigureTable& t, int32_t id, const HeaderValues& v, const std::vector<int32_t>& points,
            const MapTimeRec& time) {
    olza::ObjectStoreTransaction change;
    // The old rows go first because the new ones take the same ids, and a shorter list would
    // otherwise leave old vertices at the end.
    if (int rc = delete_element(t, id))
        return rc;
    if (!t.db().WriteRecord(header_row(id, v), 0))
        return -6;
    // Point i gets row id + 1 + i. The list must not exceed kMaxVertices, since one more point
    // would land in the next figure's block.
    for (size_t i = 0; i < points.size(); ++i)
        if (!t.db().WriteRecord(vertex_row(id + 1 + static_cast<int32_t>(i), points[i], time), 0))
            return -7;
    if (!change.commit())
        return -7;
    invalidate_gen_extent(t, id);
    return 0;
}

void draw(int32_t id) {
    if (redraw_on())
        globals().window->draw(id);
}

int put_all(int32_t* id, int32_t count, const int32_t* pointIds, const GenHeadRec& head,
            const MapTimeRec& time) {
    Store* s = store();
    if (!s || !id)
        return -2;
    if (count < 0 || (count > 0 && !pointIds) || count > kMaxVertices)
        return -2;
    if (head.kind == 2 && !text_fits(head.text, 42))
        return kRefused;
    // Checked on the header itself: a negative kind (0xFF) packs into a word that reads as kind 0.
    if (*id <= 0 && !valid_kind(head.kind))
        return -2;
    FigureTable& t = s->figures;
    HeaderValues v = values_of(head);
    std::vector<int32_t> points(pointIds, pointIds + count);
    if (*id > 0) {
        // A kind that cannot be stored changes nothing.
        if (!valid_kind(head.kind))
            return -5;
        if (seek_for_change(t, *id) != 0)
            return -1;
        // The rows are about to be replaced, so a position kept for MapdbGen_Add would no longer
        // fit; adding needs MapdbGen_Sel or a new figure first.
        t.vertex_cursor = 0;
        TCeDBRecord r;
        if (!t.read(r))
            return -3;
        const TCeDBProp* row = r.Find(kRow);
        if (!row)
            return -4;
        if (int rc = rewrite(t, row->GetInt(), v, points, time))
            return rc;
    } else {
        if (!serial_left(t))
            return -1;
        olza::ObjectStoreTransaction change;
        // write_header advances next_serial in memory, outside the stored rows, so the old number
        // is kept for the failure path.
        const int32_t serial = t.next_serial;
        int32_t new_id = 0;
        if (int rc = write_header(t, v, &new_id))
            return rc;
        bool whole = true;
        for (size_t i = 0; whole && i < points.size(); ++i)
            whole = write_vertex(t, points[i], time) == 0;
        if (!whole || !change.commit()) {
            // Nothing of it is stored: a vertex added next must not go to rows no header owns,
            // which the next figure of this serial would take as its own.
            t.next_serial = serial;
            t.vertex_cursor = 0;
            return -2;
        }
        *id = new_id;
    }
    draw(*id);
    return 0;
}

// Copies the list left by the last read or search. No size is passed, so ids must have room for
// the count that call returned.
int copy_list(int32_t* ids) {
    Store* s = store();
    if (!s)
        return -2;
    std::copy(s->figures.ids.begin(), s->figures.ids.end(), ids);
    return 0;
}

} // namespace

// Reads through t.ids, so it also replaces the list that MapdbGen_GetLst hands out.
int figure_vertices(FigureTable& t, int32_t id, std::vector<int32_t>& points) {
    points.clear();
    if (int rc = t.seek_by_id(id))
        return rc;
    if (int rc = read_figure(t, nullptr, nullptr, nullptr, nullptr))
        return rc;
    points = t.ids;
    return 0;
}

int rewrite_gen_vertices(FigureTable& t, int32_t id, const std::vector<int32_t>& points) {
    t.vertex_cursor = 0;
    if (int rc = t.seek_by_id(id))
        return rc;
    // A rewritten figure keeps the date and time of its observation.
    MapTimeRec time = local_now();
    HeaderValues v;
    // A figure that has only a header keeps the current time set above: without a first vertex row
    // read_figure leaves time as it is.
    if (int rc = read_figure(t, nullptr, nullptr, nullptr, &time, &v))
        return rc;
    return rewrite(t, id, v, points, time);
}

int invalidate_gen_extent(FigureTable& t, int32_t id) {
    auto it = t.extents.find(id);
    if (it != t.extents.end())
        it->second->valid = 0;
    return 0;
}

int32_t read_gen_for_drawing(int32_t* id, int32_t* count, GenHeadRec* head, GenExtentEntry** extent) {
    Store* s = store();
    if (count)
        *count = 0;
    if (!s)
        return -2;
    int32_t figure = 0;
    if (int rc = read_figure(s->figures, &figure, count, head, nullptr))
        return rc;
    if (id)
        *id = figure;
    if (extent)
        *extent = figure_extent_entry(figure);
    return 0;
}

} // namespace geopane

using namespace geopane;

GEOPANE_API int32_t MapdbGen_Put(int32_t* id, GenHeadRec head) {
    Store* s = store();
    if (!s || !id)
        return -2;
    if (head.kind == 2 && !text_fits(head.text, 42))
        return kRefused;
    if (*id <= 0 && !valid_kind(head.kind))
        return -2;
    FigureTable& t = s->figures;
    HeaderValues v = values_of(head);
    if (*id <= 0) {
        int32_t new_id = 0;
        int rc = write_header(t, v, &new_id);
        if (rc == 0)
            *id = new_id;
        globals().figure.head = head;
        globals().figure.id = *id;
        globals().figure.last_point = 0;
        return rc;
    }
    if (!valid_kind(head.kind))
        return -5;
    if (seek_for_change(t, *id) != 0)
        return -1;
    t.vertex_cursor = 0;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    TCeDBProp* word = r.Find(kWord);
    if (!word)
        return -4;
    TCeDBProp* value = r.Find(kValue);
    if (!value)
        return -6;
    TCeDBProp* attr = r.Find(kAttr);
    if (!attr)
        return -7;
    word->SetInt(v.word);
    // The column's type follows the kind, so going from kind 2 to a number replaces the whole
    // property.
    if (v.kind() == 2)
        value->SetText(v.text);
    else
        *value = TCeDBProp::Int(v.value, kValue);
    attr->SetInt(v.attribute);
    // r still knows the record it was read from, so the header is overwritten in place and the
    // vertex rows stay as they are.
    if (!t.db().WriteRecord(r, 1))
        return -1;
    invalidate_gen_extent(t, *id);
    draw(*id);
    return 0;
}

// Makes a stored figure current so that MapdbGen_Add can append to it: remembers its head and sets
// the cursor behind its last vertex.
GEOPANE_API int32_t MapdbGen_Sel(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    FigureTable& t = s->figures;
    globals().figure.id = id;
    t.vertex_cursor = 0;
    if (int rc = t.seek_by_id(id))
        return rc;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    HeaderValues v;
    // Here -3 already stands for a failed read, so the codes of header_values move up by one: -5
    // becomes -4, and so on to -8, which becomes -7.
    switch (header_values(r, v)) {
    case 0:
        break;
    case -5:
        return -4;
    case -6:
        return -5;
    case -7:
        return -6;
    default:
        return -7;
    }
    globals().figure.head = head_of(v);
    int32_t last_row, last_point;
    if (int rc = last_vertex_row(t, id, kWord, last_row, last_point))
        return -7 + rc;
    t.vertex_cursor = last_row + 1;
    globals().figure.last_point = v.kind() == 1 ? last_point : 0;
    // Marked stale now, since MapdbGen_Add appends vertices without touching the extent cache.
    invalidate_gen_extent(t, id);
    return 0;
}

GEOPANE_API int32_t MapdbGen_Add(int32_t pointId) {
    Store* s = store();
    if (!s)
        return -2;
    // The time matters only for a figure's first vertex; vertex_row stores 0 for the others.
    int rc = write_vertex(s->figures, pointId, local_now());
    auto& current = globals().figure;
    if (rc == 0 && redraw_on())
        globals().window->draw_figure_piece(current.head, current.last_point, pointId);
    current.last_point = pointId;
    return rc;
}

GEOPANE_API int32_t MapdbGen_PutAll(int32_t* id, int32_t count, const int32_t* pointIds, GenHeadRec head) {
    return put_all(id, count, pointIds, head, local_now());
}

GEOPANE_API int32_t MapdbGen_PutAllTim(int32_t* id, int32_t count, const int32_t* pointIds, GenHeadRec head,
                                       MapTimeRec time) {
    return put_all(id, count, pointIds, head, time);
}

// The vertex ids are not returned here: fetch them with MapdbGen_GetLst before another read or
// search replaces the list.
GEOPANE_API int32_t MapdbGen_Get(int32_t id, int32_t* count, GenHeadRec* head, MapTimeRec* time) {
    Store* s = store();
    *count = 0;
    if (!s)
        return -2;
    if (int rc = s->figures.seek_by_id(id))
        return rc;
    return read_figure(s->figures, nullptr, count, head, time);
}

// Goes to the first row in row-id order; MapdbGen_Red then reads one figure per call from there.
GEOPANE_API int32_t MapdbGen_Top() {
    Store* s = store();
    if (!s)
        return -2;
    return s->figures.top(kByRow);
}

GEOPANE_API int32_t MapdbGen_Red(int32_t* id, int32_t* count, GenHeadRec* head, MapTimeRec* time) {
    Store* s = store();
    if (!s) {
        *count = 0;
        return -2;
    }
    return read_figure(s->figures, id, count, head, time);
}

GEOPANE_API int32_t MapdbGen_GetLst(int32_t* ids) {
    return copy_list(ids);
}

GEOPANE_API int32_t MapdbGen_RedLst(int32_t* ids) {
    return copy_list(ids);
}

GEOPANE_API int32_t MapdbGen_SekLst(int32_t* ids) {
    return copy_list(ids);
}

GEOPANE_API int32_t MapdbGen_Sek(int32_t pointId, int32_t* count) {
    Store* s = store();
    *count = 0;
    if (!s)
        return -2;
    // Vertex rows keep their point id in the word column, so that sort order finds the figures
    // using a point. The result replaces the shared list, which MapdbGen_SekLst copies.
    int rc = elements_at_point(s->figures, kByWord, kWord, pointId, s->figures.ids);
    if (rc == 0)
        *count = static_cast<int32_t>(s->figures.ids.size());
    return rc;
}

GEOPANE_API int32_t MapdbGen_Del(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    FigureTable& t = s->figures;
    t.vertex_cursor = 0;
    if (redraw_on())
        globals().window->erase(id);
    int rc = delete_element(t, id);
    // The entry is dropped whether or not the delete worked; a figure still there just has no
    // cached extent.
    t.extents.erase(id);
    return rc;
}

GEOPANE_API int32_t MapdbGen_GetCnt(int32_t* count) {
    Store* s = store();
    *count = 0;
    return s ? count_elements(s->figures, count) : -2;
}
