#include "programs/planesend/send_writers.h"

#include "programs/planesend/send_kinds.h"

namespace olza::planesend {

namespace {

// No record collection yet: every work record is passed over, so a transfer carries only its
// start and end lines.
int start_none(HWND, int) {
    return -1;
}

int step_none() {
    return 0;
}

constexpr SendWriter kNone{start_none, step_none};

const SendWriter* g_table = nullptr;

} // namespace

const SendWriter& WriterFor(int kind, int format) {
    if (g_table == nullptr || kind < 0 || kind >= kSendKindCount)
        return kNone;
    return g_table[kind * 2 + (format == 1 ? 1 : 0)];
}

void SetSendWriters(const SendWriter* table) {
    g_table = table;
}

} // namespace olza::planesend
