/*
 * Packs small attribute numbers into decimal digit groups of one int32 and takes them apart again
 * with division and remainder. A pack function and its unpack must use the same factors. Nothing
 * here checks ranges, so a field wider than its digits spills into the next one.
 */
#include "libs/geopane/store/element_ids.h"

namespace geopane {

// Layer and colour have two digits, mark three: 1, 12, 5, 7 gives 11200507.
int32_t pack_point_word(int32_t zKnown, int32_t layer, int32_t mark, int32_t colour) {
    return (zKnown ? 1 : 0) * 10000000 + layer * 100000 + mark * 100 + colour;
}

PointWord unpack_point_word(int32_t word) {
    int32_t r = word % 10000000;
    return {word / 10000000 == 1 ? 1 : 0, r / 100000, (r % 100000) / 100, r % 100};
}

LineWords pack_line_words(const MapPlyAttr& a, bool with_reversed, bool reversed) {
    int32_t word_a = a.layer * 10000 + a.lineType * 100 + a.width;
    if (with_reversed && reversed)
        word_a += 1000000;
    return {word_a, a.pattern1 * 1000000 + a.pattern2 * 10000 + a.pattern3 * 100 + a.colour};
}

MapPlyAttr unpack_line_words(int32_t a, int32_t b, bool with_reversed) {
    MapPlyAttr out{};
    // Word 1120302 is reversed, layer 12, type 3, width 2; the remainder drops the flag, which
    // polyline words lack.
    out.layer = with_reversed ? (a % 1000000) / 10000 : a / 10000;
    out.lineType = (a % 10000) / 100;
    out.width = a % 100;
    out.pattern1 = b / 1000000;
    out.pattern2 = (b % 1000000) / 10000;
    out.pattern3 = (b % 10000) / 100;
    out.colour = b % 100;
    return out;
}

bool line_reversed(int32_t a) {
    return a / 1000000 == 1;
}

int32_t pack_text_word(int32_t flag, int32_t layer, int32_t aux, int32_t colour) {
    return (flag ? 1 : 0) * 10000000 + layer * 10000 + aux * 100 + colour;
}

TextWord unpack_text_word(int32_t word) {
    int32_t r = word % 10000000;
    return {word / 10000000 == 1 ? 1 : 0, r / 10000, (r % 10000) / 100, r % 100};
}

} // namespace geopane

GEOPANE_API int32_t Mapdb_IdKnd(int32_t id) {
    return id <= 0 ? -1 : id / geopane::kKindFactor;
}
