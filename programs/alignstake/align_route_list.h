#pragma once
// The routes the set-up screen offers: the work records of the width-stake program.

#include <string>
#include <vector>

namespace olza::align {

struct AlignRouteItem {
    int part = 0;
    std::u16string text; // "%3u:%s", part number and name
};

// In ascending part number; *selected is the index of route `loaded`, or 0 when it is not there.
std::vector<AlignRouteItem> AlignRouteList(int loaded, int* selected);

} // namespace olza::align
