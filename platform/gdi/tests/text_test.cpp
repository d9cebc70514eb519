// Text with the installed Gothic faces. Checks are about where ink lands and how metrics add
// up, not about glyph shapes, so a font update does not break them.

#include "dib_canvas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace olza::test;
using olza::GdiObject;

namespace {

// The caller owns the handle and must select the font out of every canvas before deleting it,
// which is why the tests wrap it in GdiObject and put the old font back. The escapement is in
// tenths of a degree.
HFONT make_font(std::u16string_view face, int height, int weight = FW_NORMAL, int escapement = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // keeps its terminating NUL even when it is cut.
    face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return CreateFontIndirect(&lf);
}

// Rows (or columns) that hold any pixel other than the background.
std::vector<int> ink_rows(const DibCanvas& c, COLORREF background) {
    std::vector<int> rows;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) != background) {
                rows.push_back(y);
                // One inked pixel settles the row. Each row is therefore listed once and in rising
                // order, so that back() is the lowest inked row.
                break;
            }
    return rows;
}

// The smallest box round all pixels that differ from the background, with right and bottom one
// past the last such pixel, so that right - left is its width. With no such pixel the inverted
// start box comes back, right and bottom at -1.
RECT ink_box(const DibCanvas& c, COLORREF background) {
    RECT b{c.width(), c.height(), -1, -1};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) != background) {
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
    return b;
}

TEST(Fonts, FaceNamesResolveToTheIpaFaces) {
    struct Case {
        std::u16string face;
        const char* family;
    };
    // Covers names in Japanese and in Latin letters, a name in lower case, an empty name and faces
    // that are not Japanese at all. Each has to end at the fixed-pitch or the proportional family.
    const Case cases[] = {{u"ＭＳ ゴシック", "IPAGothic"},    {u"MS Gothic", "IPAGothic"},
                          {u"System", "IPAGothic"},           {u"", "IPAGothic"},
                          {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS UI Gothic", "IPAPGothic"},
                          {u"Tahoma", "IPAPGothic"},          {u"ms pgothic", "IPAPGothic"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.family);
        GdiObject<HFONT> f(make_font(k.face, -12));
        EXPECT_EQ(olza::font_family_in_use(f.get()), k.family);
    }
    GdiObject<HFONT> bold(make_font(u"ＭＳ ゴシック", -24, FW_BOLD));
    EXPECT_EQ(olza::font_family_in_use(bold.get()), "IPAGothic") << "bold is the same face, made bolder";
    EXPECT_EQ(olza::font_family_in_use(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), "IPAGothic");
    // CreateFont takes its values one by one instead of in a LOGFONTW, and has to reach the same
    // family.
    GdiObject<HFONT> memo(
        CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 6, 32, u"MS Gothic"));
    EXPECT_EQ(olza::font_family_in_use(memo.get()), "IPAGothic");
}

// The text set-up reads the system's font rules in force and not fontconfig's folder of rule
// templates, which its own first set-up parses too (as rule sets not in force).
TEST(Fonts, SetUpReadsOnlyTheFontRulesInForce) {
    // The set-up has to come first, so that the configuration looked at below is the one in force
    // after it.
    olza::start_font_setup();
    FcConfig* config = FcConfigGetCurrent();
    ASSERT_NE(config, nullptr);
    FcConfigFileInfoIter it;
    FcConfigFileInfoIterInit(config, &it);
    int files = 0;
    std::string not_in_force;
    do {
        FcChar8* name = nullptr;
        FcChar8* description = nullptr;
        FcBool enabled = FcFalse;
        // Fontconfig returns false here once the iterator has no file to give, which also ends the
        // loop when the list is empty from the start.
        if (!FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled))
            break;
        ++files;
        if (!enabled)
            not_in_force += std::string(reinterpret_cast<const char*>(name)) + " ";
        // The iterator hands out copies of both strings, and the caller has to free them.
        FcStrFree(name);
        FcStrFree(description);
    } while (FcConfigFileInfoIterNext(config, &it));
    // Without this count, a configuration that lists no files would pass the next check with an
    // empty string.
    EXPECT_GT(files, 0);
    EXPECT_EQ(not_in_force, "");
}

