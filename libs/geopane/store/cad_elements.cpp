// CAD points and CAD lines: one row each, addressed by id, with their exports.

#include "libs/geopane/store/cad_ops.h"
#include "libs/geopane/store/table_ops.h"

namespace geopane {
namespace {

constexpr int32_t kCadPointBase = 500000000;
constexpr int32_t kCadLineBase = 600000000;

// Range test for one decimal field of a packed word. A value outside it would spill into the
// neighbouring fields and could not be unpacked again.
bool field(int32_t v, int32_t limit) {
    return v >= 0 && v < limit;
}

// A single-row kind: its id property, its data properties (doubles first), the codes of a
// rewrite that misses each of them, and its flag of sequential reading.
struct SingleKind {
    int32_t base;
    WORD id;
    std::vector<WORD> reals;
    std::vector<WORD> ints;
    // Indexed by position across both lists, doubles first, so it needs as many entries as reals
    // and ints together.
    std::vector<int> rewrite_codes;
    // Set by put, get and top, cleared by del, and handed to walk_red when the sequential read
    // goes on.
    bool* read_flag;
    CadTable& (*table)(Store&);
    bool reopen_in_order; // lines reopen their id order, points only reopen
};

// Built on the first call and shared from then on. The code for the missing packed word is -9 on a
// rewrite, while read_current answers -6 for the same property.
const SingleKind& point_kind() {
    static const SingleKind k{kCadPointBase,
                              155,
                              {156, 157},
                              {158},
                              {-4, -5, -9},
                              &globals().read_cad_points,
                              [](Store& s) -> CadTable& { return s.cad_points; },
                              false};
    return k;
}

const SingleKind& line_kind() {
    static const SingleKind k{kCadLineBase,
                              161,
                              {162, 163, 164, 165},
                              {166, 167},
                              {-4, -5, -6, -7, -8, -9},
                              &globals().read_cad_lines,
                              [](Store& s) -> CadTable& { return s.cad_lines; },
                              true};
    return k;
}

// Values in the order of the kind's property lists: reals[i] belongs to k.reals[i] and ints[i] to
// k.ints[i]. The loops below index both by the same i, so the sizes must agree.
struct Values {
    std::vector<double> reals;
    std::vector<int32_t> ints;
};

// Makes the record with this id current. Points open their table here when needed, and fail with
// -2 only if it is still closed afterwards, whatever open answered. Lines leave all of this to
// seek_by_id.
int seek_id(CadTable& t, const SingleKind& k, int32_t id) {
    if (!k.reopen_in_order) {
        if (!t.is_open() && t.open() != 0 && !t.is_open())
            return -2;
    }
    return t.seek_by_id(id);
}

// Writes a new row: id first, then doubles, then integers. A closed table and a failed write both
// answer -1. The id, the changed flag and the serial are touched only after the write succeeded,
// so a failure uses up no number.
int append(CadTable& t, const SingleKind& k, const Values& v, int32_t* id) {
    if (!t.is_open())
        return -1;
    int32_t new_id = k.base + t.next_serial;
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(new_id, k.id));
    for (size_t i = 0; i < v.reals.size(); ++i)
        r.Append(TCeDBProp::Real(v.reals[i], k.reals[i]));
    for (size_t i = 0; i < v.ints.size(); ++i)
        r.Append(TCeDBProp::Int(v.ints[i], k.ints[i]));
    if (!t.db().WriteRecord(r, 0))
        return -1;
    *id = new_id;
    t.changed = 1;
    ++t.next_serial;
    return 0;
}

// Overwrites the values of the current record, so the caller must have sought it. The record is
// read whole first, which keeps its id property and any property the kind does not list.
int rewrite_current(CadTable& t, const SingleKind& k, const Values& v) {
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    // Runs on through both loops to pick the code of the missing property: a line without 166 has
    // passed four doubles, so n is 4 and the answer is -8.
    size_t n = 0;
    for (size_t i = 0; i < v.reals.size(); ++i, ++n) {
        TCeDBProp* p = r.Find(k.reals[i]);
        if (!p)
            return k.rewrite_codes[n];
        *p = TCeDBProp::Real(v.reals[i], k.reals[i]);
    }
    for (size_t i = 0; i < v.ints.size(); ++i, ++n) {
        TCeDBProp* p = r.Find(k.ints[i]);
        if (!p)
            return k.rewrite_codes[n];
        *p = TCeDBProp::Int(v.ints[i], k.ints[i]);
    }
    // Set before the write, so the extent is scanned anew even if the write fails.
    t.changed = 1;
    return t.db().WriteRecord(r, 1) ? 0 : -1;
}

// Decodes the current record into v. The code starts at -4 and drops by one per property read, so
// a point lacking 157 answers -5. On failure v may be partly filled and must not be used.
int read_current(CadTable& t, const SingleKind& k, int32_t* id, Values& v) {
    if (!t.is_open())
        return -2;
    // The table's shared scratch record is refilled on each read, which spares a walk new
    // allocations.
    TCeDBRecord& r = t.scratch();
    if (!t.read(r))
        return -1;
    const TCeDBProp* p = r.Find(k.id);
    if (!p)
        return -3;
    if (id)
        *id = p->GetInt();
    int code = -4;
    v.reals.clear();
    v.ints.clear();
    for (WORD n : k.reals) {
        if (!(p = r.Find(n)))
            return code;
        v.reals.push_back(p->GetReal());
        --code;
    }
    for (WORD n : k.ints) {
        if (!(p = r.Find(n)))
            return code;
        v.ints.push_back(p->GetInt());
        --code;
    }
    return 0;
}

// A positive *id rewrites that element. Zero or a negative one appends a new element and returns
// its id through the same pointer.
int put(const SingleKind& k, int32_t* id, const Values& v) {
    Store* s = store();
    if (!s || !id)
        return -2;
    CadTable& t = k.table(*s);
    *k.read_flag = true;
    MapRedraw* w = redraw_on() ? globals().window : nullptr;
    int rc;
    if (*id > 0) {
        if (seek_id(t, k, *id) != 0)
            return -1;
        if (w) {
            w->erase(*id);
            // The rewrite acts on the table's current record, so the element is sought again in
            // case the erase moved the place.
            if (seek_id(t, k, *id) != 0)
                return -1;
        }
        rc = rewrite_current(t, k, v);
    } else {
        rc = append(t, k, v, id);
    }
    // Drawn after the write, so that the window shows the stored values. For a new element *id was
    // filled in by append.
    if (rc == 0 && w)
        w->draw(*id);
    return rc;
}

int get(const SingleKind& k, int32_t id, Values& v) {
    Store* s = store();
    if (!s)
        return -2;
    *k.read_flag = true;
    CadTable& t = k.table(*s);
    if (int rc = seek_id(t, k, id))
        return rc;
    return read_current(t, k, nullptr, v);
}

// Goes to the start of the table for a sequential read, opening a closed point table first as
// seek_id does.
int top(const SingleKind& k) {
    Store* s = store();
    if (!s)
        return -2;
    *k.read_flag = true;
    CadTable& t = k.table(*s);
    if (!k.reopen_in_order && !t.is_open() && t.open() != 0 && !t.is_open())
        return -2;
    return t.top(0);
}

// The current record decoded into its export record.
template <class Rec>
int decode(CadTable& t, const SingleKind& k, int32_t* id, Rec* rec, Rec (*make)(const Values&)) {
    Values v;
    return read_answer(read_current(t, k, id, v), v, rec, make);
}

template <class Rec>
int32_t walk_top_of(const SingleKind& k, WalkCache<Rec> CadTable::*cache, Rec (*make)(const Values&)) {
    int rc = top(k);
    if (rc == 0) {
        // No null check is needed on the store: top answers 0 only when there is one. The walk
        // cache starts only from a table that was positioned successfully.
        CadTable& t = k.table(*store());
        (t.*cache).start(t, [&](MapTable&, int32_t* id, Rec* rec) { return decode(t, k, id, rec, make); });
    }
    return rc;
}

template <class Rec>
int32_t walk_red_of(const SingleKind& k, WalkCache<Rec> CadTable::*cache, int32_t* id, Rec* rec,
                    Rec (*make)(const Values&)) {
    Store* s = store();
    if (!s)
        return -2;
    CadTable& t = k.table(*s);
    // The decoder given here matches the one walk_top_of started the cache with, so cached and
    // freshly read rows come out alike.
    return walk_red(t, t.*cache, *k.read_flag, id, rec,
                    [&](CadTable& table, int32_t* i, Rec* r) { return decode(table, k, i, r, make); });
}

int del(const SingleKind& k, int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    *k.read_flag = false;
    CadTable& t = k.table(*s);
    // Marked before the seek, so an id that is not found also causes the extent to be scanned
    // anew.
    t.changed = 1;
    if (int rc = seek_id(t, k, id))
        return rc;
    if (redraw_on())
        globals().window->erase(id);
    // delete_current removes whatever record is current, so the place is restored after the erase.
    // If that fails, nothing is deleted.
    if (redraw_on() && seek_id(t, k, id) != 0)
        return -1;
    return t.delete_current();
}

// Without a store n is still set to 0, so the caller's pointer must be valid in that case too.
int count(const SingleKind& k, int32_t* n) {
    Store* s = store();
    if (!s) {
        *n = 0;
        return -2;
    }
    return k.table(*s).count(*n);
}

// False when layer, mark or colour does not fit its field; v is then left as it was.
bool point_values(const CadPntRec& r, Values& v) {
    int32_t word = 0;
    if (!cad_point_word(r, word))
        return false;
    v = {{r.x, r.y}, {word}};
    return true;
}

// Reverses cad_point_word: 1234506 gives layer 12, mark 345 (34506 / 100) and colour 6.
CadPntRec point_record(const Values& v) {
    CadPntRec r{};
    r.x = v.reals[0];
    r.y = v.reals[1];
    r.layer = v.ints[0] / 100000;
    r.mark = (v.ints[0] % 100000) / 100;
    r.colour = v.ints[0] % 100;
    return r;
}

bool line_values(const CadLinRec& r, Values& v) {
    int32_t a = 0, b = 0;
    if (!cad_line_words(r.layer, r.lineType, r.width, r.pattern1, r.pattern2, r.pattern3, r.colour, a, b))
        return false;
    v = {{r.x1, r.y1, r.x2, r.y2}, {a, b}};
    return true;
}

// Reverses cad_line_words, with the first integer holding layer, type and width and the second the
// patterns and colour.
CadLinRec line_record(const Values& v) {
    CadLinRec r{};
    r.x1 = v.reals[0];
    r.y1 = v.reals[1];
    r.x2 = v.reals[2];
    r.y2 = v.reals[3];
    int32_t a = v.ints[0], b = v.ints[1];
    r.layer = a / 10000;
    r.lineType = (a % 10000) / 100;
    r.width = a % 100;
    r.pattern1 = b / 1000000;
    r.pattern2 = (b % 1000000) / 10000;
    r.pattern3 = (b % 10000) / 100;
    r.colour = b % 100;
    return r;
}

} // namespace

