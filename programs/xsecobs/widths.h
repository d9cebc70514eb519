#pragma once
// The observation widths of program 301: the widths left and right of the centre line
// ("HabaL", "HabaR"), whether the figure draws them ("HabaDsp") and whether every observation is
// checked against them ("HabaChk").

namespace olza::xsecobs {

struct Widths {
    bool display = false;
    bool check = false;
    double left = 0.0; // metres; 0.0 when missing
    double right = 0.0;
    bool hasLeft = false; // the key is stored with a number
    bool hasRight = false;
};

Widths ReadWidths();
// "%d" for the switches, "%.3f" for the widths.
void WriteWidths(const Widths& w);

} // namespace olza::xsecobs
