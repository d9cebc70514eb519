// The drawing fast paths against the general paths: the same random drawing (blits with any
// raster operation, fills, shapes and text, under random clips, on bitmaps of every depth) done
// once each way must leave the same pixels.

#include "dib_canvas.h"

#include "platform/gdi/fast_paths.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace olza::test;
using olza::GdiObject;
using olza::UniqueDc;

namespace {

// A colour table that every depth can index.
struct Info : DibInfo {
    Info(int w, int h, int bits) : DibInfo(w, h, bits) {
        for (int i = 0; i < 256; ++i)
            colours[i] =
                RGBQUAD{static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 91), static_cast<BYTE>(i * 13), 0};
    }
};

// A bitmap of a random kind selected into a memory DC, its bits or pixels random.
struct Target {
    UniqueDc dc{CreateCompatibleDC(nullptr)};
    GdiObject<HBITMAP> bitmap;
    HGDIOBJ old = nullptr;
    int width = 0;
    int height = 0;
    std::string kind;

    Target(std::mt19937& rng, int w, int h) : width(w), height(h) {
        const int depths[] = {1, 4, 8, 16, 24, 32};
        const int choice = static_cast<int>(rng() % 8);
        if (choice < 6) {
            const int bits = depths[choice];
            const bool top_down = rng() % 2;
            Info info(w, top_down ? -h : h, bits);
            void* p = nullptr;
            bitmap.reset(CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &p, nullptr, 0));
            const size_t row_bytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
            auto* bytes = static_cast<uint8_t*>(p);
            for (size_t i = 0; i < row_bytes * static_cast<size_t>(h); ++i)
                bytes[i] = static_cast<uint8_t>(rng());
            kind = "DIB " + std::to_string(bits) + (top_down ? " top-down" : " bottom-up");
        } else if (choice == 6) {
            bitmap.reset(CreateBitmap(w, h, 1, 1, nullptr));
            kind = "monochrome";
        } else {
            UniqueDc screen{CreateCompatibleDC(nullptr)};
            bitmap.reset(CreateCompatibleBitmap(screen, w, h));
            kind = "device";
        }
        old = SelectObject(dc, bitmap.get());
        if (choice >= 6) {
            for (int i = 0; i < 12; ++i) {
                GdiObject<HBRUSH> brush{CreateSolidBrush(static_cast<COLORREF>(rng() & 0xFFFFFF))};
                RECT r = random_rect(rng, w, h);
                FillRect(dc, &r, brush.get());
            }
        }
    }
    ~Target() { SelectObject(dc, old); }

    static RECT random_rect(std::mt19937& rng, int w, int h) {
        const int l = static_cast<int>(rng() % (w + 10)) - 5, t = static_cast<int>(rng() % (h + 10)) - 5;
        return RECT{l, t, l + static_cast<int>(rng() % w), t + static_cast<int>(rng() % h)};
    }
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> v;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                v.push_back(GetPixel(dc, x, y));
        return v;
    }
};

constexpr DWORD kNamedRops[] = {SRCCOPY, SRCAND,    SRCINVERT, SRCPAINT,  DSTINVERT, NOTSRCCOPY, MERGECOPY,
                                PATCOPY, PATINVERT, BLACKNESS, WHITENESS, SRCERASE,  MERGEPAINT, NOTSRCERASE};

DWORD random_rop(std::mt19937& rng) {
    if (rng() % 2)
        return kNamedRops[rng() % std::size(kNamedRops)];
    return (rng() & 0xFFu) << 16;
}

// Random clip: none, one rectangle, or a union with a hole.
void random_clip(std::mt19937& rng, HDC dc, int w, int h) {
    const int kind = static_cast<int>(rng() % 3);
    if (kind == 0) {
        SelectClipRgn(dc, nullptr);
        return;
    }
    RECT a = Target::random_rect(rng, w, h);
    GdiObject<HRGN> region{CreateRectRgnIndirect(&a)};
    if (kind == 2) {
        for (int i = 0; i < 3; ++i) {
            RECT b = Target::random_rect(rng, w, h);
            GdiObject<HRGN> more{CreateRectRgnIndirect(&b)};
            CombineRgn(region.get(), region.get(), more.get(), i == 2 ? RGN_DIFF : RGN_OR);
        }
    }
    SelectClipRgn(dc, region.get());
}

