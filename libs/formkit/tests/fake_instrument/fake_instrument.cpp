// A fake instrument library: it exports the lifecycle functions, TSLINKHwnd, the hold and
// input-state registration functions and a counted TSLINKGetCnfMode; the proxy answers every
// other name with its defaults.

#include "libs/formkit/tests/fake_instrument/fake_instrument_exports.h"

#include "libs/tslink/tslink.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Stands in for the instrument library and remembers what was asked of it. The exported TSLINK
// functions count their calls and change one shared state, and the fakeinst functions let a test
// read that state or clear it. Three separate holds track command, keyboard and process switching,
// where 0 takes a hold and any other value releases one.
struct Hold {
    int count = 0;
    int peak = 0;

    // A release with no hold open leaves the count at 0 and is noted as unbalanced. The calls 0,
    // 0, 1, 1, 1 end with count 0, peak 2 and one unbalanced release.
    void apply(int on, int& unbalanced) {
        if (on == 0) {
            ++count;
            peak = std::max(peak, count);
        } else if (count > 0) {
            --count;
        } else {
            ++unbalanced;
        }
    }
};

struct State {
    Hold command;
    Hold keybd;
    Hold process;
    // Shared by the three holds, so it tells that a release was one too many but not of which
    // kind.
    int unbalanced = 0;
    std::map<std::string, int> calls;
    std::vector<FakeInpDialogCall> inp_dialog;
    HWND hwnd = nullptr;
    HWND init_target = nullptr;
};

// Built on first use, so an exported function can be called at any time without depending on the
// order of static initialisation.
State& state() {
    static State s;
    return s;
}

// The key is the exported function's own name from __func__, and fakeinst_call_count must be given
// exactly that spelling.
void count(const char* name) {
    ++state().calls[name];
}

} // namespace

void fakeinst_reset(void) {
    // The window given to TSLINKInit outlives the reset, since otherwise it would be unknown until
    // the next TSLINKInit. Everything else, open holds and the TSLINKHwnd answer included, starts
    // afresh.
    HWND target = state().init_target;
    state() = State{};
    state().init_target = target;
}

int fakeinst_command_holds(void) {
    return state().command.count;
}

int fakeinst_keybd_holds(void) {
    return state().keybd.count;
}

int fakeinst_process_holds(void) {
    return state().process.count;
}

int fakeinst_command_holds_peak(void) {
    return state().command.peak;
}

int fakeinst_keybd_holds_peak(void) {
    return state().keybd.peak;
}

int fakeinst_process_holds_peak(void) {
    return state().process.peak;
}

int fakeinst_unbalanced_releases(void) {
    return state().unbalanced;
}

int fakeinst_call_count(const char* name) {
    // Looked up with find, so that asking about a function never called adds no entry.
    auto it = state().calls.find(name);
    return it == state().calls.end() ? 0 : it->second;
}

int fakeinst_inp_dialog_calls(void) {
    return static_cast<int>(state().inp_dialog.size());
}

// Calls are numbered from 0 in the order they came. The output is written only when the answer is
// TRUE.
BOOL fakeinst_inp_dialog_call(int i, FakeInpDialogCall* out) {
    if (i < 0 || i >= fakeinst_inp_dialog_calls() || out == nullptr)
        return FALSE;
    *out = state().inp_dialog[static_cast<size_t>(i)];
    return TRUE;
}

// Walks the whole record and lets the last call for the window decide: on and then off gives
// FALSE, and so does a window that was never named.
BOOL fakeinst_inp_dialog_registered(HWND wnd) {
    bool registered = false;
    for (const FakeInpDialogCall& call : state().inp_dialog)
        if (call.wnd == wnd)
            registered = call.on != 0;
    return registered ? TRUE : FALSE;
}

void fakeinst_set_hwnd(HWND wnd) {
    state().hwnd = wnd;
}

HWND fakeinst_init_target(void) {
    return state().init_target;
}

int TSLINKInit(HWND target) {
    count(__func__);
    state().init_target = target;
    return 0;
}

int TSLINKFini(void) {
    count(__func__);
    return 0;
}

HWND TSLINKHwnd(void) {
    count(__func__);
    return state().hwnd;
}

int TSLINKCommandEnable(int on) {
    count(__func__);
    state().command.apply(on, state().unbalanced);
    return 0;
}

int TSLINKKeybdEnable(int on) {
    count(__func__);
    state().keybd.apply(on, state().unbalanced);
    return 0;
}

int TSLINKProcessEnable(int on) {
    count(__func__);
    state().process.apply(on, state().unbalanced);
    return 0;
}

// Answers "not set", as the proxy does without an instrument; counted, so that a test can see
// who reads the settings.
int TSLINKGetCnfMode(int) {
    count(__func__);
    return 0;
}

int TSLINKSetInpDialog(HWND wnd, int on) {
    count(__func__);
    state().inp_dialog.push_back(FakeInpDialogCall{wnd, on});
    return 0;
}
