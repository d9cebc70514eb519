#pragma once
// TsFace2Canvas: where the window thread draws the face-2 image, a 96 x 48 top-down 8-bit DIB
// with a white and a black palette entry in a memory DC, and the two Gothic fonts (bold and
// normal, height 12). A pixel is set when its canvas byte is not 0.

#include "libs/tslinkT/core/face2_frame.h"

#include "platform/core/types.h"
#include "platform/gdi/gdi_raii.h"

#include <string>

class TsFace2Canvas {
public:
    TsFace2Canvas();
    ~TsFace2Canvas();
    TsFace2Canvas(const TsFace2Canvas&) = delete;
    TsFace2Canvas& operator=(const TsFace2Canvas&) = delete;

    bool Ready() const { return m_pixels != nullptr; }
    // The status bar's three lines (joined with "\n") in bold from column 6, the program's text
    // in the normal font at the bottom.
    void RenderText(const std::u16string& status_lines, const std::u16string& program_text);
    // The electronic level; tilts in arc-seconds (1296000: none, no bubble).
    void RenderLevel(int tilt1, int tilt2, bool in_range);
    void Pack(uint8_t out[kFace2Bytes]) const;
    // The packing of any 96 x 48 top-down canvas of one byte a pixel.
    static void PackPixels(const uint8_t* pixels, int stride, uint8_t out[kFace2Bytes]);
    bool PixelSet(int x, int y) const;
    // The canvas as a 24-bit bitmap file (WriteBitmapFile's results).
    int Save(const WCHAR* path) const;

private:
    void clear();

    olza::UniqueDc m_dc;
    olza::GdiObject<HBITMAP> m_bitmap;
    HGDIOBJ m_old_bitmap = nullptr;
    uint8_t* m_pixels = nullptr;
    int m_stride = 0;
    olza::GdiObject<HFONT> m_bold;
    olza::GdiObject<HFONT> m_normal;
};
