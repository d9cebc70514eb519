#pragma once
// What the utility's tests share about points: putting one into the list, the points of a round
// trip, and the beeps heard (the helper of the observation screens' tests).

#include "libs/pointstore/pointstore.h"
#include "programs/setobs-common/tests/numbered_beeps.h"

#include <cmath>
#include <string>
#include <vector>

namespace olza::filexfer {

using setobs::NumberedBeeps;

// A new point unless the number is there; NAN leaves a coordinate out. The record index.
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

// The name of the point numbered no without its blank padding; "-" when there is none.
inline std::u16string NameAt(int no) {
    WCHAR name[17] = {};
    if (JZaGetName(JZaSearchNo(no), name) < 0)
        return u"-";
    std::u16string s(name);
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
    return s;
}

// A point of a round trip as it went out.
struct KeptPoint {
    int no;
    std::u16string name;
    double x, y;
    bool hasZ;
    double z;
};

// Points numbered from first by step: kanji and roman names, coordinates with five and more
// decimals, every fourth without Z.
inline std::vector<KeptPoint> KeptPoints(int first, int step, int count) {
    std::vector<KeptPoint> out;
    for (int i = 0; i < count; ++i) {
        std::u16string name = i % 3 == 0 ? u"境界" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10))
                                         : u"P-" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        out.push_back({first + i * step, name, -45678.12345 + i * 13.37651, 12345.6789 - i * 7.00049,
                       i % 4 != 0, 12.3456 + i});
    }
    return out;
}

inline std::vector<KeptPoint> TwoHundredPoints(int first, int step) {
    return KeptPoints(first, step, 200);
}

} // namespace olza::filexfer
