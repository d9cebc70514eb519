// The drawing fast paths against the general paths: the same random drawing (blits with any
// raster operation, fills, shapes and text, under random clips, on bitmaps of every depth) done
// once each way must leave the same pixels.

#include "dib_canvas.h"

#include "platform/gdi/fast_paths.h"
#include "platform/gdi/surface_dc.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace olza::test;
using olza::GdiObject;
using olza::UniqueDc;

namespace {

// A colour table that every depth can index.
struct SizedInfo : DibInfo {
    SizedInfo(int w, int h, int bits) : DibInfo(w, h, bits) {
        // Fills 256 entries whatever the depth. The casts wrap modulo 256 (entry 7 has 7 * 37 =
        // 259, stored as 3), and as the factors are odd, each channel takes every value once over
        // the table.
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

    // Everything random comes from `rng`, in a fixed order, so two generators with the same seed
    // build the same bitmap. Adding or moving a draw here changes what every seed stands for.
    Target(std::mt19937& rng, int w, int h) : width(w), height(h) {
        const int depths[] = {1, 4, 8, 16, 24, 32};
        // 0 to 5 pick a DIB depth, 6 a monochrome bitmap, 7 a compatible one.
        const int choice = static_cast<int>(rng() % 8);
        if (choice < 6) {
            const int bits = depths[choice];
            const bool top_down = rng() % 2;
            SizedInfo info(w, top_down ? -h : h, bits);
            void* p = nullptr;
            bitmap.reset(CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &p, nullptr, 0));
            // DIB rows are padded to 4 bytes: 21 pixels of 24 bits are 504 bits, (504 + 31) / 32 =
            // 16 words, so 64 bytes for 63 of pixels.
            const size_t row_bytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
            auto* bytes = static_cast<uint8_t*>(p);
            // The padding at the row ends, and the unused byte of 32-bit pixels, get random values
            // too, not just the visible bits.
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
        // These two kinds give no pointer to their bits, so they get their contents from fills,
        // which need the bitmap already selected. The fills run under the fast-path setting the
        // caller has chosen and so are part of what is compared.
        if (choice >= 6) {
            for (int i = 0; i < 12; ++i) {
                GdiObject<HBRUSH> brush{CreateSolidBrush(static_cast<COLORREF>(rng() & 0xFFFFFF))};
                RECT r = random_rect(rng, w, h);
                FillRect(dc, &r, brush.get());
            }
        }
    }
    // The bitmap must be out of the DC before the members are destroyed.
    ~Target() { SelectObject(dc, old); }

    static RECT random_rect(std::mt19937& rng, int w, int h) {
        // Edges may lie outside the bitmap: with w 20 the left edge runs from -5 to 24 and the
        // width from 0 to 19, so empty rectangles come up as well. Both sizes must be at least 1,
        // being divisors here.
        const int l = static_cast<int>(rng() % (w + 10)) - 5, t = static_cast<int>(rng() % (h + 10)) - 5;
        return RECT{l, t, l + static_cast<int>(rng() % w), t + static_cast<int>(rng() % h)};
    }
    std::vector<COLORREF> pixels() const {
        // Row by row from the top, so pixel (x, y) is at y * width + x. GetPixel makes the result
        // independent of depth and row order.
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
    // One of the 256 ternary operations, chosen by the byte in bits 16 to 23; the low word stays
    // zero, unlike in the named codes.
    return (rng() & 0xFFu) << 16;
}

// Random clip: none, one rectangle, or a union with a hole.
void random_clip(std::mt19937& rng, HDC dc, int w, int h) {
    const int kind = static_cast<int>(rng() % 3);
    if (kind == 0) {
        // A null region takes away the clip left by an earlier step.
        SelectClipRgn(dc, nullptr);
        return;
    }
    RECT a = Target::random_rect(rng, w, h);
    GdiObject<HRGN> region{CreateRectRgnIndirect(&a)};
    if (kind == 2) {
        // Two rectangles are added to the first, then the third of the loop is cut out. The result
        // can be empty, and then nothing is drawn until the clip changes.
        for (int i = 0; i < 3; ++i) {
            RECT b = Target::random_rect(rng, w, h);
            GdiObject<HRGN> more{CreateRectRgnIndirect(&b)};
            CombineRgn(region.get(), region.get(), more.get(), i == 2 ? RGN_DIFF : RGN_OR);
        }
    }
    // The DC keeps its own copy of the region, so `region` may be deleted on return.
    SelectClipRgn(dc, region.get());
}

// The strings include an empty one, half-width kana and a combining accent (U+0301).
const char16_t* const kTexts[] = {u"測点名 No.7", u"器械高  1.500 m", u"Wjgy|Q",   u"ｱｲｳ 123.456", u"",
                                  u"i",           u"fffjjj///\\\\",   u"AVAVAWAW", u"ÅÉĝ\u0301x"};

// Reads `b` up to the length of `a`, so callers assert equal sizes first.
size_t differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Each seed drawn by the general paths and by the fast ones: the same pixels.
template <typename Draw>
void expect_same_both_ways(uint32_t seeds, Draw draw) {
    // Both calls start from the same seed, so they differ in the fast-path setting alone, and
    // `what` gets the same text twice. The first seed that differs ends the loop, as ASSERT_EQ
    // returns from this function.
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        std::string what;
        const auto general = draw(seed, false, what);
        const auto fast = draw(seed, true, what);
        ASSERT_EQ(fast.size(), general.size());
        ASSERT_EQ(differing(fast, general), 0u) << "seed " << seed << ": " << what;
    }
}

// One random drawing sequence; the destination's pixels at the end.
std::vector<COLORREF> draw(uint32_t seed, bool fast, std::string& what) {
    // The setting is global to the program. It is chosen before the bitmaps are made, and switched
    // back on before the return so that later tests are not left on the general paths.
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
    // A blit from colour to monochrome turns source pixels of the background colour white and the
    // others black. Taking the colour from a pixel of the source makes sure that at least one
    // matches; the source is at least 10 x 8, so (1, 1) exists.
    SetBkColor(src.dc, GetPixel(src.dc, 1, 1));
    LOGFONTW lf{};
    // A negative height asks for the character height rather than the cell height: 8 to 23 pixels
    // here.
    lf.lfHeight = -static_cast<LONG>(8 + rng() % 16);
    lf.lfWeight = rng() % 2 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<BYTE>(rng() % 2);
    lf.lfUnderline = static_cast<BYTE>(rng() % 4 == 0);
    lf.lfStrikeOut = static_cast<BYTE>(rng() % 4 == 0);
    // In tenths of a degree: one font in six writes straight up.
    lf.lfEscapement = rng() % 6 == 0 ? 900 : 0;
    lf.lfPitchAndFamily = static_cast<BYTE>(rng() % 2 ? FF_SWISS | VARIABLE_PITCH : FIXED_PITCH);
    GdiObject<HFONT> font{CreateFontIndirect(&lf)};
    SelectObject(dst.dc, font.get());
    // The mix mode, background mode and current position carry over from step to step, so a
    // difference may come from the state an earlier step left behind.
    for (int step = 0; step < 12; ++step) {
        random_clip(rng, dst.dc, w, h);
        const RECT r = Target::random_rect(rng, w, h);
        // From -3 to 2 past the source's size, so a blit may start before the source or beyond it.
        const int sx = static_cast<int>(rng() % (src.width + 6)) - 3,
                  sy = static_cast<int>(rng() % (src.height + 6)) - 3;
        switch (rng() % 8) {
        case 0:
        case 1:
            BitBlt(dst.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src.dc, sx, sy,
                   random_rop(rng));
            break;
        case 2: // within one surface, overlapping
            // The source is at most 3 pixels away in each direction, so most copies overlap
            // themselves and pixels must be read before they are overwritten.
            BitBlt(dst.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, dst.dc,
                   r.left + static_cast<int>(rng() % 7) - 3, r.top + static_cast<int>(rng() % 7) - 3,
                   random_rop(rng));
            break;
        case 3:
            // Source extents run from -5 to 24: a negative one mirrors the picture, and zero comes
            // up too.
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
            // Covers all sixteen mix modes, R2_BLACK (1) to R2_WHITE (16).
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
                // DrawText takes a rectangle it may write to, and `r` is const.
                RECT box = r;
                DrawText(dst.dc, text, -1, &box,
                         rng() % 2 ? DT_SINGLELINE | DT_VCENTER | DT_CENTER : DT_WORDBREAK);
            }
            break;
        }
        }
    }
    // Read back while the chosen setting is still in force.
    auto out = dst.pixels();
    olza::gdi::set_fast_paths(true);
    return out;
}

