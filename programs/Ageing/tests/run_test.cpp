// The run screen on the manual clock with the fake instrument: the order of phases and points,
// the turns by face and vertical-zero setting, the events and their log lines, pause and resume,
// the 30 s watch, the banner and a second test in the same load.

#include "programs/Ageing/tests/screens_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace olza::ageing {
namespace {

class Run : public AgeingScreens {
protected:
    // From the main screen: the points registered, the counts typed, the reference direction
    // taken, the run screen open and the fake's calls marked.
    void Prepare(const std::vector<Sighting>& points, const char16_t* perPoint, const char16_t* sets,
                 int direction = 0) {
        Register(points);
        Count(IDC_AGE_PER_POINT, perPoint);
        Count(IDC_AGE_SETS, sets);
        ASSERT_NO_FATAL_FAILURE(ToRun(direction));
        instrument->Mark();
    }
    // One visit of a prism target: the turn ends, the prism is locked, `results` distances.
    void Prism(int results) {
        Event(12);
        Event(30);
        for (int i = 0; i < results; ++i)
            Event(22);
    }
    // Since the mark: the turns as (horizontal, zenith) arc-seconds.
    std::vector<std::pair<int, int>> Turns() const {
        std::vector<std::pair<int, int>> out;
        for (const std::string& line : instrument->Since()) {
            int h = 0, v = 0;
            if (std::sscanf(line.c_str(), "RotateAngle %d %d", &h, &v) == 2)
                out.emplace_back(h, v);
        }
        return out;
    }
    int Since(const std::string& prefix) const {
        const auto since = instrument->Since();
        return static_cast<int>(std::count_if(since.begin(), since.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    COLORREF Banner() const { return button_look(Item(IDC_AGE_BANNER), RGB(255, 255, 255)).face; }
    static void ExpectTurns(const std::vector<std::pair<int, int>>& seen,
                            const std::vector<std::pair<int, int>>& expected) {
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            // The turn cuts its arc-seconds toward zero: a whole-second angle may land one below.
            EXPECT_LE(std::abs(seen[i].first - expected[i].first), 1);
            EXPECT_LE(std::abs(seen[i].second - expected[i].second), 1);
        }
    }
};

TEST_F(Run, TwoPrismPointsTwoSetsThreeMeasurements) {
    // The reference at 0°, the points 10° and 20° right of it; the reference direction 100°.
    ASSERT_NO_FATAL_FAILURE(
        Prepare({{0, 324000, 0}, {36000, 324000, 0}, {72000, 320000, 0}}, u"3", u"2", 360000));
    EXPECT_EQ(Text(IDC_AGE_STEPS), u"0/24");
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"[検査開始]ボタンを押して検査を開始します。");
    EXPECT_EQ(Banner(), RGB(0, 0, 255));
    tap(Item(IDC_AGE_RUN_START));
    EXPECT_EQ(Text(IDCANCEL), u"検査中止");
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"検査中...(1/2set:No.1:プリズム:正側)");
    EXPECT_FALSE(Text(IDC_AGE_STARTED).empty());
    Prism(3);
    EXPECT_EQ(Since("StopDist"), 1) << "one stop after the third result";
    EXPECT_EQ(Text(IDC_AGE_STEPS), u"3/24");
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"検査中...(1/2set:No.2:プリズム:正側)");
    Prism(3);
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"検査中...(1/2set:No.2:プリズム:反側)");
    save_screenshot("ageing_run");
    Prism(3);
    Prism(3);
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"検査中...(2/2set:No.1:プリズム:正側)")
        << "phases 2 and 3 visit nothing";
    for (int visit = 0; visit < 4; ++visit)
        Prism(3);
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"エージング検査を終了しました。");
    EXPECT_EQ(Banner(), RGB(0, 192, 0));
    EXPECT_EQ(Text(IDC_AGE_STEPS), u"24/24");
    EXPECT_EQ(Text(IDC_AGE_ERRORS), u"0");
    EXPECT_EQ(Text(IDC_AGE_RUN_START), u"検査開始");
    EXPECT_EQ(Text(IDCANCEL), u"検査終了");
    EXPECT_FALSE(Text(IDC_AGE_ENDED).empty());
    save_screenshot("ageing_run_done");
    EXPECT_EQ(Since("StartDist"), 8);
    EXPECT_EQ(Since("PrismHold 1"), 8);
    EXPECT_EQ(Since("StopDist"), 9) << "one per point and one at the end";
    EXPECT_EQ(Since("SetMsrMode 2 0"), 4) << "the reflector at each face-left prism turn";
    EXPECT_EQ(Since("SetMsrMode 2 1"), 0);
    // Face left 110°, 120°; face right 300°, 290° with the zenith-zero face-right vertical
    // |360° − v|; the end aims at the reference direction with the reference's vertical.
    const std::vector<std::pair<int, int>> set = {
        {396000, 324000}, {432000, 320000}, {1080000, 976000}, {1044000, 972000}};
    std::vector<std::pair<int, int>> expected = set;
    expected.insert(expected.end(), set.begin(), set.end());
    expected.emplace_back(360000, 324000);
    ExpectTurns(Turns(), expected);

    const std::vector<std::string> pr = LogLines("PR");
    ASSERT_EQ(pr.size(), 27u) << "header, start, 24 results, end";
    EXPECT_EQ(pr[0].size(), 93u);
    EXPECT_EQ(pr[1].rfind("S   ,", 0), 0u);
    EXPECT_EQ(pr[2].rfind("r   ,    1,   1,       1,", 0), 0u);
    EXPECT_EQ(pr[3].rfind("r   ,    1,   1,       2,", 0), 0u);
    EXPECT_EQ(pr[4].rfind("r   ,    1,   1,       3,", 0), 0u);
    EXPECT_EQ(pr[8].rfind("l   ,    1,   2,       1,", 0), 0u);
    EXPECT_EQ(pr[25].rfind("l   ,    2,   1,       3,", 0), 0u);
    EXPECT_NE(pr[4].find(", 100.000,"), std::string::npos);
    EXPECT_EQ(pr[26].rfind("E   ,", 0), 0u);
    const std::vector<std::string> np = LogLines("NP");
    ASSERT_EQ(np.size(), 3u) << "header, start and end only";
    // The turn back to the reference ends with an event 12 that is ignored.
    instrument->Mark();
    Event(12);
    Event(22);
    EXPECT_TRUE(instrument->Since().empty());
    EXPECT_EQ(LogLines("PR").size(), 27u);
}

