/*
 * Holds the one PROJ context and runs the conversions on it: datum shift, plane projection,
 * geocentric coordinates and geoid sampling. Each conversion fetches its operation, built at first
 * use and kept, runs it forward or backward, and returns nullopt on failure. The cache owns the
 * PROJ objects, while the kept Operation values only point into it, so the two must be cleared
 * together. Nothing here locks; callers hold the session's mutex around their calls.
 */
#include "outside/gnsscalc/proj_session.h"

namespace olza::gnsscalc {

namespace {

bool valid_zone(int zone) {
    return zone >= 1 && zone <= 19;
}

std::string geographic_crs(int datum) {
    return datum == 0 ? "EPSG:6668" : "EPSG:4301";
}

// JGD2011 zones I to XIX are EPSG:6669 to 6687, the Tokyo datum's EPSG:30161 to 30179.
std::string plane_crs(int datum, int zone) {
    // Zone 9 gives EPSG:6677 for datum 0 and EPSG:30169 for the Tokyo datum.
    return "EPSG:" + std::to_string((datum == 0 ? 6668 : 30160) + zone);
}

} // namespace

ProjSession& ProjSession::instance() {
    // Destroyed when the library is unloaded, before PROJ, on which it depends.
    static ProjSession session;
    return session;
}

ProjSession::ProjSession() : m_context(proj_context_create()) {
    // Messages of PROJ go nowhere: failures come back as results.
    proj_log_level(m_context.get(), PJ_LOG_NONE);
}

void ProjSession::release() {
    // The kept operations hold bare pointers into the cache, so they are emptied along with it;
    // made() is then false and the next conversion builds them afresh.
    m_planes = {};
    m_cartesian = {};
    m_tokyo_to_jgd = {};
    m_cache.clear();
}

PJ* ProjSession::crs_to_crs(const std::string& from, const std::string& to) {
    std::string key = from + ">" + to;
    auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second.get();
    PJ* pj = proj_create_crs_to_crs(m_context.get(), from.c_str(), to.c_str(), nullptr);
    // A failure is not cached, so the next call tries again.
    if (pj == nullptr)
        return nullptr;
    m_cache.emplace(key, PjPtr(pj));
    return pj;
}

// The definition text is itself the key. A geoid grid's definition contains its path, so a file
// replaced under the same name is not opened anew until release().
PJ* ProjSession::pipeline(const std::string& definition) {
    auto it = m_cache.find(definition);
    if (it != m_cache.end())
        return it->second.get();
    PJ* pj = proj_create(m_context.get(), definition.c_str());
    if (pj == nullptr)
        return nullptr;
    m_cache.emplace(definition, PjPtr(pj));
    return pj;
}

// Prefers the core without PROJ's axis and unit steps. When the definition is not wrapped as
// expected, or PROJ cannot make the core, the whole operation runs instead with the same results.
// Either way the cache remains the owner.
Operation ProjSession::trimmed(PJ* whole, Output output) {
    if (whole == nullptr)
        return {};
    const char* definition = proj_pj_info(whole).definition;
    std::optional<std::string> core = core_definition(definition ? definition : "", output);
    PJ* made = core ? pipeline(*core) : nullptr;
    return made ? Operation(made, true, output) : Operation(whole, false, output);
}

const Operation& ProjSession::plane_operation(int datum, int zone) {
    // The zone is used directly as the index, so callers must have passed valid_zone() first.
    Operation& kept = m_planes[datum == 0 ? 0 : 1][static_cast<size_t>(zone)];
    if (!kept.made())
        kept = trimmed(crs_to_crs(geographic_crs(datum), plane_crs(datum, zone)), Output::kPlane);
    return kept;
}

std::optional<Xyz> ProjSession::to_plane(int datum, int zone, const LatLonH& p) {
    if (!valid_zone(zone))
        return std::nullopt;
    // PROJ gets height 0, and the caller's height goes into the result unchanged.
    auto out = plane_operation(datum, zone).run(PJ_FWD, proj_coord(p.lat, p.lon, 0, 0));
    if (!out)
        return std::nullopt;
    return Xyz{out->v[0], out->v[1], p.h};
}

std::optional<LatLonH> ProjSession::from_plane(int datum, int zone, const Xyz& p) {
    if (!valid_zone(zone))
        return std::nullopt;
    auto out = plane_operation(datum, zone).run(PJ_INV, proj_coord(p.x, p.y, 0, 0));
    if (!out)
        return std::nullopt;
    return LatLonH{out->v[0], out->v[1], p.z};
}

const Operation& ProjSession::tokyo_to_jgd_operation() {
    // Japan's own three-parameter shift, named by its code. Left to choose the best available
    // operation, PROJ takes the Korean set north of 33.14 N (Kyushu, Yamaguchi, Tsushima: 6 m off).
    if (m_tokyo_to_jgd.made())
        return m_tokyo_to_jgd;
    PJ* pj = proj_create_from_database(m_context.get(), "EPSG", "15483", PJ_CATEGORY_COORDINATE_OPERATION, 0,
                                       nullptr);
    if (pj == nullptr)
        return m_tokyo_to_jgd;
    // Cached only so that something owns it and release() frees it; the lookup goes through
    // m_tokyo_to_jgd.
    m_cache.emplace("EPSG:15483", PjPtr(pj));
    m_tokyo_to_jgd = trimmed(pj, Output::kDegrees);
    return m_tokyo_to_jgd;
}

std::optional<LatLonH> ProjSession::jgd_to_tokyo(const LatLonH& p) {
    // The stored operation runs from Tokyo to JGD, so this way round is its inverse.
    auto out = tokyo_to_jgd_operation().run(PJ_INV, proj_coord(p.lat, p.lon, 0, 0));
    if (!out)
        return std::nullopt;
    return LatLonH{out->v[0], out->v[1], p.h};
}

std::optional<LatLonH> ProjSession::tokyo_to_jgd(const LatLonH& p) {
    auto out = tokyo_to_jgd_operation().run(PJ_FWD, proj_coord(p.lat, p.lon, 0, 0));
    if (!out)
        return std::nullopt;
    return LatLonH{out->v[0], out->v[1], p.h};
}

namespace {
constexpr const char* kCartesian =
    "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
    "+step +proj=cart +ellps=GRS80";
} // namespace

const Operation& ProjSession::cartesian_operation() {
    if (!m_cartesian.made())
        m_cartesian = trimmed(pipeline(kCartesian), Output::kGeocentric);
    return m_cartesian;
}

std::optional<Xyz> ProjSession::to_ecef(const LatLonH& p) {
    // The real height goes in here, since X, Y and Z all depend on it.
    auto out = cartesian_operation().run(PJ_FWD, proj_coord(p.lat, p.lon, p.h, 0));
    if (!out)
        return std::nullopt;
    return Xyz{out->v[0], out->v[1], out->v[2]};
}

std::optional<LatLonH> ProjSession::from_ecef(const Xyz& p) {
    auto out = cartesian_operation().run(PJ_INV, proj_coord(p.x, p.y, p.z, 0));
    if (!out)
        return std::nullopt;
    return LatLonH{out->v[0], out->v[1], out->v[2]};
}

std::optional<double> ProjSession::geoid_height(const std::string& grid_file, double lat, double lon) {
    // N = h_in - h_out with the multiplier written out, whatever PROJ's default.
    std::string definition =
        "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg "
        "+xy_out=rad +step +proj=vgridshift +multiplier=-1 +grids=\"" +
        grid_file + "\"";
    // Run untrimmed, so degrees go in latitude first. The horizontal output stays in radians,
    // which does no harm because only the height is read.
    auto out =
        Operation(pipeline(definition), false, Output::kDegrees).run(PJ_FWD, proj_coord(lat, lon, 0, 0));
    if (!out)
        return std::nullopt;
    // The input height is 0 and the shift subtracts N, so a geoid height of 40 comes out as -40
    // and is negated back.
    return -out->v[2];
}

} // namespace olza::gnsscalc
