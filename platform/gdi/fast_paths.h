#pragma once
// Private to platform/gdi. The drawing fast paths (row copies, fills by rows, the cache of drawn
// strings, the kept masks of small ellipses and rounded boxes, surfaces left unfilled when they
// are painted whole) give the same pixels as the general paths they short-cut. Tests turn them
// off to compare the two on the same drawing.

namespace olza::gdi {

bool fast_paths();
void set_fast_paths(bool on);

} // namespace olza::gdi
