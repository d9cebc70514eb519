#pragma once
// Measures scaled to the screen: s(n) = (n × DPI + 48) / 96 with the screen's LOGPIXELSX for
// horizontal and LOGPIXELSY for vertical measures, read once per call site; and the rounded
// value × DPI / 96 with the sign kept ("scaled" sizes of the option buttons).

namespace memotool {

struct Dpi {
    int x = 96;
    int y = 96;
    // Read from the screen's device context.
    static Dpi of_screen();
    int sx(int n) const { return (n * x + 48) / 96; }
    int sy(int n) const { return (n * y + 48) / 96; }
};

// value × dpi / 96 rounded half away from zero.
int scale_by(int value, int dpi);

} // namespace memotool
