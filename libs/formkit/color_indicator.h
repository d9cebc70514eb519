#pragma once
// A status banner: an owner-drawn button filled red, green or blue by a state byte that its
// dialog sets, framed in black, with its window text in white (one centred line, or its lines
// from the top left).

#include "libs/formkit/formkit_export.h"

#include "platform/mfc/button.h"

#include <cstdint>

namespace olza::formkit {

class FORMKIT_API ColorIndicator : public CButton {
public:
    enum : uint8_t { kRed = 0, kGreen = 1, kBlue = 2 };

    // Red, green or blue; any other state fills with red.
    uint8_t m_state = kRed;
    // The text's lines one under another from the top left, rather than one centred line.
    bool m_lines = false;

    static COLORREF StateColor(uint8_t state);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
};

} // namespace olza::formkit