const char16_t* const kTexts[] = {u"測点名 No.7", u"器械高  1.500 m", u"Wjgy|Q",   u"ｱｲｳ 123.456", u"",
                                  u"i",           u"fffjjj///\\\\",   u"AVAVAWAW", u"ÅÉĝ\u0301x"};

// One random drawing sequence; the destination's pixels at the end.
std::vector<COLORREF> draw(uint32_t seed, bool fast, std::string& what) {
    olza::gdi::set_fast_paths(fast);
    std::mt19937 rng(seed);
    const int w = 20 + static_cast<int>(rng() % 50), h = 10 + static_cast<int>(rng() % 40);
    Target dst(rng, w, h);
    Target src(rng, 10 + static_cast<int>(rng() % 60), 8 + static_cast<int>(rng() % 40));
    what = dst.kind + " from " + src.kind;
    GdiObject<HBRUSH> brush{CreateSolidBrush(static_cast<COLORREF>(rng() & 0xFFFFFF))};
    SelectObject(dst.dc, brush.get());
    SetTextColor(dst.dc, static_cast<COLORREF>(rng() & 0xFFFFFF));
    SetBkColor(dst.dc, static_cast<COLORREF>(rng() & 0xFFFFFF));
    SetBkColor(src.dc, GetPixel(src.dc, 1, 1));
    LOGFONTW lf{};
    lf.lfHeight = -static_cast<LONG>(8 + rng() % 16);
    lf.lfWeight = rng() % 2 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<BYTE>(rng() % 2);
    lf.lfUnderline = static_cast<BYTE>(rng() % 4 == 0);
    lf.lfStrikeOut = static_cast<BYTE>(rng() % 4 == 0);
    lf.lfEscapement = rng() % 6 == 0 ? 900 : 0;
    lf.lfPitchAndFamily = static_cast<BYTE>(rng() % 2 ? FF_SWISS | VARIABLE_PITCH : FIXED_PITCH);
    GdiObject<HFONT> font{CreateFontIndirect(&lf)};
    SelectObject(dst.dc, font.get());
    for (int step = 0; step < 12; ++step) {
        random_clip(rng, dst.dc, w, h);
        const RECT r = Target::random_rect(rng, w, h);
        const int sx = static_cast<int>(rng() % (src.width + 6)) - 3,
                  sy = static_cast<int>(rng() % (src.height + 6)) - 3;
        switch (rng() % 8) {
        case 0:
        case 1:
            BitBlt(dst.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src.dc, sx, sy,
                   random_rop(rng));
            break;
        case 2: // within one surface, overlapping
            BitBlt(dst.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, dst.dc,
                   r.left + static_cast<int>(rng() % 7) - 3, r.top + static_cast<int>(rng() % 7) - 3,
                   random_rop(rng));
            break;
        case 3:
            StretchBlt(dst.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src.dc, sx, sy,
                       static_cast<int>(rng() % 30) - 5, static_cast<int>(rng() % 30) - 5, random_rop(rng));
            break;
        case 4:
            PatBlt(dst.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, random_rop(rng) & 0xF0F0F0F0u);
            break;
        case 5:
            FillRect(dst.dc, &r, brush.get());
            break;
        case 6:
            SetROP2(dst.dc, 1 + static_cast<int>(rng() % 16));
            Rectangle(dst.dc, r.left, r.top, r.right, r.bottom);
            Ellipse(dst.dc, r.left, r.top, r.right + 5, r.bottom + 3);
            break;
        default: {
            SetBkMode(dst.dc, rng() % 2 ? OPAQUE : TRANSPARENT);
            const char16_t* text = kTexts[rng() % std::size(kTexts)];
            if (rng() % 2) {
                TextOutW(dst.dc, r.left, r.top, text,
                         static_cast<int>(std::char_traits<char16_t>::length(text)));
            } else {
                RECT box = r;
                DrawText(dst.dc, text, -1, &box,
                         rng() % 2 ? DT_SINGLELINE | DT_VCENTER | DT_CENTER : DT_WORDBREAK);
            }
            break;
        }
        }
    }
    auto out = dst.pixels();
    olza::gdi::set_fast_paths(true);
    return out;
}

