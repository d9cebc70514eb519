#include "libs/gnsslink/engine/ntrip_caster_link.h"

#include "outside/castlink/castlink.h"

namespace olza::gnss {

void NtripCasterLink::put(std::string_view text) {
    Ntrip_Put(text.data(), static_cast<int>(text.size()));
}

std::vector<uint8_t> NtripCasterLink::take() {
    // At most 16 KB a step: a step must stay short, and a second of corrections is far less.
    std::vector<uint8_t> bytes;
    char buffer[1024];
    for (int i = 0; i < 16; ++i) {
        int n = Ntrip_Get(buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void NtripCasterLink::clear() {
    Ntrip_Clear();
}

} // namespace olza::gnss