TEST(Fonts, WeightItalicAndUnderlineShow) {
    struct Case {
        const char* name;
        int weight;
        BYTE italic;
        BYTE underline;
    };
    // The normal face has to stay first: its ink count and its picture are what the later cases
    // are measured against.
    const Case cases[] = {{"normal", FW_NORMAL, 0, 0},
                          {"bold", FW_BOLD, 0, 0},
                          {"extra bold", FW_EXTRABOLD, 0, 0},
                          {"italic", FW_NORMAL, 1, 0},
                          {"underline", FW_NORMAL, 0, 1}};
    std::vector<std::vector<COLORREF>> pictures;
    int normal_ink = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LOGFONTW lf{};
        lf.lfHeight = -16;
        lf.lfWeight = k.weight;
        lf.lfItalic = k.italic;
        lf.lfUnderline = k.underline;
        GdiObject<HFONT> f(CreateFontIndirect(&lf));
        DibCanvas c(120, 24);
        HGDIOBJ old = SelectObject(c.dc(), f.get());
        SetBkMode(c.dc(), TRANSPARENT);
        TextOut(c.dc(), 2, 2, u"測点ABC", 5);
        const int ink = c.count_not(kWhite);
        if (k.weight == FW_NORMAL && !k.italic && !k.underline) {
            normal_ink = ink;
        } else if (k.weight > FW_NORMAL) {
            // Integer arithmetic: with 200 inked pixels in the normal face, a bold one needs more
            // than 220.
            EXPECT_GT(ink, normal_ink * 11 / 10) << "heavier strokes";
        }
        if (k.underline) {
            TEXTMETRICW tm{};
            GetTextMetrics(c.dc(), &tm);
            // A row below the baseline, inside the cell, inked all along the Latin letters.
            bool line = false;
            for (int y = 2 + tm.tmAscent + 1; y < 2 + tm.tmHeight; ++y) {
                int run = 0;
                // At this size the two full-width characters take 16 pixels each from x = 2, so
                // the Latin letters begin at 34. Columns 36 to 55 lie within them, and a count of
                // 20 means a line with no gap, which letter strokes alone do not give.
                for (int x = 36; x < 56; ++x)
                    run += c.at(x, y) != kWhite;
                line = line || run == 20;
            }
            EXPECT_TRUE(line);
        }
        // The first case only stores its picture; each later one must differ from it in at least
        // one pixel.
        if (pictures.empty())
            pictures.push_back(c.snapshot());
        else
            EXPECT_NE(pictures.front(), c.snapshot()) << "looks different from the normal face";
        SelectObject(c.dc(), old);
    }
}

