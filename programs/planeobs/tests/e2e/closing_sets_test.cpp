// Set 1 closed with the record key as a surveyor closes it, on one to three targets, with and
// without distances on the backsight; and a station left in the middle of set 1 by a killed
// writer, reopened from the work-record tab and observed on from its first free reading.

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/views_resource.h"

#include "platform/user/commctrl/listview.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::planeobs {
namespace {

using shell::test::run_until;

// Aims at the target and presses the record key as the screen proposes it, touching nothing
// else; the texts of the boxes on the way (answered with OK). True once a record more is stored.
class RecordKeySets : public SurveyorFixture {
protected:
    void ShapeWorld(tssim::World& world) override {
        world.targets.push_back({5, "T5", 60.0, 70.0, 10.5, tssim::Target::Prism, 0, 0});
    }

    bool Rec(int target, std::vector<std::u16string>* boxes) {
        const size_t before = Stored().size();
        if (!shell::test::g_instrument->aim_at(target))
            return false;
        const uint64_t reports_in = clock_now_ms() + 500;
        Settle([&] { return clock_now_ms() >= reports_in; });
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < 3; ++i)
            testkit::on_next_modal([seen](HWND box) {
                auto text = std::make_shared<std::u16string>();
                Answer(text)(box);
                seen->push_back(*text);
            });
        testkit::tap(strip_control(shell::test::kRecordKey));
        const bool stored = run_until([&] { return Stored().size() > before || !seen->empty(); }, 60000) &&
                            Stored().size() > before;
        testkit::forget_pending_answers();
        boxes->insert(boxes->end(), seen->begin(), seen->end());
        return stored;
    }

    // Station 1, set 1 up to the targets' 1L; the backsight's 1L is left to the test.
    void SetOneUpToTheBacksightsSecondFace(int targets, bool backsightDistances) {
        ASSERT_TRUE(start_connected_patiently());
        ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points({{1, 0.0, 0.0, 10.0}, {2, 100.0, 0.0, 11.5}}));
        SaveSetEndCondition({1, kStart2L, 120});
        ASSERT_NO_FATAL_FAILURE(OpenStationScreen());
        ASSERT_NO_FATAL_FAILURE(StoreStation(u"1", u"1.5"));
        ASSERT_TRUE(Observe(2, u"2", backsightDistances));
        for (int t = 3; t < 3 + targets; ++t)
            ASSERT_TRUE(Observe(t, true));
        Transit(true);
        std::vector<std::u16string> boxes;
        for (int t = 2 + targets; t >= 3; --t) {
            EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NO)), Number(t))
                << "1L proposes the targets in reverse";
            ASSERT_TRUE(Rec(t, &boxes)) << t;
        }
        EXPECT_TRUE(boxes.empty()) << Narrow(boxes.front());
    }
};

struct ClosingCase {
    int targets;
    bool backsightDistances;
};

class ClosingSetOne : public RecordKeySets, public testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingSetOne, TheBacksightComesBackAsTheBacksightAndClosesTheSet) {
    const ClosingCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetOneUpToTheBacksightsSecondFace(c.targets, c.backsightDistances));
    // The backsight proposed as the backsight, with its own distances only.
    EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NO)), u"2");
    EXPECT_EQ(testkit::text_of(Find(IDC_TYPE_LABEL)), u"後視点");
    EXPECT_EQ(IsWindowVisible(Find(IDC_SD1)) != FALSE, c.backsightDistances);
    testkit::save_screenshot(("planeobs_e2e_close_" + std::to_string(c.targets) +
                              (c.backsightDistances ? "_bs_distances" : "_bs_angles"))
                                 .c_str());
    std::vector<std::u16string> boxes;
    ASSERT_TRUE(Rec(2, &boxes));
    EXPECT_TRUE(boxes.empty()) << Narrow(boxes.front());
    ASSERT_TRUE(Settle([] { return testkit::text_of(Find(IDC_FACE_LABEL)) == u"2L"; }))
        << "the backsight closes set 1 and set 2 begins";

    // 1r: the backsight, then the targets; 1L: the targets in reverse, then the backsight.
    std::vector<int> order{2};
    for (int t = 3; t < 3 + c.targets; ++t)
        order.push_back(t);
    for (int t = 2 + c.targets; t >= 2; --t)
        order.push_back(t);
    const std::vector<ObservationRecord> stored = Stored();
    ASSERT_EQ(stored.size(), order.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].pointNo, order[i]) << i;
        EXPECT_EQ(stored[i].faceStep, i <= static_cast<size_t>(c.targets) ? 0 : 1) << i;
        EXPECT_EQ(stored[i].kind, order[i] == 2 ? kKindBacksight : kKindTarget) << i;
        EXPECT_EQ(stored[i].serial, static_cast<int>(i + 1)) << i;
    }
    EXPECT_EQ(stored.back().pointNo, 2);
    EXPECT_EQ(stored.back().distanceFlag != 0, c.backsightDistances);
    ExpectWorldGeometry(stored);
}

