#pragma once
// A panel laid over the top of another screen, made as wide as the work area: its template's 135
// units, the widest a captioned template may be, stop a pixel short of the work area's edge and
// leave a strip of what lies below.

#include "libs/formkit/tdialog.h"

namespace olza::formkit {

inline void SpanWorkAreaWidth(CWnd& panel) {
    const RECT area = TDialog::WorkArea();
    RECT r{};
    panel.GetWindowRect(&r);
    panel.SetWindowPos(nullptr, area.left, r.top, area.right - area.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace olza::formkit
