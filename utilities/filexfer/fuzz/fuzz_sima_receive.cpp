// libFuzzer harness for the SIMA receive over RS-232C with the coordinate list behind it: the
// input is what the computer sends (see receive_driver.h).

#include "utilities/filexfer/fuzz/receive_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    olza::filexfer::fuzz::RunReceive(olza::filexfer::fuzz::ReceiveKind::kSima, data, size);
    return 0;
}
