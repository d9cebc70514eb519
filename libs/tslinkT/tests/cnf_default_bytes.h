#pragma once
// The defaults of the settings record file "tslink.cfg", byte by byte, 16 to a line.

namespace tslink_test {

inline constexpr char k_default_cnf[] =
    "00 00 00 00 00 00 34 40  00 00 00 00 00 AA 8F 40 " // 20.0, 1013.25
    "00 00 00 00 00 00 4E 40  00 00 00 00 00 00 00 00 " // 60.0, ppm 0
    "00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 00 " // scale 1.0, elevation 0
    "01 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 " // atmospheric on
    "01 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 " // screen at start
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 " // offset, prism
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 " // non-prism, target ID
    "00 00 00 00 00 00 00 00  FA 7E 6A BC 74 93 68 3F " // deviation limit 0.003
    "02 00 00 00 2C 01 00 00  00 00 00 00 01 00 00 00 " // 2 m, 300 m, blink, follow
    "00 00 00 00 00 00 00 00  E0 A5 01 00 A0 F1 04 00 " // window 0..108000, 324000
    "40 7E 05 00 00 00 00 00  00 00 00 00 00 00 00 00 " // ..360000
    "02 00 00 00 FF FF FF FF  FF FF FF FF 00 00 00 00 " // joystick 2, turn -1 -1
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00  00 00 00 00 03 00 00 00 " // tracking time 3
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00";

} // namespace tslink_test
