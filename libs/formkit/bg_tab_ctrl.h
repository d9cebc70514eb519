#pragma once
// A tab control painted in the screens' background colour.
//
// FitToRow, once its tabs are in, makes a control whose pages stand below it (not inside its
// display area) as high as its tab row and the line under it: the empty display area of its
// template would show as a thin framed bar between the tabs and their page.

#include "libs/formkit/formkit_export.h"

#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/tab_ctrl.h"

namespace olza::formkit {

class FORMKIT_API BgTabCtrl : public CTabCtrl {
public:
    BgTabCtrl();
    BOOL OnEraseBkgnd(CDC* dc);
    void FitToRow();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brush;
};

} // namespace olza::formkit
