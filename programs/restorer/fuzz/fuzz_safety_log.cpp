// The safety-log recovery and list over whatever a safety log holds: the first byte picks the
// data kind, then each record is a length byte and 1 to 250 bytes (what the log holds). Every
// kind's rules and write-back run over the real store, emptied for each input, and its list rows
// beside them; nothing may crash or read past a record, and a refused write only stops the run.

#include "programs/restorer/list_rows.h"
#include "programs/restorer/rebuild_run.h"
#include "programs/restorer/safety_rules.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using namespace olza::restorer;

class NoView : public RecoveryView {
public:
    void ShowWork(int, const std::u16string&) override {}
    void ShowExtra(const std::u16string&) override {}
};

// An input stops after this many work records (listed, or found listed already): each further one
// takes the same steps again (made aside, compared with those of its name, listed or dropped), so
// it reaches nothing new and only makes the input slower. A seed log of 137 records makes 136, one
// per record; a store never fills within one input (999 work records). A corpus grown with 32
// reached the same branches with 16 but for a handful (as many as two runs of it differ by), and
// about forty fewer with 8; 16 takes about two thirds of the time of 32.
constexpr int kMaxWorkRecords = 16;

void prepare() {
    static const bool ready = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-restorer-fuzz").string();
        olza::set_device_root(pattern);
        JKJknInit();
        JZaInit();
        JDbInit();
        SetBoxShower([](const std::u16string&, BoxStyle) {});
        return true;
    }();
    (void)ready;
}

} // namespace

// The GNSS settings' zone, without their screens (the harness leaves them out).
extern "C" int GetGpsJknZahyoKei(void) {
    return 9;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepare();
    // Each input leaves the work records empty, as the first one found them: what one wrote would
    // make the next slower (a fuller work folder to search for every name) until the store is
    // full, and what the store holds for it would look to the fuzzer like a leak, which it answers
    // by running the input again.
    struct EmptyAfter {
        ~EmptyAfter() { JDbReset(); }
    } empty_after;
    if (size == 0)
        return 0;
    NoView view;
    RebuildRun run; // what a stopped run was building goes with it
    auto rules = MakeSafetyRules(data[0] % 12, view);
    auto rows = MakeSafetyListRows(data[0] % 12);
    const RecoveryDateTime at{2026, 12, 14, 9, 30};
    size_t i = 1;
    while (i < size && run.made() + run.already() < kMaxWorkRecords) {
        // The log holds records of 1 to 250 bytes, never an empty one.
        const size_t n = std::min<size_t>(1 + data[i] % 250, size - i - 1);
        if (n == 0)
            break;
        ++i;
        const auto row = rows->Row(rules::Record(data + i, static_cast<int>(n)));
        if (row && row->size() + 1 > SafetyListColumns(data[0] % 12).size())
            __builtin_trap(); // more cells than the list has columns
        if (rules->Handle(data + i, static_cast<int>(n), at) == Step::stopped)
            return 0;
        i += n;
    }
    run.End(rules->Finish() == Step::more);
    return 0;
}
