#pragma once
// SnapPageButton: the snapshot screen's page buttons ("写真", "ﾌｧｲﾙ"), drawn by themselves: a
// black frame around a blue face with white text while their page is shown, a white face with
// black text otherwise, and a focus rectangle inside the frame while pushed.

#include "platform/mfc/button.h"

class SnapPageButton : public CButton {
public:
    // Marks the button's page as shown or not and repaints it when that changed.
    void SetPageShown(bool shown);
    bool PageShown() const { return m_shown; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    bool m_shown = false;
};
