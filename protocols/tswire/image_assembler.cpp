/*
 * Gathers the pieces of one image in a buffer sized up front, and publishes it once the received
 * byte count equals the capacity. Begin sets the capacity, Store copies and counts, and Complete
 * moves the buffer to a separate slot, so a finished image outlives the next Begin. A capacity of
 * 0 marks the idle state, in which Store and Complete refuse.
 */
#include "protocols/tswire/image_assembler.h"

#include <cstring>

bool ImageAssembler::Begin(const CameraImageHeader& header, uint32_t first_count) {
    Abort();
    const uint64_t capacity = ImageCapacity(header);
    if (capacity == 0 || capacity > kMaxCameraImageBytes || first_count == 0)
        return false;
    m_buffer.assign(static_cast<size_t>(capacity), 0);
    m_capacity = capacity;
    m_block_size = first_count;
    m_filled = 0;
    m_sequence = 0;
    return true;
}

void ImageAssembler::Abort() {
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_capacity = 0;
    m_block_size = 0;
    m_filled = 0;
}

bool ImageAssembler::Store(uint64_t offset, const uint8_t* bytes, uint32_t count) {
    // Subtracting on the right avoids wraparound: with capacity 100 and offset 90, a count of 11
    // exceeds 10 and is refused.
    if (m_capacity == 0 || offset > m_capacity || count > m_capacity - offset ||
        count > m_capacity - m_filled)
        return false;
    if (count > 0)
        std::memcpy(m_buffer.data() + offset, bytes, count);
    m_filled += count;
    return true;
}

bool ImageAssembler::Complete() {
    if (m_capacity == 0)
        return false;
    if (m_filled != m_capacity) {
        Abort();
        return false;
    }
    m_published = std::move(m_buffer);
    m_buffer = {};
    m_capacity = 0;
    m_block_size = 0;
    m_filled = 0;
    return true;
}

int ImageAssembler::Percentage() const {
    if (m_capacity == 0)
        return 0;
    const float filled = static_cast<float>(m_filled);
    const float capacity = static_cast<float>(m_capacity);
    // Adding 0.5 before truncation rounds to nearest: 2 of 3 bytes gives 66.67, then 67.
    return static_cast<int>(static_cast<double>(filled / capacity * 100.0f) + 0.5);
}

std::vector<uint8_t> ImageAssembler::TakePublished() {
    std::vector<uint8_t> out = std::move(m_published);
    m_published = {};
    return out;
}
