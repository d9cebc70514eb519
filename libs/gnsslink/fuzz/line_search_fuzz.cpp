// libFuzzer harness for the receiver search on every line setting: the data-collector receiver in
// any step order with a port that honours the line the link sets. The first byte chooses the job
// (as the collector harness) and the second the receiver's line (one of the 84 probe settings:
// baud, parity, data and stop bits); then pieces as the collector harness, whose bytes the
// receiver sends on its line.

#include "libs/gnsslink/fuzz/fuzz_link.h"
#include "libs/gnsslink/protocol/line_probe.h"

#include <cstddef>
#include <cstdint>

using namespace olza::gnss;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    gnsslink_fuzz::Port port;
    port.receiver = ProbeLine(data[1] % kProbeLines);
    gnsslink_fuzz::run_collector(port, gnsslink_fuzz::job_settings(data[0]), std::span(data + 2, size - 2));
    return 0;
}
