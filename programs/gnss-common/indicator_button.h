#pragma once
// IndicatorButton: an owner-drawn button whose face shows a state by its colour (0 red, 1 green,
// 3 magenta, 4 cyan, others blue), with a white frame and its text centred in black on cyan and
// white otherwise.

#include "platform/mfc/button.h"

#include <cstdint>

namespace olza::gnsscommon {

class IndicatorButton : public CButton {
public:
    void SetState(uint8_t state);
    // The text in the font the button was given (a screen's bold one) rather than the drawing
    // context's small one, which keeps long status texts whole.
    void DrawInOwnFont() { m_ownFont = true; }
    uint8_t State() const { return m_state; }
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The face colour of a state (COLORREF).
    static COLORREF FaceColour(uint8_t state);

private:
    uint8_t m_state = 0;
    bool m_ownFont = false;
};

} // namespace olza::gnsscommon
