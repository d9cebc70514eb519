#include "libs/formkit/bg_tab_ctrl.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::formkit {

namespace {

constexpr COLORREF kBackground = 0xE6FFE6;

} // namespace

BEGIN_MESSAGE_MAP(BgTabCtrl, CTabCtrl)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BgTabCtrl::BgTabCtrl() : m_brush(kBackground) {}

BOOL BgTabCtrl::OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillRect(&r, &m_brush);
    return TRUE;
}

void BgTabCtrl::FitToRow() {
    if (GetItemCount() == 0)
        return;
    // The window around an empty display area: the tab row and the borders round the area.
    CRect window(0, 0, 0, 0);
    AdjustRect(TRUE, &window);
    CRect now;
    GetWindowRect(&now);
    SetWindowPos(nullptr, 0, 0, now.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace olza::formkit