// Two digits of layer, three of mark, two of colour. The largest word is 9999999, well inside
// int32_t.
bool cad_point_word(const CadPntRec& r, int32_t& word) {
    if (!field(r.layer, 100) || !field(r.mark, 1000) || !field(r.colour, 100))
        return false;
    word = r.layer * 100000 + r.mark * 100 + r.colour;
    return true;
}

// Packs seven two-digit values into two words. Layer 3, type 12, width 5 give a = 31205; patterns
// 1, 2, 3 and colour 4 give b = 1020304. The first word stays below 1000000, and CAD polylines use
// that next digit for their closed flag.
bool cad_line_words(int32_t layer, int32_t lineType, int32_t width, int32_t pattern1, int32_t pattern2,
                    int32_t pattern3, int32_t colour, int32_t& a, int32_t& b) {
    for (int32_t v : {layer, lineType, width, pattern1, pattern2, pattern3, colour})
        if (!field(v, 100))
            return false;
    a = layer * 10000 + lineType * 100 + width;
    b = pattern1 * 1000000 + pattern2 * 10000 + pattern3 * 100 + colour;
    return true;
}

} // namespace geopane

using namespace geopane;

GEOPANE_API int32_t MapdbCdPnt_Put(int32_t* id, CadPntRec rec) {
    Values v;
    // Values that do not fit are refused before the store is looked up, so a refusal leaves the
    // table and *id unchanged.
    if (!point_values(rec, v))
        return kRefused;
    return put(point_kind(), id, v);
}

