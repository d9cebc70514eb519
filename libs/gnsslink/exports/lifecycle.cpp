// Creating and ending the link and its window.
#include "libs/gnsslink/exports/link_state.h"
#include "libs/gnsslink/gnsslink.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"

#include <atomic>

namespace olza::gnss {

namespace {

std::unique_ptr<Link>& slot() {
    static std::unique_ptr<Link> s;
    return s;
}

// The window the power monitor's thread tells of a suspend.
std::atomic<HWND> g_window{nullptr};

// The instrument's command buttons, through the instrument proxy bound by name (it carries an
// ordinal table of its own, so it is not linked into this library).
void command_enable(int on) {
    static HMODULE proxy = LoadLibrary(u"tslink");
    if (proxy == nullptr)
        return;
    using Fn = int (*)(int);
    if (auto fn = reinterpret_cast<Fn>(GetProcAddressA(proxy, "TSLINKCommandEnable")))
        fn(on);
}

} // namespace

Link* link() {
    return slot().get();
}

LinkEngine* engine() {
    return slot() ? slot()->engine.get() : nullptr;
}

GnssWindow* window() {
    if (!slot() || !slot()->window || slot()->window->GetSafeHwnd() == nullptr)
        return nullptr;
    return slot()->window.get();
}

void create_link() {
    slot() = std::make_unique<Link>();
    slot()->engine = std::make_unique<LinkEngine>(LinkSettings{});
    slot()->power.Start([] {
        if (HWND w = g_window.load())
            ::SendMessage(w, kStepMessage, static_cast<WPARAM>(kLinkLost * 256), 0);
    });
}

void destroy_link() {
    if (!slot())
        return;
    slot()->power.Stop();
    slot()->window.reset();
    slot()->engine.reset();
    slot().reset();
}

} // namespace olza::gnss

using namespace olza::gnss;

GNSSLINK_API int GpsCommInit(void) {
    GpsCommFini();
    create_link();
    // The instrument's command buttons are held while the link exists.
    command_enable(0);
    return 0;
}

GNSSLINK_API int GpsCommFini(void) {
    GpsCommDestroyWin();
    if (link() != nullptr) {
        destroy_link();
        command_enable(1);
    }
    return 0;
}

GNSSLINK_API int GpsCommCreateWin(HWND caller, UINT message, int mode) {
    GpsCommDestroyWin();
    Link* l = link();
    if (l == nullptr)
        return -1;
    // The window goes before the engine it shows.
    l->window.reset();
    l->engine = std::make_unique<LinkEngine>(LoadLinkSettings(mode));
    LinkEngine& e = *l->engine;
    const bool port = e.data.port_number != 0;
    e.OpenPort();
    e.SetResumeCheck([l] { return l->power.power_flag() == 1; });
    l->window = std::make_unique<GnssWindow>(e);
    if (!l->window->CreateWindowUnder(CWnd::FromHandle(caller), message)) {
        l->window.reset();
        e.ClosePort();
        return -1;
    }
    e.Attach(l->window->GetSafeHwnd(), caller, message);
    g_window = l->window->GetSafeHwnd();
    if (caller != nullptr)
        ::SetFocus(caller);
    e.LoadRegistration();
    return port ? 0 : -1;
}

GNSSLINK_API int GpsCommDestroyWin(void) {
    Link* l = link();
    if (l == nullptr || !l->window)
        return 0;
    g_window = nullptr;
    l->window->DestroyAll();
    l->engine->StopDrainer();
    l->engine->Attach(nullptr, nullptr, 0);
    l->engine->ClosePort();
    return 0;
}
