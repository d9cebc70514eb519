#pragma once
// Private to platform/gdi. Which installed face stands for a face name of the device.

#include "platform/core/types.h"

#include <string>
#include <string_view>

namespace olza::gdi {

inline constexpr const char* kGothicFamily = "IPAGothic";              // fixed pitch
inline constexpr const char* kProportionalGothicFamily = "IPAPGothic"; // proportional

// Fixed-pitch Gothic faces ("ＭＳ ゴシック", "MS Gothic", "System", Courier-like and unknown
// faces) map to IPAGothic; proportional ones ("ＭＳ Ｐゴシック", "MS PGothic", "MS UI Gothic",
// "Tahoma", "Arial", ...) to IPAPGothic. Full-width letters, spaces and case do not matter. An
// unknown face follows VARIABLE_PITCH in `pitch_and_family`.
std::string family_for_face(std::u16string_view face, BYTE pitch_and_family);

} // namespace olza::gdi