TEST(FastPaths, SamePixelsAsTheGeneralPaths) {
    expect_same_both_ways(200, draw);
}

// Whole bitmaps blitted onto bitmaps of the same size (rows without padding go as one run), at
// small offsets, with any raster operation and clip, between bitmaps of any kind.
std::vector<COLORREF> whole_copies(uint32_t seed, bool fast, std::string& what) {
    olza::gdi::set_fast_paths(fast);
    std::mt19937 rng(seed);
    // Sizes start at 1, so rows of a single pixel and widths that need padding at some depths both
    // come up.
    const int w = 1 + static_cast<int>(rng() % 60), h = 1 + static_cast<int>(rng() % 40);
    Target dst(rng, w, h);
    Target src(rng, w, h);
    what = dst.kind + " from " + src.kind;
    GdiObject<HBRUSH> brush{CreateSolidBrush(static_cast<COLORREF>(rng() & 0xFFFFFF))};
    SelectObject(dst.dc, brush.get());
    for (int step = 0; step < 4; ++step) {
        random_clip(rng, dst.dc, w, h);
        // Zero in 3 steps of 5 (a half, plus a fifth of the other half); both offsets are zero, a
        // copy exactly in place, in about 9 of 25.
        const int dx = rng() % 2 ? 0 : static_cast<int>(rng() % 5) - 2;
        const int dy = rng() % 2 ? 0 : static_cast<int>(rng() % 5) - 2;
        const DWORD rop = rng() % 2 ? SRCCOPY : random_rop(rng);
        // One step in four copies the destination onto itself, where a small offset makes the two
        // areas overlap.
        BitBlt(dst.dc, dx, dy, w, h, rng() % 4 ? src.dc : dst.dc, 0, 0, rop);
    }
    auto out = dst.pixels();
    olza::gdi::set_fast_paths(true);
    return out;
}

