#pragma once
// Private to platform/gdi. Text measuring and drawing with Pango and fontconfig.
//
// Determinism: one font map of our own, grey antialiasing, slight hinting and hinted (whole
// pixel) metrics, glyph positions rounded to whole pixels, kerning and ligatures off. A line of
// text is therefore as wide as the sum of its characters' advances, drawing a piece of a line
// gives the same widths as measuring it within the line, and metrics do not change between runs.
// All Pango use is serialised by one lock.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/mask.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace olza::gdi {

// A LOGFONT resolved to an installed face and a pixel size, with its metrics.
struct FontFace {
    std::string family;
    int em = 12; // character height in pixels
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    int escapement = 0; // tenths of a degree, counter-clockwise
    bool fixed_pitch = true;

    int ascent = 0;
    int descent = 0;
    int ave_width = 0; // the advance of 'x'
    int max_width = 0;
    int height() const { return ascent + descent; }
    int internal_leading() const { return height() > em ? height() - em : 0; }
};

class TextEngine {
public:
    static TextEngine& instance();

    std::shared_ptr<const FontFace> face_for(const LOGFONTW& log);
    // x positions before each UTF-16 unit, and the total width last (size n + 1). A unit
    // inside a character (the second half of a surrogate pair) sits at the character's end.
    std::vector<int> edges(const FontFace& face, std::u16string_view text);
    int width(const FontFace& face, std::u16string_view text);
    // Draws one line of text into the mask: the text's top-left corner at (left, top) before the
    // face's escapement turns it about `pivot` (device coordinates).
    void render(const FontFace& face, std::u16string_view text, Mask& mask, int left, int top, POINT pivot);
    // The same for upright text through a cache of whole strings: the text's mask over `box`
    // (the pixels it can reach when drawn at (0, 0)) is kept per face and text, and seen at
    // (left, top) over the pixels it covers, without a copy. cairo's pixels for a string that
    // runs off `to` can differ by a level or two from those it draws with room, so a string
    // whose ink would leave `to` is kept as well as cut by `to`, per place of the cut relative
    // to the string. The cache is held until the result goes.
    struct Kept {
        std::unique_lock<std::recursive_mutex> hold;
        MaskView coverage;
    };
    Kept render_cached(const FontFace& face, std::u16string_view text, const RECT& box, const RECT& to,
                       int left, int top);
    // The family fontconfig really loads for the face (for checks).
    std::string loaded_family(const FontFace& face);

    ~TextEngine();

private:
    TextEngine();
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace olza::gdi
