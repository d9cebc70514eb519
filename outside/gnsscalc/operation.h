#pragma once
// A PROJ operation from geographic degrees (latitude first) to a plane's X north and Y east,
// another datum's degrees or geocentric X, Y, Z, run as its core: PROJ wraps the core in an axis
// swap and a conversion of degrees to radians, and back, steps that cost as much as a
// transverse Mercator and are plain arithmetic. Done here as PROJ's own steps do them, they give
// PROJ's results to the bit.

#include <proj.h>

#include <optional>
#include <string>
#include <string_view>

namespace olza::gnsscalc {

// What the operation's forward direction gives.
enum class Output {
    kPlane,      // X north, Y east, in metres
    kDegrees,    // latitude, longitude
    kGeocentric, // X, Y, Z
};

// The definition of the core of `whole` (a definition as PROJ prints it), when PROJ has wrapped
// it as it wraps an operation giving `output`; nullopt when it is anything else.
std::optional<std::string> core_definition(std::string_view whole, Output output);

class Operation {
public:
    Operation() = default;
    // `pj` the whole operation, or with `trimmed` its core; neither owned.
    Operation(PJ* pj, bool trimmed, Output output) : m_pj(pj), m_trimmed(trimmed), m_output(output) {}
    bool made() const { return m_pj != nullptr; }
    // The coordinates in and out as the whole operation takes and gives them; nullopt for an error
    // of PROJ or a result that is no number.
    std::optional<PJ_COORD> run(PJ_DIRECTION direction, PJ_COORD in) const;

private:
    PJ_COORD into_core(PJ_DIRECTION direction, PJ_COORD c) const;
    PJ_COORD out_of_core(PJ_DIRECTION direction, PJ_COORD c) const;

    PJ* m_pj = nullptr;
    bool m_trimmed = false;
    Output m_output = Output::kPlane;
};

} // namespace olza::gnsscalc
