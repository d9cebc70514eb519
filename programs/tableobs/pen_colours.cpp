/*
 * Looks up the face colour of a pen and a black or white text colour to draw on it. Both public
 * functions go through pen(), so they treat an index outside the table alike.
 */
#include "programs/tableobs/pen_colours.h"

#include "platform/gdi/gdi_types.h"

#include <array>

namespace olza::tableobs {
namespace {

struct Pen {
    COLORREF face;
    bool whiteText;
};

// The position is the pen index, so reordering entries changes the colour of existing numbers. If
// kPenColours grew without new entries, the added pens would be zero-filled: black text on a black
// face.
constexpr std::array<Pen, kPenColours> kPens{{
    {RGB(0, 0, 0), true},        {RGB(0, 0, 255), true},      {RGB(255, 0, 0), true},
    {RGB(255, 0, 255), false},   {RGB(0, 255, 0), false},     {RGB(0, 255, 255), false},
    {RGB(255, 255, 0), false},   {RGB(255, 255, 255), false}, {RGB(128, 128, 128), true},
    {RGB(0, 0, 128), true},      {RGB(128, 0, 0), true},      {RGB(128, 0, 128), true},
    {RGB(0, 128, 0), true},      {RGB(0, 128, 128), true},    {RGB(128, 128, 0), true},
    {RGB(192, 192, 192), false}, {RGB(255, 100, 100), false}, {RGB(255, 150, 150), false},
    {RGB(255, 200, 200), false}, {RGB(255, 120, 0), false},   {RGB(255, 255, 100), false},
    {RGB(255, 255, 150), false}, {RGB(255, 255, 200), false}, {RGB(255, 200, 150), false},
    {RGB(140, 255, 100), false}, {RGB(180, 255, 150), false}, {RGB(220, 255, 200), false},
    {RGB(240, 180, 240), false}, {RGB(100, 100, 255), false}, {RGB(150, 150, 255), false},
    {RGB(200, 200, 255), false}, {RGB(220, 160, 255), false},
}};

// An index outside 0 to 31 falls back to pen 0: both -1 and 32 give a black face with white text.
const Pen& pen(int index) {
    return kPens[static_cast<size_t>(index >= 0 && index < kPenColours ? index : 0)];
}

} // namespace

COLORREF pen_colour(int index) {
    return pen(index).face;
}

COLORREF pen_text_colour(int index) {
    return pen(index).whiteText ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

} // namespace olza::tableobs
