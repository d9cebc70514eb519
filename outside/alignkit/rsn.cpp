// The Rsn_ functions: the centre line of a route-setting work record, opened by its number.
// The main points come from the work record (node 2 for the IP and one-sided methods, node 1 for
// the element method) and their coordinates from the coordinate list, as routecalc stored them.

#include "outside/alignkit/alignkit.h"

#include "outside/alignkit/alignment.h"

#include "common/records/route_records.h"
#include "libs/pointstore/pointstore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using olza::records::MainPoint;
using olza::records::RouteHeader;

// The alignment together with the feet of the last Rsn_GyaCnt, so that closing or replacing the
// route drops its feet too.
struct OpenRoute {
    alignkit::Alignment alignment;
    std::vector<alignkit::Foot> feet;
};

// One route open at a time, on the GUI thread.
std::optional<OpenRoute>& open_route() {
    // Empty means that no route is open; each function that needs one tests for this first.
    static std::optional<OpenRoute> route;
    return route;
}

// Appends the points to out, which must come in empty because the size checks below count what it
// holds. After a failure it may hold part of the route, so the caller must not use it.
int read_main_points(int part, std::vector<alignkit::MainPointGeo>* out) {
    WCHAR name[16] = {}, title[24] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(part, name, &program, title, &value) != 0 || program != olza::records::kRouteProgramNo)
        return kAlignNoRoute;
    JDbNodeLoc root{};
    if (JDbNode0serch(0, &root, 2, part, u"") != 0)
        return kAlignNoRoute;
    int data = -1;
    RouteHeader header;
    if (JDbData0top(root.part, root.node, root.slot, &data) != 0 ||
        JDbData0get(root.part, root.node, root.slot, &data, sizeof header, &header) != 0)
        return kAlignNoRoute;
    JDbNodeLoc node{};
    if (JDbNode0top(root.part, root.node, root.slot, &node) != 0)
        return kAlignNoPoints;
    // The element method stays on the first node; the test short-circuits, so only the other
    // methods step on to the next.
    if (header.method != olza::records::kMethodElem && JDbNode0next(&node) != 0)
        return kAlignNoPoints;
    if (JDbData0top(node.part, node.node, node.slot, &data) != 0)
        return kAlignNoPoints;
    MainPoint record;
    // Nothing in the loop changes data itself: it relies on JDbData0get to move it to the next
    // record. A negative data or a failed read ends the list.
    while (data >= 0 && JDbData0get(node.part, node.node, node.slot, &data, sizeof record, &record) == 0) {
        alignkit::MainPointGeo m;
        // The record holds only a point number. One point without coordinates refuses the whole
        // route, since leaving it out would join its neighbours by the wrong element.
        const int index = JZaSearchNo(record.pointNo);
        double x = 0, y = 0;
        if (index < 0 || JZaGetXY(index, &x, &y) != 0)
            return kAlignNoCoords;
        m.p = {x, y};
        m.addDist = record.addDist;
        m.kind = record.kind;
        m.startRadius = record.startRadius;
        m.paramA = record.paramA;
        m.endRadius = record.endRadius;
        out->push_back(m);
        // Bounds the loop if the records never end. With a limit of 10 it would stop after the
        // 12th point.
        if (out->size() > static_cast<size_t>(olza::records::kMaxMainPoints) + 1)
            break;
    }
    // An element needs a point at each end, so fewer than two points make no route.
    return out->size() < 2 ? kAlignNoPoints : kAlignOk;
}

// Shared by Rsn_GetCyu and Rsn_GetHab.
int centre(double addDist, alignkit::Pose* pose, void* work36) {
    const auto& route = open_route();
    if (!route)
        return kAlignNotOpen;
    int element = 0;
    if (!route->alignment.pose(addDist, pose, &element))
        return kAlignOutside;
    // Written only on success. The caller's buffer must hold sizeof(Rsn_Work) bytes; memcpy asks
    // no alignment of it. For Rsn_GetHab it still describes the point on the centre line, not the
    // one set off to the side.
    if (work36 != nullptr) {
        const Rsn_Work work{pose->p.real(), pose->p.imag(), pose->dir, addDist, element};
        std::memcpy(work36, &work, sizeof work);
    }
    return kAlignOk;
}

} // namespace

extern "C" {

// The earlier route is closed before anything is read, so a failed open leaves none open.
int Rsn_OpnRsn(int32_t alignment) {
    open_route().reset();
    std::vector<alignkit::MainPointGeo> points;
    const int result = read_main_points(alignment, &points);
    if (result != kAlignOk)
        return result;
    // Built in a local and moved in only once build succeeds, so the other functions never see a
    // half-made route.
    OpenRoute route;
    if (!route.alignment.build(points))
        return kAlignNoPoints;
    open_route() = std::move(route);
    return kAlignOk;
}

// Succeeds with nothing open as well.
int Rsn_ClsRsn(void) {
    open_route().reset();
    return kAlignOk;
}

// x, y and work36 may each be null, and none is written on failure.
int Rsn_GetCyu(double addDist, double* x, double* y, void* work36) {
    alignkit::Pose pose;
    const int result = centre(addDist, &pose, work36);
    if (result != kAlignOk)
        return result;
    if (x != nullptr)
        *x = pose.p.real();
    if (y != nullptr)
        *y = pose.p.imag();
    return kAlignOk;
}

int Rsn_GetHab(double addDist, int32_t left, int32_t, double width, double* x, double* y, void* work36) {
    if (!std::isfinite(width))
        return kAlignBadInput;
    alignkit::Pose pose;
    const int result = centre(addDist, &pose, work36);
    if (result != kAlignOk)
        return result;
    // Y lies to the right of X, so a quarter turn to the right is +π/2. At (100, 50) with
    // direction 0 and width 5, right gives (100, 55) and left gives (100, 45).
    const double side = pose.dir + (left != 0 ? -M_PI / 2 : M_PI / 2);
    const alignkit::Vec p = pose.p + std::polar(width, side);
    if (x != nullptr)
        *x = p.real();
    if (y != nullptr)
        *y = p.imag();
    return kAlignOk;
}

// Must be called before Rsn_GetGya, which only copies the feet kept here. Each call replaces those
// of the call before.
int Rsn_GyaCnt(double x, double y, int32_t* count) {
    auto& route = open_route();
    if (count != nullptr)
        *count = 0;
    if (!route)
        return kAlignNotOpen;
    route->feet = route->alignment.feet({x, y});
    // Capped as in Rsn_GetGya, so the count never promises more feet than that will copy.
    if (count != nullptr)
        *count = static_cast<int32_t>(std::min<size_t>(route->feet.size(), kAlignMaxFeet));
    return kAlignOk;
}

int Rsn_GetGya(int32_t count, double add[100], double x[100], double y[100]) {
    const auto& route = open_route();
    // A negative count has to be stopped here, because the cast to size_t below would make it
    // huge.
    if (!route || count <= 0)
        return 0;
    // With 3 feet kept and a count of 10, 3 are copied and returned. Copying starts at the first
    // foot on each call, so a smaller count does not continue where the last call ended.
    const size_t n =
        std::min({static_cast<size_t>(count), route->feet.size(), static_cast<size_t>(kAlignMaxFeet)});
    for (size_t i = 0; i < n; ++i) {
        if (add != nullptr)
            add[i] = route->feet[i].addDist;
        if (x != nullptr)
            x[i] = route->feet[i].p.real();
        if (y != nullptr)
            y[i] = route->feet[i].p.imag();
    }
    return static_cast<int>(n);
}

} // extern "C"