TEST(FastPaths, WholeBitmapCopiesSameAsTheGeneralPath) {
    expect_same_both_ways(300, whole_copies);
}

// Text alone, in many faces and sizes, glyphs overlapping (italics, bold, tight clips that cut
// strings).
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
        // The font lives for one turn of the loop, so the old one is selected back at its end,
        // before the font is deleted.
        HGDIOBJ old = SelectObject(canvas.dc(), font.get());
        random_clip(rng, canvas.dc(), 90, 60);
        SetTextColor(canvas.dc(), static_cast<COLORREF>(rng() & 0xFFFFFF));
        SetBkMode(canvas.dc(), rng() % 4 ? TRANSPARENT : OPAQUE);
        const char16_t* t = kTexts[rng() % std::size(kTexts)];
        // Text may start up to 10 pixels above or left of the 90 x 60 canvas, or run out at its
        // right and bottom edges.
        const int y = static_cast<int>(rng() % 70) - 10;
        const int x = static_cast<int>(rng() % 100) - 10;
        // Drawn twice now and then: the second time the cache has it, cut or whole.
        for (int times = rng() % 3 ? 1 : 2; times > 0; --times)
            TextOutW(canvas.dc(), x, y, t, static_cast<int>(std::char_traits<char16_t>::length(t)));
        SelectObject(canvas.dc(), old);
    }
    olza::gdi::set_fast_paths(true);
    return canvas.snapshot();
}

