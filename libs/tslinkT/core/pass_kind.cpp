#include "libs/tslinkT/core/pass_kind.h"

#include <atomic>

namespace {
std::atomic<int> g_requested{0};
std::atomic<bool> g_pending{false};
std::atomic<int> g_open{0};
} // namespace

int RequestedPassKind() {
    return g_requested;
}

void SetRequestedPassKind(int kind, bool queued) {
    g_requested = kind;
    g_pending = queued;
}

int TakeRequestedPassKind() {
    // Cleared before the kind is read: a request made in between stays pending for its own
    // command 28.
    g_pending = false;
    return g_requested;
}

int OpenPassKind() {
    return g_open;
}

void SetOpenPassKind(int kind) {
    g_open = kind;
}

int ReportedPassKind() {
    return g_pending ? 0 : g_open.load();
}
