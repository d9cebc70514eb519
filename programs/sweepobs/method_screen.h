#pragma once
// The method screen (130): the vertical or the slope face, each button under its schematic.

#include "programs/sweepobs/screen_base.h"

#include "platform/gdi/gdi_raii.h"

namespace olza::sweepobs {

class MethodScreen : public ModelessScreen {
public:
    MethodScreen();
    BOOL OnInitDialog() override;

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    GdiObject<HFONT> m_font;
};

} // namespace olza::sweepobs
