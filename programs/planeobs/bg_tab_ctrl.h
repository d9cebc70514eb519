#pragma once
// A tab control painted in the screens' background colour.

#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/tab_ctrl.h"

namespace olza::planeobs {

class BgTabCtrl : public CTabCtrl {
public:
    BgTabCtrl();
    BOOL OnEraseBkgnd(CDC* dc);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brush;
};

} // namespace olza::planeobs
