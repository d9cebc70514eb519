/*
 * Writes one point into the coordinate list and reduces the list's answer, a record number or a
 * negative code, to 0 or -1, with a box for failures the list has not told itself. The range test
 * and the label builder stand apart from that path: StoreUnderNumber runs no range test, so a
 * caller that wants one calls StorableCoordinates first.
 */
#include "shell/tstab/functions/point_store.h"

#include "libs/pointstore/point_put.h"
#include "libs/pointstore/unstored_box.h"

#include <array>
#include <cstdio>

namespace olza::tstab {
namespace {

constexpr double kLowestCoordinate = -9999999.9999;
constexpr double kHighestCoordinate = 99999999.9999;
constexpr size_t kNameField = 16;

bool in_range(double v) {
    return v >= kLowestCoordinate && v <= kHighestCoordinate;
}

// Widens byte by byte, which suits the plain ASCII digits that snprintf makes here.
std::u16string widen(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != 0; ++c)
        out.push_back(static_cast<char16_t>(*c));
    return out;
}

} // namespace

int StoreUnderNumber(HWND owner, int number, const std::u16string& name, double x, double y, double z) {
    const int record = pointstore::put_point(number, name.c_str(), {std::array{x, y}, z});
    if (record >= 0)
        return 0;
    if (record != -1) // the list tells its own refusals
        pointstore::tell_point_not_stored(owner, number, record);
    return -1;
}

bool StorableCoordinates(double x, double y, double z) {
    return in_range(x) && in_range(y) && in_range(z);
}

std::u16string PointLabelText(int number, const std::u16string& name, double targetHeight) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%5d", number);
    char height[32];
    std::snprintf(height, sizeof height, "%6.3f", targetHeight);
    std::u16string text = u"(" + widen(digits) + u":" + name;
    // Pads short names only; a name of 16 or more characters stays whole and widens the label.
    if (name.size() < kNameField)
        text.append(kNameField - name.size(), u' ');
    return text + u")\n目標高:" + widen(height);
}

} // namespace olza::tstab
