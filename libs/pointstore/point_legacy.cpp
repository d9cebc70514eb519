/*
 * Converts the legacy point file into the current record table, writes it out and fills the
 * in-memory index from it. The index is cleared first, and is filled and marked loaded only once
 * the new file is written, so a failure returns -1 with an empty index that permits no writes.
 */
#include "libs/pointstore/point_legacy.h"

#include "libs/pointstore/boxes.h"
#include "libs/pointstore/point_index.h"
#include "libs/pointstore/point_names.h"
#include "libs/pointstore/record_file.h"
#include "libs/pointstore/store_file.h"

#include <algorithm>

namespace olza::pointstore {

int convert_legacy_points() {
    PointIndex& p = points();
    index_clear();
    p.loaded = false;
    std::vector<LegacyPointRec> legacy(kLegacyRecords);
    size_t got = 0;
    {
        StoreFile in = StoreFile::open(p.legacy_file, StoreFile::Mode::read);
        if (!in || !in.read_at(0, legacy.data(), legacy.size() * sizeof(LegacyPointRec), &got))
            return -1;
    }
    std::vector<PointRec> table = empty_point_table();
    // Only whole records are converted: an incomplete last one is dropped, and table entries
    // beyond those read stay empty.
    size_t readable = got / sizeof(LegacyPointRec);
    for (size_t i = 0; i < readable; ++i) {
        const LegacyPointRec& old = legacy[i];
        PointRec& rec = table[i];
        rec.flags = old.flags;
        rec.number = old.number;
        // One character longer than the stored name, so that a name filling its field still ends
        // in a zero.
        char16_t name[kLegacyNameChars + 1] = {};
        std::copy(old.name, old.name + kLegacyNameChars, name);
        std::u16string padded = padded_name(name);
        std::copy(padded.begin(), padded.end(), rec.name);
        rec.xyz = old.xyz;
        rec.avd = old.avd;
    }
    if (!write_whole_file(p.info_file, table.data(), table.size() * sizeof(PointRec)))
        return -1;
    for (int i = 0; i < kRecords; ++i)
        index_set(i, table[static_cast<size_t>(i)]);
    p.loaded = true;
    show_app_box(u"座標ＤＢを拡張しました。", kIconInformation);
    return 0;
}

} // namespace olza::pointstore
