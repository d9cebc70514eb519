// The field-book calculation as the host's calculation runs it, silently, in 突出点観測: the
// progress screen's texts tick by tick, 0 after a full run with the field book written, 1 after
// "中止", and 1 when the field book refuses an entry (its own box answered).

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/program_fixture.h"

#include "programs/setobs-common/tests/spur_work_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "platform/core/constants.h"

#include <vector>

namespace olza::setobs {
namespace {

using testkit::text_of;

class SetObsFieldBookRun : public ProgramTest {
protected:
    static int WorkRecord(const std::vector<int>& points) { return SpurWork({{1, 2, points}}); }
    static bool Open(HWND screen) {
        auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
        return IsWindow(screen) && d != nullptr && d->ContinueModal();
    }
    // The host's calculation with the screen ticked until it ends (or `cancelAt` ticks, when
    // given, then "中止"); each tick's caption, point number and angle are kept.
    // A box the run raises is answered with OK and kept in `box`.
    int Calc(int part, int cancelAt = -1) {
        seen.clear();
        formkit::screen_test::next_screen([&](HWND screen) {
            for (int n = 0; n < 100 && Open(screen); ++n) {
                if (n == cancelAt) {
                    testkit::tap(GetDlgItem(screen, IDCANCEL));
                    break;
                }
                testkit::advance(5);
                if (Open(screen))
                    seen.push_back({text_of(screen), text_of(GetDlgItem(screen, IDC_SBC_STATION_NO)),
                                    text_of(GetDlgItem(screen, IDC_SBC_POINT_NO)),
                                    text_of(GetDlgItem(screen, IDC_SBC_DISTANCE))});
            }
        });
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        const int result = m_calc(m_host, 351, u"突出点観測", part);
        testkit::forget_pending_answers();
        return result;
    }
    std::vector<std::vector<std::u16string>> seen;
    formkit::screen_test::Box box;
};

TEST_F(SetObsFieldBookRun, HostCalculationWritesTheFieldBook) {
    ASSERT_NO_FATAL_FAILURE(Load(u"spurobs"));
    const int part = WorkRecord({10, 11});
    EXPECT_EQ(Calc(part), 0);
    EXPECT_EQ(box.text, u"");
    using Texts = std::vector<std::u16string>;
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Texts{u"データロード中...", u"    1", u"", u""}));
    EXPECT_EQ(seen[1], (Texts{u"野帳計算中...", u"    1", u"", u""})); // the backsight: nothing
    EXPECT_EQ(seen[2][0], u"野帳計算中...");
    EXPECT_EQ(seen[2][2], u"   10");
    EXPECT_EQ(JYaGetCnt(), 2);
    double a = 0, v = 0, d = 0;
    ASSERT_GE(JYaSearchNo(1, 2, 11), 0);
    JYaGetAVD(JYaSearchNo(1, 2, 11), &a, &v, &d);
    EXPECT_NEAR(a, 20.0, 1e-9);
    EXPECT_EQ(v, 90.0);
    EXPECT_NEAR(d, 25.0, 1e-9);
    // Again: the same entries.
    EXPECT_EQ(Calc(part), 0);
    EXPECT_EQ(JYaGetCnt(), 2);
}

// A point the calculation cannot reduce (its face 1L without the backsight's) shows its number on
// the progress screen with no angle and no distance, and nothing is stored for it.
TEST_F(SetObsFieldBookRun, APointThatCannotBeReducedShowsNoResult) {
    ASSERT_NO_FATAL_FAILURE(Load(u"spurobs"));
    const int part = WorkRecord({10, 11});
    ASSERT_EQ(VigilancyStt(nullptr, 351, u"突出点観測", part), 0);
    Ctx().currentStation = 0;
    ASSERT_EQ(LoadStationObservations(0), 3);
    ObservationRecord r;
    r.kind = records::kSpurPoint;
    r.setIndex = 1;
    r.pointNo = 10;
    r.ha = 190;
    r.va = 270;
    ASSERT_EQ(StoreObservation(0, 3, r), 4);
    VigilancyEnd();
    EXPECT_EQ(Calc(part), 0);
    using Texts = std::vector<std::u16string>;
    std::vector<Texts> points;
    for (const Texts& t : seen)
        if (!t[2].empty())
            points.push_back(t);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (Texts{u"野帳計算中...", u"    1", u"   10", u""}));
    EXPECT_EQ(points[1][2], u"   11");
    EXPECT_NE(points[1][3].find(u"25.000"), std::u16string::npos) << "the reduced point's distance";
    EXPECT_LT(JYaSearchNo(1, 2, 10), 0);
    EXPECT_EQ(JYaGetCnt(), 1);
}

TEST_F(SetObsFieldBookRun, StoppedRunReportsFailure) {
    ASSERT_NO_FATAL_FAILURE(Load(u"spurobs"));
    const int part = WorkRecord({10, 11, 12});
    EXPECT_EQ(Calc(part, 3), 1);
    EXPECT_EQ(JYaGetCnt(), 1); // what was written stays
}

TEST_F(SetObsFieldBookRun, RefusedEntryReportsFailure) {
    ASSERT_NO_FATAL_FAILURE(Load(u"spurobs"));
    const int part = WorkRecord({10, 100000});
    EXPECT_EQ(Calc(part), 1);
    EXPECT_EQ(box.text, u"野帳データがオーバーしました。");
    EXPECT_EQ(JYaGetCnt(), 1);
}

} // namespace
} // namespace olza::setobs
