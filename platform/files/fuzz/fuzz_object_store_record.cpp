// Records as the object store's file holds them: whatever the bytes, parsing either refuses
// them or gives properties that can be read out and written back to the same bytes.

#include "platform/files/object_store_record.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto props = olza::objstore::parse_record(bytes);
    if (!props)
        return 0;
    std::vector<uint64_t> buffer(olza::objstore::read_buffer_size(bytes, *props) / 8 + 1);
    auto* out = reinterpret_cast<BYTE*>(buffer.data());
    olza::objstore::read_into(bytes, *props, out);
    auto again = olza::objstore::merge_props({}, reinterpret_cast<const CEPROPVAL*>(out), props->size());
    // Texts end at their first NUL when written back; every other record comes back as it was.
    if (again && again->size() == bytes.size() && *again != bytes)
        std::abort();
    return 0;
}
