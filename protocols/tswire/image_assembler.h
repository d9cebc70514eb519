#pragma once
// ImageAssembler: puts one camera image together from the pieces the camera sends, into a buffer
// allocated once at the image's final size. Nothing is ever written outside that buffer: an
// image whose size is 0, implausibly large, or whose first piece is empty is refused up front.

#include "protocols/tswire/camera_image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Far above any JPEG of the largest picture (2048 x 1536); a header asking for more is garbage.
inline constexpr uint64_t kMaxCameraImageBytes = 16u << 20;

class ImageAssembler {
public:
    // Drops any image in progress and starts a new one of header length + JPEG length bytes
    // whose pieces (but the last) are first_count long. False, with nothing held, when that size
    // is 0 or above kMaxCameraImageBytes or first_count is 0.
    bool Begin(const CameraImageHeader& header, uint32_t first_count);
    void Abort();
    // Copies the bytes at offset and counts them; false, with nothing copied, when they would
    // end beyond the image or push the received total past it.
    bool Store(uint64_t offset, const uint8_t* bytes, uint32_t count);
    // The image is complete when every byte was received: it then becomes the published image
    // (replacing an older one) and true is returned. An incomplete image is dropped.
    bool Complete();

    uint64_t Capacity() const { return m_capacity; }
    uint32_t BlockSize() const { return m_block_size; }
    uint64_t Filled() const { return m_filled; }
    bool Active() const { return m_capacity != 0; }
    // filled / capacity in percent, rounded as the progress display has it.
    int Percentage() const;

    // The chunk sequence state: 0 expects a first chunk.
    int Sequence() const { return m_sequence; }
    void SetSequence(int t) { m_sequence = t; }

    bool HasPublished() const { return !m_published.empty(); }
    // The published image, handed over to the caller (empty when there is none).
    std::vector<uint8_t> TakePublished();
    void DropPublished() { m_published.clear(); }

private:
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_published;
    uint64_t m_capacity = 0;
    uint32_t m_block_size = 0;
    uint64_t m_filled = 0;
    int m_sequence = 0;
};
