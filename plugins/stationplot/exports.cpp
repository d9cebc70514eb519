// The map plug-in's entry points: its dialogs made and destroyed, the host's events and the
// instrument's events passed to the dialog that is up.

#include "plugins/stationplot/plugin_state.h"
#include "plugins/stationplot/station_pick_dialog.h"
#include "plugins/stationplot/stationplot_resource.h"
#include "plugins/stationplot/ts_obs_dialog.h"
#include "plugins/stationplot/turn_point_dialog.h"

#include "common/cad_contract.h"
#include "libs/formkit/message_box.h"
#include "libs/tablestore/tablestore.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/wnd.h"

#include <memory>

// C linkage keeps the names unmangled and default visibility exports them, so the host can find
// them by name.
#define STATIONPLOT_API extern "C" __attribute__((visibility("default")))

namespace olza::stationplot {
namespace {

// All four are null until JCadMain fills them and again after JCadClose. Assigning an empty
// Dialogs releases them in declaration order, so observe goes before tab, to which it was given a
// pointer.
struct Dialogs {
    std::unique_ptr<StationPickDialog> pick;
    std::unique_ptr<TsObsDialog> observe;
    std::unique_ptr<TurnPointDialog> turn;
    std::unique_ptr<TsObsTabDialog> tab;
};

Dialogs& dialogs() {
    static Dialogs d;
    return d;
}

bool visible(CWnd* w) {
    return w != nullptr && w->GetSafeHwnd() != nullptr && w->IsWindowVisible();
}

// The instrument's pass-through port by the link kind of the connected instrument.
void open_port() {
    // Only the low 16 bits select the port: kind 1 opens with 1, kind 2 with 3, and for other
    // kinds nothing is opened.
    switch (TSLINKGetStatus(0) & 0xFFFF) {
    case 1:
        TSLINKComInit(1);
        break;
    case 2:
        TSLINKComInit(3);
        break;
    default:
        break;
    }
}

// Visits dialogs that have a window, hidden ones included; callers that care about visibility test
// it themselves.
template <typename Each>
void each_dialog(Each each) {
    Dialogs& d = dialogs();
    for (CWnd* w : {static_cast<CWnd*>(d.pick.get()), static_cast<CWnd*>(d.observe.get()),
                    static_cast<CWnd*>(d.turn.get()), static_cast<CWnd*>(d.tab.get())})
        if (w != nullptr && w->GetSafeHwnd() != nullptr)
            each(w);
}

} // namespace
} // namespace olza::stationplot

using namespace olza::stationplot;

STATIONPLOT_API int JCadMain(HWND host, int, const WCHAR*, int subCommand, int slot) {
    // Makes this module's state current, so that dialog resources are looked up here and not in
    // the host program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    open_port();
    // A failure is reported in a box, but the command carries on.
    if (const int rc = VigilancyStt(host, olza::records::kTableProgram, u"平板観測", 0); rc != 0) {
        WCHAR text[101]{};
        VigilancyErrMsg(rc, text);
        TMessageBox(host, text, u"セーフティーデータエラー", MB_ICONHAND);
    }
    PluginState& s = plugin();
    // Clears what an earlier run left, so host and slot must be set after it.
    s = PluginState{};
    s.host = host;
    s.slot = slot;
    TSLINKSetFrontPointAngle(-1, -1);

    CWnd* owner = CWnd::FromHandle(host);
    Dialogs& d = dialogs();
    d.pick = std::make_unique<StationPickDialog>(owner);
    d.pick->Create(IDD_SP_STATION_PICK, owner);
    // The object comes before observe, whose constructor takes its pointer; its window is created
    // last.
    d.tab = std::make_unique<TsObsTabDialog>(owner);
    d.observe = std::make_unique<TsObsDialog>(owner, d.tab.get());
    d.observe->Create(IDD_SP_OBSERVE, owner);
    d.turn = std::make_unique<TurnPointDialog>(owner);
    d.turn->Create(IDD_SP_TURN, owner);
    d.tab->Create(IDD_SP_TAB, owner);

    // The first screen comes up through an event. Sub-command 1 with a nonzero HeiDbChkBs gives 1,
    // which resumes sighting; anything else gives 0, which clears the backsight and restarts the
    // station pick.
    post_event(subCommand == 1 && HeiDbChkBs() != 0 ? 1 : 0);
    return 0;
}

STATIONPLOT_API int JCadEvent(int code) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Dialogs& d = dialogs();
    // Events arriving before JCadMain or after JCadClose are ignored.
    if (!d.pick)
        return 0;
    switch (code) {
    case 0:
        HeiDbClrBs();
        d.pick->Restart();
        break;
    case 1:
        // If Start returns false, the panel stays hidden.
        if (d.observe->Start())
            d.observe->ShowWindow(SW_SHOW);
        break;
    case 2:
        d.turn->Open();
        break;
    case 3:
        d.observe->ShowWindow(SW_SHOW);
        break;
    case 4:
        d.tab->ShowWindow(SW_SHOW);
        break;
    case kCadEventTsButton:
        // Swaps panel and tab; with neither visible, the panel is shown.
        if (visible(d.observe.get())) {
            d.observe->ShowWindow(SW_HIDE);
            d.tab->ShowWindow(SW_SHOW);
        } else {
            d.tab->ShowWindow(SW_HIDE);
            d.observe->ShowWindow(SW_SHOW);
        }
        break;
    case kCadEventReshow:
        each_dialog([](CWnd* w) {
            if (w->IsWindowVisible())
                w->ShowWindow(SW_SHOW);
        });
        break;
    default:
        break;
    }
    return 0;
}

STATIONPLOT_API int JCadEnable(BOOL on) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    each_dialog([on](CWnd* w) { w->EnableWindow(on); });
    return 0;
}

STATIONPLOT_API int JCadClose(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Dialogs& d = dialogs();
    // Windows are destroyed while their C++ objects still exist; the objects are released on the
    // next line.
    each_dialog([](CWnd* w) { w->DestroyWindow(); });
    d = Dialogs{};
    TSLINKSetFrontPointAngle(-1, -1);
    VigilancyEnd();
    return TSLINKComInit(0);
}

STATIONPLOT_API int JCadMessage(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Dialogs& d = dialogs();
    if (!d.pick)
        return 0;
    // The panel object handles instrument events even when only the tab is visible.
    if (visible(d.observe.get()) || visible(d.tab.get()))
        d.observe->OnInstrumentEvent(code, datum);
    else if (visible(d.turn.get()) && code == 12)
        d.turn->OnCancel();
    // Comes after the dialogs have had the event, and reads the link kind again to open the
    // matching port.
    if (code == 1)
        open_port();
    return 0;
}
