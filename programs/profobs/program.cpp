/*
 * Holds the program's current modeless screen and replaces it by dialog id. A switch frees the
 * screen retired earlier, destroys the current window, parks its object and only then creates the
 * successor. Ending the program is just a message posted to the host.
 */
#include "programs/profobs/program.h"

#include "programs/profobs/backsight_screen.h"
#include "programs/profobs/context.h"
#include "programs/profobs/menu_screen.h"
#include "programs/profobs/method_screen.h"
#include "programs/profobs/observation_screen.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/run_screens.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "platform/user/queue.h"

namespace olza::profobs {

namespace {

std::unique_ptr<CDialog> Make(int id) {
    switch (id) {
    case IDD_PROF_MENU:
        return std::make_unique<MenuScreen>();
    case IDD_PROF_METHOD:
        return std::make_unique<MethodScreen>();
    case IDD_PROF_OBSERVE:
        return std::make_unique<ObservationScreen>();
    case IDD_PROF_RUN:
        return std::make_unique<RunScreen>();
    case IDD_PROF_TP_METHOD:
        return std::make_unique<TpMethodScreen>();
    case IDD_PROF_TP_BACKSIGHT:
        return std::make_unique<BacksightScreen>();
    default:
        return nullptr;
    }
}

} // namespace

ProfProgram& Program() {
    static ProfProgram program;
    return program;
}

void ProfShowScreen(int id) {
    ProfProgram& p = Program();
    // A handler may switch screens only once: the first switch parks its own object here, and a
    // second one would delete that object while the handler still runs.
    p.retired.reset();
    if (p.screen) {
        if (p.screen->GetSafeHwnd() != nullptr)
            p.screen->DestroyWindow();
        p.retired = std::move(p.screen);
    }
    // The new screen is already the current one when Create runs its OnInitDialog.
    p.screen = Make(id);
    if (p.screen)
        p.screen->Create(static_cast<UINT>(id), nullptr);
}

void ProfEndProgram() {
    PostMessage(Context().host, WM_PROGDONE, 0, 0);
}

void ProfShowWriteError() {
    TMessageBox(nullptr, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
}

} // namespace olza::profobs
