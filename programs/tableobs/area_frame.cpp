/*
 * Works out the four sides of the observation area and redraws them on the map from the stored
 * settings. Old temporary elements go first, so a switched-off display leaves no frame behind.
 */
#include "programs/tableobs/area_frame.h"

#include "libs/geopane/geopane_window.h"
#include "libs/tableprefs/tableprefs.h"

namespace olza::tableobs {

std::array<AreaSegment, 4> area_frame_sides(int kind, double x, double y, int width, int height) {
    // Kind 1 at (100, 50), width 20, height 10: x runs from 95 to 105, y from 40 to 60. Dividing
    // by 2.0 keeps the half of an odd size.
    const double x0 = kind == 1 ? x - height / 2.0 : x;
    const double y0 = kind == 1 ? y - width / 2.0 : y;
    const double x1 = x0 + height, y1 = y0 + width;
    return {{{x0, y0, x0, y1}, {x0, y1, x1, y1}, {x1, y1, x1, y0}, {x1, y0, x0, y0}}};
}

void ShowAreaFrame() {
    MapdbTmp_DelAllMax();
    if (JknGetKansokuAreaDsp() == 0)
        return;
    int kind = 0, width = 0, height = 0;
    double x = 0, y = 0;
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    for (const AreaSegment& s : area_frame_sides(kind, x, y, width, height)) {
        int32_t id = 0;
        MapdbTmp_Put(&id);
        MapdbTmp_Lin(id, 15, 1, 1, s.x1, s.y1, s.x2, s.y2);
        MapdbTmp_UnDelSet(id);
    }
    MapWin_DrwAll();
}

} // namespace olza::tableobs
