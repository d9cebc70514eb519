// A process adding map points is killed at random moments: the next process finds the map
// left over, and taking it over gives every point whose put had returned.

#include "libs/geopane/geopane.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/device_test.h"

#include <random>

namespace geopane::testing {
namespace {

class MapKillTest : public olza::testkit::DeviceTest {
protected:
    olza::testkit::DeviceOptions device_options() const override { return {.manual_clock = false}; }
};

TEST_F(MapKillTest, EveryAcknowledgedPointIsLeftForTheNextProcess) {
    const std::string program = olza::testkit::test_module_dir() + "/map_kill_child";
    std::mt19937 random(909);
    std::uniform_int_distribution<int> wait_ms(0, 60);
    int next = 1;
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE(kill);
        auto run = olza::testkit::run_child(program.c_str(), {std::to_string(next)}, root(),
                                            std::chrono::milliseconds(wait_ms(random)));
        ASSERT_TRUE(WIFSIGNALED(run.status))
            << "the child stopped by itself with " << WEXITSTATUS(run.status);
        int last = run.numbers.empty() ? next - 1 : run.numbers.back();
        if (last == 0)
            continue; // killed before it had created the store
        EXPECT_EQ(MapWin_ChkDat(), -1);
        ASSERT_EQ(Mapdb_Opn(0), 0);
        int32_t count = 0;
        ASSERT_EQ(MapdbPnt_GetCnt(&count), 0);
        ASSERT_TRUE(count == last || count == last + 1) << count << " points after " << last;
        for (int n = 1; n <= count; ++n) {
            MapPntRec p{};
            ASSERT_EQ(MapdbPnt_Get(n, &p), 0) << n;
            ASSERT_EQ(p.number, n);
            ASSERT_EQ(
                std::u16string(p.name), std::u16string(u"") + [&] {
                    std::string s = std::to_string(n);
                    return std::u16string(s.begin(), s.end());
                }());
            ASSERT_EQ(p.x, n / 4.0);
        }
        // The serials go on after the last point.
        next = count + 1;
        Mapdb_Lck();
        ASSERT_EQ(Mapdb_Cls(), 0);
    }
    ASSERT_GT(next, 1);
    ASSERT_EQ(Mapdb_Opn(0), 0);
    int32_t id = -1;
    MapPntRec p{};
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    EXPECT_EQ(id, next);
    ASSERT_EQ(Mapdb_Cls(), 0);
    EXPECT_EQ(MapWin_ChkDat(), 0);
}

} // namespace
} // namespace geopane::testing