TEST(Fonts, MetricsForCharacterAndCellHeights) {
    DibCanvas c;
    // Negative heights ask for the character height and positive ones for the whole cell, so the
    // two signs have different bounds below.
    for (int height : {-4, -8, -12, -13, -16, -24, -50, 12, 16, 30}) {
        SCOPED_TRACE(height);
        GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", height));
        HGDIOBJ old = SelectObject(c.dc(), f.get());
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        if (height < 0) {
            EXPECT_GE(tm.tmHeight, -height);
            EXPECT_LE(tm.tmHeight, -height + 2);
            // The leading is what the cell has beyond the character height: at -12 a cell of 13
            // pixels leaves 13 - 12 = 1. The height is negative here, hence the plus sign.
            EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight + height);
        } else {
            EXPECT_LE(tm.tmHeight, height) << "the cell fits the asked height";
            EXPECT_GE(tm.tmHeight, height - 2);
        }
        EXPECT_GT(tm.tmAveCharWidth, 0);
        // Two half-width advances make a full-width one, less a pixel for rounding: if half of a
        // 13-pixel character is rounded up to 7, 2 * 7 - 1 = 13 still holds.
        EXPECT_GE(tm.tmMaxCharWidth, 2 * tm.tmAveCharWidth - 1);
        EXPECT_EQ(tm.tmExternalLeading, 0);
        EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
        // Despite its name, this Windows flag is set for proportional fonts, so a fixed-pitch face
        // must leave it clear.
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch";
        // The font goes out of scope at the end of each round and must not still be selected when
        // its handle is deleted.
        SelectObject(c.dc(), old);
    }
    // The same font twice gives the same numbers (dialog units depend on them).
    TEXTMETRICW a{}, b{};
    GdiObject<HFONT> f1(make_font(u"ＭＳ ゴシック", -12));
    // A second handle made under the other name of the face, so equal numbers show that neither
    // the handle nor the spelling matters.
    GdiObject<HFONT> f2(make_font(u"MS Gothic", -12));
    HGDIOBJ old = SelectObject(c.dc(), f1.get());
    GetTextMetrics(c.dc(), &a);
    SelectObject(c.dc(), f2.get());
    GetTextMetrics(c.dc(), &b);
    SelectObject(c.dc(), old);
    EXPECT_EQ(a.tmAveCharWidth, 6);
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
}

TEST(TextExtent, MonospaceGothicAddsUp) {
    DibCanvas c;
    for (int height : {-12, -13, -16, -24}) {
        SCOPED_TRACE(height);
        GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", height));
        HGDIOBJ old = SelectObject(c.dc(), f.get());
        SIZE one{}, many{}, wide{}, wides{};
        ASSERT_TRUE(GetTextExtentPoint32(c.dc(), u"0", 1, &one));
        ASSERT_TRUE(GetTextExtentPoint32(c.dc(), u"0123456789AbCdx.-", 17, &many));
        // Advances are rounded for each character and not for the whole string. At -13 half a
        // character is 6.5 pixels; 17 of them make 110.5, and neither 110 nor 111 is a multiple of
        // 17, so rounding only the total would fail here.
        EXPECT_EQ(many.cx, 17 * one.cx);
        GetTextExtentPoint32(c.dc(), u"測", 1, &wide);
        GetTextExtentPoint32(c.dc(), u"測点名を入力してください", 12, &wides);
        EXPECT_EQ(wides.cx, 12 * wide.cx);
        EXPECT_EQ(wide.cx, -height) << "full-width characters are one em";
        TEXTMETRICW tm{};
        GetTextMetrics(c.dc(), &tm);
        EXPECT_EQ(one.cy, tm.tmHeight);
        EXPECT_EQ(one.cx, tm.tmAveCharWidth);
        // A count of zero is valid and measures as no width.
        SIZE none{};
        GetTextExtentPoint32(c.dc(), u"", 0, &none);
        EXPECT_EQ(none.cx, 0);
        SelectObject(c.dc(), old);
    }
}

