/*
 * Swaps the program's screens and shows its message boxes. ShowScreen closes the current screen,
 * then builds and creates the one for the id; the boxes take whichever screen is current as their
 * owner.
 */
#include "programs/planeobs/program.h"

#include "programs/planeobs/observation_screen.h"
#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/station_screen.h"
#include "programs/planeobs/work_select_screen.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/user/queue.h"

namespace olza::planeobs {

Program& Program::Get() {
    static Program program;
    return program;
}

void Program::CloseScreen() {
    // Frees the screen retired by the move before. A handler may therefore make only one move, as
    // a second would delete the object it is still running in.
    m_retired.reset();
    if (m_screen) {
        if (m_screen->GetSafeHwnd() != nullptr)
            m_screen->DestroyWindow();
        m_retired = std::move(m_screen);
    }
}

void Program::ShowScreen(int id) {
    CloseScreen();
    switch (id) {
    case IDD_WORK_SELECT:
        m_screen = std::make_unique<WorkSelectScreen>();
        break;
    case IDD_STATION:
        m_screen = std::make_unique<StationScreen>();
        break;
    case IDD_OBSERVATION:
        m_screen = std::make_unique<ObservationScreen>();
        break;
    default:
        return;
    }
    // m_screen is already set here, so a box shown while the window initialises finds the new
    // screen.
    m_screen->Create(static_cast<UINT>(id), nullptr);
}

void Program::RequestEnd() {
    PostMessage(host, WM_PROGDONE, 0, 0);
}

int Box(const char16_t* text, const char16_t* caption, unsigned type) {
    CDialog* screen = Program::Get().screen();
    return TMessageBox(screen != nullptr ? screen->GetSafeHwnd() : nullptr, text, caption, type);
}

void ShowWriteError() {
    Box(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。", u"書き込みエラー",
        MB_ICONHAND);
}

void ShowSafetyError(int code) {
    WCHAR text[100] = {};
    VigilancyErrMsg(code, text);
    Box(text, u"セーフティーデータエラー", MB_ICONHAND);
}

void SetUpPassThroughPort() {
    // Only the low 16 bits count: 0x00020001 is kind 1.
    int kind = TSLINKGetStatus(0) & 0xFFFF;
    TSLINKComInit(kind == 1 ? 1 : kind == 2 ? 3 : 0);
}

} // namespace olza::planeobs
