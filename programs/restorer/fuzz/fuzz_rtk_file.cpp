// The RTK reader ("*.rtk") over whatever a file holds: the first byte picks the screen it runs
// for (VRS or RTK, which refuse each other's files), the rest is the file.

#include "programs/restorer/fuzz/file_fuzz_driver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    olza::restorer::fuzz::RunFileReader(data[0] % 2 == 0 ? 5 : 6, data + 1, size - 1);
    return 0;
}
