// The result-file reader over any bytes as a file on the device: every line read (a long one
// skipped, the last one without a line feed too), every point line parsed into its row, and
// every row's texts as the list shows them.

#include "programs/refstation/result_file.h"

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
    using namespace olza::refstation;
    pointstore_fuzz::prepare_device();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pointstore_fuzz::put_file(u"\\result.txt", bytes);
    ResultLineReader reader;
    Check(reader.Open(u"\\result.txt"));
    std::string line;
    size_t lines = 0, points = 0;
    while (reader.NextBytes(&line)) {
        Check(!line.empty() && line.size() <= kResultLineMax);
        Check(++lines <= size);
        ResultRow row;
        if (ParseResultLine(ResultLineText(line), &row)) {
            ++points;
            Check(row.name[16] == u'\0' && row.name[17] == u'\0');
            Check(row.pad1[0] == 0 && row.pad1[3] == 0);
        }
    }
    std::vector<ResultRow> rows;
    Check(ReadResultFile(u"\\result.txt", &rows));
    Check(rows.size() == points);
    pointstore_fuzz::forget_boxes();
    return 0;
}
