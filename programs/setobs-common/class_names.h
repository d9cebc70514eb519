#pragma once
// The names of the sign and material class codes of an observed point; the row index is the
// code. Program 352 names its own sign class 2 and has no manhole material.

#include <span>

namespace olza::setobs {

std::span<const char16_t* const> SignClassNames(int programNo);
std::span<const char16_t* const> MaterialClassNames(int programNo);

} // namespace olza::setobs
