#pragma once
// The reference for drawing: a bare memcpy of a screen's bytes (or a dialog's, or any other
// size) between two buffers of this process, what the memory allows.

#include "bench/support/reference.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace olza::bench {

// The device's screen: 480 x 640 pixels of 32 bits.
inline constexpr size_t kScreenBytes = size_t{480} * 640 * 4;

class MemcpyReference : public Reference {
public:
    explicit MemcpyReference(size_t bytes = kScreenBytes);
    const char* name() const override { return "memcpy"; }
    double run(Clock clock) override;

private:
    std::vector<uint8_t> m_from, m_to;
};

} // namespace olza::bench
