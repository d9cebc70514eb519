#pragma once
// The light-yellow brush of the fields that offer a hold menu: one for the process, made when
// the library loads, so every field paints with the same object.

#include "platform/core/types.h"
#include "platform/gdi/gdi.h"

namespace olza::formkit {

inline constexpr COLORREF k_field_colour = 0xC0FFFF;

HBRUSH field_brush();

} // namespace olza::formkit
