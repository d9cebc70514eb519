#pragma once
// Element ids and the packed decimal attribute words of map elements.

#include "libs/geopane/geopane.h"

#include <cstdint>

namespace geopane {

constexpr int32_t kKindFactor = 100000000;
constexpr int32_t kRowsPerElement = 10000;
// A multi-row element (polyline, figure) has its header and at most this many vertex rows.
constexpr int32_t kMaxVertices = 9998;
constexpr int32_t kMaxRowSerial = 9999;

constexpr int32_t kLineBase = 100000000;
constexpr int32_t kPolylineBase = 200000000;
constexpr int32_t kTextBase = 300000000;
constexpr int32_t kFigureBase = 900000000;

// The header row id of a multi-row element's serial, and the serial of any of its rows.
constexpr int32_t row_element_id(int32_t base, int32_t serial) {
    return base + serial * kRowsPerElement + 1;
}
constexpr bool is_header_row(int32_t row_id) {
    return row_id % kRowsPerElement == 1;
}
constexpr int32_t header_of_row(int32_t row_id) {
    return row_id / kRowsPerElement * kRowsPerElement + 1;
}

struct PointWord {
    int32_t zKnown, layer, mark, colour;
};
int32_t pack_point_word(int32_t zKnown, int32_t layer, int32_t mark, int32_t colour);
PointWord unpack_point_word(int32_t word);

struct LineWords {
    int32_t a, b;
};
// Word A with the reversed flag (lines) or without it (polylines), word B.
LineWords pack_line_words(const MapPlyAttr& attrs, bool with_reversed, bool reversed);
MapPlyAttr unpack_line_words(int32_t a, int32_t b, bool with_reversed);
bool line_reversed(int32_t a);

struct TextWord {
    int32_t flag, layer, aux, colour;
};
int32_t pack_text_word(int32_t flag, int32_t layer, int32_t aux, int32_t colour);
TextWord unpack_text_word(int32_t word);

} // namespace geopane
