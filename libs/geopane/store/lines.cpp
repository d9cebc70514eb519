// Map lines: the line table and its exports.

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_ops.h"

#include <algorithm>

namespace geopane {
namespace {

// Column numbers of a line row. decode_line numbers the same columns by counting up from 111, so
// the order must stay the same in both places.
enum : WORD { kId = 111, kLow = 112, kHigh = 113, kWordA = 114, kWordB = 115 };
constexpr int kByLow = 1, kByHigh = 2; // sort orders; 0 is by id
// MapdbLin_Sek stops collecting at this many, so it is also the largest count a caller has to make
// room for.
constexpr size_t kMaxFound = 200;

struct LineValues {
    int32_t low, high;
    LineWords words;
};

// The ends are stored smaller first and the direction goes into the packed words. A line from 7 to
// 3 becomes low 3, high 7 with the reversed flag set, so one lookup by 3 and 7 finds it whichever
// way it runs.
LineValues values_of(int32_t start, int32_t end, const MapPlyAttr& a) {
    return {std::min(start, end), std::max(start, end), pack_line_words(a, true, start > end)};
}

// Decodes the row under the cursor; id and rec may each be null. A missing column gives -3 minus
// its place in the list, so -3 is the id and -7 the second word.
int read_current(LineTable& t, int32_t* id, MapLinRec* rec) {
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -1;
    const WORD numbers[] = {kId, kLow, kHigh, kWordA, kWordB};
    int32_t v[5];
    for (int i = 0; i < 5; ++i) {
        const TCeDBProp* p = r.Find(numbers[i]);
        if (!p)
            return -3 - i;
        v[i] = p->GetInt();
    }
    if (id)
        *id = v[0];
    if (rec) {
        MapPlyAttr a = unpack_line_words(v[3], v[4], true);
        bool reversed = line_reversed(v[3]);
        *rec = MapLinRec{reversed ? v[2] : v[1],
                         reversed ? v[1] : v[2],
                         a.layer,
                         a.lineType,
                         a.width,
                         a.pattern1,
                         a.pattern2,
                         a.pattern3,
                         a.colour};
    }
    return 0;
}

// The id is the line base plus the table's next serial. The serial advances and the id reaches the
// caller only after the write succeeds, so a failed write uses up no number.
int add_line(LineTable& t, const LineValues& v, int32_t* id) {
    if (!t.is_open())
        return -2;
    int32_t new_id = kLineBase + t.next_serial;
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(new_id, kId));
    r.Append(TCeDBProp::Int(v.low, kLow));
    r.Append(TCeDBProp::Int(v.high, kHigh));
    r.Append(TCeDBProp::Int(v.words.a, kWordA));
    r.Append(TCeDBProp::Int(v.words.b, kWordB));
    if (!t.db().WriteRecord(r, 0))
        return -1;
    *id = new_id;
    t.changed = 1;
    ++t.next_serial;
    return 0;
}

// Rewrites the row the cursor is on, so the caller must seek first. The id column is left as read;
// -4 to -7 tell which of the other four columns is missing.
int update_current(LineTable& t, const LineValues& v) {
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    const WORD numbers[] = {kLow, kHigh, kWordA, kWordB};
    const int32_t values[] = {v.low, v.high, v.words.a, v.words.b};
    for (int i = 0; i < 4; ++i) {
        TCeDBProp* p = r.Find(numbers[i]);
        if (!p)
            return -4 - i;
        p->SetInt(values[i]);
    }
    t.changed = 1;
    return t.db().WriteRecord(r, 1) ? 0 : -1;
}

// The first line joining a and b in either direction; the cursor stays on it.
int line_by_pair(LineTable& t, int32_t a, int32_t b, int32_t* id) {
    *id = 0;
    // Rows hold the smaller end first, so the pair is put in that order too; asking for 7 and 3
    // must look for low 3, high 7.
    int32_t low = std::min(a, b), high = std::max(a, b);
    if (t.reopen(kByLow) != 0)
        return -2;
    if (t.db().GetRecordCount() == 0)
        return -3;
    if (!t.db().Seek(0, false))
        return -4;
    if (!t.db().SeekValue(low, kLow))
        return -1;
    for (;;) {
        TCeDBRecord r;
        if (!t.read(r))
            return -5;
        const TCeDBProp* l = r.Find(kLow);
        if (!l)
            return -6;
        // In this sort order rows with the same low lie together, so the first row with another
        // low ends the search.
        if (l->GetInt() != low)
            return -1;
        const TCeDBProp* h = r.Find(kHigh);
        if (!h)
            return -7;
        if (h->GetInt() == high) {
            const TCeDBProp* i = r.Find(kId);
            if (!i)
                return -8;
            *id = i->GetInt();
            return 0;
        }
        if (!t.db().SeekNext())
            return -1;
    }
}

} // namespace

