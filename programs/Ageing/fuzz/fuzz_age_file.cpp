// The "*.age" reader on any bytes: it must neither crash nor read past its input, take at most
// 21 entries, and give back values the list and the export can hold.

#include "programs/Ageing/age_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto contents = olza::ageing::ParseAgeFile(bytes);
    if (!contents)
        return 0;
    if (contents->points.size() > static_cast<size_t>(olza::ageing::kMaxEntries))
        std::abort();
    olza::ageing::PointList list;
    for (const olza::ageing::AgeingPoint& p : contents->points) {
        if (!std::isfinite(p.ha) || !std::isfinite(p.va))
            std::abort();
        list.Append(p);
    }
    const std::string out = olza::ageing::FormatAgeFile(contents->perPoint, contents->sets, list);
    if (out.empty())
        std::abort();
    return 0;
}
