// Map points: the point table and its exports.

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_extent.h"
#include "libs/geopane/store/table_ops.h"
#include "libs/geopane/store/window_access.h"

#include "platform/files/object_store.h"

namespace geopane {
namespace {

// update_current steps through these as a run from kNumber to kSource, so the numbers must stay
// consecutive.
enum : WORD {
    kId = 101,
    kNumber = 102,
    kName = 103,
    kX = 104,
    kY = 105,
    kZ = 106,
    kWord = 107,
    kSource = 108
};
constexpr int kByNumber = 1; // sort order; 0 is by id

// Either output may be null. A row with fewer than eight properties counts as unreadable, since
// the values are then taken by index.
int read_current(PointTable& t, int32_t* id, MapPntRec* rec) {
    if (!t.is_open())
        return -2;
    TCeDBRecord& r = t.scratch();
    if (!t.read(r) || r.values().size() < 8)
        return -1;
    // By position, as written.
    const auto& v = r.values();
    if (id)
        *id = v[0].GetInt();
    if (rec) {
        *rec = MapPntRec{};
        rec->number = v[1].GetInt();
        set_field_text(rec->name, 20, v[2].GetText());
        rec->x = v[3].GetReal();
        rec->y = v[4].GetReal();
        rec->z = v[5].GetReal();
        PointWord w = unpack_point_word(v[6].GetInt());
        rec->zKnown = w.zKnown;
        rec->layer = w.layer;
        rec->mark = w.mark;
        rec->colour = w.colour;
        rec->source = v[7].GetInt();
    }
    return 0;
}

// The order of the appends is the order read_current indexes, so the two change together.
TCeDBRecord point_record(int32_t id, const MapPntRec& rec) {
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(id, kId));
    r.Append(TCeDBProp::Int(rec.number, kNumber));
    r.Append(TCeDBProp::Text(field_text(rec.name, 20), kName));
    r.Append(TCeDBProp::Real(rec.x, kX));
    r.Append(TCeDBProp::Real(rec.y, kY));
    r.Append(TCeDBProp::Real(rec.z, kZ));
    r.Append(TCeDBProp::Int(pack_point_word(rec.zKnown, rec.layer, rec.mark, rec.colour), kWord));
    r.Append(TCeDBProp::Int(rec.source, kSource));
    return r;
}

// The serial itself is the new id; it moves on, and id is set, only after the row is written.
int add_point(PointTable& t, const MapPntRec& rec, int32_t* id) {
    if (!t.is_open())
        return -2;
    if (!t.db().WriteRecord(point_record(t.next_serial, rec), 0))
        return -1;
    *id = t.next_serial;
    t.changed = 1;
    ++t.next_serial;
    return 0;
}

// A new point joins the window's point index and, with immediate redraw, is drawn.
int add_point_shown(PointTable& t, const MapPntRec& rec, int32_t* id) {
    int rc = add_point(t, rec, id);
    if (rc == 0 && globals().window) {
        globals().window->point_changed(*id);
        if (redraw_on())
            globals().window->draw(*id);
    }
    return rc;
}

int update_current(PointTable& t, const MapPntRec& rec) {
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    // Serves only as a source of properties. Its id 0 does not reach the table, because the loop
    // starts at kNumber and the row keeps its own kId. A missing property returns its own code,
    // from -4 for kNumber to -10 for kSource.
    TCeDBRecord fresh = point_record(0, rec);
    int code = -4;
    for (WORD n = kNumber; n <= kSource; ++n, --code) {
        TCeDBProp* p = r.Find(n);
        if (!p)
            return code;
        *p = *fresh.Find(n);
    }
    t.changed = 1;
    return t.db().WriteRecord(r, 1) ? 0 : -1;
}

// Leaves the table open in number order with the cursor on the row found, which MapdbPnt_Put
// relies on when it updates without redrawing. id is 0 unless a row is found and read.
int id_by_number(PointTable& t, int32_t number, int32_t* id) {
    *id = 0;
    if (t.reopen(kByNumber) != 0)
        return -2;
    if (!t.db().SeekValue(number, kNumber))
        return -1;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    const TCeDBProp* p = r.Find(kId);
    if (!p)
        return -4;
    *id = p->GetInt();
    return 0;
}

// What a point change erases first and draws again after.
struct Dependents {
    std::vector<int32_t> lines, polylines, figures;
};

// Needs a window, so it is called only with redraw on. lines_at_point leaves its result in the
// table's ids, hence the copy; 122 is the property in which a polyline's vertex row holds its
// point id. The lists returned are what has to be drawn again.
Dependents erase_dependents(Store& s, int32_t point) {
    Dependents d;
    MapRedraw* w = globals().window;
    if (lines_at_point(s.lines, point) == 0)
        d.lines = s.lines.ids;
    elements_at_point(s.polylines, 1, 122, point, d.polylines);
    elements_at_point(s.figures, 1, 192, point, d.figures);
    for (auto* list : {&d.lines, &d.polylines, &d.figures})
        for (int32_t id : *list)
            w->erase(id);
    return d;
}

} // namespace

