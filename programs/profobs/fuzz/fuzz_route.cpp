// The route file reader over any bytes as a file on the device: every line read (of any
// length, the last one without a line feed too), every record handled, the blocks merged.

#include "programs/profobs/route_file.h"

#include "libs/pointstore/fuzz/fuzz_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pointstore_fuzz::prepare_device();
    pointstore_fuzz::put_file(u"\\route.sim", std::string_view(reinterpret_cast<const char*>(data), size));
    olza::profobs::ProfRouteFile file;
    Check(file.Open(u"\\route.sim"));
    olza::profobs::ProfRouteReader reader;
    std::string line;
    size_t lines = 0;
    while (file.NextLine(&line)) {
        Check(line.size() <= olza::profobs::kProfRouteLineMax);
        reader.Line(line);
        Check(++lines <= size + 1);
    }
    Check(file.Percent() == 100);
    for (const olza::records::ProfDefStation& d : reader.Merged())
        Check(d.name[15] == u'\0');
    pointstore_fuzz::forget_boxes();
    return 0;
}
