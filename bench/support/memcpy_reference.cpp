#include "bench/support/memcpy_reference.h"

#include <cstring>

namespace olza::bench {

// Both buffers written once, so that their pages exist before the first timed copy.
MemcpyReference::MemcpyReference(size_t bytes) : m_from(bytes, 0xE6), m_to(bytes, 0) {}

double MemcpyReference::run(Clock clock) {
    return time_of(clock, [this] {
        std::memcpy(m_to.data(), m_from.data(), m_to.size());
        benchmark::ClobberMemory();
    });
}

} // namespace olza::bench