TEST_F(Run, FailuresAreLoggedWithTheirRemarksAndTurnTheBannerRed) {
    ASSERT_NO_FATAL_FAILURE(Prepare({{0}, {36000, 324000, 0}, {72000, 324000, 1}}, u"1", u"1"));
    tap(Item(IDC_AGE_RUN_START));
    Event(12);
    Event(32); // no prism: the point ends with one line
    EXPECT_EQ(Text(IDC_AGE_ERRORS), u"1");
    EXPECT_EQ(Text(IDC_AGE_STEPS), u"0/4");
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"検査中...(1/1set:No.1:プリズム:反側)")
        << "the surface target is skipped";
    Prism(1);
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"検査中...(1/1set:No.2:ノンプリ:正側)");
    EXPECT_EQ(Since("SetMsrMode 2 1"), 1);
    instrument->Mark();
    Event(12);
    EXPECT_EQ(Since("StartDist"), 1) << "a surface target is measured after the turn";
    EXPECT_EQ(Since("PrismHold 1"), 0);
    Event(30); // a lock report does not concern a surface target
    EXPECT_EQ(Since("StartDist"), 1);
    Event(25); // no distance within the start time-out
    Event(12);
    Event(22);
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"エージング検査を終了しました。");
    EXPECT_EQ(Banner(), RGB(255, 0, 0)) << "every point visited, but with failures";
    EXPECT_EQ(Text(IDC_AGE_ERRORS), u"2");
    const std::vector<std::string> pr = LogLines("PR");
    ASSERT_EQ(pr.size(), 5u);
    EXPECT_NE(pr[2].find("   0.000," + std::string("\x83\x76\x83\x8A\x83\x59\x83\x80\x82\xC8\x82\xB5") +
                         std::string(8, ' ') + ","),
              std::string::npos);
    EXPECT_EQ(pr[2].rfind("r   ,    1,   1,       0,", 0), 0u) << "the count of a failed point stays 0";
    const std::vector<std::string> np = LogLines("NP");
    ASSERT_EQ(np.size(), 5u);
    EXPECT_NE(np[2].find("\x91\xAA\x8B\x97\x8A\x4A\x8E\x6E\x83\x5E\x83\x43\x83\x80\x83\x41\x83\x45\x83\x67,"),
              std::string::npos);
    EXPECT_EQ(np[3].rfind("l   ,    1,   2,       1,", 0), 0u);
}