GEOPANE_API int32_t MapdbCdPnt_Get(int32_t id, CadPntRec* rec) {
    Values v;
    return read_answer(get(point_kind(), id, v), v, rec, point_record);
}

GEOPANE_API int32_t MapdbCdPnt_Top() {
    return walk_top_of(point_kind(), &CadTable::point_walk, point_record);
}

GEOPANE_API int32_t MapdbCdPnt_Red(int32_t* id, CadPntRec* rec) {
    return walk_red_of(point_kind(), &CadTable::point_walk, id, rec, point_record);
}

GEOPANE_API int32_t MapdbCdPnt_Del(int32_t id) {
    return del(point_kind(), id);
}

GEOPANE_API int32_t MapdbCdPnt_GetCnt(int32_t* n) {
    return count(point_kind(), n);
}

GEOPANE_API int32_t MapdbCdLin_Put(int32_t* id, CadLinRec rec) {
    Values v;
    if (!line_values(rec, v))
        return kRefused;
    return put(line_kind(), id, v);
}

GEOPANE_API int32_t MapdbCdLin_Get(int32_t id, CadLinRec* rec) {
    Values v;
    return read_answer(get(line_kind(), id, v), v, rec, line_record);
}

GEOPANE_API int32_t MapdbCdLin_Top() {
    return walk_top_of(line_kind(), &CadTable::line_walk, line_record);
}

GEOPANE_API int32_t MapdbCdLin_Red(int32_t* id, CadLinRec* rec) {
    return walk_red_of(line_kind(), &CadTable::line_walk, id, rec, line_record);
}

GEOPANE_API int32_t MapdbCdLin_Del(int32_t id) {
    return del(line_kind(), id);
}

GEOPANE_API int32_t MapdbCdLin_GetCnt(int32_t* n) {
    return count(line_kind(), n);
}