// Fifty seeds of ten strings each. The canvas is of one kind, so the seed alone identifies a
// failure.
TEST(FastPaths, TextSameThroughTheStringCache) {
    for (uint32_t seed = 1; seed <= 50; ++seed)
        ASSERT_EQ(text(seed, true), text(seed, false)) << "seed " << seed;
}

// A point for a stroke: mostly on or near the target, sometimes far off it.
POINT stroke_point(std::mt19937& rng, int w, int h) {
    // Out of twelve points, on average one is up to 2,000,000 away, one a few hundred pixels off,
    // and ten within 8 pixels of the target. With the far ones, a product of two coordinate
    // differences no longer fits 32 bits. The casts come before the subtraction so that it is done
    // signed.
    switch (rng() % 12) {
    case 0:
        return POINT{static_cast<LONG>(rng() % 4000000) - 2000000,
                     static_cast<LONG>(rng() % 4000000) - 2000000};
    case 1:
        return POINT{static_cast<LONG>(rng() % 400) - 200, static_cast<LONG>(rng() % 300) - 150};
    default:
        return POINT{static_cast<LONG>(rng() % (w + 16)) - 8, static_cast<LONG>(rng() % (h + 16)) - 8};
    }
}

// Four random pens of any style, mostly thin ones; the first is selected into `dc` (the one it
// had kept in `old`), with a random background colour.
std::vector<GdiObject<HPEN>> random_pens(std::mt19937& rng, HDC dc, HGDIOBJ& old) {
    // Solid is listed three times to make it more frequent than any other style.
    const int styles[] = {PS_SOLID,   PS_SOLID,      PS_SOLID, PS_DASH, PS_DOT,
                          PS_DASHDOT, PS_DASHDOTDOT, PS_NULL,  6 /* any other style draws solid */};
    std::vector<GdiObject<HPEN>> pens;
    // Seven pens in ten are 0 or 1 wide, the rest 0 to 3.
    for (int i = 0; i < 4; ++i)
        pens.emplace_back(CreatePen(styles[rng() % std::size(styles)],
                                    static_cast<int>(rng() % 10 < 7 ? rng() % 2 : rng() % 4),
                                    static_cast<COLORREF>(rng() & 0xFFFFFF)));
    // The DC now uses a pen owned by the returned vector. The caller must select `old` back before
    // that vector is destroyed.
    old = SelectObject(dc, pens[0].get());
    SetBkColor(dc, static_cast<COLORREF>(rng() & 0xFFFFFF));
    return pens;
}

// Now and then another clip, pen, mix mode or background mode.
void random_change(std::mt19937& rng, HDC dc, const std::vector<GdiObject<HPEN>>& pens, int w, int h) {
    // Each condition draws from `rng` whether or not it holds. What is set stays in force for the
    // following steps until it is changed again.
    if (rng() % 6 == 0)
        random_clip(rng, dc, w, h);
    if (rng() % 3 == 0)
        SelectObject(dc, pens[rng() % pens.size()].get());
    if (rng() % 4 == 0)
        SetROP2(dc, rng() % 2 ? R2_COPYPEN : 1 + static_cast<int>(rng() % 16));
    if (rng() % 5 == 0)
        SetBkMode(dc, rng() % 2 ? OPAQUE : TRANSPARENT);
}

