#include "libs/tslinkT/core/ts_core.h"

#include <atomic>

namespace {

std::atomic<TsCore*> g_current{nullptr};

// A release without a hold leaves the count at 0: wrapping to 65535 would keep the gate shut
// for good.
uint16_t nest(uint16_t count, int on) {
    if (on == 0)
        return count == 0xFFFF ? count : static_cast<uint16_t>(count + 1);
    return count == 0 ? 0 : static_cast<uint16_t>(count - 1);
}

} // namespace

TsCore::TsCore(HWND window, TsCoreHost* host) : m_window(window), m_host(host) {}

TsCore::~TsCore() {
    TsCore* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

void TsCore::MakeCurrent(TsCore* core) {
    g_current.store(core);
}

TsCore* TsCore::Current() {
    return g_current.load();
}

void TsCore::KeyboardHold(int on) {
    m_keyboard_holds = nest(m_keyboard_holds, on);
}

void TsCore::CommandHold(int on) {
    m_command_holds = nest(m_command_holds, on);
}

void TsCore::SetFrontPoint(int ha, int va) {
    m_front_ha = ha;
    m_front_va = va;
}