TEST(TextOut, ColoursAndBackgroundModes) {
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -16));
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        DibCanvas c(80, 30, kWhite);
        HGDIOBJ old = SelectObject(c.dc(), f.get());
        SetTextColor(c.dc(), kBlue);
        SetBkColor(c.dc(), kGreen);
        SetBkMode(c.dc(), mode);
        // Measured before drawing, because the size tells below which pixels the opaque cell box
        // covers.
        SIZE size{};
        GetTextExtentPoint32(c.dc(), u"測点AB", 4, &size);
        ASSERT_TRUE(TextOut(c.dc(), 5, 4, u"測点AB", 4));
        // Strokes are the text colour, their antialiased edges a blend of it with what is under.
        int solid = 0, blended = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const COLORREF p = c.at(x, y);
                // What lay under the glyphs at this pixel: the cell box filled in opaque mode, the
                // white canvas everywhere else. The box leaves out its right and bottom edges, as
                // GDI rectangles do.
                const COLORREF under =
                    mode == OPAQUE && x >= 5 && y >= 4 && x < 5 + size.cx && y < 4 + size.cy ? kGreen
                                                                                             : kWhite;
                if (p == under)
                    continue;
                solid += p == kBlue;
                ++blended;
                // Blue blended over white lowers red and green equally and leaves blue at 255.
                // Over green, red stays 0 while green turns into blue, so the two add up to 255,
                // give or take one for rounding.
                if (under == kWhite) {
                    EXPECT_EQ(GetRValue(p), GetGValue(p)) << x << "," << y;
                    EXPECT_EQ(GetBValue(p), 255) << x << "," << y;
                } else {
                    EXPECT_EQ(GetRValue(p), 0) << x << "," << y;
                    EXPECT_NEAR(GetGValue(p) + GetBValue(p), 255, 1) << x << "," << y;
                }
            }
        // Both limits are low on purpose-neutral grounds: they only show that some strokes reach
        // the full text colour and that the text was drawn at all.
        EXPECT_GT(solid, 5);
        EXPECT_GT(blended, 40);
        const RECT ink = ink_box(c, mode == OPAQUE ? kGreen : kWhite);
        if (mode == OPAQUE) {
            // The cell box is the background colour, exactly.
            EXPECT_EQ(c.at(5, 4), kGreen);
            // The last pixel inside the box at the lower right; the three checks after it look
            // just outside the right, left and bottom edges.
            EXPECT_EQ(c.at(5 + size.cx - 1, 4 + size.cy - 1), kGreen);
            EXPECT_EQ(c.at(5 + size.cx, 4), kWhite);
            EXPECT_EQ(c.at(4, 4), kWhite);
            EXPECT_EQ(c.at(5, 4 + size.cy), kWhite);
        } else {
            // In transparent mode no pixel may take the background colour, and the ink has to stay
            // inside the measured cell.
            EXPECT_EQ(c.count(kGreen), 0);
            EXPECT_GE(ink.left, 5);
            EXPECT_GE(ink.top, 4);
            EXPECT_LE(ink.right, 5 + size.cx);
            EXPECT_LE(ink.bottom, 4 + size.cy);
        }
        SelectObject(c.dc(), old);
    }
}

TEST(TextOut, AlignmentPlacesTheReferencePoint) {
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -16));
    struct Case {
        UINT align;
        int left; // where the cell box starts, relative to x
        int top;  // relative to y
    };
    // The expected offsets depend on the font's size, so a small canvas is used just to measure
    // before the table is built.
    DibCanvas probe(4, 4);
    HGDIOBJ old_probe = SelectObject(probe.dc(), f.get());
    SIZE size{};
    GetTextExtentPoint32(probe.dc(), u"AB", 2, &size);
    TEXTMETRICW tm{};
    GetTextMetrics(probe.dc(), &tm);
    SelectObject(probe.dc(), old_probe);
    const Case cases[] = {{TA_LEFT | TA_TOP, 0, 0},
                          {TA_RIGHT | TA_TOP, -size.cx, 0},
                          {TA_CENTER | TA_BOTTOM, -size.cx / 2, -tm.tmHeight},
                          {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.align);
        DibCanvas c(80, 60, kWhite);
        HGDIOBJ old = SelectObject(c.dc(), f.get());
        SetBkColor(c.dc(), kGreen);
        SetTextAlign(c.dc(), k.align);
        TextOut(c.dc(), 40, 30, u"AB", 2);
        // A new device context starts in opaque mode, so the green cell box is filled and shows up
        // as ink on white. The box found is thus the whole cell and not just the strokes.
        const RECT box = ink_box(c, kWhite);
        EXPECT_EQ(box.left, 40 + k.left);
        EXPECT_EQ(box.top, 30 + k.top);
        EXPECT_EQ(box.right - box.left, size.cx);
        EXPECT_EQ(box.bottom - box.top, size.cy);
        SelectObject(c.dc(), old);
    }
}

