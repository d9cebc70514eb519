#pragma once
// The three point kinds that mark the result figure's points, and their styles kept as settings
// of the program: the input points (kind 2, "BlueMrk"), result 1 (kind 3, "GreenMrk") and
// result 2 or the single result (kind 4, "RedMrk"). Each setting is "%d %d %d %d": a kind's
// colour (0x00BBGGRR), then its style attributes 4 to 6.

#include "platform/core/types.h"

#include <array>
#include <cstdint>

namespace olza::crosscalc {

inline constexpr int kInputKind = 2;
inline constexpr int kGreenKind = 3;
inline constexpr int kRedKind = 4;

using KindStyle = std::array<int32_t, 6>;

struct MarkerKind {
    int kind;
    int32_t shape; // the style's first attribute, which the program sets
    const char16_t* key;
    std::array<int32_t, 4> defaults;
};

inline constexpr MarkerKind kMarkerKinds[3] = {
    {kInputKind, 10, u"BlueMrk", {0xFF0000, 8, 12, 1}},
    {kGreenKind, 8, u"GreenMrk", {0x00FF00, 8, 0, 1}},
    {kRedKind, 8, u"RedMrk", {0x0000FF, 8, 0, 1}},
};

// The setting's four values; the defaults when it is missing or not four whole numbers.
std::array<int32_t, 4> ReadMarkerSetting(const MarkerKind& marker);
void WriteMarkerSetting(const MarkerKind& marker, const KindStyle& style);

// For the life of the result screen: the three kinds styled from their settings, their old
// styles kept; at the end the styles they then have are written to the settings (a change made
// meanwhile holds for the next time) and the old styles given back, as other users of the
// kinds expect them.
class MarkerStyles {
public:
    MarkerStyles();
    ~MarkerStyles();
    MarkerStyles(const MarkerStyles&) = delete;
    MarkerStyles& operator=(const MarkerStyles&) = delete;

    COLORREF Colour(int kind) const;

private:
    std::array<KindStyle, 3> m_saved{};
    std::array<KindStyle, 3> m_set{};
};

} // namespace olza::crosscalc
