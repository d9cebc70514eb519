#include "outside/gnsscalc/operation.h"

#include <cmath>
#include <utility>

namespace olza::gnsscalc {

namespace {

// PROJ's wrapping, as proj_pj_info prints a definition.
constexpr std::string_view kDegreesIn =
    "proj=pipeline step proj=axisswap order=2,1 step proj=unitconvert xy_in=deg xy_out=rad step ";
constexpr std::string_view kToDegrees = " step proj=unitconvert xy_in=rad xy_out=deg";
constexpr std::string_view kSwap = " step proj=axisswap order=2,1";

bool one_step(std::string_view core) {
    return core.find(" step ") == std::string_view::npos && !core.starts_with("inv ");
}

// The factors of PROJ's two unit conversions: degrees in radians, and radians in degrees as
// that step works it out (the radian's factor over the degree's).
const double kDegToRad = proj_torad(1.0);
const double kRadToDeg = 1.0 / kDegToRad;

} // namespace

std::optional<std::string> core_definition(std::string_view whole, Output output) {
    if (!whole.starts_with(kDegreesIn))
        return std::nullopt;
    std::string_view core = whole.substr(kDegreesIn.size());
    if (output != Output::kGeocentric) {
        if (!core.ends_with(kSwap))
            return std::nullopt;
        core.remove_suffix(kSwap.size());
        if (core.ends_with(kToDegrees) != (output == Output::kDegrees))
            return std::nullopt;
        if (output == Output::kDegrees)
            core.remove_suffix(kToDegrees.size());
    } else if (!one_step(core)) {
        return std::nullopt;
    }
    if (core.empty() || core.find("axisswap") != std::string_view::npos ||
        core.find("unitconvert") != std::string_view::npos)
        return std::nullopt;
    // One step stands alone, more make a pipeline again.
    return one_step(core) ? std::string(core) : "proj=pipeline step " + std::string(core);
}

PJ_COORD Operation::into_core(PJ_DIRECTION direction, PJ_COORD c) const {
    if (direction == PJ_FWD) {
        // Latitude and longitude swapped, then each times the degree's factor.
        std::swap(c.v[0], c.v[1]);
        c.v[0] *= kDegToRad;
        c.v[1] *= kDegToRad;
    } else if (m_output == Output::kPlane) {
        std::swap(c.v[0], c.v[1]);
    } else if (m_output == Output::kDegrees) {
        // The last steps backwards: the swap, then radians from degrees by dividing.
        std::swap(c.v[0], c.v[1]);
        c.v[0] /= kRadToDeg;
        c.v[1] /= kRadToDeg;
    }
    return c;
}

PJ_COORD Operation::out_of_core(PJ_DIRECTION direction, PJ_COORD c) const {
    if (direction == PJ_INV) {
        // The first steps backwards: degrees from radians by dividing, then the swap.
        c.v[0] /= kDegToRad;
        c.v[1] /= kDegToRad;
        std::swap(c.v[0], c.v[1]);
    } else if (m_output == Output::kPlane) {
        std::swap(c.v[0], c.v[1]);
    } else if (m_output == Output::kDegrees) {
        c.v[0] *= kRadToDeg;
        c.v[1] *= kRadToDeg;
        std::swap(c.v[0], c.v[1]);
    }
    return c;
}

std::optional<PJ_COORD> Operation::run(PJ_DIRECTION direction, PJ_COORD in) const {
    if (m_pj == nullptr)
        return std::nullopt;
    // A failure before (a transformation's or one that could not be made) leaves its number
    // behind; clearing it only then spares every call the clearing.
    if (proj_errno(m_pj) != 0)
        proj_errno_reset(m_pj);
    PJ_COORD out = proj_trans(m_pj, direction, m_trimmed ? into_core(direction, in) : in);
    if (proj_errno(m_pj) != 0 || out.v[0] == HUGE_VAL)
        return std::nullopt;
    if (m_trimmed)
        out = out_of_core(direction, out);
    if (!std::isfinite(out.v[0]) || !std::isfinite(out.v[1]) || !std::isfinite(out.v[2]))
        return std::nullopt;
    return out;
}

} // namespace olza::gnsscalc
