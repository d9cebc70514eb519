#pragma once
// The camera's image format: a 24-byte header followed by JPEG data, and the size codes shared
// by the camera transfer, the decoder and the controller.

#include <cstddef>
#include <cstdint>

struct CameraImageHeader {
    uint16_t word0;        // not used by the library
    uint8_t header_length; // offset of the JPEG data (24)
    uint8_t byte3;
    uint8_t kind; // 1 still (progress reported), 2 live frame
    uint8_t byte5;
    uint16_t word6;
    uint16_t origin_x; // of the frame in the camera image
    uint16_t origin_y;
    uint16_t height;
    uint16_t width;
    uint8_t size_code;
    uint8_t byte17;
    uint16_t word18;
    uint32_t jpeg_length;
};
static_assert(sizeof(CameraImageHeader) == 24);
static_assert(offsetof(CameraImageHeader, header_length) == 2);
static_assert(offsetof(CameraImageHeader, kind) == 4);
static_assert(offsetof(CameraImageHeader, word6) == 6);
static_assert(offsetof(CameraImageHeader, origin_x) == 8);
static_assert(offsetof(CameraImageHeader, height) == 12);
static_assert(offsetof(CameraImageHeader, width) == 14);
static_assert(offsetof(CameraImageHeader, size_code) == 16);
static_assert(offsetof(CameraImageHeader, word18) == 18);
static_assert(offsetof(CameraImageHeader, jpeg_length) == 20);

inline constexpr int kImageHeaderBytes = 24;
inline constexpr int kImageStill = 1;
inline constexpr int kImageLive = 2;

// The header from its little-endian bytes; false when fewer than 24 bytes are given.
bool ReadImageHeader(const uint8_t* bytes, size_t count, CameraImageHeader& header);
// Bytes the whole image occupies: header length + JPEG length.
inline uint64_t ImageCapacity(const CameraImageHeader& h) {
    return static_cast<uint64_t>(h.header_length) + h.jpeg_length;
}

// Size codes: 1 2048 x 1536, 2 1024 x 768, 3 512 x 384, 4 256 x 192; others 0 x 0.
int SizeCodeWidth(int code);
int SizeCodeHeight(int code);
// 3, 2, 1, 0 for codes 1 to 4, else 0.
int SizeCodeZoomIndex(int code);
// 3, 2, 1 for zoom levels 1 to 3, else 4.
int ZoomLevelSizeCode(int level);
// 40 for quality code 1, 60 for 2, else 10.
int QualityValue(int quality);
// The larger of (level + 1, or 4 for levels outside 0 to 2) and the size code of stills.
int SnapshotSizeCode(int zoom_level, int still_size_code);
