#pragma once
// Puts a point into the coordinate list (a new one unless the number is there); NAN leaves a
// coordinate out. The record index.

#include "libs/pointstore/pointstore.h"
#include "platform/device/sound.h"

#include <cmath>
#include <string>
#include <vector>

namespace olza::filexfer {

inline int Point(int no, const char16_t* name, double x = NAN, double y = NAN, double z = NAN) {
    int i = JZaSearchNo(no);
    if (i < 0)
        i = JZaAppendNoName(no, name);
    if (!std::isnan(x))
        JZaPutXY(i, x, y);
    if (!std::isnan(z))
        JZaPutZ(i, z);
    return i;
}

// The numbered beeps sounded since the log was last cleared, in order.
inline std::vector<int> NumberedBeeps() {
    std::vector<int> out;
    for (const SoundEvent& e : sound_log())
        if (e.kind == SoundEvent::Kind::NumberedBeep)
            out.push_back(e.number);
    return out;
}

// A point of a round trip as it went out.
struct KeptPoint {
    int no;
    std::u16string name;
    double x, y;
    bool hasZ;
    double z;
};

// 200 points numbered from first by step: kanji and roman names, coordinates with five and more
// decimals, every fourth without Z.
inline std::vector<KeptPoint> TwoHundredPoints(int first, int step) {
    std::vector<KeptPoint> out;
    for (int i = 0; i < 200; ++i) {
        std::u16string name = i % 3 == 0 ? u"境界" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10))
                                         : u"P-" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        out.push_back({first + i * step, name, -45678.12345 + i * 13.37651, 12345.6789 - i * 7.00049,
                       i % 4 != 0, 12.3456 + i});
    }
    return out;
}

} // namespace olza::filexfer
