/*
 * Holds the one program object and switches between its modeless screens. A switch retires the old
 * dialog, builds the new one from its id and creates its window, while the set-up helpers choose
 * that id by comparing the current index with the number of stored set-ups. The connection batch
 * is different: it runs modally on the open work record and hands its result back.
 */
#include "programs/xsecobs/program.h"

#include "programs/xsecobs/connect_screen.h"
#include "programs/xsecobs/known_screen.h"
#include "programs/xsecobs/menu_screen.h"
#include "programs/xsecobs/method_screen.h"
#include "programs/xsecobs/observation_screen.h"
#include "programs/xsecobs/setup_screen.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "platform/user/queue.h"

namespace olza::xsecobs {

namespace {

std::unique_ptr<CDialog> Make(int id) {
    switch (id) {
    case IDD_XSEC_MENU:
        return std::make_unique<MenuScreen>();
    case IDD_XSEC_KNOWN:
        return std::make_unique<KnownScreen>();
    case IDD_XSEC_METHOD:
        return std::make_unique<MethodScreen>();
    case IDD_XSEC_SETUP:
        return std::make_unique<SetupScreen>();
    case IDD_XSEC_OBSERVE:
        return std::make_unique<ObservationScreen>();
    default:
        return nullptr;
    }
}

} // namespace

XsecProgram& Program() {
    static XsecProgram program;
    return program;
}

int XsecOpenWork(int workNo) {
    XsecProgram& p = Program();
    p.work.onWriteError = XsecShowWriteError;
    return p.work.Open(p.programNo, p.title, workNo);
}

void XsecShowScreen(int id) {
    XsecProgram& p = Program();
    // Frees the dialog retired by the previous switch. A handler must therefore switch at most
    // once: a second call would delete the dialog whose handler is still running.
    p.retired.reset();
    if (p.screen) {
        if (p.screen->GetSafeHwnd() != nullptr)
            p.screen->DestroyWindow();
        p.retired = std::move(p.screen);
    }
    // The index one past the last stored set-up stands for a new one. With 3 stored, current
    // becomes 3, and XsecShowSetup then opens the method screen; with a full table SetCurrent
    // clamps it to the last set-up.
    if (id == IDD_XSEC_MENU)
        p.work.SetCurrent(p.work.SetupCount());
    p.screen = Make(id);
    if (p.screen)
        p.screen->Create(static_cast<UINT>(id), nullptr);
}

void XsecEndProgram() {
    PostMessage(Program().host, WM_PROGDONE, 0, 0);
}

void XsecShowWriteError() {
    TMessageBox(nullptr, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
}

void XsecShowSetup() {
    const XsecWork& w = Program().work;
    XsecShowScreen(w.current() < w.SetupCount() ? IDD_XSEC_SETUP : IDD_XSEC_METHOD);
}

void XsecNextSetup() {
    XsecWork& w = Program().work;
    if (w.current() >= records::kXsecMaxSetups - 1) {
        XsecShowScreen(IDD_XSEC_MENU);
        return;
    }
    w.Advance();
    XsecShowSetup();
}

int XsecRunConnection(CWnd* parent) {
    XsecProgram& p = Program();
    ConnectScreen screen(p.work.workNo(), p.work, p.work.addedDistance(), p.work.stationName(), parent);
    return static_cast<int>(screen.DoModal());
}

} // namespace olza::xsecobs
