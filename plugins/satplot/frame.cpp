/*
 * Owns the plug-in's dialogs and routes control between them. FrameMain opens the log, sets up the
 * state and the GNSS link, makes the dialogs and posts the sub-command as the first event.
 * FrameEvent then turns each event code into a call on one dialog and, for many codes, a new
 * notification target held by the panel. The existence of the panel stands for the existence of
 * the frame: without it, events and enabling do nothing and the lookups return null. FrameClose
 * takes everything down and leaves the table empty for the next command.
 */
#include "plugins/satplot/frame.h"

#include "plugins/satplot/base_screens.h"
#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/line_width_dialog.h"
#include "plugins/satplot/local_cs_dialog.h"
#include "plugins/satplot/local_cs_point_dialog.h"
#include "plugins/satplot/observe_dialog.h"
#include "plugins/satplot/panel_dialog.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/point_prompt_dialog.h"
#include "plugins/satplot/satplot_resource.h"
#include "plugins/satplot/setup_dialogs.h"

#include "common/cad_contract.h"
#include "common/records/table_records.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/safety_error_box.h"
#include "libs/tablestore/tablestore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"

#include <memory>

namespace olza::satplot {
namespace {

// Either all of these are set or none, outside FrameMain's own run; callers test the panel alone
// and then use the others unchecked.
struct Dialogs {
    std::unique_ptr<GpsPanelDialog> panel;
    std::unique_ptr<LocalCsDialog> localCs;
    std::unique_ptr<LocalCsPointDialog> localPoints;
    std::unique_ptr<PointPromptDialog> prompt;
    std::unique_ptr<SetupDialog> vrs;
    std::unique_ptr<KnownPointDialog> known;
    std::unique_ptr<BaseSetupDialog> base;
    std::unique_ptr<SetupDialog> rtk;
    std::unique_ptr<GpsObsDialog> observe;
    std::unique_ptr<LineWidthDialog> width;

