#pragma once
// The caster of a network rover through the NTRIP client: the rover's texts go up with
// Ntrip_Put, the corrections come down with Ntrip_Get.

#include "libs/gnsslink/engine/collector_receiver.h"

namespace olza::gnss {

class NtripCasterLink : public CasterLink {
public:
    void put(std::string_view text) override;
    // Everything received so far (bounded per call, the rest comes with the next step).
    std::vector<uint8_t> take() override;
    void clear() override;
};

} // namespace olza::gnss