INSTANTIATE_TEST_SUITE_P(Targets, ClosingSetOne,
                         testing::Values(ClosingCase{1, false}, ClosingCase{1, true}, ClosingCase{2, false},
                                         ClosingCase{2, true}, ClosingCase{3, false}, ClosingCase{3, true}),
                         [](const testing::TestParamInfo<ClosingCase>& i) {
                             return std::to_string(i.param.targets) + (i.param.backsightDistances
                                                                           ? "TargetsBacksightDistances"
                                                                           : "TargetsBacksightAngles");
                         });

// Target 7 stands in front of target 3, 258" to its left: in set 2 the direction alone cannot
// tell them apart, and the same-point list asks. On 2L it opens on the first candidate (the
// point observed first in set 1), on 2r on the last, so that OK takes the point of each face's
// turn in the order of observation.
class SamePointList : public RecordKeySets {
protected:
    void ShapeWorld(tssim::World& world) override {
        RecordKeySets::ShapeWorld(world);
        world.targets.push_back({7, "T7", 0.05, 40.0, 11.0, tssim::Target::Prism, 0, 0});
    }
    // Aims at the target and presses the record key; the same-point list that opens is read
    // (its rows' numbers, the one selected) and confirmed with OK.
    bool RecWithList(int target, std::vector<std::u16string>* rows, std::u16string* selected,
                     const char* shot) {
        return ObserveAnswering(target, nullptr, false, {[rows, selected, shot](HWND list_dialog) {
                                    HWND list = GetDlgItem(list_dialog, IDC_SAME_POINT_LIST);
                                    for (int r = 0; r < formkit::screen_test::row_count(list); ++r)
                                        rows->push_back(formkit::screen_test::cell(list, r, 1));
                                    const auto row = static_cast<int>(SendMessage(
                                        list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
                                    if (row >= 0)
                                        *selected = formkit::screen_test::cell(list, row, 1);
                                    testkit::save_screenshot(shot);
                                    testkit::tap(GetDlgItem(list_dialog, IDOK));
                                    formkit::screen_test::end_if_open(list_dialog);
                                }});
    }
};

TEST_F(SamePointList, OpensOnTheFirstCandidateOn2LAndOnTheLastOn2r) {
    ASSERT_TRUE(start_connected_patiently());
    ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points({{1, 0.0, 0.0, 10.0}, {2, 100.0, 0.0, 11.5}}));
    SaveSetEndCondition({1, kStart2L, 120});
    ASSERT_NO_FATAL_FAILURE(OpenStationScreen());
    ASSERT_NO_FATAL_FAILURE(StoreStation(u"1", u"1.5"));
    ASSERT_TRUE(Observe(2, u"2", false));
    ASSERT_TRUE(Observe(3, true));
    ASSERT_TRUE(Observe(7, true));
    Transit(true);
    std::vector<std::u16string> boxes;
    for (int t : {7, 3, 2})
        ASSERT_TRUE(Rec(t, &boxes)) << t; // 1L: the vertical angle tells 3 from 7
    EXPECT_TRUE(boxes.empty()) << Narrow(boxes.front());
    ASSERT_TRUE(Settle([] { return testkit::text_of(Find(IDC_FACE_LABEL)) == u"2L"; }));
    ASSERT_TRUE(Rec(2, &boxes)); // 2L on the backsight
    EXPECT_TRUE(boxes.empty()) << Narrow(boxes.front());

    std::vector<std::u16string> rows;
    std::u16string selected;
    ASSERT_TRUE(RecWithList(3, &rows, &selected, "planeobs_e2e_same_point_list_2L"));
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"    3", u"    7"}));
    EXPECT_EQ(selected, u"    3") << "2L opens on the first candidate";
    ASSERT_TRUE(Observe(7)) << "only 7 is left for 2L"; // then the turn to the direct face
    ASSERT_TRUE(InFace(false)) << "the screen turns to the direct face for 2r";

    rows.clear();
    selected.clear();
    ASSERT_TRUE(RecWithList(7, &rows, &selected, "planeobs_e2e_same_point_list_2r"));
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"    3", u"    7"}));
    EXPECT_EQ(selected, u"    7") << "2r opens on the last candidate";

    const std::vector<ObservationRecord> stored = Stored();
    ASSERT_GE(stored.size(), 10u);
    const std::vector<std::pair<int, int>> set2{{2, 2}, {3, 2}, {7, 2}, {7, 3}};
    for (size_t i = 0; i < set2.size(); ++i) {
        EXPECT_EQ(stored[6 + i].pointNo, set2[i].first) << i;
        EXPECT_EQ(stored[6 + i].faceStep, set2[i].second) << i;
    }
    ExpectWorldGeometry(stored);
}

