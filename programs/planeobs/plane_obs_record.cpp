/*
 * Copies the kind out of a raw buffer instead of casting the pointer, so the bytes need no
 * alignment; null gives -1 too.
 */
#include "programs/planeobs/plane_obs_record.h"

#include <bit>
#include <cstring>

namespace olza::planeobs {

static_assert(std::endian::native == std::endian::little, "records are stored little-endian as laid out");

int32_t RecordKindOf(const void* bytes, size_t size) {
    if (bytes == nullptr || size < static_cast<size_t>(kRecordSize))
        return -1;
    int32_t kind = 0;
    std::memcpy(&kind, bytes, sizeof kind);
    return kind;
}

} // namespace olza::planeobs