TEST(FastPaths, SamePixelsAsTheGeneralPaths) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        std::string what;
        const auto general = draw(seed, false, what);
        const auto fast = draw(seed, true, what);
        ASSERT_EQ(fast.size(), general.size());
        size_t differ = 0;
        for (size_t i = 0; i < fast.size(); ++i)
            differ += fast[i] != general[i];
        ASSERT_EQ(differ, 0u) << "seed " << seed << ": " << what;
    }
}

// Text alone, in many faces and sizes, glyphs overlapping (italics, bold, tight clips).
std::vector<COLORREF> text(uint32_t seed, bool fast) {
    olza::gdi::set_fast_paths(fast);
    std::mt19937 rng(seed);
    DibCanvas canvas(90, 60);
    canvas.fill(static_cast<COLORREF>(rng() & 0xFFFFFF));
    for (int i = 0; i < 10; ++i) {
        LOGFONTW lf{};
        lf.lfHeight = -static_cast<LONG>(6 + rng() % 30);
        lf.lfWeight = rng() % 2 ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = static_cast<BYTE>(rng() % 2);
        lf.lfUnderline = static_cast<BYTE>(rng() % 3 == 0);
        lf.lfPitchAndFamily = static_cast<BYTE>(rng() % 2 ? FF_SWISS | VARIABLE_PITCH : FIXED_PITCH);
        GdiObject<HFONT> font{CreateFontIndirect(&lf)};
        HGDIOBJ old = SelectObject(canvas.dc(), font.get());
        random_clip(rng, canvas.dc(), 90, 60);
        SetTextColor(canvas.dc(), static_cast<COLORREF>(rng() & 0xFFFFFF));
        SetBkMode(canvas.dc(), rng() % 4 ? TRANSPARENT : OPAQUE);
        const char16_t* t = kTexts[rng() % std::size(kTexts)];
        const int y = static_cast<int>(rng() % 70) - 10;
        const int x = static_cast<int>(rng() % 100) - 10;
        TextOutW(canvas.dc(), x, y, t, static_cast<int>(std::char_traits<char16_t>::length(t)));
        SelectObject(canvas.dc(), old);
    }
    olza::gdi::set_fast_paths(true);
    return canvas.snapshot();
}

TEST(FastPaths, TextSameThroughTheStringCache) {
    for (uint32_t seed = 1; seed <= 50; ++seed)
        ASSERT_EQ(text(seed, true), text(seed, false)) << "seed " << seed;
}

// A full-screen copy: every pixel arrives, the unused top byte of a 32-bit DIB never does.
TEST(FastPaths, ScreenCopyClearsTheUnusedByte) {
    const int w = 480, h = 640;
    Info info(w, -h, 32);
    UniqueDc a{CreateCompatibleDC(nullptr)}, b{CreateCompatibleDC(nullptr)};
    void* pa = nullptr;
    void* pb = nullptr;
    GdiObject<HBITMAP> ba{CreateDIBSection(a, info.get(), DIB_RGB_COLORS, &pa, nullptr, 0)};
    GdiObject<HBITMAP> bb{CreateDIBSection(b, info.get(), DIB_RGB_COLORS, &pb, nullptr, 0)};
    HGDIOBJ olda = SelectObject(a, ba.get()), oldb = SelectObject(b, bb.get());
    auto* from = static_cast<uint32_t*>(pa);
    auto* to = static_cast<uint32_t*>(pb);
    for (int i = 0; i < w * h; ++i)
        from[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    ASSERT_TRUE(BitBlt(b, 0, 0, w, h, a, 0, 0, SRCCOPY));
    for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(to[i], from[i] & 0x00FFFFFFu) << i;
    SelectObject(a, olda);
    SelectObject(b, oldb);
}

} // namespace
