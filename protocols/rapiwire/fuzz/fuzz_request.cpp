// The collector's reader of calls: any body either is refused or reads back to the same bytes.
#include "protocols/rapiwire/wire.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto request = olza::rapiwire::decode_request({data, size});
    if (!request)
        return 0;
    auto frame = olza::rapiwire::encode(*request);
    if (frame.size() != size + 4 || std::memcmp(frame.data() + 4, data, size) != 0)
        std::abort();
    return 0;
}
