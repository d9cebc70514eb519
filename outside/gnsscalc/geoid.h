#pragma once
// The current geoid grid: which file, for which datum, and where it may be sampled.

#include "outside/gnsscalc/proj_session.h"

#include <optional>
#include <string>

namespace olza::gnsscalc {

struct GeoidGrid {
    std::string host_file;
    int datum = 0;
    std::u16string version;
};

// Opens a grid file given by its device path; nullopt when PROJ cannot sample it as a vertical
// grid inside Japan.
std::optional<GeoidGrid> open_geoid(int datum, std::u16string_view device_path);

// N at a position of the grid's datum; nullopt outside the grid, on no-data cells, and outside the
// area where the vertical datum the grid serves is defined (the Japanese mainland): there an
// elevation from this geoid would be wrong, so none is given.
std::optional<double> sample_geoid(const GeoidGrid& grid, double lat, double lon);

} // namespace olza::gnsscalc
