/*
 * Turns an observation into a map point with its lines or its place in a figure. resolve_number
 * settles number and name, then create_observed_point stores the point, moves the automatic number
 * on and draws. The shared state carries the station, the last point and the running figure from
 * one observation to the next, so their order decides what gets connected. The source code in that
 * state also selects the number series, so it must be set before resolve_number runs.
 */
#include "libs/tablestore/observed_point.h"

#include "libs/tablestore/automatic_numbers.h"
#include "libs/tablestore/state.h"

#include "libs/geopane/geopane.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "outside/attrkit/attrkit.h"

#include <algorithm>

namespace olza::tablestore {
namespace {

constexpr int32_t kMaxNumber = 99999;
constexpr int kNameBuffer = 64;

bool ts_source() {
    return state().source == 1;
}

bool in_range(int32_t number) {
    return number >= 1 && number <= kMaxNumber;
}

// Moves the automatic number and name on by one step (a name without a trailing number stays).
void step_on(int32_t* number, WCHAR* name, int step) {
    *number += step;
    JZaMakeName(name);
}

std::u16string name_on_map(int32_t number) {
    int32_t id = 0;
    MapPntRec rec{};
    if (MapdbPnt_GetId(number, &id) != 0 || MapdbPnt_Get(id, &rec) != 0)
        return {};
    return rec.name;
}

int put_line(int32_t from, int32_t to) {
    int32_t id = 0;
    return MapdbLin_Put(&id, from, to, JknGetLayNo(), 1, 1, 0, 0, 0, 3) == 0 ? 0 : -1;
}

GenHeadRec figure_head(int32_t attribute) {
    GenHeadRec head{};
    head.attribute = attribute;
    head.kind = 1;
    head.line.markOrType = 1;
    head.line.width = 1;
    head.layer = JknGetLayNo();
    head.colour = JknGetColorNo();
    AttrRecord attr{};
    if (JZokuseiFileZnoGet(attribute, &attr) != 0)
        return head;
    const int cls = CnvZukeiNo(attr.classCode);
    if (cls != 13 && cls != 15 && cls != 18)
        return head; // an unknown class draws as a line on the current layer
    // The figure's layer is one above the attribute's: 0 becomes 1.
    head.layer = attr.layer + 1;
    head.colour = attr.colour;
    if (cls == 15) {
        head.kind = 0;
        head.line = {};
        // Marks above 14 wrap round by 15: 14 stays, 15 becomes 0 and 17 becomes 2.
        head.line.markOrType = attr.mark > 14 ? attr.mark % 15 : attr.mark;
    } else if (cls == 18) {
        head.kind = 2;
        std::fill(std::begin(head.text), std::end(head.text), u'\0');
    }
    return head;
}

// Figure mode: the point joins the running figure, or starts a new one with a nonzero attribute.
int add_to_figure(SurveyChain& chain, int32_t attribute, int32_t pointId) {
    // Attribute 0 joins the running figure; with none running the point stands alone, which is no
    // failure.
    if (attribute == 0) {
        if (chain.figureId <= 0)
            return 0;
        if (MapdbGen_Sel(chain.figureId) != 0 || MapdbGen_Add(pointId) != 0)
            return -1;
        return 0;
    }
    int32_t id = 0;
    if (MapdbGen_Put(&id, figure_head(attribute)) != 0)
        return -1;
    // Kept before the point is added, so later points can join the figure even if this one fails
    // to.
    chain.figureId = id;
    return MapdbGen_Add(pointId) == 0 ? 0 : -1;
}

int resolve_flag(int8_t flag, int setting) {
    // -1 means that the stored setting decides; other values override it for this one point.
    return flag == -1 ? setting : flag;
}

} // namespace

bool resolve_number(int requested, PointNumber* out) {
    *out = PointNumber{};
    // A requested number is taken as it is, even when it is on the map already, and then brings
    // the name it has there.
    if (requested != 0) {
        out->number = requested;
        out->name = name_on_map(requested);
        return true;
    }
    WCHAR name[kNameBuffer]{};
    int32_t number = 0;
    if (ts_source())
        JknGetSttNoNm(&number, name);
    else
        JknGetGpsNoNm(&number, name);
    if (!skip_numbers_on_map(&number, name))
        return false;
    out->number = number;
    out->name = name;
    out->automatic = true;
    return true;
}

MapPntRec observed_record(int32_t number, const std::u16string& name, const Xyz& xyz, bool zKnown) {
    MapPntRec rec{};
    rec.number = number;
    // The record starts zeroed and one character is left free, so a long name is cut but still
    // terminated.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), std::size(rec.name) - 1), rec.name);
    rec.x = xyz.x;
    rec.y = xyz.y;
    rec.z = zKnown ? xyz.z : 0.0;
    rec.zKnown = zKnown ? 1 : 0;
    rec.layer = 0;
    rec.mark = 81;
    rec.colour = 32;
    rec.source = state().source;
    return rec;
}

int create_observed_point(const ObservedPoint& p) {
    State& s = state();
    int result = 0;
    int32_t id = 0;
    // Leaving here keeps the automatic number and the chain unchanged, so a later attempt starts
    // from the same place.
    if (MapdbPnt_Put(&id, observed_record(p.number.number, p.number.name, p.xyz, p.zKnown)) != 0)
        return -1;

    if (p.number.automatic) {
        WCHAR name[kNameBuffer]{};
        std::copy_n(p.number.name.begin(), std::min<size_t>(p.number.name.size(), kNameBuffer - 1), name);
        int32_t next = p.number.number;
        step_on(&next, name, automatic_number_step());
        // After 99999 with step 1 the next number would be 100000, so the stored one stays.
        // resolve_number then finds 99999 on the map, steps out of range and returns false.
        if (in_range(next)) {
            if (ts_source())
                JknPutSttNoNm(next, name);
            else
                JknPutGpsNoNm(next, name);
        }
    }

    // Returning here leaves the chain alone, so the next point still connects to the one before
    // this.
    if (!p.hasDistance)
        return put_line(s.orientation.stationId, id);
    if (p.attribute == 9999)
        return 0;

    SurveyChain& chain = s.chain;
    // 9998 ends the running figure, and the point itself gets the ordinary lines below.
    if (p.attribute == 9998) {
        chain.figureId = -1;
        chain.figureMode = 0;
    } else {
        // Figure mode stays on for the points that follow: attributes 7, 0, 0 make one figure of
        // three points.
        if (p.attribute != 0)
            chain.figureMode = 1;
        if (chain.figureMode == 1)
            result = add_to_figure(chain, p.attribute, id);
    }
    if (chain.figureMode != 1) {
        if (ts_source() && resolve_flag(p.radial, JknGetHosya()) != 0 &&
            put_line(s.orientation.stationId, id) != 0)
            result = -1;
        // The count check keeps the first point of a chain from connecting to a lastId that is not
        // set yet.
        if (resolve_flag(p.connect, JknGetKessen()) != 0 && chain.count > 0 &&
            put_line(chain.lastId, id) != 0)
            result = -1;
    }
    // The point is on the map even if a line failed, so the chain moves on while result reports
    // the failure.
    ++chain.count;
    chain.lastId = id;
    chain.lastX = p.xyz.x;
    chain.lastY = p.xyz.y;
    return result;
}

} // namespace olza::tablestore
