#pragma once
// What the map window reads of the store beyond the exports: a figure's extent entry, which
// the painter fills on first drawing and the store makes invalid when the figure changes.

#include "libs/geopane/geopane.h"
#include "libs/geopane/store/tables.h"

namespace geopane {

// The entry of a figure, made (invalid) when missing; null while the store is closed.
__attribute__((visibility("default"))) GenExtentEntry* figure_extent_entry(int32_t id);
// The extent of all map points, of all map texts: 0, else -2 closed, -3 none, -4 to -6 a read
// failed (the extent zeros). Kept while the table's changed flag is clear.
__attribute__((visibility("default"))) int map_point_extent(Extent& e);
__attribute__((visibility("default"))) int map_text_extent(Extent& e);
// A figure for drawing, read at the figure table's cursor as MapdbGen_Red reads it (vertex ids
// to the id list, MapdbGen_RedLst), without its date, and its extent entry, made (invalid) when
// missing. The entry stays the store's.
__attribute__((visibility("default"))) int32_t
read_gen_for_drawing(int32_t* id, int32_t* count, GenHeadRec* head, GenExtentEntry** extent);
// Whether any of the drawn tables changed since the flags were last cleared, and clearing them.
__attribute__((visibility("default"))) bool drawn_tables_changed();
__attribute__((visibility("default"))) void clear_drawn_tables_changed();
// Marks them changed (a turned view needs the whole-map extent anew).
void mark_drawn_tables_changed();

} // namespace geopane
