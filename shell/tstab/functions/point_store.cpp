#include "shell/tstab/functions/point_store.h"

#include "libs/pointstore/pointstore.h"

#include <cstdio>

namespace olza::tstab {
namespace {

constexpr double kLowestCoordinate = -9999999.9999;
constexpr double kHighestCoordinate = 99999999.9999;
constexpr size_t kNameField = 16;

bool in_range(double v) {
    return v >= kLowestCoordinate && v <= kHighestCoordinate;
}

std::u16string widen(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != 0; ++c)
        out.push_back(static_cast<char16_t>(*c));
    return out;
}

} // namespace

int StoreUnderNumber(int number, const std::u16string& name, double x, double y, double z) {
    // The coordinates go first: when the surveyor declines the overwrite or a write fails, the
    // point keeps its name and coordinates.
    int record = JZaSearchNo(number);
    const bool appended = record < 0;
    if (appended)
        record = JZaAppendNoName(number, name.c_str());
    if (record < 0)
        return -1;
    const bool written = JZaPutXY(record, x, y) == 0 && JZaPutZ(record, z) == 0 &&
                         (appended || JZaPutNoName(record, number, name.c_str()) == 0);
    if (!written) {
        if (appended)
            JZaDelete(record);
        return -1;
    }
    return 0;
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
    if (name.size() < kNameField)
        text.append(kNameField - name.size(), u' ');
    return text + u")\n目標高:" + widen(height);
}

} // namespace olza::tstab
