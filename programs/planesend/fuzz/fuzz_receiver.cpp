// The transport against a receiving computer that answers anything: whatever bytes come back,
// every call ends with 0, a time-out or a refusal, and nothing more is sent than the protocol
// allows (five sendings of a line, one block per 1024 bytes of lines).

#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"
#include "programs/planesend/send_transport_testing.h"

#include "platform/files/device_root.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace olza::planesend;

const uint8_t* g_data = nullptr;
size_t g_size = 0;
size_t g_sent = 0;

int peer_open(const WCHAR*, const WCHAR*) {
    return 0;
}
void peer_close() {}
int peer_send(const void*, int n) {
    g_sent += static_cast<size_t>(n);
    return n;
}
int peer_recv(void* buf, int) {
    if (g_size == 0) {
        olza::clock_advance(250);
        return 0;
    }
    *static_cast<uint8_t*>(buf) = *g_data++;
    --g_size;
    return 1;
}
void peer_flush(int) {}
int peer_error() {
    return 0;
}
constexpr SerialCalls kPeer{peer_open, peer_open, peer_close, peer_send, peer_recv, peer_flush, peer_error};

bool allowed(int rc) {
    return rc == 0 || rc == kSendTimeout || rc == kSendRefused;
}

void set_up() {
    olza::set_device_root(olza::testkit::fuzz_folder("planesend-fuzz"));
    olza::clock_set_manual(true);
    SetProgramContext(33, u"fuzz");
    LoadSendSettings();
    SetSendDevice(0);
    SetSerialCalls(&kPeer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (set_up(), true);
    (void)ready;
    if (size < 1)
        return 0;
    SetSendFormat(data[0] & 1);
    const int lines = data[0] >> 1;
    g_data = data + 1;
    g_size = size - 1;
    g_sent = 0;
    if (OpenSendDevice() != 0)
        std::abort();
    int rc = StartTransfer();
    const std::string line(90, 'x');
    for (int i = 0; i < lines && rc == 0; ++i)
        rc = SendLine(line.c_str());
    if (rc == 0)
        rc = SendEndOfData();
    if (rc == 0)
        rc = FinishTransfer();
    if (!allowed(rc))
        std::abort();
    // At most: the handshake, five sendings of every APA frame, or one block per 1024 bytes of
    // lines with SOH and checksum, and EOT.
    const size_t frames = static_cast<size_t>(lines) + 2;
    const size_t limit = 1 + 5 * frames * (line.size() + 4) + (frames * 91 / 1024 + 2) * 1026 + 1;
    if (g_sent > limit)
        std::abort();
    if (rc != 0)
        AbortTransfer();
    CloseSendDevice();
    return 0;
}
