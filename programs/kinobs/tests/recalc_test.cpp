// The recalculation of a stored work record after the plane zone changed: the registered points
// rewritten in the coordinate list one per 100 ms tick (manual clock), the first of a check pair
// shown with dashes and left alone, 中止 keeping what was written, and a point that cannot be
// written skipped, counted and reported. Zone VIII coordinates from cs2cs (fix_points.h).

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/recalc_dialog.h"
#include "programs/kinobs/tests/fix_points.h"
#include "programs/kinobs/tests/screens_fixture.h"

#include "libs/pointstore/pointstore.h"
#include "platform/files/file_ops.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

using test::At;
using test::kA;
using test::kB;

class Recalc : public test::Screens {
protected:
    // A work record with base 1 used: 1001 observed at B (geoid 36.478), the first of a check
    // pair at 1002, a check of 1003 that was put into the coordinate list; then zone VIII.
    void SetUp() override {
        Screens::SetUp();
        rx.lat = kA.lat;
        rx.lon = kA.lon;
        rx.h = kA.h;
        ASSERT_NO_FATAL_FAILURE(AddRtkBase(1, 120.0, 0.0));
        Run(kProgramRtk, [&](HWND frame) {
            ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
            records::RtkObsRec r = At(1001, kB, 0);
            r.geoid = 36.478;
            Store(r);
            r = At(1002, kA, 0);
            r.checkStage = 1;
            Store(r);
            r = At(1003, kA, 1);
            r.inPointList = 1;
            Store(r);
            tap(find_control(frame, IDC_OBS_B1));
            tap(find_control(frame, IDC_PAGE_END));
        });
        SetIntJkn(u"ZahyoKei", 8);
        LoadGeneralSettings();
        ASSERT_EQ(Work().Open(nullptr, Work().Part()), 0);
    }
    static void Store(const records::RtkObsRec& r) { ASSERT_EQ(Work().AddObservation(r), 0); }
    static std::u16string Static(HWND dialog, int id) { return text_of(find_control(dialog, id)); }
    struct Xyz {
        double x, y, z;
    };
    static std::optional<Xyz> Listed(int32_t number) {
        const int i = JZaSearchNo(number);
        Xyz p{};
        if (i < 0 || JZaGetXY(i, &p.x, &p.y) != 0 || JZaGetZ(i, &p.z) != 0)
            return std::nullopt;
        return p;
    }
    int RunDialog(const std::function<void(HWND)>& fn) {
        testkit::on_next_modal(fn);
        RecalcDialog dialog;
        return static_cast<int>(dialog.DoModal());
    }
};

TEST_F(Recalc, RewritesTheRegisteredPointsInTheNewZone) {
    const int result = RunDialog([&](HWND d) {
        EXPECT_EQ(text_of(d), u"RTK観測");
        testkit::advance(100);
        EXPECT_EQ(Static(d, IDC_RECALC_BASE_NO), u"1");
        EXPECT_EQ(Static(d, IDC_RECALC_BASE_NAME), u"近い基準点");
        testkit::advance(100);
        EXPECT_EQ(Static(d, IDC_RECALC_ROVER_NO), u"1001");
        EXPECT_EQ(Static(d, IDC_RECALC_X), u"-92412.653");
        EXPECT_EQ(Static(d, IDC_RECALC_Y), u"101562.759");
        EXPECT_EQ(Static(d, IDC_RECALC_Z), u"35.522");
        testkit::advance(100);
        EXPECT_EQ(Static(d, IDC_RECALC_ROVER_NO), u"1002");
        EXPECT_EQ(Static(d, IDC_RECALC_X), u"------------");
        EXPECT_EQ(Static(d, IDC_RECALC_Z), u"------------");
        testkit::advance(100);
        EXPECT_EQ(Static(d, IDC_RECALC_ROVER_NO), u"1003");
        testkit::save_screenshot("kinobs_recalc");
        for (int i = 0; i < 5 && IsWindow(d); ++i)
            testkit::advance(100);
    });
    EXPECT_EQ(result, IDOK);
    const auto p1 = Listed(1001);
    ASSERT_TRUE(p1);
    EXPECT_NEAR(p1->x, -92412.653, 1e-6);
    EXPECT_NEAR(p1->y, 101562.759, 1e-6);
    EXPECT_NEAR(p1->z, 35.522, 1e-6);
    EXPECT_FALSE(Listed(1002)) << "the first of a check pair is not stored";
    const auto p3 = Listed(1003);
    ASSERT_TRUE(p3);
    EXPECT_NEAR(p3->x, -92524.613, 1e-6);
    EXPECT_NEAR(p3->y, 101472.897, 1e-6);
    EXPECT_NEAR(p3->z, 70.273, 1e-6) << "no geoid height: the ellipsoidal height";
}

TEST_F(Recalc, CancelKeepsWhatWasWritten) {
    const int result = RunDialog([&](HWND d) {
        testkit::advance(100);
        testkit::advance(100);
        tap(find_control(d, IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(Listed(1001));
    EXPECT_FALSE(Listed(1003));
}

TEST_F(Recalc, APointThatCannotBeWrittenIsSkippedAndReported) {
    const int result = RunDialog([&](HWND d) {
        testkit::advance(100);
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        testkit::advance(100);
        file_ops::reset();
        for (int i = 0; i < 5 && IsWindow(d); ++i)
            testkit::advance(100);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, 7), u"再計算エラー|");
    EXPECT_NE(boxes[0].find(u"1件"), std::u16string::npos);
    EXPECT_FALSE(Listed(1001));
    EXPECT_TRUE(Listed(1003)) << "the walk went on";
}

} // namespace
} // namespace olza::kinobs
