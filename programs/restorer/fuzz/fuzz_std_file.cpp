// The standard "*.35" readers (plane, collector, control point, spur point, boundary point) over
// whatever a file holds: they share one line parser, so one harness covers them; the first byte
// picks the reader, the rest is the file.

#include "programs/restorer/fuzz/file_fuzz_driver.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static constexpr int kinds[] = {0, 2, 7, 8, 9};
    olza::restorer::fuzz::RunFileReader(kinds[data[0] % std::size(kinds)], data + 1, size - 1);
    return 0;
}
