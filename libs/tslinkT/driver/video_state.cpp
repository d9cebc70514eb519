/*
 * Keeps one process-wide number in an atomic, so setting and reading it need no lock.
 */
#include "libs/tslinkT/driver/video_state.h"

#include <atomic>

namespace {
std::atomic<int> g_video_state{0};
}

void SetVideoState(int state) {
    g_video_state = state;
}

int CurrentVideoState() {
    return g_video_state;
}
