// The map plug-in's entry points: the dialog set of the sub-command made, driven by the host's
// events and destroyed.

#include "plugins/Plot/calc_kind_dialog.h"
#include "plugins/Plot/direction_dialog.h"
#include "plugins/Plot/input_plot_dialog.h"
#include "plugins/Plot/intersection_dialog.h"
#include "plugins/Plot/move_point_dialog.h"
#include "plugins/Plot/pick_dialog.h"
#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"
#include "plugins/Plot/point_info_dialog.h"
#include "plugins/Plot/survey_plot_dialog.h"

#include "common/cad_contract.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/wnd.h"

#include <memory>
#include <vector>

// C linkage keeps the names unmangled, so that the host can look them up as written, and default
// visibility exports them even from a library built with hidden symbols.
#define PLOT_API extern "C" __attribute__((visibility("default")))

namespace olza::plot {
namespace {

// The unique_ptrs own the dialogs and `set` only borrows them, so both must be emptied together.
// Slots that a sub-command does not use stay null.
struct Dialogs {
    std::unique_ptr<InputPlotDialog> input;
    std::unique_ptr<SurveyPlotDialog> survey;
    std::unique_ptr<PlotPickDialog> pick;
    std::unique_ptr<CalcKindDialog> kind;
    std::unique_ptr<IntersectionDialog> intersection;
    std::unique_ptr<MovePointDialog> move;
    std::unique_ptr<DirectionDialog> direction;
    std::unique_ptr<PointInfoDialog> info;
    std::vector<CWnd*> set; // in creation order
};

Dialogs& dialogs() {
    static Dialogs d;
    return d;
}

// The pointer put into `set` stays good as long as the slot holds the object, since the dialog
// lives on the heap.
template <typename Dialog>
Dialog* make(std::unique_ptr<Dialog>& slot, UINT id, CWnd* owner) {
    slot = std::make_unique<Dialog>(owner);
    slot->Create(id, owner);
    dialogs().set.push_back(slot.get());
    return slot.get();
}

// Has to make every dialog that show_first and on_event open for the same sub-command, because
// those two follow the slots without a null check.
void create_set(int subCommand, CWnd* owner) {
    Dialogs& d = dialogs();
    switch (subCommand) {
    case 0:
        make(d.input, IDD_PLOT_INPUT, owner);
        break;
    case 1:
        make(d.survey, IDD_PLOT_SURVEY, owner);
        break;
    case 2:
        make(d.kind, IDD_PLOT_CALC_KIND, owner);
        make(d.pick, IDD_PLOT_PICK, owner)->Reset();
        make(d.intersection, IDD_PLOT_INTERSECTION, owner);
        break;
    case 3:
        make(d.pick, IDD_PLOT_PICK, owner)->Reset();
        make(d.direction, IDD_PLOT_DIRECTION, owner);
        make(d.move, IDD_PLOT_MOVE, owner);
        break;
    case 4:
    case 5:
        make(d.pick, IDD_PLOT_PICK, owner);
        make(d.intersection, IDD_PLOT_INTERSECTION, owner);
        d.pick->Reset();
        break;
    case 6:
        make(d.pick, IDD_PLOT_PICK, owner);
        make(d.info, IDD_PLOT_INFO, owner);
        d.pick->Reset();
        break;
    default:
        break;
    }
}

void show_first(int subCommand) {
    Dialogs& d = dialogs();
    switch (subCommand) {
    case 0:
        d.input->Open();
        break;
    case 1:
        d.survey->Open();
        break;
    case 2:
        d.kind->Open();
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        d.pick->Open();
        break;
    default:
        break;
    }
}

void reset_pick() {
    dialogs().pick->Reset();
    dialogs().pick->Open();
}

// The host's event codes by sub-command; codes a sub-command does not know are ignored.
void on_event(int subCommand, int code) {
    Dialogs& d = dialogs();
    switch (subCommand) {
    case 0:
    case 1:
        show_first(subCommand); // every code, the host's show-again included
        return;
    // IntersectionDialog posts 1 after storing a point, which leads back to the picks without
    // asking for the kind again.
    case 2:
        if (code == 0)
            d.kind->Open();
        else if (code == 1)
            reset_pick();
        else if (code == 2)
            d.intersection->Open();
        return;
    // The work runs in a loop: MovePointDialog posts 0 to start over with new picks, or 1 to
    // choose another direction from the picks it leaves in the state.
    case 3:
        if (code == 0)
            reset_pick();
        else if (code == 1)
            d.direction->Open();
        else if (code == 2)
            d.move->Open();
        return;
    case 4:
        if (code == 1) {
            d.pick->KeepFirstLine();
            d.pick->Open();
        } else if (code == 2) {
            d.intersection->Open();
        }
        return;
    case 5:
        if (code == 1)
            reset_pick();
        else if (code == 2)
            d.intersection->Open();
        return;
    case 6:
        if (code == 0)
            reset_pick();
        else if (code == 1)
            d.info->Open();
        return;
    default:
        return;
    }
}

} // namespace
} // namespace olza::plot

using namespace olza::plot;

PLOT_API int JCadMain(HWND host, int, const WCHAR*, int subCommand, int slot) {
    // As in other MFC libraries, the module state is switched first so that dialog templates are
    // looked up in this module and not in the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    PluginState& s = plugin();
    const int mode = s.mode; // sub-command 2 keeps the mode of the loaded library
    // Discards everything from an earlier run, picks and direction included, hence the copy of the
    // mode taken just before.
    s = PluginState{};
    s.host = host;
    s.slot = slot;
    s.subCommand = subCommand;
    s.mode = mode;
    switch (subCommand) {
    case 3:
        s.mode = kMovePoint;
        break;
    case 4:
        s.mode = kFourPoint;
        break;
    case 5:
        s.mode = kTwoCircle;
        break;
    case 6:
        s.mode = kPointInfo;
        break;
    default:
        break;
    }
    // The state must be complete by now, since dialogs read it through plugin(), as
    // IntersectionDialog::Open does with the mode.
    create_set(subCommand, CWnd::FromHandle(host));
    show_first(subCommand);
    return 0;
}

PLOT_API int JCadEvent(int code) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // An event before JCadMain or after JCadClose finds no dialogs; without this test on_event
    // would follow a null slot.
    if (dialogs().set.empty())
        return 0;
    on_event(plugin().subCommand, code);
    return 0;
}

PLOT_API int JCadEnable(BOOL on) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    for (CWnd* w : dialogs().set)
        if (w->GetSafeHwnd() != nullptr)
            w->EnableWindow(on);
    return 0;
}

PLOT_API int JCadClose(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Dialogs& d = dialogs();
    // Windows go while their objects still exist, because DestroyWindow runs handlers such as
    // OnDestroy on them. A dialog whose window is already gone is skipped.
    for (CWnd* w : d.set)
        if (w->GetSafeHwnd() != nullptr)
            w->DestroyWindow();
    // Frees the objects and empties `set` in one step, so later events are ignored.
    d = Dialogs{};
    return 0;
}