// The writer half of the next test: station 1, 1r on the backsight and target 3, 1L on target 3;
// killed there.
TEST_F(RecordKeySets, CHILD_WriterKilledAfterTheFirstTargetsSecondFace) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(SetOneUpToTheBacksightsSecondFace(1, false));
    say(("stored " + std::to_string(Stored().size()) + "\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(RecordKeySets, ReopenedStationGoesOnFromItsFirstFreeReading) {
    const std::string said =
        run_killed_writer("RecordKeySets.CHILD_WriterKilledAfterTheFirstTargetsSecondFace", "stored 3\n");
    ASSERT_NE(said.find("stored 3\n"), std::string::npos) << said;
    const std::vector<ObservationRecord> before = Stored();
    ASSERT_EQ(before.size(), 3u);

    // The work record again: the station screen offers a new station after station 1, and
    // station 1 is taken up from the station search.
    ASSERT_TRUE(start_connected_patiently());
    ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
    ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
    for (const std::u16string& b : TapAnswering(Find(IDC_TO_OBSERVATION)))
        ADD_FAILURE() << Narrow(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_STATION_NO) != nullptr; }, 60000));
    testkit::save_screenshot("planeobs_e2e_resume_station");
    EXPECT_EQ(testkit::text_of(Find(IDC_STATION_NO)), u"") << "a new station after the last";
    testkit::on_next_modal([](HWND search) {
        LVITEM first{};
        first.stateMask = first.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(GetDlgItem(search, IDC_SEARCH_LIST), LVM_SETITEMSTATE, 0,
                    reinterpret_cast<LPARAM>(&first));
        testkit::tap(GetDlgItem(search, IDOK));
        formkit::screen_test::end_if_open(search);
    });
    testkit::tap(Find(IDC_BUTTON1)); // 検索
    ASSERT_EQ(testkit::text_of(Find(IDC_STATION_NO)), u"1");
    EXPECT_EQ(testkit::text_of(Find(IDC_INSTRUMENT_HEIGHT)), u"1.500");
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
        ADD_FAILURE() << Narrow(b);
    ASSERT_TRUE(Settle([] { return Find(IDC_HA) != nullptr; }));

    // This instrument starts in the direct face; the surveyor turns it over to go on with 1L.
    Transit(true);
    ASSERT_TRUE(Settle([] { return testkit::text_of(Find(IDC_FACE_LABEL)) == u"1L"; }));
    // The first free reading: 1L on the backsight. Back one to target 3's 1L and on again with
    // 次へ>: nothing is stored twice.
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_LABEL)), u"1L");
    EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NO)), u"2");
    EXPECT_EQ(testkit::text_of(Find(IDC_TYPE_LABEL)), u"後視点");
    testkit::save_screenshot("planeobs_e2e_resume_observation");
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON4)))
        ADD_FAILURE() << Narrow(b);
    EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NO)), u"3");
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
        ADD_FAILURE() << Narrow(b);
    EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NO)), u"2");
    const std::vector<ObservationRecord> stepped = Stored();
    ASSERT_EQ(stepped.size(), before.size()) << "stepping stored nothing";
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&stepped[i], &before[i], 80), 0) << i;

    // The backsight closes set 1; no second station was stored.
    std::vector<std::u16string> boxes;
    ASSERT_TRUE(Rec(2, &boxes));
    EXPECT_TRUE(boxes.empty()) << Narrow(boxes.front());
    ASSERT_TRUE(Settle([] { return testkit::text_of(Find(IDC_FACE_LABEL)) == u"2L"; }));
    const std::vector<ObservationRecord> closed = Stored();
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed[3].kind, kKindBacksight);
    EXPECT_EQ(closed[3].faceStep, 1);
    EXPECT_EQ(closed[3].serial, 4);
    ExpectWorldGeometry(closed);
    WorkRecord w;
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, 31), 0);
    w.Open(31, u"", part);
    EXPECT_EQ(w.stationCount, 1);
}

} // namespace
} // namespace olza::planeobs
