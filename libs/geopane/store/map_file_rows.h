#pragma once
// The rows of the element tables as the saved map file holds them: one fixed-size record per
// row, little-endian, and per block the conversion between a stored row and its record.

#include "libs/geopane/store/tables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace geopane::mapfile {

struct PointRow { // tag 1
    int32_t id, number;
    char16_t name[20];
    double x, y, z;
    int32_t word, source;
};
static_assert(sizeof(PointRow) == 80 && offsetof(PointRow, name) == 8 && offsetof(PointRow, x) == 48 &&
              offsetof(PointRow, z) == 64 && offsetof(PointRow, word) == 72 &&
              offsetof(PointRow, source) == 76);

struct LineRow { // tag 2
    int32_t id, low, high, a, b;
};
static_assert(sizeof(LineRow) == 20 && offsetof(LineRow, a) == 12);

struct PolylineRow { // tag 3
    int32_t id, a, b;
};
static_assert(sizeof(PolylineRow) == 12);

struct TextRow { // tag 4
    int32_t id;
    char16_t text[42];
    double x, y, size;
    int32_t word;
    uint8_t free[4];
};
static_assert(sizeof(TextRow) == 120 && offsetof(TextRow, text) == 4 && offsetof(TextRow, x) == 88 &&
              offsetof(TextRow, size) == 104 && offsetof(TextRow, word) == 112);

struct CadPointRow { // tag 6
    int32_t id;
    uint8_t free1[4];
    double x, y;
    int32_t word;
    uint8_t free2[4];
};
static_assert(sizeof(CadPointRow) == 32 && offsetof(CadPointRow, x) == 8 &&
              offsetof(CadPointRow, word) == 24);

struct CadLineRow { // tag 7
    int32_t id;
    uint8_t free[4];
    double x1, y1, x2, y2;
    int32_t a, b;
};
static_assert(sizeof(CadLineRow) == 48 && offsetof(CadLineRow, x1) == 8 && offsetof(CadLineRow, a) == 40 &&
              offsetof(CadLineRow, b) == 44);

struct CadPolylineRow { // tag 8: a header's two words or a vertex's coordinates
    int32_t id;
    uint8_t free[4];
    union {
        struct {
            int32_t a, b;
            uint8_t free[8];
        } header;
        struct {
            double x, y;
        } vertex;
    };
};
static_assert(sizeof(CadPolylineRow) == 24 && offsetof(CadPolylineRow, header) == 8 &&
              offsetof(CadPolylineRow, vertex) == 8);

struct HvdRow { // tag 5
    int32_t id, instrument, word, target;
    double values[5];
    int32_t date, time;
};
static_assert(sizeof(HvdRow) == 64 && offsetof(HvdRow, values) == 16 && offsetof(HvdRow, date) == 56);

struct GpsRow { // tag 12
    int32_t id, word, point;
    uint8_t free[4];
    double values[4];
    int32_t date, time;
};
static_assert(sizeof(GpsRow) == 56 && offsetof(GpsRow, values) == 16 && offsetof(GpsRow, date) == 48);

struct FigureRow { // tag 9
    int32_t id, word;
    union {
        int32_t value;
        char16_t text[42];
    };
    int32_t attribute;
};
static_assert(sizeof(FigureRow) == 96 && offsetof(FigureRow, text) == 8 &&
              offsetof(FigureRow, attribute) == 92);

struct DisplayRecord { // tag 10
    int32_t label_kind, text_size, mark_size, fixed_size, zero;
    int32_t layers[21];
};
static_assert(sizeof(DisplayRecord) == 104 && offsetof(DisplayRecord, layers) == 20);

struct ImageDescriptor { // tag 11
    char16_t path[256];
    int32_t column1, row1;
    double x1, y1;
    int32_t column2, row2;
    double x2, y2;
};
static_assert(sizeof(ImageDescriptor) == 560 && offsetof(ImageDescriptor, column1) == 512 &&
              offsetof(ImageDescriptor, x1) == 520 && offsetof(ImageDescriptor, column2) == 536 &&
              offsetof(ImageDescriptor, y2) == 552);

// One table block: its tag, record size and table, and the two conversions.
struct Block {
    int32_t tag;
    size_t size;
    MapTable& (*table)(Store&);
    bool has_changed_flag;
    // The record of a stored row; false when a property is missing or a text does not fit.
    bool (*encode)(const TCeDBRecord& row, std::string& out);
    // The row of a record, properties in the table's order; false when an id lies outside the
    // table's range or a text has no end inside its field.
    bool (*decode)(const char* bytes, TCeDBRecord& row);
};

// The table blocks in the order a save writes them.
const Block* table_blocks(size_t& count);
const Block* block_of_tag(int32_t tag);

} // namespace geopane::mapfile
