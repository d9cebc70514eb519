#pragma once
// A geoid grid file looked over before PROJ reads it. PROJ takes a GeoTIFF grid's block height
// from its rows per strip (or its tile size) and divides by it: a file that leaves it out makes
// that 0, and the division ends the process.

#include <string>

namespace olza::gnsscalc {

// False for a TIFF file one of whose images has no block size PROJ can divide by (no width or
// height, a strip image without rows per strip, a tiled one without its tile size), and for a
// TIFF file that cannot be read. A file that is no TIFF passes: PROJ judges it alone. Quiet.
bool grid_blocks_readable(const std::string& host_file);

} // namespace olza::gnsscalc
