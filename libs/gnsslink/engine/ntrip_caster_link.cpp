#include "libs/gnsslink/engine/ntrip_caster_link.h"

#include "outside/castlink/castlink.h"

#include <array>

namespace olza::gnss {

void NtripCasterLink::put(std::string_view text) {
    Ntrip_Put(text.data(), static_cast<int>(text.size()));
}

CasterBytes NtripCasterLink::take(size_t keep) {
    CasterBytes out;
    std::vector<uint8_t>& bytes = out.bytes;
    std::array<char, 16384> buffer;
    for (size_t read = 0;;) {
        const int n = Ntrip_Get(buffer.data(), static_cast<int>(buffer.size()));
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
        read += static_cast<size_t>(n);
        // Only the newest are kept: the step holds no more than it can relay.
        if (bytes.size() > keep + buffer.size()) {
            const size_t cut = bytes.size() - keep;
            out.dropped += cut;
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        }
        if (read >= kMostReadInStep) {
            // A flood: what the client still holds is newer than what was read, and there is no
            // end of it within the step. All goes, so that the next step starts with fresh bytes.
            out.dropped += bytes.size();
            bytes.clear();
            Ntrip_Clear();
            break;
        }
    }
    CasterBytes kept = KeepNewest(std::move(bytes), keep);
    kept.dropped += out.dropped;
    return kept;
}

void NtripCasterLink::clear() {
    Ntrip_Clear();
}

} // namespace olza::gnss