int map_point_extent(Extent& e) {
    Store* s = store();
    if (!s) {
        e = Extent{};
        return -2;
    }
    return position_extent(s->points, s->points.walk, read_current, e);
}

} // namespace geopane

using namespace geopane;

// An id of -1 adds a point, a positive id changes that point, and any other value goes by
// rec.number: the point with that number is changed, or a new one is added. On success id holds
// the point concerned.
GEOPANE_API int32_t MapdbPnt_Put(int32_t* id, MapPntRec rec) {
    Store* s = store();
    if (!s || !id)
        return -2;
    if (!text_fits(rec.name, 20))
        return kRefused;
    PointTable& t = s->points;
    globals().read_points = true;
    if (*id == -1)
        return add_point_shown(t, rec, id);
    bool by_id = *id > 0;
    if (by_id) {
        if (t.seek_by_id(*id) != 0)
            return -1;
    } else {
        int32_t found = 0;
        if (id_by_number(t, rec.number, &found) != 0)
            return add_point_shown(t, rec, id);
        *id = found;
    }
    bool redraw = redraw_on();
    Dependents d;
    if (redraw) {
        // The erasing runs while the stored row still has its old values; the list of dependents
        // is kept because they are drawn again after the update.
        globals().window->erase(*id);
        d = erase_dependents(*s, *id);
        if (by_id)
            for (int32_t f : d.figures)
                invalidate_gen_extent(s->figures, f);
        // Drawing and searching moved the cursor.
        if (t.seek_by_id(*id) != 0)
            return -1;
    }
    int rc = update_current(t, rec);
    if (rc == 0) {
        // The window hears of the change before the drawing, which takes the dependents first and
        // the point last.
        if (globals().window)
            globals().window->point_changed(*id);
        if (redraw) {
            for (auto* list : {&d.lines, &d.polylines, &d.figures})
                for (int32_t e : *list)
                    globals().window->draw(e);
            globals().window->draw(*id);
        }
    }
    return rc;
}

GEOPANE_API int32_t MapdbPnt_Get(int32_t id, MapPntRec* rec) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_points = true;
    if (int rc = s->points.seek_by_id(id))
        return rc;
    return read_current(s->points, nullptr, rec);
}

GEOPANE_API int32_t MapdbPnt_GetNo(int32_t id, int32_t* number) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_points = true;
    if (int rc = s->points.seek_by_id(id))
        return rc;
    TCeDBRecord r;
    if (!s->points.read(r))
        return -1;
    const TCeDBProp* p = r.Find(kNumber);
    if (!p)
        return -3;
    *number = p->GetInt();
    return 0;
}

GEOPANE_API int32_t MapdbPnt_GetId(int32_t number, int32_t* id) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_points = true;
    return id_by_number(s->points, number, id);
}

GEOPANE_API int32_t MapdbPnt_Top() {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_points = true;
    return walk_top(s->points, s->points.walk, read_current);
}

GEOPANE_API int32_t MapdbPnt_Red(int32_t* id, MapPntRec* rec) {
    Store* s = store();
    if (!s)
        return -2;
    return walk_red(s->points, s->points.walk, globals().read_points, id, rec, read_current);
}

