#include "libs/tableprefs/observation_area.h"

#include "libs/tableprefs/tableprefs.h"

namespace olza::tableprefs {

bool inside_observation_area(double x, double y) {
    if (JknGetKansokuAreaChk() == 0)
        return true;
    int kind = 0, width = 0, height = 0;
    double x0 = 0, y0 = 0;
    JknGetKansokuArea(&kind, &x0, &y0, &width, &height);
    // Kind nonzero: (x0, y0) is the centre; H runs along X (north), W along Y (east).
    const double xmin = kind != 0 ? x0 - height * 0.5 : x0;
    const double ymin = kind != 0 ? y0 - width * 0.5 : y0;
    return xmin <= x && x <= xmin + height && ymin <= y && y <= ymin + width;
}

} // namespace olza::tableprefs
