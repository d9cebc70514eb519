// An answer off the socket, put into buffers of the sizes the installer uses: whatever the
// device sends, nothing is written past a buffer (AddressSanitizer watches the guard bytes).
#include "outside/rapi/reply_apply.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose the buffer size; the rest is the answer's body.
    DWORD asked = static_cast<DWORD>(data[0] | (data[1] << 8)) % 1100;
    auto reply = olza::rapiwire::decode_reply({data + 2, size - 2});
    if (!reply)
        return 0;
    std::vector<uint8_t> buffer(asked);
    DWORD read = 0, error = 0;
    if (olza::rapi::apply_read(*reply, buffer.data(), asked, &read, &error) && read > asked)
        std::abort();
    DWORD type = 0, got = asked;
    olza::rapi::apply_query(*reply, &type, buffer.data(), &got);
    CEOSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (olza::rapi::apply_version(*reply, &info, &error) && info.szCSDVersion[127] != 0)
        std::abort();
    return 0;
}
