// The four entry points the main program calls.

#include "programs/kinobs/frame.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/open_record_mark.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/recalc_dialog.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/formkit/safety_error_box.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/attrkit/attrkit.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/mfc/module_state.h"
#include "platform/user/queue.h"

using namespace olza::kinobs;

#define KINOBS_EXPORT extern "C" __attribute__((visibility("default")))

KINOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Restarted after a kill: on in the day's work record, not a second one beside it.
    if (workRecord == 0)
        workRecord = KilledRunRecord(programNo);
    const int rc = VigilancyStt(host, programNo, title, workRecord);
    if (rc != 0)
        ShowBox(host, olza::formkit::SafetyErrorText(rc), olza::formkit::kSafetyErrorTitle, MB_ICONHAND);
    // A log made anew over a damaged one takes the copies: only one that did not open was told.
    Work().safety.show = [](int code) {
        ShowBox(nullptr, olza::formkit::SafetyErrorText(code), olza::formkit::kSafetyErrorTitle, MB_ICONHAND);
    };
    Work().safety.Start(rc != 0 && rc != kVigilancyDamaged);
    StartProgram(programNo, title != nullptr ? title : u"");
    if (GetIntJkn(u"DisplayMode") == 0)
        for (const char16_t* key : {u"SaveMode", u"SaveIntpal", u"SaveTimerFlg", u"SaveFloat"})
            SetIntJkn(key, 0);
    JZokuseiFileLoad();
    LoadGeneralSettings();
    LoadCheckSettings();
    Work().LoadBaseList();
    Positions() = PositionWatch{};
    if (Work().Open(host, workRecord) == 0) {
        MarkOpenRecord(programNo, workRecord);
        Link().init();
        gc_Init();
        {
            RoverFrame frame;
            frame.DoModal();
        }
        gc_Fini();
        Link().fini();
    }
    SaveGeneralSettings();
    MarkOpenRecord(programNo, 0);
    Work().FreeLists();
    PostMessage(host, WM_PROGDONE, 0, 0);
    return 0;
}

KINOBS_EXPORT int JAppEvent(int, int) {
    return 0;
}

KINOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VigilancyEnd();
    return 0;
}

// Recomputes a stored work record without the frame: 0 when every record was done, 1 when it was
// refused, cancelled or records were skipped.
KINOBS_EXPORT int JAppCalc(HWND host, int programNo, const WCHAR* title, int workRecord) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    StartProgram(programNo, title != nullptr ? title : u"");
    LoadGeneralSettings();
    Work().safety.Start(true); // the host's recalculation runs without the safety log
    if (Work().Open(host, workRecord) != 0)
        return 1;
    gc_Init();
    int result = 0;
    {
        RecalcDialog dialog;
        result = dialog.DoModal() == IDOK ? 0 : 1;
    }
    gc_Fini();
    Work().FreeLists();
    return result;
}
