// libFuzzer harness for the import reader: the input is a coordinate file; its lines are cut as
// the import cuts them, converted from Shift-JIS and parsed in each of the three formats. Nothing
// may crash or read past a buffer, and every point parsed must carry finite coordinates, a name
// of at most 16 characters and a number that is not negative.

#include "utilities/filexfer/import_lines.h"
#include "utilities/filexfer/xfer_settings.h"

#include "outside/charmap/charmap.h"

#include <cmath>
#include <cstdlib>

using namespace olza::filexfer;

namespace {

void Check(std::u16string_view line) {
    for (int format : {kStandard, kApa, kSima}) {
        const auto p = ParseImportLine(format, line);
        if (!p)
            continue;
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || (p->z && !std::isfinite(*p->z)) ||
            p->name.size() > 16 || p->number < 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LineSplitter lines;
    WCHAR text[LineSplitter::kBuffer];
    auto take = [&] {
        if (lines.length() >= LineSplitter::kBuffer)
            std::abort();
        CharmapCharToTChar(lines.line(), text, static_cast<int>(LineSplitter::kBuffer));
        Check(text);
    };
    for (size_t i = 0; i < size; ++i)
        if (lines.Feed(data[i]))
            take();
    if (lines.Finish())
        take();
    return 0;
}
