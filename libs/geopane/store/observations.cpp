// Observation records: total-station and GNSS rows, addressed by their position in id order,
// each dated when written (or with the date and time given).

#include "libs/geopane/store/table_ops.h"

#include <array>

namespace geopane {
namespace {

// One stored value of a row, in the table's property order after the id.
struct Value {
    bool real = false;
    int32_t i = 0;
    double d = 0;
};
Value int_value(int32_t v) {
    return {false, v, 0};
}
Value real_value(double v) {
    return {true, 0, v};
}

// A row kind: its id property, its data properties (rewritten by a put), then date and time.
struct RowKind {
    // Property numbers in the table's database. data[i] belongs to the i-th value of the lists the
    // conversions below build and read, so the two orders must agree.
    WORD id;
    std::vector<WORD> data;
    WORD date, time;
    // Points to the flag in globals() that lets red go on: put, get and top raise it, del lowers
    // it, and red lowers it after the last row.
    bool* read_flag;
    MapTable& (*table)(Store&);
};

// The attribute takes the five low decimal digits of the packed word, so 99999 is the largest that
// fits; 100000 would spill into the digit above.
bool fits_attribute(int32_t a) {
    return a >= 0 && a < 100000;
}

// Total-station rows.
std::vector<Value> hvd_values(const HvdRec& r) {
    // Only the low byte of kind is looked at; any value in it but 1 is stored as 0.
    bool sighting = static_cast<int8_t>(r.kind & 0xFF) == 1;
    // Three facts share one word in decimal places: a sighting with a distance and attribute 42
    // gives 1000000 + 100000 + 42 = 1100042.
    int32_t word = (sighting ? 1000000 : 0) + (r.hasDistance != 0 ? 100000 : 0) + r.attribute;
    return {int_value(r.instrumentPoint), int_value(word),
            int_value(r.targetPoint),     real_value(r.horizontal),
            real_value(r.vertical),       real_value(r.distance),
            real_value(r.targetHeight),   real_value(r.instrumentHeight)};
}

// Undoes hvd_values, index for index. 1100042 splits into 1100042 / 1000000 = 1 for the kind,
// 100042 / 100000 = 1 for the distance flag and 42 for the attribute.
HvdRec hvd_record(const std::vector<Value>& v) {
    HvdRec r{};
    r.instrumentPoint = v[0].i;
    int32_t word = v[1].i;
    r.kind = word / 1000000 == 1 ? 1 : 0;
    r.hasDistance = (word % 1000000) / 100000 == 1 ? 1 : 0;
    r.attribute = word % 100000;
    r.targetPoint = v[2].i;
    r.horizontal = v[3].d;
    r.vertical = v[4].d;
    r.distance = v[5].d;
    r.targetHeight = v[6].d;
    r.instrumentHeight = v[7].d;
    return r;
}

// GNSS rows.
bool gps_fits(const GpsRec& r) {
    // The packed word must hold all three: method x 1000000 stays inside 32 bits.
    return r.method >= 0 && r.method <= 2146 && r.fixState >= 0 && r.fixState <= 9 &&
           fits_attribute(r.attribute);
}

// Packs by decimal places as hvd_values does: method 2, fixState 4 and attribute 17 give 2400017.
// gps_fits must have passed first; its limits keep the sum at or below 2146999999.
std::vector<Value> gps_values(const GpsRec& r) {
    return {int_value(r.method * 1000000 + r.fixState * 100000 + r.attribute),
            int_value(r.point),
            real_value(r.position[0]),
            real_value(r.position[1]),
            real_value(r.position[2]),
            real_value(r.antennaHeight)};
}

GpsRec gps_record(const std::vector<Value>& v) {
    GpsRec r{};
    int32_t word = v[0].i;
    r.method = word / 1000000;
    r.fixState = (word % 1000000) / 100000;
    r.attribute = word % 100000;
    r.point = v[1].i;
    for (int k = 0; k < 3; ++k)
        r.position[k] = v[2 + k].d;
    r.antennaHeight = v[5].d;
    return r;
}

const RowKind& hvd_kind() {
    static const RowKind k{141,
                           {142, 143, 144, 145, 146, 147, 148, 149},
                           150,
                           151,
                           &globals().read_hvd,
                           [](Store& s) -> MapTable& { return s.hvd; }};
    return k;
}

const RowKind& gps_kind() {
    static const RowKind k{
        201, {202, 203, 204, 205, 206, 207}, 208, 209, &globals().read_gps, [](Store& s) -> MapTable& {
            return s.gps;
        }};
    return k;
}

TCeDBProp prop_of(const Value& v, WORD number) {
    return v.real ? TCeDBProp::Real(v.d, number) : TCeDBProp::Int(v.i, number);
}

int append_row(MapTable& t, const RowKind& k, const std::vector<Value>& values, const MapTimeRec& time) {
    if (!t.is_open())
        return -1;
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(t.next_serial, k.id));
    for (size_t i = 0; i < values.size(); ++i)
        r.Append(prop_of(values[i], k.data[i]));
    r.Append(TCeDBProp::Int(pack_date(time), k.date));
    r.Append(TCeDBProp::Int(pack_time(time), k.time));
    if (!t.db().WriteRecord(r, 0))
        return -1;
    ++t.next_serial;
    return 0;
}

// Positions count from 0 in the order the table is open in, which has to be by id for them to mean
// what callers expect.
bool seek_position(MapTable& t, int32_t position) {
    return position >= 0 && t.db().Seek(position, false) != 0;
}

// Changes the row at a position and leaves its id alone. The database sees the new values only in
// the final write, so a missing property leaves the stored row as it was. The code names that
// property: with the eight total-station values, -5 to -12 for data, -13 for the date and -14 for
// the time.
int rewrite_row(MapTable& t, const RowKind& k, int32_t position, const std::vector<Value>& values,
                const MapTimeRec* time) {
    if (!t.is_open())
        return -2;
    if (!seek_position(t, position))
        return -3;
    TCeDBRecord r;
    if (!t.read(r))
        return -4;
    for (size_t i = 0; i < values.size(); ++i) {
        TCeDBProp* p = r.Find(k.data[i]);
        if (!p)
            return -5 - static_cast<int>(i);
        *p = prop_of(values[i], k.data[i]);
    }
    if (time) {
        const WORD numbers[] = {k.date, k.time};
        const int32_t words[] = {pack_date(*time), pack_time(*time)};
        for (int i = 0; i < 2; ++i) {
            TCeDBProp* p = r.Find(numbers[i]);
            if (!p)
                return -5 - static_cast<int>(values.size()) - i;
            p->SetInt(words[i]);
        }
    }
    return t.db().WriteRecord(r, 1) ? 0 : -1;
}

// Reads the row under the cursor; moving on is left to the caller. -3 - i says that data property
// i is missing: with the six GNSS values that is -3 to -8, then -9 for the date and -10 for the
// time.
int read_row(MapTable& t, const RowKind& k, std::vector<Value>& values, MapTimeRec* time) {
    if (!t.is_open())
        return -2;
    TCeDBRecord& r = t.scratch();
    if (!t.read(r))
        return -1;
    values.clear();
    for (size_t i = 0; i < k.data.size(); ++i) {
        const TCeDBProp* p = r.Find(k.data[i]);
        if (!p)
            return -3 - static_cast<int>(i);
        values.push_back(p->type_index() == TCeDBProp::kReal ? real_value(p->GetReal())
                                                             : int_value(p->GetInt()));
    }
    // Both are required, even when the caller wants no time.
    const TCeDBProp* date = r.Find(k.date);
    if (!date)
        return -3 - static_cast<int>(k.data.size());
    const TCeDBProp* clock = r.Find(k.time);
    if (!clock)
        return -4 - static_cast<int>(k.data.size());
    if (time)
        *time = unpack_date_time(date->GetInt(), clock->GetInt());
    return 0;
}

// A negative position adds a row, any other rewrites the row there. A missing time means now for a
// new row, but for a rewrite it means the stored date and time stay.
int put(const RowKind& k, int32_t position, const std::vector<Value>& values, const MapTimeRec* time) {
    Store* s = store();
    if (!s)
        return -2;
    *k.read_flag = true;
    MapTable& t = k.table(*s);
    if (position < 0)
        return append_row(t, k, values, time ? *time : local_now());
    return rewrite_row(t, k, position, values, time);
}

// The cursor stays on the row found and the flag is up, so a following red starts with this same
// row.
int get(const RowKind& k, int32_t position, std::vector<Value>& values, MapTimeRec* time) {
    Store* s = store();
    if (!s)
        return -2;
    *k.read_flag = true;
    MapTable& t = k.table(*s);
    if (!t.is_open())
        return -2;
    if (!seek_position(t, position))
        return -1;
    return read_row(t, k, values, time);
}

int top(const RowKind& k) {
    Store* s = store();
    if (!s)
        return -2;
    *k.read_flag = true;
    MapTable& t = k.table(*s);
    // open can answer with an error although the table is open, when the last id cannot be read
    // for the next serial. Such a table can still be walked, so is_open decides.
    if (!t.is_open() && t.open() != 0 && !t.is_open())
        return -2;
    return t.top(0);
}

// Gives the row under the cursor and then steps on. When there is no next row the flag drops, so
// after a top on three rows three calls succeed and the fourth returns -1. A failed read does not
// end the walk.
int red(const RowKind& k, std::vector<Value>& values, MapTimeRec* time) {
    Store* s = store();
    if (!s)
        return -2;
    if (!*k.read_flag)
        return -1;
    MapTable& t = k.table(*s);
    if (int rc = read_row(t, k, values, time))
        return rc;
    if (t.next() != 0)
        *k.read_flag = false;
    return 0;
}

// Deleting shifts the positions behind it: after position 2 goes, the former 3 is the new 2. The
// lowered flag makes red return -1 until put, get or top raises it.
int del(const RowKind& k, int32_t position) {
    Store* s = store();
    if (!s)
        return -2;
    *k.read_flag = false;
    MapTable& t = k.table(*s);
    if (!t.is_open() || !seek_position(t, position))
        return -1;
    return t.delete_current() == 0 ? 0 : -2;
}

int count(const RowKind& k, int32_t* n) {
    Store* s = store();
    if (!s) {
        *n = 0;
        return -2;
    }
    return k.table(*s).count(*n);
}

MapTimeRec ignored_time;

} // namespace
} // namespace geopane

