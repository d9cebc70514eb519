/*
 * Keeps the lookup tables of the coordinate list in step with its records: number uses, the count
 * of points, and which secondary records are named. index_clear() sets a state in which every
 * record is free and names -1, and index_set() then moves one record at a time from its old
 * contents to its new ones. The queries rely on those counts, so the arrays must not be changed
 * apart from them.
 */
#include "libs/pointstore/point_index.h"

#include <algorithm>
#include <bit>

namespace olza::pointstore {

PointIndex& points() {
    static PointIndex p;
    return p;
}

namespace {

using SlotBits = decltype(PointIndex::unnamed_xyz);

// Indexes outside the table, such as the -1 of a record without coordinates, have no bit and are
// passed over. Slot 70 is bit 6 of word 1.
void set_bit(SlotBits& bits, int32_t slot, bool on) {
    if (!secondary_index_valid(slot))
        return;
    const uint64_t mask = uint64_t{1} << (slot % 64);
    auto& word = bits[static_cast<size_t>(slot / 64)];
    word = on ? word | mask : word & ~mask;
}

// One record that named `from` names `to` now; `unnamed` (the ZXYZ table's) follows.
void rename_secondary(std::unordered_map<int32_t, int>& names, int32_t from, int32_t to,
                      SlotBits* unnamed = nullptr) {
    if (from == to)
        return;
    if (auto it = names.find(from); it != names.end() && --it->second == 0) {
        names.erase(it);
        if (unnamed)
            set_bit(*unnamed, from, true);
    }
    if (++names[to] == 1 && unnamed)
        set_bit(*unnamed, to, false);
}

} // namespace

void index_clear() {
    PointIndex& p = points();
    p.number.fill(0);
    p.flags.fill(0);
    p.xyz.fill(-1);
    p.avd.fill(-1);
    // Must agree with the -1 filled in above: each record's first index_set() takes one off this
    // count.
    p.xyz_names = {{-1, kRecords}};
    p.avd_names = {{-1, kRecords}};
    p.unnamed_xyz.fill(~uint64_t{0});
    // Bits past the last record stay clear, or a search would return a record that does not exist.
    // For 10,000 records the last word keeps 16 bits.
    if (kRecords % 64 != 0)
        p.unnamed_xyz.back() = (uint64_t{1} << (kRecords % 64)) - 1;
    p.uses.fill(0);
    p.free_from = 1;
    p.count = 0;
}

bool valid_point_number(int number) {
    return number >= 1 && number <= kMaxPointNumber;
}

bool valid_point_record(int record) {
    return record >= 0 && record < kRecords;
}

bool point_in_use(int record) {
    return valid_point_record(record) && (points().flags[static_cast<size_t>(record)] & kInUse);
}

// The record must be valid, as it is not checked here. What it held is withdrawn before the new
// contents are entered, so setting it twice counts it once.
void index_set(int record, const PointRec& rec) {
    PointIndex& p = points();
    auto at = static_cast<size_t>(record);
    if (p.flags[at] & kInUse) {
        --p.count;
        // If two records carry number 12, freeing one leaves a use and free_from alone; freeing
        // the second lowers free_from to 12 if it was higher.
        if (const int32_t n = p.number[at]; valid_point_number(n) && --p.uses[static_cast<size_t>(n)] == 0)
            p.free_from = std::min(p.free_from, n);
    }
    bool in_use = rec.flags & kInUse;
    rename_secondary(p.xyz_names, p.xyz[at], rec.xyz, &p.unnamed_xyz);
    rename_secondary(p.avd_names, p.avd[at], rec.avd);
    p.xyz[at] = rec.xyz;
    p.avd[at] = rec.avd;
    p.flags[at] = in_use ? static_cast<uint8_t>(rec.flags & 0xFF) : 0;
    p.number[at] = in_use ? rec.number : 0;
    if (in_use) {
        ++p.count;
        if (valid_point_number(rec.number))
            ++p.uses[static_cast<size_t>(rec.number)];
    }
}

} // namespace olza::pointstore

namespace olza::pointstore {

bool secondary_named(int32_t index, int record, bool xyz) {
    const PointIndex& p = points();
    const auto& names = xyz ? p.xyz_names : p.avd_names;
    auto it = names.find(index);
    int count = it == names.end() ? 0 : it->second;
    // The record's own naming does not count; with -1 as `record`, nothing is taken off.
    if (valid_point_record(record) && (xyz ? p.xyz : p.avd)[static_cast<size_t>(record)] == index)
        --count;
    return count > 0;
}

int32_t next_unnamed_xyz(int32_t from) {
    const auto& bits = points().unnamed_xyz;
    const size_t start = static_cast<size_t>(std::max(from, 0));
    for (size_t word = start / 64; word < bits.size(); ++word) {
        uint64_t w = bits[word];
        // Masks the bits before the start in the first word only: from 70, the low 6 bits of word
        // 1.
        if (word == start / 64)
            w &= ~uint64_t{0} << (start % 64);
        if (w != 0)
            return static_cast<int32_t>(word * 64 + static_cast<size_t>(std::countr_zero(w)));
    }
    return -1;
}

} // namespace olza::pointstore
