#pragma once
// The in-memory index of the coordinate list: number and flags of every record, and how many
// records in use carry each point number. A number counts as in use (its mark is set) while
// any record carries it, so deleting one of two records with the same number keeps the mark.

#include "libs/pointstore/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace olza::pointstore {

inline constexpr int kMaxPointNumber = 99999;
inline constexpr int kMarkedNumbers = 10000; // only numbers 1..9999 are offered by JZaNewNo

struct PointIndex {
    std::array<int32_t, kRecords> number{}; // 0 for a free record
    std::array<uint8_t, kRecords> flags{};
    // The ZXYZ and ZAVD indexes of every record, free ones too (a reused slot keeps them).
    std::array<int32_t, kRecords> xyz{};
    std::array<int32_t, kRecords> avd{};
    std::array<uint16_t, kMaxPointNumber + 1> uses{};
    int free_from = 1; // every number below it is in use, so a search for a free one starts here
    // How many records (free ones too) name each ZXYZ and ZAVD index, for secondary_named.
    std::unordered_map<int32_t, int> xyz_names{{0, kRecords}};
    std::unordered_map<int32_t, int> avd_names{{0, kRecords}};
    // The ZXYZ records (0..9999) no record names, a bit each: where new values may go.
    std::array<uint64_t, (kRecords + 63) / 64> unnamed_xyz{};
    int count = 0;
    int z_write = 1; // writing Z is allowed while 1; a refused overwrite sets it otherwise
    std::u16string legacy_file;
    std::u16string info_file;
    std::u16string xyz_file;
    std::u16string avd_file;
    bool loaded = false; // false while ZDAT.DAT could not be read: nothing is written then
};

PointIndex& points();

void index_clear();
// Enters a record (in use or not) at its index, replacing what the index held there.
void index_set(int record, const PointRec& rec);
bool valid_point_number(int number);
bool valid_point_record(int record);
bool point_in_use(int record);
// Whether a record other than `record` names the ZXYZ (or ZAVD) record `index`: in a damaged
// list a write for one point through it would change another's values.
bool secondary_named(int32_t index, int record, bool xyz);
// The first ZXYZ record from `from` on that no record names; -1 when there is none.
int32_t next_unnamed_xyz(int32_t from);

} // namespace olza::pointstore
