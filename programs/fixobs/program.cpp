#include "programs/fixobs/program.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/menu_screen.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "platform/user/queue.h"

namespace olza::fixobs {

FixProgram& Program() {
    static FixProgram program;
    return program;
}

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
    // Only the work menu is built so far; every other screen shows it.
    FixProgram& p = Program();
    p.screen = std::make_unique<MenuScreen>();
    p.screen->Create(static_cast<UINT>(IDD_FIX_MENU), nullptr);
}

void FixPostEnd() {
    PostMessage(Program().host, WM_PROGDONE, 0, 0);
}

void FixShowWriteError() {
    TMessageBox(nullptr, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
}

} // namespace olza::fixobs
