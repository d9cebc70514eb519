#pragma once
// What the map window reads of the store beyond the exports: a figure's extent entry, which
// the painter fills on first drawing and the store makes invalid when the figure changes.

#include "libs/geopane/geopane.h"

namespace geopane {

// The entry of a figure, made (invalid) when missing; null while the store is closed.
__attribute__((visibility("default"))) GenExtentEntry* figure_extent_entry(int32_t id);
// Whether any of the drawn tables changed since the flags were last cleared, and clearing them.
__attribute__((visibility("default"))) bool drawn_tables_changed();
__attribute__((visibility("default"))) void clear_drawn_tables_changed();
// Marks them changed (a turned view needs the whole-map extent anew).
void mark_drawn_tables_changed();

} // namespace geopane
