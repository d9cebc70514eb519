/*
 * Holds one instrument identity behind a mutex; callers store and receive whole copies, not
 * references to it.
 */
#include "libs/tslinkT/statusbar/instrument_identity.h"

#include <mutex>

namespace {

std::mutex g_lock;
TsIdentity g_identity{};

} // namespace

void StoreInstrumentIdentity(const TsIdentity& identity) {
    std::lock_guard g(g_lock);
    g_identity = identity;
}

TsIdentity InstrumentIdentity() {
    std::lock_guard g(g_lock);
    return g_identity;
}
