#pragma once
// The caster of a network rover through the NTRIP client: the rover's texts go up with
// Ntrip_Put, the corrections come down with Ntrip_Get.

#include "libs/gnsslink/engine/collector_receiver.h"

namespace olza::gnss {

// Far more than any caster sends between two relay steps.
inline constexpr size_t kMostReadInStep = 4 * 1024 * 1024;

class NtripCasterLink : public CasterLink {
public:
    void put(std::string_view text) override;
    // Everything received so far, the newest `keep` bytes given. A step reads at most
    // kMostReadInStep: past that the caster floods, and what was read and what the client still
    // holds are all dropped.
    CasterBytes take(size_t keep) override;
    void clear() override;
};

} // namespace olza::gnss
