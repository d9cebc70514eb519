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

} // namespace olza::formkit