TEST(TextOut, SameTextSamePixelsEveryTime) {
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -13));
    DibCanvas a(100, 20), b(100, 20);
    // Both canvases get the same calls, so the second drawing may reuse what the first one laid
    // out and must still give equal pixels.
    for (DibCanvas* c : {&a, &b}) {
        HGDIOBJ old = SelectObject(c->dc(), f.get());
        SetBkMode(c->dc(), TRANSPARENT);
        TextOut(c->dc(), 2, 2, u"器械高 1.234m", 10);
        SelectObject(c->dc(), old);
    }
    EXPECT_EQ(a.snapshot(), b.snapshot());
    // Two blank canvases would be equal too, so some ink is required.
    EXPECT_GT(a.count_not(kWhite), 30);
}

TEST(TextOut, RepeatedTextDrawsAsTheFirstTime) {
    // Drawing keeps what it laid out for the next time. The same string drawn in between with
    // another size, weight or turn must not change how it draws again. Each string here is
    // drawn nowhere else, so the first drawing of each is a fresh one.
    GdiObject<HFONT> upright(make_font(u"ＭＳ ゴシック", -13));
    // 450 tenths of a degree, an eighth of a turn: the text climbs to the right, which is why
    // drawing starts near the bottom at y = 100.
    GdiObject<HFONT> turned(make_font(u"ＭＳ ゴシック", -13, FW_NORMAL, 450));
    GdiObject<HFONT> larger(make_font(u"ＭＳ ゴシック", -16));
    GdiObject<HFONT> bold(make_font(u"ＭＳ ゴシック", -13, FW_BOLD));
    // Each call draws on a canvas of its own, so the pictures can be compared pixel by pixel
    // afterwards. The old font goes back before the canvas is handed over.
    auto draw = [](HFONT font, int x, int y, std::u16string_view text) {
        auto c = std::make_unique<DibCanvas>(120, 120);
        HGDIOBJ old = SelectObject(c->dc(), font);
        SetBkMode(c->dc(), TRANSPARENT);
        TextOut(c->dc(), x, y, text.data(), static_cast<int>(text.size()));
        SelectObject(c->dc(), old);
        return c;
    };
    struct Case {
        const char* name;
        HFONT first;
        HFONT between;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"upright, turned between", upright.get(), turned.get(), u"後視点 Q-17 再描画"},
        {"turned, upright between", turned.get(), upright.get(), u"前視点 R-23 再描画"},
        {"larger between", upright.get(), larger.get(), u"器械点 S-31 再描画"},
        {"bold between", upright.get(), bold.get(), u"測設点 T-47 再描画"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto first = draw(k.first, 10, 100, k.text);
        auto between = draw(k.between, 10, 100, k.text);
        // Different ink counts show that the drawing in between used its own font and not what was
        // kept for the first one.
        EXPECT_NE(between->count_not(kWhite), first->count_not(kWhite)) << "drawn in its own face";
        // Drawn 3 to the right and 4 down, so anything kept with a fixed position would show as
        // differing pixels.
        auto again = draw(k.first, 13, 104, k.text);
        ASSERT_GT(first->count_not(kWhite), 30);
        int differing = 0;
        // The bounds keep x + 3 and y + 4 inside the 120-pixel canvas.
        for (int y = 0; y + 4 < 120; ++y)
            for (int x = 0; x + 3 < 120; ++x)
                differing += first->at(x, y) != again->at(x + 3, y + 4);
        EXPECT_EQ(differing, 0) << "the same pixels, moved by (3, 4)";
    }
}

TEST(TextOut, EscapementTurnsTheText) {
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -12, FW_NORMAL, 900));
    DibCanvas c(40, 80, kWhite);
    HGDIOBJ old = SelectObject(c.dc(), f.get());
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 10, 70, u"ABCDEF", 6);
    const RECT box = ink_box(c, kWhite);
    // Turned a quarter counter-clockwise: the text runs upward from the reference point, and
    // the cell's top edge (TA_TOP) lies on the vertical line through it, the glyphs right of it.
    TEXTMETRICW tm{};
    GetTextMetrics(c.dc(), &tm);
    // Six letters of 6 pixels each run to about 36 pixels, now measured upward.
    EXPECT_GT(box.bottom - box.top, 30);
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 10 + tm.tmHeight + 1);
    // The text starts at y = 70 and the bottom edge is excluded, so 71 allows ink in row 70 itself
    // and none below.
    EXPECT_LE(box.bottom, 71);
    SelectObject(c.dc(), old);
}

