// Creating and ending the link.
#include "libs/gnsslink/exports/link_state.h"
#include "libs/gnsslink/gnsslink.h"
#include "platform/kernel/module.h"

namespace olza::gnss {

namespace {
std::unique_ptr<ReceiverEngine>& slot() {
    static std::unique_ptr<ReceiverEngine> s;
    return s;
}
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

ReceiverEngine* engine() {
    return slot().get();
}

void create_engine() {
    slot() = std::make_unique<ReceiverEngine>();
}

void destroy_engine() {
    slot().reset();
}

} // namespace olza::gnss

GNSSLINK_API int GpsCommInit(void) {
    GpsCommFini();
    olza::gnss::create_engine();
    // The instrument's command buttons are held while the link exists.
    olza::gnss::command_enable(0);
    return 0;
}

GNSSLINK_API int GpsCommFini(void) {
    if (olza::gnss::engine() != nullptr) {
        olza::gnss::destroy_engine();
        olza::gnss::command_enable(1);
    }
    return 0;
}
