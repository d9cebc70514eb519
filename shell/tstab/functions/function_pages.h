#pragma once
// The built-in measuring pages in their two settings: the set the total-station tab holds (one
// object per page, made once, its windows made and destroyed as the surveyor opens them), and
// the pages the view makes for a request of the instrument's functions menu.

#include "shell/tstab/functions/mlm_dialog.h"
#include "shell/tstab/functions/ofs_obs_dialog.h"
#include "shell/tstab/functions/ofs_step_pages.h"
#include "shell/tstab/functions/rem_dialog.h"
#include "shell/tstab/functions/xfm_obs_dialog.h"

#include <memory>

class CWnd;

namespace olza::tstab {

struct TabFunctionPages {
    MlmDialog mlm;
    RemDialog rem;
    XfmObsDialog xfm;
    OfsRefDialog ref;
    OfsMsrDialog msr;
    OfsObsDialog obs;

    // Every page window destroyed (the tab goes, or opens another page).
    void CloseAll();
};

// The page of a functions-menu request (72 missing line, 73 remote height, 74 coordinate
// transform, 75 offset observation) with the view as owner; null for any other request.
std::unique_ptr<CWnd> MakeMenuFunctionPage(CWnd* view, int code, int type);
// The offset page a menu page asked for (231 measuring, 232 result); null for other values.
std::unique_ptr<CWnd> MakeMenuOffsetPage(CWnd* view, int request);

} // namespace olza::tstab
