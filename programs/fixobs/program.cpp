/*
 * Keeps at most one modeless screen current and moves between screens by id. A move first retires
 * the current screen, destroying its window but keeping its object, then builds and creates the
 * next one. A handler can therefore ask for a move from inside the screen that is being closed.
 */
#include "programs/fixobs/program.h"

#include "programs/fixobs/auto_screen.h"
#include "programs/fixobs/backsight_screen.h"
#include "programs/fixobs/entry_screen.h"
#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/menu_screen.h"
#include "programs/fixobs/register_screen.h"
#include "programs/fixobs/results_screen.h"
#include "programs/fixobs/select_screen.h"
#include "programs/fixobs/sequence_screen.h"
#include "programs/fixobs/station_screen.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/tslink/tslink.h"
#include "platform/user/queue.h"

namespace olza::fixobs {

FixProgram& Program() {
    static FixProgram program;
    return program;
}

// The object freed here is the one retired by the previous move; the current one may be the
// caller. After moves from A to B to C, A is gone and B waits in retired. A second call from the
// same handler would free the object that is still running.
void FixCloseScreen() {
    FixProgram& p = Program();
    p.retired.reset();
    if (p.screen) {
        if (p.screen->GetSafeHwnd() != nullptr)
            p.screen->DestroyWindow();
        p.retired = std::move(p.screen);
    }
}

void FixSwitchScreen(int id) {
    FixCloseScreen();
    if (id == 0)
        return;
    // Screens not built yet show the work menu.
    FixProgram& p = Program();
    p.eventsOn = true;
    if (id == IDD_FIX_STATION) {
        p.screen = std::make_unique<StationScreen>();
    } else if (id == IDD_FIX_BACKSIGHT) {
        p.screen = std::make_unique<BacksightScreen>();
    } else if (id == IDD_FIX_ENTRY) {
        p.screen = std::make_unique<EntryScreen>();
    } else if (id == IDD_FIX_SEQUENCE) {
        p.screen = std::make_unique<SequenceScreen>();
    } else if (id == IDD_FIX_AUTO) {
        p.screen = std::make_unique<AutoScreen>();
    } else if (id == IDD_FIX_REGISTER) {
        p.screen = std::make_unique<RegisterScreen>();
    } else if (id == IDD_FIX_SELECT) {
        p.screen = std::make_unique<SelectScreen>();
    } else if (id == IDD_FIX_RESULTS) {
        p.screen = std::make_unique<ResultsScreen>();
    } else {
        // Create below uses id as the dialog template, so it has to change together with the
        // class.
        id = IDD_FIX_MENU;
        p.screen = std::make_unique<MenuScreen>();
    }
    p.screen->Create(static_cast<UINT>(id), nullptr);
}

void FixPostEnd() {
    // Posting does not wait for the host, so the calling handler can finish first.
    PostMessage(Program().host, WM_PROGDONE, 0, 0);
}

void FixShowWriteError() {
    TMessageBox(nullptr, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
}

bool FixConnected() {
    // Only the low 16 bits decide; a status with nothing but higher bits set counts as not
    // connected.
    return (TSLINKGetStatus(0) & 0xFFFF) != 0;
}

} // namespace olza::fixobs