// Random strokes (lines, polylines, polygons, boxes) with random pens, mix modes and clips on
// `dc`, whose drawing area is w x h.
void random_strokes(std::mt19937& rng, HDC dc, int w, int h) {
    HGDIOBJ old = nullptr;
    const auto pens = random_pens(rng, dc, old);
    for (int step = 0; step < 40; ++step) {
        random_change(rng, dc, pens, w, h);
        // Two to eight points; the repeated point and the box below rely on there being at least
        // two.
        std::vector<POINT> points(2 + rng() % 7);
        for (POINT& p : points)
            p = stroke_point(rng, w, h);
        // Makes the first segment zero long; as a box it has no extent at all.
        if (rng() % 4 == 0)
            points[1] = points[0]; // a repeated point
        switch (rng() % 6) {
        case 0:
        case 1:
            Polyline(dc, points.data(), static_cast<int>(points.size()));
            break;
        case 2: // a chain, the pattern running on
            MoveToEx(dc, points[0].x, points[0].y, nullptr);
            for (size_t i = 1; i < points.size(); ++i)
                LineTo(dc, points[i].x, points[i].y);
            break;
        case 3:
            // Starts from wherever the last MoveToEx or LineTo left the current position, as
            // Polyline, Polygon and Rectangle do not move it.
            LineTo(dc, points[0].x, points[0].y);
            break;
        case 4:
            Polygon(dc, points.data(), static_cast<int>(points.size()));
            break;
        default:
            // The two corners come in any order, so left may be greater than right.
            Rectangle(dc, points[0].x, points[0].y, points[1].x, points[1].y);
            break;
        }
    }
    // Must come before `pens` is destroyed on return.
    SelectObject(dc, old);
}

// The same random strokes on a bitmap of any kind, then on a window's DC at an origin within a
// visible area; the pixels of both.
template <typename Draw>
std::vector<COLORREF> strokes(uint32_t seed, bool fast, std::string& what, Draw draw_strokes) {
    olza::gdi::set_fast_paths(fast);
    std::mt19937 rng(seed);
    const int w = 20 + static_cast<int>(rng() % 50), h = 10 + static_cast<int>(rng() % 40);
    Target target(rng, w, h);
    what = target.kind;
    draw_strokes(rng, target.dc, w, h);
    std::vector<COLORREF> out = target.pixels();

    // The margins of 12 and 10 leave room for the origin, at most (9, 7), so the whole w x h
    // drawing area lies on the surface.
    auto screen = olza::Surface::create(w + 12, h + 10);
    for (int y = 0; y < screen->height(); ++y)
        for (int x = 0; x < screen->width(); ++x)
            screen->set_pixel(x, y, static_cast<uint32_t>(rng()));
    const POINT origin{static_cast<LONG>(rng() % 10), static_cast<LONG>(rng() % 8)};
    // The two rectangles may overlap, be empty or reach past the surface.
    const RECT visible[] = {Target::random_rect(rng, w + 12, h + 10),
                            Target::random_rect(rng, w + 12, h + 10)};
    {
        // The DC is gone before the surface is read. `rng` runs on from the first drawing, so the
        // strokes here are different ones.
        UniqueDc window(olza::create_surface_dc(screen, origin, std::span<const RECT>(visible)));
        draw_strokes(rng, window, w, h);
    }
    // The whole surface is compared, margins included, so a stray pixel drawn by one way alone
    // outside the visible area counts too. For w 20 and h 10 the result holds 200 + 32 * 20 = 840
    // pixels.
    for (int y = 0; y < screen->height(); ++y)
        for (int x = 0; x < screen->width(); ++x)
            out.push_back(screen->pixel(x, y));
    olza::gdi::set_fast_paths(true);
    return out;
}

TEST(FastPaths, StrokesSameAsTheGeneralPath) {
    expect_same_both_ways(300, [](uint32_t seed, bool fast, std::string& what) {
        return strokes(seed, fast, what, random_strokes);
    });
}

