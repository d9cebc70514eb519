/*
 * Gives the map window each figure's extent entry and one combined changed state over the seven
 * drawn tables and the background store, which can be asked, cleared or set as a whole. While the
 * store is closed the entry is null, the question answers false, and clearing and marking do
 * nothing.
 */
#include "libs/geopane/store/window_access.h"

#include "libs/geopane/store/background.h"
#include "libs/geopane/store/tables.h"

#include <array>

namespace geopane {
namespace {

// The tables whose elements the window draws.
std::array<MapTable*, 7> drawn_tables(Store& s) {
    return {&s.points, &s.lines, &s.polylines, &s.texts, &s.cad_points, &s.cad_lines, &s.cad_polylines};
}

} // namespace

GenExtentEntry* figure_extent_entry(int32_t id) {
    Store* s = store();
    if (!s)
        return nullptr;
    // Indexing adds an empty slot for an unknown id, filled just below; the id is not checked
    // against the figure table.
    auto& slot = s->figures.extents[id];
    if (!slot)
        slot = std::make_unique<GenExtentEntry>();
    return slot.get();
}

bool drawn_tables_changed() {
    Store* s = store();
    if (!s)
        return false;
    for (MapTable* t : drawn_tables(*s))
        if (t->changed)
            return true;
    // A null background counts as unchanged.
    const BackgroundStore* b = background();
    return b && b->changed;
}

void clear_drawn_tables_changed() {
    Store* s = store();
    if (!s)
        return;
    for (MapTable* t : drawn_tables(*s))
        t->changed = 0;
    if (BackgroundStore* b = background())
        b->changed = 0;
}

void mark_drawn_tables_changed() {
    Store* s = store();
    if (!s)
        return;
    for (MapTable* t : drawn_tables(*s))
        t->changed = 1;
    if (BackgroundStore* b = background())
        b->changed = 1;
}

} // namespace geopane
