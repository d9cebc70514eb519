// Power loss: a plane-table observation the library reports stored is on the disk, in the map
// store and as its safety copy, when the call returns (fsync and fdatasync recorded for the whole
// process).

#include "libs/tablestore/tests/table_fixture.h"
#include "platform/testkit/sync_recorder.h"

#include <functional>

namespace olza::tablestore::testing {
namespace {

class TablePowerLoss : public TableTest {};

TEST_F(TablePowerLoss, EveryStoredObservationAndItsSafetyCopyAreOnTheDiskWhenTheCallReturns) {
    auto& recorder = testkit::SyncRecorder::get();
    const std::function<void()> steps[] = {
        [] { ASSERT_EQ(SetUpStation(), 0); },
        [] { ASSERT_EQ(Sight(1, 90.0), 0); },
        [] { ASSERT_EQ(Sight(2, 45.0, 20.0), 0); },
        // Numbered automatically: the next number is kept in the settings.
        [] { ASSERT_EQ(Sight(0, 30.0, 15.0), 0); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        recorder.start(root());
        steps[i]();
        recorder.stop();
        EXPECT_EQ(recorder.not_durable(root()), std::vector<std::string>{});
        EXPECT_TRUE(recorder.synced_file_with("VIGILANC"));
    }
}

} // namespace
} // namespace olza::tablestore::testing
