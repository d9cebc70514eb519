#include "utilities/filexfer/fuzz/receive_driver.h"

#include "utilities/filexfer/apa_receive.h"
#include "utilities/filexfer/block_receive.h"
#include "utilities/filexfer/import_lines.h"
#include "utilities/filexfer/sima_receive.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <set>
#include <string>

namespace olza::filexfer::fuzz {
namespace {

void prepare() {
    static const bool ready = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-receive-fuzz").string();
        set_device_root(pattern);
        JKJknInit();
        if (JZaInit() != 0)
            __builtin_trap();
        // No overwrite question: a received point replaces the one under its number.
        SetIntJkn(u"ZhyChk", 0);
        return true;
    }();
    (void)ready;
}

class ChunkPort : public SerialPort {
public:
    int Send(const uint8_t*, int count) override { return count; }
    bool Receive(uint8_t* byte) override {
        if (waiting.empty())
            return false;
        *byte = waiting.front();
        waiting.pop_front();
        return true;
    }
    std::deque<uint8_t> waiting;
};

// Steps the run over the chunks, then until the port is drained and a few ticks more; the last
// result and the run's count of points taken.
template <class Run, class Count>
void Drive(Run& run, Count count, ChunkPort& port, const uint8_t* data, size_t size, int* counted) {
    std::u16string state;
    StepResult r = StepResult::kMore;
    size_t at = 1;
    while (at < size && r == StepResult::kMore) {
        const size_t chunk = 1 + data[at] % 64;
        ++at;
        for (size_t i = 0; i < chunk && at < size; ++i, ++at)
            port.waiting.push_back(data[at]);
        for (int tick = 0; tick < 6 && r == StepResult::kMore; ++tick)
            r = run.Step(&state);
    }
    // Every tick takes a line, a frame or an answer: the rest of the bytes need at most a few
    // ticks each.
    const size_t limit = 4 * size + 64;
    for (size_t tick = 0, idle = 0; r == StepResult::kMore && tick < limit && idle < 16; ++tick) {
        idle = port.waiting.empty() ? idle + 1 : 0;
        r = run.Step(&state);
    }
    *counted = count(run);
}

void CheckList(ReceiveKind kind, int counted) {
    int listed = 0;
    std::set<int> numbers;
    for (int record = JZaFindFirst(1); record >= 0; record = JZaFindNext(record, 1)) {
        ++listed;
        double x = NAN, y = NAN;
        if (JZaGetXY(record, &x, &y) != 0 || !CoordinateInRange(x) || !CoordinateInRange(y))
            __builtin_trap();
        int number = 0;
        if (JZaGetNo(record, &number) != 0 || !numbers.insert(number).second)
            __builtin_trap();
    }
    if (listed != JZaGetCnt())
        __builtin_trap();
    // APA points go under new numbers; block points may replace one under their number. A SIMA
    // run counts from 1 again at each list's opening line.
    if (kind == ReceiveKind::kApa ? listed != counted : kind == ReceiveKind::kBlock && listed > counted)
        __builtin_trap();
}

} // namespace

void RunReceive(ReceiveKind kind, const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    prepare();
    if (JZaGetCnt() != 0 && JZaReset() != 0)
        __builtin_trap();
    const bool threeD = data[0] & 1;
    ChunkPort port;
    int counted = 0;
    // Each run is gone (its writes flushed, the list's files let go) before the list is read.
    switch (kind) {
    case ReceiveKind::kSima: {
        SimaReceiveRun run(threeD, port);
        Drive(
            run, [](const SimaReceiveRun& r) { return r.count(); }, port, data, size, &counted);
        break;
    }
    case ReceiveKind::kApa: {
        ApaReceiveRun run(threeD, port);
        Drive(
            run, [](const ApaReceiveRun& r) { return r.stored(); }, port, data, size, &counted);
        break;
    }
    case ReceiveKind::kBlock: {
        BlockReceiveRun run(threeD, port);
        Drive(
            run, [](const BlockReceiveRun& r) { return r.stored(); }, port, data, size, &counted);
        break;
    }
    }
    CheckList(kind, counted);
}

} // namespace olza::filexfer::fuzz
