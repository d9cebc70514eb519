#include "libs/tslinkT/core/pass_kind.h"

#include <atomic>

namespace {
std::atomic<int> g_requested{0};
std::atomic<int> g_open{0};
} // namespace

int RequestedPassKind() {
    return g_requested;
}

void SetRequestedPassKind(int kind) {
    g_requested = kind;
}

int OpenPassKind() {
    return g_open;
}

void SetOpenPassKind(int kind) {
    g_open = kind;
}
