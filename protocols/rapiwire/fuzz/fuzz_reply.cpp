// The desktop's reader of answers: any body either is refused or reads back to the same bytes.
#include "protocols/rapiwire/wire.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto reply = olza::rapiwire::decode_reply({data, size});
    if (!reply)
        return 0;
    auto frame = olza::rapiwire::encode(*reply);
    if (frame.size() != size + 4 || std::memcmp(frame.data() + 4, data, size) != 0)
        std::abort();
    return 0;
}
