#pragma once
// The one PROJ context of the library and the transformations it has built, made on first use.

#include "outside/gnsscalc/operation.h"

#include <proj.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace olza::gnsscalc {

struct LatLonH {
    double lat, lon, h;
};
struct Xyz {
    double x, y, z;
};

class ProjSession {
public:
    static ProjSession& instance();

    // Geographic position of a datum (0 JGD2011, else Tokyo) to its plane zone and back.
    std::optional<Xyz> to_plane(int datum, int zone, const LatLonH& p);
    std::optional<LatLonH> from_plane(int datum, int zone, const Xyz& p);
    // JGD2011 to the Tokyo datum and back; heights stay.
    std::optional<LatLonH> jgd_to_tokyo(const LatLonH& p);
    std::optional<LatLonH> tokyo_to_jgd(const LatLonH& p);
    // GRS80 geocentric coordinates.
    std::optional<Xyz> to_ecef(const LatLonH& p);
    std::optional<LatLonH> from_ecef(const Xyz& p);
    // A vertical-grid sample: N at a JGD2011 position, nullopt where the grid has no value.
    std::optional<double> geoid_height(const std::string& grid_file, double lat, double lon);

    PJ_CONTEXT* context() { return m_context.get(); }
    std::mutex& mutex() { return m_mutex; }
    void release();

private:
    ProjSession();
    struct PjDeleter {
        void operator()(PJ* p) const { proj_destroy(p); }
    };
    struct ContextDeleter {
        void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
    };
    using PjPtr = std::unique_ptr<PJ, PjDeleter>;

    PJ* crs_to_crs(const std::string& from, const std::string& to);
    PJ* pipeline(const std::string& definition);
    // `whole` run by its core where PROJ wrapped it as usual; not made when `whole` is null.
    Operation trimmed(PJ* whole, Output output);
    const Operation& plane_operation(int datum, int zone);
    const Operation& cartesian_operation();
    const Operation& tokyo_to_jgd_operation();

    std::mutex m_mutex;
    std::unique_ptr<PJ_CONTEXT, ContextDeleter> m_context;
    std::map<std::string, PjPtr> m_cache;
    // What each call would otherwise find by its definition's text: the plane zones of each datum
    // (JGD2011, Tokyo), the geocentric pipeline, the datum shift, each run by its core where it has one;
    // their PROJ objects kept in m_cache, not made until first used.
    std::array<std::array<Operation, 20>, 2> m_planes{};
    Operation m_cartesian;
    Operation m_tokyo_to_jgd;
};

} // namespace olza::gnsscalc
