#include "outside/gnsscalc/geoid.h"

#include "outside/gnsscalc/grid_check.h"

#include "platform/files/device_root.h"

#include <cmath>
#include <fstream>

namespace olza::gnsscalc {

namespace {

struct Box {
    double south, west, north, east;
    bool holds(double lat, double lon) const {
        return lat >= south && lat <= north && lon >= west && lon <= east;
    }
};

// Area of use of JGD2011 (vertical) height, the heights the Japanese geoid serves.
std::optional<Box> vertical_area(ProjSession& session) {
    static std::optional<Box> cached;
    if (cached)
        return cached;
    PJ* crs = proj_create(session.context(), "EPSG:6695");
    if (crs == nullptr)
        return std::nullopt;
    Box box{};
    int ok =
        proj_get_area_of_use(session.context(), crs, &box.west, &box.south, &box.east, &box.north, nullptr);
    proj_destroy(crs);
    if (!ok)
        return std::nullopt;
    cached = box;
    return cached;
}

std::u16string version_of(std::u16string_view device_path) {
    std::u16string ver_path(device_path);
    ver_path += u".ver";
    std::optional<std::filesystem::path> host = map_device_path(ver_path);
    std::string line;
    if (host) {
        std::ifstream in(*host);
        std::getline(in, line);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    if (line.empty())
        return u"GSIGEO2011";
    std::u16string text;
    for (char c : line.substr(0, 21))
        text.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'?');
    return text;
}

} // namespace

std::optional<GeoidGrid> open_geoid(int datum, std::u16string_view device_path) {
    std::optional<std::filesystem::path> host = map_device_path(device_path);
    std::error_code ec;
    if (!host || !std::filesystem::is_regular_file(*host, ec))
        return std::nullopt;
    ProjSession& session = ProjSession::instance();
    GeoidGrid grid;
    grid.host_file = host->string();
    grid.datum = datum;
    // Opened through the library's own context only, so that a file that is no vertical grid
    // fails quietly. It must answer inside Japan: a grid PROJ cannot sample there is of no use.
    if (!grid_blocks_readable(grid.host_file) || !vertical_area(session) ||
        !session.geoid_height(grid.host_file, 36.0, 140.0))
        return std::nullopt;
    grid.version = version_of(device_path);
    return grid;
}

std::optional<double> sample_geoid(const GeoidGrid& grid, double lat, double lon) {
    ProjSession& session = ProjSession::instance();
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return std::nullopt;
    if (grid.datum != 0) {
        auto jgd = session.tokyo_to_jgd({lat, lon, 0});
        if (!jgd)
            return std::nullopt;
        lat = jgd->lat;
        lon = jgd->lon;
    }
    // Outside the grid and on its no-data cells PROJ answers with an error, which is nullopt here.
    std::optional<Box> area = vertical_area(session);
    if (!area || !area->holds(lat, lon))
        return std::nullopt;
    return session.geoid_height(grid.host_file, lat, lon);
}

} // namespace olza::gnsscalc
