#pragma once
// A tab control painted in the screens' background colour.

#include "libs/formkit/formkit_export.h"

#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/tab_ctrl.h"

namespace olza::formkit {

class FORMKIT_API BgTabCtrl : public CTabCtrl {
public:
    BgTabCtrl();
    BOOL OnEraseBkgnd(CDC* dc);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brush;
};

} // namespace olza::formkit