// Random groups of separate polylines with random pens, mix modes, background modes and clips,
// dashed chains between them; each group drawn by one PolyPolyline or by Polyline in turn.
void random_polylines(std::mt19937& rng, HDC dc, int w, int h, bool together) {
    HGDIOBJ old = nullptr;
    const auto pens = random_pens(rng, dc, old);
    for (int step = 0; step < 25; ++step) {
        random_change(rng, dc, pens, w, h);
        std::vector<POINT> points;
        std::vector<DWORD> counts(1 + rng() % 6);
        for (DWORD& n : counts) {
            const bool segment = rng() % 2; // half of them a single segment, as most strokes are
            n = static_cast<DWORD>(segment ? 2 : 2 + rng() % 7);
            for (DWORD i = 0; i < n; ++i)
                points.push_back(stroke_point(rng, w, h));
            // The second point of this polyline becomes equal to its first: with 7 points so far
            // and n 3, points[5] takes points[4]. For n 2 the polyline is a single segment of no
            // length.
            if (rng() % 5 == 0)
                points[points.size() - n + 1] = points[points.size() - n]; // a repeated point
        }
        // Joins the first two polylines: with counts[0] 3, points[3] takes points[2]. They remain
        // separate polylines even so.
        if (counts.size() > 1 && rng() % 4 == 0) // a polyline that starts where the one before ended
            points[counts[0]] = points[counts[0] - 1];
        // Neither branch may draw from `rng`; otherwise the two variants would go on with
        // different strokes and could not be compared.
        if (together) {
            ASSERT_TRUE(PolyPolyline(dc, points.data(), counts.data(), static_cast<DWORD>(counts.size())));
        } else {
            const POINT* at = points.data();
            for (DWORD n : counts) {
                Polyline(dc, at, static_cast<int>(n));
                at += n;
            }
        }
        if (rng() % 3 == 0) { // the pattern position carried on to a chain
            const POINT a = stroke_point(rng, w, h), b = stroke_point(rng, w, h);
            LineTo(dc, a.x, a.y);
            LineTo(dc, b.x, b.y);
        }
    }
    SelectObject(dc, old);
}

TEST(FastPaths, PolyPolylineSameAsPolylineInTurn) {
    // Here the setting is the same on both sides of the comparison and the way of calling differs,
    // so the match is checked once with the fast paths and once without.
    for (bool fast : {true, false})
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            std::string what;
            auto apart = [](std::mt19937& rng, HDC dc, int w, int h) {
                random_polylines(rng, dc, w, h, false);
            };
            auto together = [](std::mt19937& rng, HDC dc, int w, int h) {
                random_polylines(rng, dc, w, h, true);
            };
            const auto one_by_one = strokes(seed, fast, what, apart);
            const auto at_once = strokes(seed, fast, what, together);
            ASSERT_EQ(at_once.size(), one_by_one.size());
            ASSERT_EQ(differing(at_once, one_by_one), 0u)
                << "seed " << seed << (fast ? " fast: " : " general: ") << what;
        }
}

// Small ellipses and rounded boxes with random pens, brushes, mix modes and clips: a few sizes
// drawn again and again in different places (their masks are kept), now and then another size.
void random_small_shapes(std::mt19937& rng, HDC dc, int w, int h) {
    HGDIOBJ old = nullptr;
    const auto pens = random_pens(rng, dc, old);
    GdiObject<HBRUSH> brushes[] = {
        GdiObject<HBRUSH>{CreateSolidBrush(static_cast<COLORREF>(rng() & 0xFFFFFF))},
        GdiObject<HBRUSH>{CreateSolidBrush(static_cast<COLORREF>(rng() & 0xFFFFFF))}};
    HGDIOBJ old_brush = SelectObject(dc, brushes[0].get());
    // Either extent may be 0, which gives an empty box.
    const auto size = [&] { return SIZE{static_cast<LONG>(rng() % 30), static_cast<LONG>(rng() % 30)}; };
    // Three sizes serve about three quarters of the 40 steps, so each comes back some ten times
    // per drawing. 24 x 24 is shared by all seeds.
    const SIZE sizes[] = {size(), size(), SIZE{24, 24}};
    for (int step = 0; step < 40; ++step) {
        random_change(rng, dc, pens, w, h);
        // One brush change in four picks the hollow brush, which leaves the inside untouched and
        // draws the outline alone.
        if (rng() % 3 == 0)
            SelectObject(dc, rng() % 4 ? brushes[rng() % 2].get() : GetStockObject(HOLLOW_BRUSH));
        const SIZE s = rng() % 4 ? sizes[rng() % std::size(sizes)]
                                 : SIZE{static_cast<LONG>(rng() % 90), static_cast<LONG>(rng() % 90)};
        const POINT p = rng() % 8 ? POINT{static_cast<LONG>(rng() % (w + 20)) - 10,
                                          static_cast<LONG>(rng() % (h + 20)) - 10}
                                  : stroke_point(rng, w, h);
        RECT box{p.x, p.y, p.x + s.cx, p.y + s.cy};
        // The same box with its left and right edges given in reverse.
        if (rng() % 5 == 0)
            std::swap(box.left, box.right);
        // Corner sizes run from 0, square corners, to 19, which can be more than the box itself.
        if (rng() % 3 == 0)
            RoundRect(dc, box.left, box.top, box.right, box.bottom, static_cast<int>(rng() % 20),
                      static_cast<int>(rng() % 20));
        else
            Ellipse(dc, box.left, box.top, box.right, box.bottom);
    }
    // Brush and pen go back before `brushes` and `pens` are destroyed.
    SelectObject(dc, old_brush);
    SelectObject(dc, old);
}