// Deletes a point together with its dependents: lines at it are deleted, polylines and figures
// lose the vertex and are deleted when none is left. The point row goes last. w is null when
// redraw is off, and then nothing is erased or drawn.
GEOPANE_API int32_t MapdbPnt_Del(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_points = false;
    MapRedraw* w = redraw_on() ? globals().window : nullptr;
    if (w)
        w->erase(id);
    // The point and everything drawn from it change together or not at all.
    olza::ObjectStoreTransaction change;
    if (lines_at_point(s->lines, id) == 0) {
        // A copy, as ids is the table's shared result list and must not change under the loop
        // while lines are deleted.
        std::vector<int32_t> lines = s->lines.ids;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (w)
                w->erase(lines[i]);
            // A line the store refuses to delete would be left to a point that is gone: the
            // whole delete is undone instead, and what was erased is drawn again.
            if (delete_line(s->lines, lines[i]) == -3) {
                for (size_t j = i + 1; w && j-- > 0;)
                    w->draw(lines[j]);
                if (w)
                    w->draw(id);
                return -3;
            }
        }
    }
    // Drops every occurrence, as a point can be a vertex more than once: without 5, the list 5, 7,
    // 5, 9 becomes 7, 9.
    auto without_point = [id](const std::vector<int32_t>& in) {
        std::vector<int32_t> out;
        for (int32_t p : in)
            if (p != id)
                out.push_back(p);
        return out;
    };
    std::vector<int32_t> polylines;
    elements_at_point(s->polylines, 1, 122, id, polylines);
    for (int32_t ply : polylines) {
        if (w)
            w->erase(ply);
        std::vector<int32_t> vertices;
        std::vector<int32_t> rest;
        if (polyline_vertices(s->polylines, ply, vertices) == 0)
            rest = without_point(vertices);
        // One remaining vertex is enough to keep the polyline: 4, 6 without 4 is rewritten as just
        // 6.
        if (rest.empty()) {
            delete_element(s->polylines, ply);
        } else if (polyline_replace_vertices(s->polylines, ply, rest) == 0 && w) {
            w->draw(ply);
        }
    }
    std::vector<int32_t> figures;
    elements_at_point(s->figures, 1, 192, id, figures);
    for (int32_t fig : figures) {
        if (w)
            w->erase(fig);
        std::vector<int32_t> vertices;
        std::vector<int32_t> rest;
        if (figure_vertices(s->figures, fig, vertices) == 0)
            rest = without_point(vertices);
        if (rest.empty()) {
            delete_element(s->figures, fig);
            // The figure's entry in extents would otherwise outlive it.
            s->figures.extents.erase(fig);
        } else if (rewrite_gen_vertices(s->figures, fig, rest) == 0 && w) {
            w->draw(fig);
        }
    }
    if (globals().window)
        globals().window->point_removed(id);
    int rc = s->points.seek_by_id(id);
    if (rc == 0)
        rc = s->points.delete_current();
    if (rc == 0)
        s->points.changed = 1;
    // A point that was not there leaves its dependents changed all the same, as it would
    // have without the transaction; only a failed store write undoes the whole delete.
    if (!change.commit() && rc == 0)
        return -3;
    return rc;
}

// Turns the number into an id and takes the same route as a delete by id, dependents included.
GEOPANE_API int32_t MapdbPnt_DelNo(int32_t number) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_points = false;
    int32_t id = 0;
    if (int rc = id_by_number(s->points, number, &id))
        return rc;
    return MapdbPnt_Del(id);
}

GEOPANE_API int32_t MapdbPnt_GetCnt(int32_t* count) {
    Store* s = store();
    if (!s) {
        *count = 0;
        return -2;
    }
    return s->points.count(*count);
}

// Proposes one above the highest number in use, but at least 32000: a highest of 120 gives 32000,
// 32005 gives 32006. The default is set first, so it also stands when a step fails; an empty table
// returns -1 with it.
GEOPANE_API int32_t MapdbPnt_GetFreNo(int32_t* number) {
    Store* s = store();
    *number = 32000;
    if (!s)
        return -2;
    PointTable& t = s->points;
    if (int rc = t.top(kByNumber))
        return rc;
    if (!t.db().Seek(0, true))
        return -1;
    TCeDBRecord r;
    if (!t.read(r))
        return -1;
    const TCeDBProp* p = r.Find(kNumber);
    if (!p)
        return -1;
    if (p->GetInt() > 31999)
        *number = p->GetInt() + 1;
    return 0;
}