TEST(ExtTextOut, OpaqueRectangleAndClipping) {
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -16));
    DibCanvas c(80, 30, kWhite);
    HGDIOBJ old = SelectObject(c.dc(), f.get());
    SetBkColor(c.dc(), kGreen);
    RECT r{2, 2, 20, 10};
    ASSERT_TRUE(ExtTextOut(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    // Columns 2 to 19 and rows 2 to 9 are filled, the right and bottom edges left out.
    EXPECT_EQ(c.count(kGreen), 18 * 8) << "a rectangle fill with no text";
    SetBkMode(c.dc(), TRANSPARENT);
    SetTextColor(c.dc(), kBlue);
    RECT clip{30, 0, 40, 30};
    // Four full-width characters from x = 30 would reach 94. The green rectangle drawn before ends
    // at 20, so the right edge found next comes from the text.
    ExtTextOut(c.dc(), 30, 5, ETO_CLIPPED, &clip, u"測点測点", 4, nullptr);
    const RECT box = ink_box(c, kWhite);
    EXPECT_LE(box.right, 40) << "clipped";
    const INT dx[] = {10, 10};
    // Sets another error first, so that the check below sees the code set by this call and not one
    // left from before.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ExtTextOut(c.dc(), 0, 0, 0, nullptr, u"ab", 2, dx));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    SelectObject(c.dc(), old);
}

TEST(DrawText, CalcRectMatchesTheDrawnLines) {
    struct Case {
        const char* name;
        std::u16string text;
        int width;
    };
    const Case cases[] = {
        {"Japanese message", u"測点名が入力されていません。測点名を入力してから、もう一度実行してください。",
         150},
        {"Latin words", u"The instrument did not answer; check the cable and try again please.", 120},
        {"mixed with line ends", u"器械高 1.500m\r\n目標高 1.600m が範囲外です", 90},
    };
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -12));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DibCanvas c(200, 150, kWhite);
        HGDIOBJ old = SelectObject(c.dc(), f.get());
        TEXTMETRICW tm{};
        GetTextMetrics(c.dc(), &tm);
        // The bottom starts equal to the top, so the height found after the call comes from the
        // measuring alone.
        RECT calc{10, 10, 10 + k.width, 10};
        const int height = DrawText(c.dc(), k.text.c_str(), -1, &calc, DT_CALCRECT | DT_WORDBREAK);
        EXPECT_EQ(height, calc.bottom - calc.top);
        EXPECT_EQ(height % tm.tmHeight, 0);
        // No single word here is wider than the rectangle, so the measured width must not grow
        // past it.
        EXPECT_LE(calc.right - calc.left, k.width);
        EXPECT_EQ(c.count_not(kWhite), 0) << "measuring draws nothing";

        RECT draw{10, 10, 10 + k.width, 140};
        SetBkMode(c.dc(), TRANSPARENT);
        // The same width gives the same line breaks, so the drawn height has to equal the measured
        // one. The rectangle is made tall enough not to cut the last line.
        EXPECT_EQ(DrawText(c.dc(), k.text.c_str(), -1, &draw, DT_WORDBREAK), height);
        // Every measured line has ink in its band of rows, and nothing lies below the last one.
        const auto rows = ink_rows(c, kWhite);
        // rows.back() below needs at least one row.
        ASSERT_FALSE(rows.empty());
        const int lines = height / tm.tmHeight;
        for (int i = 0; i < lines; ++i) {
            const int top = 10 + i * tm.tmHeight;
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [&](int y) { return y >= top && y < top + tm.tmHeight; }))
                << "line " << i;
        }
        EXPECT_LT(rows.back(), 10 + height);
        const RECT ink = ink_box(c, kWhite);
        EXPECT_GE(ink.top, calc.top);
        EXPECT_LE(ink.bottom, calc.bottom);
        EXPECT_GE(ink.left, calc.left);
        EXPECT_LE(ink.right, calc.right);
        SelectObject(c.dc(), old);
    }
}