TEST(FastPaths, SmallShapesSameThroughTheKeptMasks) {
    expect_same_both_ways(300, [](uint32_t seed, bool fast, std::string& what) {
        return strokes(seed, fast, what, random_small_shapes);
    });
}

TEST(FastPaths, PolyPolylineRefusesAPolylineOfOnePoint) {
    DibCanvas canvas(8, 8);
    const POINT points[] = {{0, 0}, {7, 0}, {7, 7}, {1, 1}};
    // The first polyline is valid and would pass through (3, 0); the second has one point. That
    // pixel staying white shows that the counts are checked before anything is drawn.
    const DWORD counts[] = {3, 1};
    EXPECT_FALSE(PolyPolyline(canvas.dc(), points, counts, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), RGB(255, 255, 255)); // nothing drawn
    // With a count of 1 just the valid polyline is passed, so the null DC is the one reason to
    // fail.
    EXPECT_FALSE(PolyPolyline(nullptr, points, counts, 1));
}

// A full-screen copy: every pixel arrives, the unused top byte of a 32-bit DIB never does.
TEST(FastPaths, ScreenCopyClearsTheUnusedByte) {
    const int w = 480, h = 640;
    // Both bitmaps are made from this one description, so index i is the same pixel in each.
    SizedInfo info(w, -h, 32);
    UniqueDc a{CreateCompatibleDC(nullptr)}, b{CreateCompatibleDC(nullptr)};
    void* pa = nullptr;
    void* pb = nullptr;
    GdiObject<HBITMAP> ba{CreateDIBSection(a, info.get(), DIB_RGB_COLORS, &pa, nullptr, 0)};
    GdiObject<HBITMAP> bb{CreateDIBSection(b, info.get(), DIB_RGB_COLORS, &pb, nullptr, 0)};
    HGDIOBJ olda = SelectObject(a, ba.get()), oldb = SelectObject(b, bb.get());
    auto* from = static_cast<uint32_t*>(pa);
    auto* to = static_cast<uint32_t*>(pb);
    // The multiplication wraps at 32 bits and the shift leaves 24, which spreads the colours; the
    // top byte is set by hand. Pixel 1 is 0xFF9E3779 and must arrive as 0x009E3779, so a plain
    // copy of the memory would fail.
    for (int i = 0; i < w * h; ++i)
        from[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    ASSERT_TRUE(BitBlt(b, 0, 0, w, h, a, 0, 0, SRCCOPY));
    for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(to[i], from[i] & 0x00FFFFFFu) << i;
    // Both bitmaps must be out of their DCs before they are deleted at the end of the test.
    SelectObject(a, olda);
    SelectObject(b, oldb);
}

} // namespace