using namespace geopane;

// Checked before the packing: attribute 100000 with no distance would read back as attribute 0
// with a distance.
GEOPANE_API int32_t MapdbHvd_Put(int32_t position, HvdRec rec) {
    if (!fits_attribute(rec.attribute))
        return kRefused;
    return put(hvd_kind(), position, hvd_values(rec), nullptr);
}

GEOPANE_API int32_t MapdbHvd_PutTim(int32_t position, HvdRec rec, MapTimeRec time) {
    if (!fits_attribute(rec.attribute))
        return kRefused;
    return put(hvd_kind(), position, hvd_values(rec), &time);
}

GEOPANE_API int32_t MapdbHvd_Get(int32_t position, HvdRec* rec, MapTimeRec* time) {
    std::vector<Value> v;
    return read_answer(get(hvd_kind(), position, v, time ? time : &ignored_time), v, rec, hvd_record);
}

GEOPANE_API int32_t MapdbHvd_Top() {
    return top(hvd_kind());
}

GEOPANE_API int32_t MapdbHvd_Red(HvdRec* rec, MapTimeRec* time) {
    std::vector<Value> v;
    return read_answer(red(hvd_kind(), v, time ? time : &ignored_time), v, rec, hvd_record);
}

GEOPANE_API int32_t MapdbHvd_Del(int32_t position) {
    return del(hvd_kind(), position);
}

