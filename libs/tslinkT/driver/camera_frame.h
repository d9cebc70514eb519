#pragma once
// Camera images after the transfer: JpegImage keeps one image still encoded (header and JPEG
// data) and writes its JPEG data to a file; CameraFrame decodes an image into a 24-bit
// bottom-up bitmap (libjpeg) and draws it scaled and mirrored; TsSnapPreview is the 256 x 192
// preview of a JPEG file.
//
// The bitmap is always sized from what the decoder will write, never from the image header
// alone, and an image larger than the camera's largest picture is refused, so a header that
// does not match its JPEG data cannot make the decoder write past the bitmap.

#include "protocols/tswire/camera_image.h"

#include "platform/core/types.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <vector>

// Beyond the camera's largest picture (2048 x 1536), with room; larger output is refused.
inline constexpr int kMaxDecodedWidth = 4096;
inline constexpr int kMaxDecodedHeight = 4096;
inline constexpr int kPreviewWidth = 256;
inline constexpr int kPreviewHeight = 192;

class JpegImage {
public:
    void Clear() { Free(); }
    bool HasImage() const { return !m_image.empty(); }
    // Takes a complete image (header followed by JPEG data); an empty one changes nothing.
    void TakeImage(std::vector<uint8_t> image);
    // Writes the JPEG data (after the header) to a new file: 1 when every byte was written,
    // 0 otherwise; 1 without writing when no image is held.
    int WriteJpeg(const WCHAR* path) const;
    void Free();
    const CameraImageHeader& Header() const { return m_header; }
    const std::vector<uint8_t>& Bytes() const { return m_image; }

private:
    CameraImageHeader m_header{};
    std::vector<uint8_t> m_image;
};

// The holder of one captured picture as the snapshot steps use it.
class TsJpegFile {
public:
    // Takes the buffer (a previous one is freed) and reads its header.
    void SetPicture(std::vector<uint8_t> picture) { m_image.TakeImage(std::move(picture)); }
    int Write(const WCHAR* path) const { return m_image.WriteJpeg(path); }
    bool HasPicture() const { return m_image.HasImage(); }

private:
    JpegImage m_image;
};

class CameraFrame {
public:
    void Clear();
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Valid() const { return m_valid; }
    uint16_t HeaderWord8() const { return m_header.origin_x; }
    uint16_t HeaderWord10() const { return m_header.origin_y; }
    int ZoomIndex() const { return SizeCodeZoomIndex(m_header.size_code); }
    // Keeps the bitmap when both sizes match, else makes a new one.
    void Ensure(int width, int height);
    void FreeBitmap();
    // A whole image (header and JPEG data): the JPEG data from the header length, of the JPEG
    // length (both checked against the bytes given). Returns the valid flag.
    bool DecodeImage(const uint8_t* image, size_t length);
    // A JPEG file scaled towards a width of 256; images narrower than 128 (no scale) or whose
    // scaled size is larger than 256 x 192 are refused.
    bool DecodeFile(const WCHAR* path);
    // The source rectangle of the bitmap, width x scale by height x scale at (x, y); mirrored
    // in x it starts at x + width x scale - 1 with a negative width (likewise in y). 1, or 0
    // when the platform refuses.
    int Draw(HDC dc, bool mirror_x, bool mirror_y, int x, int y, int src_x, int src_y, int width, int height,
             int scale) const;

    // Row stride of the bitmap: width x 3 raised to the next multiple of 4.
    int Stride() const { return (m_width * 3 + 3) & ~3; }
    const uint8_t* Bits() const { return m_bits.data(); }
    // The pixel at (x, y), y counted from the top: blue, green, red.
    const uint8_t* PixelAt(int x, int y) const;

private:
    bool decode(const uint8_t* jpeg, size_t length, HANDLE file, int scale_to_width);

    CameraImageHeader m_header{};
    std::vector<uint8_t> m_bits;
    int m_width = 0;
    int m_height = 0;
    bool m_valid = false;
};

class TsSnapPreview {
public:
    // Decodes the JPEG file into the preview bitmap; 1 when decoded.
    int Load(const WCHAR* path) { return m_frame.DecodeFile(path) ? 1 : 0; }
    bool IsLoaded() const { return m_frame.Valid(); }
    int Width() const { return m_frame.Width(); }
    int Height() const { return m_frame.Height(); }
    // Unscaled, top-left corner at (x, y).
    int Draw(HDC dc, int x, int y) const {
        return m_frame.Draw(dc, false, false, x, y, 0, 0, m_frame.Width(), m_frame.Height(), 1);
    }
    void Free() { m_frame.FreeBitmap(); }
    const CameraFrame& Frame() const { return m_frame; }

private:
    CameraFrame m_frame;
};