// Collects in t.ids the lines that have the point at either end: one pass in order of the low end,
// one in order of the high end.
int lines_at_point(LineTable& t, int32_t point) {
    if (t.db().GetRecordCount() == 0)
        return -4;
    t.ids.clear();
    for (int order : {kByLow, kByHigh}) {
        WORD end = order == kByLow ? kLow : kHigh;
        // A point can be the low end of no line and still the high end of some, so a miss here
        // only skips this pass.
        if (t.reopen(order) != 0 || !t.db().SeekValue(point, end))
            continue;
        do {
            TCeDBRecord r;
            if (!t.read(r))
                return -5;
            const TCeDBProp* e = r.Find(end);
            if (!e)
                return -6;
            if (e->GetInt() != point)
                break;
            const TCeDBProp* i = r.Find(kId);
            if (!i)
                return -7;
            // A line from the point to itself turns up in both passes and must be listed once.
            add_unique(t.ids, i->GetInt());
        } while (t.db().SeekNext());
    }
    return 0;
}

int delete_line(LineTable& t, int32_t id) {
    int rc = t.seek_by_id(id);
    if (rc == 0)
        rc = t.delete_current();
    t.changed = 1;
    return rc;
}

} // namespace geopane

using namespace geopane;

// On entry *id chooses the action: -1 adds a line, 0 updates the first line joining the two points
// or adds one if the lookup gives none, and another value updates that line or returns -1 if it
// cannot be found. After success *id holds the line's id.
GEOPANE_API int32_t MapdbLin_Put(int32_t* id, int32_t start, int32_t end, int32_t layer, int32_t lineType,
                                 int32_t width, int32_t pattern1, int32_t pattern2, int32_t pattern3,
                                 int32_t colour) {
    Store* s = store();
    if (!s || !id)
        return -2;
    LineTable& t = s->lines;
    globals().read_lines = true;
    LineValues v = values_of(start, end, {layer, lineType, width, pattern1, pattern2, pattern3, colour});
    MapRedraw* w = redraw_on() ? globals().window : nullptr;
    auto add = [&]() {
        int rc = add_line(t, v, id);
        if (rc == 0 && w)
            w->draw(*id);
        return rc;
    };
    if (*id == -1)
        return add();
    if (*id == 0) {
        int32_t found = 0;
        if (line_by_pair(t, start, end, &found) != 0)
            return add();
        *id = found;
    } else if (t.seek_by_id(*id) != 0) {
        return -1;
    }
    if (w) {
        w->erase(*id);
        // update_current writes to the row under the cursor, so the cursor is set again after the
        // window's erase.
        if (t.seek_by_id(*id) != 0)
            return -1;
    }
    int rc = update_current(t, v);
    if (rc == 0 && w)
        w->draw(*id);
    return rc;
}

GEOPANE_API int32_t MapdbLin_Sek(int32_t a, int32_t b, int32_t* count) {
    Store* s = store();
    *count = 0;
    if (!s)
        return -2;
    LineTable& t = s->lines;
    Globals& g = globals();
    g.read_lines = true;
    int32_t first = 0;
    if (int rc = line_by_pair(t, a, b, &first))
        return rc;
    // line_by_pair left the cursor on the first match, so the walk below starts there, still
    // ordered by the low end.
    g.line_search.clear();
    do {
        int32_t id = 0;
        MapLinRec rec{};
        if (read_current(t, &id, &rec) != 0)
            break;
        bool a_end = rec.start == a || rec.end == a;
        // For points 3 and 7, a row 3-5 is passed over because it touches 3, 3-7 is collected, and
        // a row 4-9 touches neither and ends the walk.
        if (a_end) {
            int32_t other = rec.start == a ? rec.end : rec.start;
            if (other == b)
                g.line_search.push_back(id);
        } else if (rec.start != b && rec.end != b) {
            break;
        }
    } while (t.db().SeekNext() && g.line_search.size() < kMaxFound);
    *count = static_cast<int32_t>(g.line_search.size());
    return 0;
}

// Copies the ids gathered by MapdbLin_Sek; the caller's array must hold the count that call
// reported, at most 200.
GEOPANE_API int32_t MapdbLin_SekLst(int32_t* ids) {
    if (!store())
        return -2;
    globals().read_lines = true;
    std::copy(globals().line_search.begin(), globals().line_search.end(), ids);
    return 0;
}

GEOPANE_API int32_t MapdbLin_Get(int32_t id, MapLinRec* rec) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_lines = true;
    if (int rc = s->lines.seek_by_id(id))
        return rc;
    return read_current(s->lines, nullptr, rec);
}

GEOPANE_API int32_t MapdbLin_Top() {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_lines = true;
    return walk_top(s->lines, s->lines.walk, read_current);
}

GEOPANE_API int32_t MapdbLin_Red(int32_t* id, MapLinRec* rec) {
    Store* s = store();
    if (!s)
        return -2;
    // Unlike MapdbLin_Top, this sets no read_lines itself but passes on what the earlier calls
    // left there; MapdbLin_Del leaves it false.
    return walk_red(s->lines, s->lines.walk, globals().read_lines, id, rec, read_current);
}

GEOPANE_API int32_t MapdbLin_Del(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_lines = false;
    // The erase comes first, while the row is still in the table.
    if (redraw_on())
        globals().window->erase(id);
    return delete_line(s->lines, id);
}

GEOPANE_API int32_t MapdbLin_GetCnt(int32_t* count) {
    Store* s = store();
    if (!s) {
        *count = 0;
        return -2;
    }
    return s->lines.count(*count);
}