GEOPANE_API int32_t MapdbHvd_GetCnt(int32_t* n) {
    return count(hvd_kind(), n);
}

GEOPANE_API int32_t MapdbGps_Put(int32_t position, GpsRec rec) {
    if (!gps_fits(rec))
        return kRefused;
    return put(gps_kind(), position, gps_values(rec), nullptr);
}

GEOPANE_API int32_t MapdbGps_PutTim(int32_t position, GpsRec rec, MapTimeRec time) {
    if (!gps_fits(rec))
        return kRefused;
    return put(gps_kind(), position, gps_values(rec), &time);
}

GEOPANE_API int32_t MapdbGps_Get(int32_t position, GpsRec* rec, MapTimeRec* time) {
    std::vector<Value> v;
    return read_answer(get(gps_kind(), position, v, time ? time : &ignored_time), v, rec, gps_record);
}

GEOPANE_API int32_t MapdbGps_Top() {
    return top(gps_kind());
}

GEOPANE_API int32_t MapdbGps_Red(GpsRec* rec, MapTimeRec* time) {
    std::vector<Value> v;
    return read_answer(red(gps_kind(), v, time ? time : &ignored_time), v, rec, gps_record);
}

GEOPANE_API int32_t MapdbGps_Del(int32_t position) {
    return del(gps_kind(), position);
}

GEOPANE_API int32_t MapdbGps_GetCnt(int32_t* n) {
    return count(gps_kind(), n);
}
