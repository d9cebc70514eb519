#pragma once
// PNG screenshots of a surface (8-bit RGB, no alpha), for people looking at what a test or a
// script drew.

#include "platform/gdi/surface.h"

#include <string>

namespace olza {

// Writes the whole surface to a host path. False when the file cannot be written (nothing
// half-written is left behind under that name).
bool write_png(const Surface& surface, const std::string& host_path);

} // namespace olza