TEST_F(Run, PauseKeepsThePointAndTheWatchEndsItAfterThirtySeconds) {
    ASSERT_NO_FATAL_FAILURE(Prepare({{0}, {36000}}, u"3", u"1"));
    tap(Item(IDC_AGE_RUN_START));
    Prism(1);
    EXPECT_EQ(Text(IDC_AGE_STEPS), u"1/6");
    tap(Item(IDC_AGE_RUN_STOP));
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"[検査再開]ボタンで検査を再開します。");
    EXPECT_EQ(Banner(), RGB(255, 0, 0));
    EXPECT_EQ(Text(IDC_AGE_RUN_START), u"検査再開");
    EXPECT_TRUE(IsWindowVisible(Item(IDC_AGE_RUN_START)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_AGE_RUN_STOP)));
    // Events while paused change nothing.
    instrument->Mark();
    Event(22);
    Event(12);
    EXPECT_TRUE(instrument->Since().empty());
    EXPECT_EQ(Text(IDC_AGE_STEPS), u"1/6");
    testkit::advance(31000);
    instrument->Mark();
    tap(Item(IDC_AGE_RUN_START)); // resume: the same point again, no new header
    ASSERT_EQ(Turns().size(), 1u);
    testkit::advance(5); // the first tick: the gap is over 30 s
    const auto since = instrument->Since();
    const auto stop = std::find(since.begin(), since.end(), "StopDist");
    const auto turn = std::find_if(since.begin(), since.end(),
                                   [](const std::string& l) { return l.rfind("RotateAngle", 0) == 0; });
    ASSERT_NE(stop, since.end()) << "the repeated measurement is stopped before the next point";
    EXPECT_LT(stop - since.begin(), std::find_if(turn + 1, since.end(), [](const std::string& l) {
                                        return l.rfind("RotateAngle", 0) == 0;
                                    }) - since.begin());
    EXPECT_EQ(Turns().size(), 2u) << "on to face right";
    EXPECT_EQ(Text(IDC_AGE_ERRORS), u"1");
    std::vector<std::string> pr = LogLines("PR");
    ASSERT_EQ(pr.size(), 4u) << "one header and start line across the pause";
    EXPECT_EQ(pr[3].rfind("r   ,    1,   1,       2,", 0), 0u);
    EXPECT_NE(
        pr[3].find("   0.000,\x91\xAA\x8B\x97\x92\x86\x83\x5E\x83\x43\x83\x80\x83\x41\x83\x45\x83\x67  ,"),
        std::string::npos)
        << "測距中タイムアウト";

    // Face right: two results, then 30 s without one ends the point from the timer.
    Prism(2);
    testkit::advance(29990);
    EXPECT_EQ(LogLines("PR").size(), 6u);
    testkit::advance(20);
    pr = LogLines("PR");
    ASSERT_EQ(pr.size(), 8u) << "the time-out line and the end line";
    EXPECT_EQ(pr[6].rfind("l   ,    1,   1,       3,", 0), 0u);
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"エージング検査を終了しました。");
    EXPECT_EQ(Banner(), RGB(255, 0, 0));
}

// A turn the instrument refuses, or one whose end never comes, stops the test at that point with
// a message naming it; resuming turns to the same point again.
TEST_F(Run, AFailedTurnStopsTheTestNamingThePoint) {
    ASSERT_NO_FATAL_FAILURE(Prepare({{0}, {36000}}, u"1", u"1"));
    instrument->Set("rotate", -1);
    Box refused;
    answer_box(IDC_TMB_OK, &refused);
    tap(Item(IDC_AGE_RUN_START));
    EXPECT_EQ(refused.text, u"No.1 への旋回ができませんでした。検査を停止しました。");
    EXPECT_EQ(refused.caption, u"旋回エラー");
    EXPECT_EQ(Text(IDC_AGE_RUN_START), u"検査再開");
    EXPECT_TRUE(IsWindowVisible(Item(IDC_AGE_RUN_START)));

    instrument->Set("rotate", 0);
    instrument->Mark();
    tap(Item(IDC_AGE_RUN_START));
    EXPECT_EQ(Turns().size(), 1u);
    // The turn's end never comes: a minute later the test stops with the same message.
    Box lost;
    answer_box(IDC_TMB_OK, &lost);
    testkit::advance(60010);
    EXPECT_EQ(lost.text, u"No.1 への旋回ができませんでした。検査を停止しました。");
    EXPECT_EQ(Text(IDC_AGE_BANNER), u"[検査再開]ボタンで検査を再開します。");
    std::vector<std::string> pr = LogLines("PR");
    EXPECT_EQ(pr.size(), 2u) << "the header and the start line only: no result was made up";
}

TEST_F(Run, OnePointHorizonZeroAndASecondTestAppends) {
    instrument->Set("mode10", 1); // horizon zero: a level sight reads 0°
    ASSERT_NO_FATAL_FAILURE(Prepare({{0}, {36000}}, u"1", u"1"));
    for (int test = 1; test <= 2; ++test) {
        SCOPED_TRACE(test);
        instrument->Mark();
        tap(Item(IDC_AGE_RUN_START));
        Prism(1);
        EXPECT_EQ(Text(IDC_AGE_BANNER), u"検査中...(1/1set:No.1:プリズム:反側)")
            << "face right on the same point";
        Prism(1);
        EXPECT_EQ(Banner(), RGB(0, 192, 0));
        // Face left level; face right π − v, handed to the instrument as zenith 270°.
        ExpectTurns(Turns(), {{36000, 324000}, {684000, 972000}, {0, 324000}});
    }
    const std::vector<std::string> pr = LogLines("PR");
    ASSERT_EQ(pr.size(), 10u) << "two tests in one log";
    EXPECT_EQ(pr[5], pr[0]);
    EXPECT_EQ(pr[6].rfind("S   ,", 0), 0u);
    EXPECT_EQ(LogLines("NP").size(), 6u);
    // The exit button returns to the main screen.
    tap(Item(IDCANCEL));
    EXPECT_NE(Item(IDC_AGE_REGISTER), nullptr);
}

} // namespace
} // namespace olza::ageing