    // 651 to 659, in the order of their ids.
    CWnd* screen(int id) const {
        switch (id) {
        case IDD_GS_PANEL:
            return panel.get();
        case IDD_GS_LOCAL_CS:
            return localCs.get();
        case IDD_GS_LOCAL_POINTS:
            return localPoints.get();
        case IDD_GS_POINT_PROMPT:
            return prompt.get();
        case IDD_GS_VRS_SETUP:
            return vrs.get();
        case IDD_GS_KNOWN_POINT:
            return known.get();
        case IDD_GS_BASE_SETUP:
            return base.get();
        case IDD_GS_RTK_SETUP:
            return rtk.get();
        case IDD_GS_OBSERVE:
            return observe.get();
        case IDD_GS_LINE_WIDTH:
            return width.get();
        default:
            return nullptr;
        }
    }
};

Dialogs& dialogs() {
    static Dialogs d;
    return d;
}

// The constructor gets the extra arguments first and the parent last. SetupDialog serves two
// templates, so it needs its id passed in as well as given to Create.
template <typename T, typename... Args>
std::unique_ptr<T> make(UINT id, CWnd* parent, Args... args) {
    auto dialog = std::make_unique<T>(args..., parent);
    dialog->Create(id, parent);
    return dialog;
}

void target(CWnd* w) {
    dialogs().panel->SetTarget(w);
}

} // namespace

int FrameMain(HWND host, int subCommand, int slot) {
    const int opened = VigilancyStt(host, records::kTableProgram, u"平板観測", 0);
    // A failure to open the log is shown, but the command goes on and still returns 0.
    if (opened != 0)
        formkit::SafetyErrorBox(host, opened);
    // Must come before the dialogs are made: Create runs OnInitDialog, and the base screen's reads
    // plugin().host there.
    StartState(host, subCommand, slot);
    // A log made anew over a damaged one takes the copies: only one that did not open was told.
    plugin().safety.show = [](int code) { formkit::SafetyErrorBox(nullptr, code); };
    plugin().safety.Start(opened != 0 && opened != kVigilancyDamaged);
    HeiDbInit();
    Gnss().init();

    Dialogs& d = dialogs();
    // The panel is made first because it is the parent window of all the others.
    d.panel = make<GpsPanelDialog>(IDD_GS_PANEL, CWnd::FromHandle(host));
    CWnd* panel = d.panel.get();
    d.localCs = make<LocalCsDialog>(IDD_GS_LOCAL_CS, panel);
    d.localPoints = make<LocalCsPointDialog>(IDD_GS_LOCAL_POINTS, panel);
    d.prompt = make<PointPromptDialog>(IDD_GS_POINT_PROMPT, panel);
    d.vrs = make<SetupDialog>(IDD_GS_VRS_SETUP, panel, static_cast<UINT>(IDD_GS_VRS_SETUP));
    d.known = make<KnownPointDialog>(IDD_GS_KNOWN_POINT, panel);
    d.base = make<BaseSetupDialog>(IDD_GS_BASE_SETUP, panel);
    d.rtk = make<SetupDialog>(IDD_GS_RTK_SETUP, panel, static_cast<UINT>(IDD_GS_RTK_SETUP));
    d.observe = make<GpsObsDialog>(IDD_GS_OBSERVE, panel);
    d.width = make<LineWidthDialog>(IDD_GS_LINE_WIDTH, panel);

    // Posted, not called, so the first screen opens through FrameEvent after all the dialogs
    // exist. Sub-command 3, for example, comes back as code 3 and starts the panel.
    PostEvent(subCommand);
    return 0;
}

int FrameEvent(int code) {
    Dialogs& d = dialogs();
    if (!d.panel)
        return 0;
    switch (code) {
    case 0:
        // No target is set here, so notifications keep going to the dialog that had them before.
        d.localCs->Refresh();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        d.panel->Start(code);
        break;
    case 10:
        // The screens for codes 10 to 14 are made ready first and only then become the target.
        d.vrs->Refresh();
        target(d.vrs.get());
        break;
    case 11:
        d.known->Refresh();
        target(d.known.get());
        break;
    case 12:
        d.base->Refresh();
        target(d.base.get());
        break;
    case 13:
        d.rtk->Refresh();
        target(d.rtk.get());
        break;
    case 14:
        d.observe->Start();
        target(d.observe.get());
        break;
    case kCadEventGpsButton:
        d.observe->Toggle();
        target(d.observe.get());
        break;
    case 16:
        d.observe->ShowWithLine();
        target(d.observe.get());
        break;
    case 20:
        d.localPoints->Fill();
        break;
    case 21:
        d.localPoints->PutPicked(plugin().pickedX, plugin().pickedY);
        break;
    case 22:
    case 30:
    case 31:
        d.prompt->Open(code);
        // With a null target no dialog is forwarded the GNSS notifications while a point is being
        // prompted for; the line width screen does the same.
        target(nullptr);
        break;
    case 32:
        d.width->Fill();
        target(nullptr);
        break;
    case kCadEventReshow:
        // Hidden dialogs are passed over, so a reshow does not open a screen that is not in use.
        for (int id = IDD_GS_PANEL; id <= IDD_GS_LINE_WIDTH; ++id)
            if (CWnd* w = d.screen(id); w->IsWindowVisible())
                w->ShowWindow(SW_SHOW);
        break;
    default:
        break;
    }
    return 0;
}

int FrameEnable(BOOL on) {
    Dialogs& d = dialogs();
    if (!d.panel)
        return 0;
    // Relies on the ids being consecutive, with a dialog for each one: screen() returns null for
    // an unknown id, and the result is used unchecked.
    for (int id = IDD_GS_PANEL; id <= IDD_GS_LINE_WIDTH; ++id)
        d.screen(id)->EnableWindow(on);
    return 0;
}

int FrameClose() {
    Dialogs& d = dialogs();
    if (d.panel) {
        // Backwards, so that the panel goes last: destroying a parent window first would take its
        // children's windows with it.
        for (int id = IDD_GS_LINE_WIDTH; id >= IDD_GS_PANEL; --id)
            d.screen(id)->DestroyWindow();
    }
    // The objects are freed only after their windows are gone. The empty table also makes a late
    // event or a second close skip the dialogs.
    d = Dialogs{};
    Gnss().fini();
    VigilancyEnd();
    return 0;
}

CWnd* FrameDialog(int id) {
    return dialogs().panel ? dialogs().screen(id) : nullptr;
}

CWnd* NotifyTarget() {
    return dialogs().panel ? dialogs().panel->Target() : nullptr;
}

} // namespace olza::satplot