TEST(DrawText, SingleLineAlignment) {
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -12));
    struct Case {
        const char* name;
        UINT format;
        int left;
        int top;
        int result;
    };
    // "OK" is 12 x 13 pixels; the rectangle 60 x 33 at (10, 5).
    const Case cases[] = {{"left top", DT_SINGLELINE, 10, 5, 13},
                          {"centre", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 10 + 24, 5 + 10, 10 + 13},
                          {"right bottom", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 10 + 48, 5 + 20, 20 + 13}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DibCanvas c(80, 40, kWhite);
        HGDIOBJ old = SelectObject(c.dc(), f.get());
        // The filled cell makes the placed box visible, so its edges can be checked without regard
        // to the letter shapes.
        SetBkColor(c.dc(), kGreen);
        SIZE size{};
        GetTextExtentPoint32(c.dc(), u"OK", 2, &size);
        // The expected positions in the table hold just for this size, so another size ends the
        // test.
        ASSERT_EQ(size.cx, 12);
        ASSERT_EQ(size.cy, 13);
        RECT r{10, 5, 70, 38};
        EXPECT_EQ(DrawText(c.dc(), u"OK", 2, &r, k.format), k.result);
        const RECT box = ink_box(c, kWhite);
        EXPECT_EQ(box.left, k.left);
        EXPECT_EQ(box.top, k.top);
        EXPECT_EQ(box.right - box.left, 12);
        SelectObject(c.dc(), old);
    }
}

TEST(DrawText, PrefixUnderlineAndClipping) {
    GdiObject<HFONT> f(make_font(u"ＭＳ ゴシック", -12));
    DibCanvas c(80, 40, kWhite);
    HGDIOBJ old = SelectObject(c.dc(), f.get());
    SetBkMode(c.dc(), TRANSPARENT);
    // Each Latin letter is 6 pixels wide at this size: "Save" takes 24, and with DT_NOPREFIX the
    // '&' is a fifth character and makes it 30.
    RECT calc{0, 0, 80, 0};
    DrawText(c.dc(), u"&Save", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right, 4 * 6) << "the '&' takes no room";
    RECT plain{0, 0, 80, 0};
    DrawText(c.dc(), u"&Save", -1, &plain, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(plain.right, 5 * 6);

    RECT r{0, 0, 80, 20};
    DrawText(c.dc(), u"&Save", -1, &r, DT_SINGLELINE);
    // The underline runs under 'S' one row below the baseline.
    TEXTMETRICW tm{};
    GetTextMetrics(c.dc(), &tm);
    // The text starts at (0, 0), so 'S' covers columns 0 to 5, and the line must fill them all in
    // the text colour.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(c.at(x, tm.tmAscent + 1), kBlack) << x;

    DibCanvas clip(80, 40, kWhite);
    SelectObject(clip.dc(), f.get());
    // "WWWW" is 24 pixels wide, more than twice the rectangle, so it must be cut at 10 here and
    // run on with DT_NOCLIP.
    RECT small{0, 0, 10, 20};
    DrawText(clip.dc(), u"WWWW", -1, &small, DT_SINGLELINE);
    EXPECT_LE(ink_box(clip, kWhite).right, 10);
    RECT noclip{0, 0, 10, 20};
    // Drawn over the clipped text on the same canvas; ink past column 12 can come from this call
    // alone.
    DrawText(clip.dc(), u"WWWW", -1, &noclip, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(ink_box(clip, kWhite).right, 12);
    // Both canvases get back the font handle taken from the first, so the test's font is selected
    // in neither when it is deleted.
    SelectObject(clip.dc(), old);
    SelectObject(c.dc(), old);
}

} // namespace
