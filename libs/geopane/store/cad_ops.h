#pragma once
// CAD operations the map window uses beyond the exports: the extent of each table, and the
// free-hand stroke that is written vertex by vertex.

#include "libs/geopane/store/tables.h"

namespace geopane {

// Packed words of CAD elements; false when a value does not fit its decimal field.
bool cad_point_word(const CadPntRec& r, int32_t& word);
bool cad_line_words(int32_t layer, int32_t lineType, int32_t width, int32_t pattern1, int32_t pattern2,
                    int32_t pattern3, int32_t colour, int32_t& a, int32_t& b);

#define GEOPANE_INTERNAL __attribute__((visibility("default")))

// Largest X, largest Y, smallest X, smallest Y of a CAD table (points, line ends, polyline
// vertices), served from the cache while the table's changed flag is clear.
int cad_extent(CadTable& t, Extent& out);
// The same by element kind (5 CAD points, 6 CAD lines, 7 CAD polylines); -2 while the store is
// closed.
GEOPANE_INTERNAL int get_cad_extent(int32_t kind, Extent& out);

// A new polyline header opened for appending, and one vertex appended to it.
GEOPANE_INTERNAL int begin_cad_polyline(const CadPlyAttr& attrs, int32_t* id);
GEOPANE_INTERNAL int add_cad_polyline_vertex(double x, double y);

} // namespace geopane
