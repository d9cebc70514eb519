/*
 * Draws the survey line with its side limits on the map, and turns a position into distances along
 * and across that line. Both jobs read the end point numbers from the settings and look the points
 * up afresh on each call, so a moved point takes effect at the next one. The result of PlaceOnLine
 * is what LineCaption puts into words.
 */
#include "plugins/satplot/survey_line.h"

#include "plugins/satplot/plugin_state.h"

#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"

#include <cmath>

namespace olza::satplot {
namespace {

struct Xy {
    double x = 0.0, y = 0.0;
};

// A map point's X, Y to four decimals; 0, 0 for a number below 1 or not on the map.
Xy point_xy(int number) {
    int32_t id = 0;
    MapPntRec p{};
    if (number < 1 || MapdbPnt_GetId(number, &id) != 0 || MapdbPnt_Get(id, &p) != 0)
        return {};
    Xy r{p.x, p.y};
    Calc_marrtn(4, 1, &r.x);
    Calc_marrtn(4, 1, &r.y);
    return r;
}

void ends(Xy* a, Xy* b) {
    int first = 0, second = 0;
    JknGetSokusenAB(&first, &second);
    *a = point_xy(first);
    *b = point_xy(second);
}

// Rounded as the coordinate display settings say.
double display(double v) {
    Calc_marrtnA(GetIntJkn(u"ZhyCmp"), static_cast<int16_t>(GetIntJkn(u"ZhyKeta")), GetIntJkn(u"ZhyHoho"),
                 &v);
    return v;
}

// Returns -1 when no temporary could be made, the same value that marks an unused entry in
// lineIds.
int draw(const Xy& a, const Xy& b) {
    int32_t id = -1;
    if (MapdbTmp_Put(&id) != 0)
        return -1;
    MapdbTmp_Lin(id, 1, 1, 1, a.x, a.y, b.x, b.y);
    return id;
}

} // namespace

void DrawSurveyLine() {
    PluginState& s = plugin();
    s.lineIds = {-1, -1, -1};
    // Deletes all the map's temporaries, not just these lines, so others have to be drawn after
    // this call. The stored ids are reset with them, even when the line is switched off.
    MapdbTmp_DelAll();
    if (JknGetSokusenSW() == 0)
        return;
    Xy a, b;
    ends(&a, &b);
    double left = 0, right = 0;
    JknGetSokusenLR(&left, &right);
    Xy ra, rb, la, lb;
    int32_t rightOk = 0, leftOk = 0;
    // The side is given by the sign: a right width of 2 shifts by 2, a left width of 2 by -2. A
    // width of 0 or less leaves its flag at 0 and draws no limit.
    if (right > 0)
        Calc_linmov(a.x, a.y, b.x, b.y, 0.0, 0, right, &ra.x, &ra.y, &rb.x, &rb.y, &rightOk);
    if (left > 0)
        Calc_linmov(a.x, a.y, b.x, b.y, 0.0, 0, -left, &la.x, &la.y, &lb.x, &lb.y, &leftOk);
    s.lineIds[0] = draw(a, b);
    if (leftOk != 0)
        s.lineIds[1] = draw(la, lb);
    if (rightOk != 0)
        s.lineIds[2] = draw(ra, rb);
}

LinePosition PlaceOnLine(double x, double y) {
    Xy a, b;
    ends(&a, &b);
    // Ends, position and results are all rounded as displayed, so the distances agree with the
    // coordinates the user sees.
    a = {display(a.x), display(a.y)};
    b = {display(b.x), display(b.y)};
    LinePosition r;
    double t[5]{};
    // The transform built from the two ends is inverted to take map coordinates into the line's
    // own. If it cannot be built, r keeps its initial distances.
    if (Calc_chgmtrx(a.x, a.y, b.x, b.y, 1.0, t) == 0) {
        Calc_chginv(t);
        double along = display(x), offset = display(y);
        Calc_chgcod(&along, &offset, t);
        r.along = display(along);
        r.offset = display(offset);
    }
    double left = 0, right = 0;
    JknGetSokusenLR(&left, &right);
    // With left 2 and right 1, an offset of -1.5 is inside and 1.5 outside. An offset equal to the
    // limit is inside.
    r.outside = std::fabs(r.offset) > (r.offset < 0 ? left : right);
    return r;
}

std::u16string LineCaption(const LinePosition& p, bool across) {
    const double v = across ? p.offset : p.along;
    // Below 0.1 m in size a third decimal is shown: 0.0456 reads 0.046, while 1.234 reads 1.23.
    // The sign is kept.
    const char16_t* text = across ? (std::fabs(v) < 0.1 ? u"測線から%.3fm" : u"測線から%.2fm")
                                  : (std::fabs(v) < 0.1 ? u"始点から%.3fm" : u"始点から%.2fm");
    return format(text, v);
}

} // namespace olza::satplot
