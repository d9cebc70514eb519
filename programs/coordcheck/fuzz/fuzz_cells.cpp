// libFuzzer harness for the check-point blocks of a coordinate check work record as the store
// hands them out, made into the result cells and CSV lines: the input is a run of 72-byte
// check-point records, each followed by 24 bytes of stored coordinates and 32 bytes of a point
// name (16 UTF-16 units). Nothing may crash, and every line must convert to Shift-JIS whole,
// ending in CR LF, whatever the values.

#include "programs/coordcheck/check_cells.h"

#include "outside/charmap/charmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace olza::coordcheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kRecord = 72 + 24 + 32;
    for (size_t at = 0; at + kRecord <= size && at < kRecord * 100; at += kRecord) {
        CheckPointView v;
        std::memcpy(static_cast<void*>(&v.record), data + at, 72);
        double ref[3];
        std::memcpy(ref, data + at + 72, sizeof ref);
        if (v.record.state == 1) {
            v.reference = true;
            v.refX = ref[0];
            v.refY = ref[1];
            v.refZ = ref[2];
            v.dX = v.record.x - ref[0];
            v.dY = v.record.y - ref[1];
            v.dZ = v.record.z - ref[2];
            v.diff3D = std::sqrt(v.dX * v.dX + v.dY * v.dY + v.dZ * v.dZ);
        }
        std::u16string name(16, u' ');
        std::memcpy(name.data(), data + at + 96, 32);
        name.resize(std::min<size_t>(name.find(u'\0'), 16));
        std::array<std::u16string, 13> fields;
        for (int c = 0; c < kResultColumns; ++c) {
            const std::u16string cell = ResultCellText(v, c, name);
            if (c > 0)
                fields[size_t(c) - 1] = cell;
        }
        const std::u16string line = CsvLine(fields);
        std::string buffer(CsvLineBytes(line), '\0');
        const int n = CharmapTCharToChar(line.c_str(), buffer.data(), static_cast<int>(buffer.size()));
        if (n < 2 || buffer[size_t(n) - 2] != '\r' || buffer[size_t(n) - 1] != '\n')
            __builtin_trap();
        uint32_t counts[4];
        std::memcpy(counts, data + at + 60, 4); // the reserved bytes stand in for the run's counts
        std::memcpy(counts + 1, data + at + 5, 3);
        const long turned = 1 + long(counts[0] % 900), toMeasure = long(counts[1] % 901);
        TimeEstimate(long(counts[0] % 100000000), turned, toMeasure, toMeasure / 2);
    }
    return 0;
}
