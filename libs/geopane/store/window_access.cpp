#include "libs/geopane/store/window_access.h"

#include "libs/geopane/store/tables.h"

namespace geopane {

GenExtentEntry* figure_extent_entry(int32_t id) {
    Store* s = store();
    if (!s)
        return nullptr;
    auto& slot = s->figures.extents[id];
    if (!slot)
        slot = std::make_unique<GenExtentEntry>();
    return slot.get();
}

bool drawn_tables_changed() {
    Store* s = store();
    if (!s)
        return false;
    for (MapTable* t : {static_cast<MapTable*>(&s->points), static_cast<MapTable*>(&s->lines),
                        static_cast<MapTable*>(&s->polylines), static_cast<MapTable*>(&s->texts), &s->cad_points,
                        &s->cad_lines, &s->cad_polylines})
        if (t->changed)
            return true;
    return false;
}

void clear_drawn_tables_changed() {
    Store* s = store();
    if (!s)
        return;
    for (MapTable* t : {static_cast<MapTable*>(&s->points), static_cast<MapTable*>(&s->lines),
                        static_cast<MapTable*>(&s->polylines), static_cast<MapTable*>(&s->texts), &s->cad_points,
                        &s->cad_lines, &s->cad_polylines})
        t->changed = 0;
}

} // namespace geopane
