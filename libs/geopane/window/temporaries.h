#pragma once
// The ten temporary elements of the window: point marks and vertex lists (lines, circles,
// polylines, arcs) that live only in memory, with the list of ids MapdbTmp_DelAll leaves alone.
// The table holds data only; the window draws and erases.

#include "libs/geopane/window/plane_geometry.h"
#include "libs/geopane/window/visible.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace geopane {

// A world extent grown point by point.
struct WorldBounds {
    bool any = false;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    void add(double x, double y) {
        if (!any) {
            min_x = max_x = x;
            min_y = max_y = y;
            any = true;
            return;
        }
        min_x = x < min_x ? x : min_x;
        max_x = x > max_x ? x : max_x;
        min_y = y < min_y ? y : min_y;
        max_y = y > max_y ? y : max_y;
    }
};

constexpr int32_t kFirstTempId = 1000000001;
constexpr int32_t kTempSlots = 10;
constexpr size_t kMaxProtected = 200;

struct TempElement {
    int32_t shape = 0; // 0 point mark, 1 vertex list
    int32_t colour = 0;
    int32_t style = 0; // mark kind, or line type
    int32_t size = 0;  // mark size, or line width
    double x = 0, y = 0;
    std::vector<geom::Vec> vertices;
};

class GEOPANE_VISIBLE TempTable {
public:
    // The slot of a temporary id; none for an id outside the ten.
    static std::optional<int> slot_of(int32_t id);
    static int32_t id_of(int slot) { return kFirstTempId + slot; }

    // The id of the first empty slot; none when all are used.
    std::optional<int32_t> free_id() const;
    const TempElement* get(int slot) const;
    bool used(int slot) const { return get(slot) != nullptr; }
    std::vector<int32_t> used_ids() const;
    // Sets the slot's shape (changed flag set, slot made current).
    void set(int slot, TempElement e);
    void clear(int slot);
    void clear_all();

    void protect(int32_t id);
    bool is_protected(int32_t id) const;
    void forget_protection() { m_protected.clear(); }

    // Adds every mark and vertex to b.
    void extent(WorldBounds& b) const;

    bool changed = false;
    int current = 0;

private:
    std::array<std::optional<TempElement>, kTempSlots> m_slots;
    std::vector<int32_t> m_protected;
};

} // namespace geopane
