// libFuzzer harness for the data-collector receiver in any step order: a run of pieces, each a
// step number, a count and that many bytes that arrive before the step runs. The first byte
// chooses the job (rover, base, link only; RTK or DGPS; virtual point; phone mode).

#include "libs/gnsslink/fuzz/fuzz_link.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    gnsslink_fuzz::Port port;
    gnsslink_fuzz::run_collector(port, gnsslink_fuzz::job_settings(data[0]), std::span(data + 1, size - 1));
    return 0;
}
