/*
 * Keeps up to 32 shape masks drawn at the origin and returns them moved to where they are wanted.
 * The lock covers the search and the insertion but not draw(), so a slow drawing does not hold up
 * other threads.
 */
#include "platform/gdi/shape_cache.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace olza::gdi {
namespace {

constexpr size_t kKept = 32;

struct KeptShape {
    std::mutex lock;
    std::vector<std::pair<ShapeKey, Mask>> masks; // the oldest first
};

KeptShape& kept() {
    static KeptShape k;
    return k;
}

} // namespace

Mask cached_shape(const ShapeKey& key, POINT at, const std::function<Mask()>& draw) {
    KeptShape& k = kept();
    Mask mask(RECT{});
    bool found = false;
    {
        std::lock_guard guard(k.lock);
        auto it = std::find_if(k.masks.begin(), k.masks.end(), [&](const auto& e) { return e.first == key; });
        if (it != k.masks.end()) {
            mask = it->second;
            found = true;
        }
    }
    if (!found) {
        mask = draw();
        std::lock_guard guard(k.lock);
        // Drops the mask inserted first; a hit does not renew an entry's place.
        if (k.masks.size() >= kKept)
            k.masks.erase(k.masks.begin());
        k.masks.emplace_back(key, mask);
    }
    // Moves only the caller's mask, after the kept one was stored at (0, 0).
    mask.move_by(at.x, at.y);
    return mask;
}

} // namespace olza::gdi
