// The TENKEN boundary-distance reader ("*.34") over whatever a file holds, read by its file list and its
// reader.

#include "programs/restorer/fuzz/file_fuzz_driver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    olza::restorer::fuzz::RunFileReader(1, data, size);
    return 0;
}
