// Automatic sets as a surveyor runs them on the simulated robotic instrument (noise off, manual
// clock): the first face observed by hand, then the remaining faces turned to, locked on,
// measured and recorded by the program, ending in the accuracy check; a reflectorless target
// in a fully automatic run aborts it, and a run started again goes on where it stopped. A
// reading error the instrument puts on one target in one face fails that target's check only.

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/tests/stored_records.h"
#include "programs/planeobs/work_record.h"

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace olza::planeobs {
namespace {

using formkit::screen_test::end_if_open;
using formkit::screen_test::enter_text;
using formkit::screen_test::without_line_feeds;
using shell::test::g_instrument;
using shell::test::kRecordKey;
using shell::test::run_until;

// A stored observation: record kind, face step, point.
struct Face {
    int kind, step, no;
    bool operator==(const Face&) const = default;
};

class AutoSetsOnInstrument : public SurveyorFixture {
protected:
    // The surveyor's station, with 5 a reflectorless mark south-west of it.
    void ShapeWorld(tssim::World& world) override {
        world.targets.push_back({5, "T5", 40.0, -40.0, 11.0, tssim::Target::Reflectorless, 0, 0});
    }

    // A box is answered with OK after noting its text; whatever is not asked for fails the test.
    static std::function<void(HWND)> Answer(std::shared_ptr<std::u16string> seen) {
        return [seen](HWND box) {
            *seen = without_line_feeds(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
            for (int id : {IDC_TMB_OK, IDC_TMB_OC_OK, IDC_TMB_YN_YES})
                if (HWND button = GetDlgItem(box, id); button != nullptr && IsWindowVisible(button)) {
                    testkit::tap(button);
                    break;
                }
            end_if_open(box);
        };
    }

    // The work record, the station and its first face by hand: the backsight, then the targets.
    void FirstFaceByHand(const std::vector<std::pair<int, bool>>& targets) {
        ASSERT_TRUE(start_connected_patiently());
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
        enter_text(Find(IDC_WORK_NAME), u"AUTO");
        testkit::tap(Find(IDC_TO_OBSERVATION));
        ASSERT_TRUE(run_until([] { return Find(IDC_STATION_NO) != nullptr; }, 60000));
        enter_text(Find(IDC_SCALE), u"1.0");
        enter_text(Find(IDC_STATION_NO), u"1");
        enter_text(Find(IDC_INSTRUMENT_HEIGHT), u"1.5");
        if (IsWindowEnabled(Find(IDC_TEMPERATURE))) {
            enter_text(Find(IDC_TEMPERATURE), u"15.0");
            enter_text(Find(IDC_PRESSURE), u"1013.25");
        }
        auto seen = std::make_shared<std::u16string>();
        testkit::on_next_modal(Answer(seen));
        testkit::tap(Find(IDC_BUTTON5));
        testkit::forget_pending_answers();
        ASSERT_TRUE(run_until([] { return Find(IDC_HA) != nullptr; }, 60000)) << Narrow(*seen);
        Observe(2, false);
        for (auto [no, distance] : targets)
            Observe(no, distance);
    }

    void Observe(int target, bool distance) {
        const size_t before = StoredObservations().size();
        enter_text(Find(IDC_POINT_NO), Number(target));
        HWND measure = Find(IDC_MEASURE_DISTANCE);
        if (measure != nullptr && IsWindowVisible(measure) &&
            (IsDlgButtonChecked(GetParent(measure), IDC_MEASURE_DISTANCE) == BST_CHECKED) != distance)
            testkit::tap(measure);
        ASSERT_TRUE(g_instrument->aim_at(target));
        // The reports of the new direction in, whatever the machine's load.
        shell::test::run_for(500);
        auto seen = std::make_shared<std::u16string>();
        testkit::on_next_modal(Answer(seen));
        testkit::tap(strip_control(kRecordKey));
        EXPECT_TRUE(run_until([&] { return StoredObservations().size() > before; }, 60000)) << target;
        testkit::forget_pending_answers();
        EXPECT_EQ(*seen, u"") << target;
    }

    // The run window's target line, for messages.
    static std::u16string Progress() {
        HWND t = Find(IDC_AUTO_TARGET);
        return t ? testkit::text_of(t) + u" " + testkit::text_of(Find(IDC_AUTO_STATE)) : u"(none)";
    }

    // The texts of a window's controls, for messages.
    static std::u16string Texts(HWND window) {
        std::u16string out;
        EnumChildWindows(
            window,
            [](HWND child, LPARAM param) -> BOOL {
                if (const std::u16string t = testkit::text_of(child); !t.empty())
                    *reinterpret_cast<std::u16string*>(param) += without_line_feeds(t) + u" ";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&out));
        return out;
    }

    // What the modal screens of a run showed.
    struct RunScreens {
        std::vector<std::u16string> boxes;
        std::u16string checkTitle;
        std::vector<std::u16string> marks;
        std::vector<std::u16string> setDifferences; // the "観測差" column
        std::vector<std::u16string> others;
        std::string screenshot = "planeobs_auto_accuracy_check";
        std::function<void()> onStep; // called at every step of the clock during the run

        // The other screens, for messages.
        std::string Others() const {
            std::string out;
            for (const std::u16string& o : others)
                out += Narrow(o) + "\n";
            return out;
        }
    };

    // Answers every modal screen of a run from now on: the instrument's waits run their course
    // on the clock, boxes are noted and answered with OK, the accuracy check is read and closed
    // with OK; anything else is noted and closed.
    static void Dispatch(std::shared_ptr<RunScreens> seen) {
        testkit::on_next_modal([seen](HWND w) {
            Dispatch(seen); // for what opens inside this one, or after it
            const std::u16string title = testkit::text_of(w);
            if (title == u"お待ちください") {
                const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (modal_open(w) && std::chrono::steady_clock::now() < give_up) {
                    if (seen->onStep)
                        seen->onStep();
                    linkhost::wait_delivered(g_instrument);
                    testkit::advance(5);
                }
                if (modal_open(w))
                    seen->others.push_back(title + u": left open");
            } else if (GetDlgItem(w, IDC_TMB_TEXT) != nullptr) {
                seen->boxes.push_back(without_line_feeds(testkit::text_of(GetDlgItem(w, IDC_TMB_TEXT))));
                for (int id : {IDC_TMB_OK, IDC_TMB_OC_OK, IDC_TMB_YN_YES})
                    if (HWND button = GetDlgItem(w, id); button != nullptr && IsWindowVisible(button)) {
                        testkit::tap(button);
                        break;
                    }
            } else if (title.starts_with(u"精度検査")) {
                testkit::advance(60);
                seen->checkTitle = testkit::text_of(w);
                HWND list = GetDlgItem(w, IDC_ACCURACY_LIST0);
                for (int r = 0; r < formkit::screen_test::row_count(list); ++r) {
                    seen->marks.push_back(formkit::screen_test::cell(list, r, 0));
                    seen->setDifferences.push_back(formkit::screen_test::cell(list, r, 3));
                }
                testkit::save_screenshot(seen->screenshot);
                testkit::tap(GetDlgItem(w, IDOK));
            } else {
                // Closed whatever it is: a box of the platform's own (the library's errors) is
                // no dialog of the class library, which end_if_open leaves open.
                seen->others.push_back(title + u": " + Texts(w));
                if (dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(w)) == nullptr)
                    EndDialog(w, IDCANCEL);
            }
            end_if_open(w);
        });
    }

    // Taps "自動" and answers the start screen with the mode; the run's screens are answered
    // into `seen`. The counts the start screen showed.
    std::u16string StartRun(bool full, std::shared_ptr<RunScreens> seen) {
        std::u16string counts;
        testkit::on_next_modal([&, seen](HWND start) {
            counts = testkit::text_of(GetDlgItem(start, IDC_AUTO_COUNTS));
            testkit::tap(GetDlgItem(start, full ? IDC_AUTO_FULL : IDC_AUTO_SEMI));
            testkit::save_screenshot(full ? "planeobs_auto_start_full" : "planeobs_auto_start_semi");
            Dispatch(seen);
            testkit::tap(GetDlgItem(start, IDOK));
            end_if_open(start);
        });
        testkit::tap(Find(IDC_BUTTON3));
        return counts;
    }

    static std::vector<Face> Faces() {
        std::vector<Face> out;
        for (const ObservationRecord& r : StoredObservations())
            out.push_back({r.kind, r.faceStep, r.pointNo});
        return out;
    }
};

// The accuracy check after two automatic sets on a noise-free world: every target passes; 40" on
// target 4's 2L reading fails that target alone, by 40" of set difference.
struct CheckCase {
    const char* name;
    int biasedTarget; // 0 none
    std::vector<std::u16string> marks, setDifferences;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class AutoSetsAccuracy : public AutoSetsOnInstrument, public testing::WithParamInterface<CheckCase> {};

TEST_P(AutoSetsAccuracy, FullyAutomaticTwoSetsEndInTheAccuracyCheck) {
    const CheckCase& c = GetParam();
    FirstFaceByHand({{3, true}, {4, true}});
    // The 2級 tolerances of 多角点, read when the check computes.
    for (const char16_t* t : {u"KansokuSa0", u"KyoriSa0"})
        SetIntJkn(t, 20);
    SetIntJkn(u"BaikakuSa0", 30);
    auto seen = std::make_shared<RunScreens>();
    if (c.biasedTarget != 0) {
        seen->screenshot = "planeobs_auto_accuracy_check_failed";
        // From the first target of 2L on (face 2 again, after set 1 is recorded).
        seen->onStep = [done = std::make_shared<bool>(false), target = c.biasedTarget] {
            if (!*done && Progress().starts_with(u"(2L)")) {
                *done = true;
                EXPECT_EQ(g_instrument->control("bias " + std::to_string(target) + " 2 40"), "ok");
            }
        };
    }
    const std::u16string counts = StartRun(true, seen);
    EXPECT_EQ(counts, u"1L:  3点\n2L:  3点\n2r:  3点\n3r:  0点\n3L:  0点\n計:  9点");
    ASSERT_TRUE(run_until(
        [&] {
            if (seen->onStep)
                seen->onStep();
            return !seen->checkTitle.empty();
        },
        60000))
        << StoredObservations().size() << " " << g_instrument->control("where") << " " << Narrow(Progress())
        << " " << seen->boxes.size() << " "
        << (seen->boxes.empty() ? std::string() : Narrow(seen->boxes.back()));
    testkit::forget_pending_answers();
    ASSERT_FALSE(seen->boxes.empty());
    EXPECT_EQ(seen->boxes[0].substr(0, 21), u"自動対回観測を開始します。よろしいですか？");
    EXPECT_EQ(seen->boxes.size(), 1u);
    EXPECT_TRUE(seen->others.empty()) << seen->Others();
    EXPECT_EQ(seen->checkTitle, u"精度検査(1r～2r)");
    EXPECT_EQ(seen->marks, c.marks);
    EXPECT_EQ(seen->setDifferences, c.setDifferences);
    const std::vector<Face> expected{{3, 0, 2}, {4, 0, 3}, {4, 0, 4}, {4, 1, 4}, {4, 1, 3}, {3, 1, 2},
                                     {3, 2, 2}, {4, 2, 3}, {4, 2, 4}, {4, 3, 4}, {4, 3, 3}, {3, 3, 2}};
    const std::vector<Face> faces = Faces();
    ASSERT_EQ(faces.size(), expected.size());
    for (size_t i = 0; i < faces.size(); ++i)
        EXPECT_TRUE(faces[i] == expected[i])
            << i << ": " << faces[i].kind << " " << faces[i].step << " " << faces[i].no;
    // 2L of the backsight is read at the start angle of set 2 (270°), the targets turned to from it.
    const std::vector<ObservationRecord> stored = StoredObservations();
    EXPECT_NEAR(stored[6].ha, 270.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    AutoSetsOnInstrument, AutoSetsAccuracy,
    testing::Values(CheckCase{"NoiseFree", 0, {u"", u"○", u"○"}, {u"---", u"  0", u"  0"}},
                    CheckCase{"FortySecondsOnOne2L", 4, {u"", u"○", u"×"}, {u"---", u"  0", u" 40"}}),
    [](const testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST_F(AutoSetsOnInstrument, LostPrismAbortsAndARestartGoesOnWhereItStopped) {
    FirstFaceByHand({{5, false}, {3, true}, {4, true}});
    auto seen = std::make_shared<RunScreens>();
    StartRun(true, seen);
    // 4 and 3 in 1L, then 5 has no prism: the run ends 10 s after the search began.
    ASSERT_TRUE(run_until([&] { return seen->boxes.size() >= 2; }, 120000))
        << StoredObservations().size() << " " << seen->Others();
    EXPECT_EQ(seen->boxes[1], u"プリズムが見つからないため、処理を中止しました。");
    std::vector<Face> faces = Faces();
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_TRUE((faces[4] == Face{4, 1, 4}));
    EXPECT_TRUE((faces[5] == Face{4, 1, 3}));
    // Semi-automatic from here: the instrument turns to 5 in the reverse face; the surveyor aims.
    testkit::forget_pending_answers();
    seen->boxes.clear();
    StartRun(false, seen);
    ASSERT_TRUE(run_until(
        [] {
            return Progress().find(u"5:") != std::u16string::npos && IsWindowVisible(Find(IDC_AUTO_TARGET));
        },
        60000))
        << Narrow(Progress()) << " " << seen->Others();
    EXPECT_EQ(testkit::text_of(Find(IDC_AUTO_TARGET)), u"(1L) [多角点] [    5:]");
    // The instrument's wait screens have closed, and the program's screen is still in front.
    run_until([] { return false; }, 20);
    EXPECT_EQ(GetActiveWindow(), GetParent(GetParent(Find(IDC_AUTO_ABORT))));
    testkit::save_screenshot("planeobs_auto_run");
    testkit::tap(Find(IDC_AUTO_ABORT));
    ASSERT_TRUE(run_until([&] { return seen->boxes.size() >= 2; }, 10000)) << seen->Others();
    testkit::forget_pending_answers();
    EXPECT_EQ(seen->boxes[1], u"[中止]ボタンにより処理が中止されました。");
    EXPECT_EQ(Faces().size(), 6u);
    EXPECT_TRUE(seen->others.empty()) << seen->Others();
}

// An instrument that offers narrow grip (capability reply word 2 bit 21), with setting 90 on:
// at each turn's end the run takes the identity-tracking branch (the distance stopped and
// started again on the held prism) and still ends in the accuracy check with every face.
class AutoSetsWithNarrowGrip : public AutoSetsOnInstrument {
protected:
    void ShapeWorld(tssim::World& world) override {
        AutoSetsOnInstrument::ShapeWorld(world);
        world.capability_words[1] |= 0x00200000u;
    }
};

TEST_F(AutoSetsWithNarrowGrip, FullyAutomaticRunsTheIdentityTrackingBranch) {
    FirstFaceByHand({{3, true}, {4, true}});
    for (const char16_t* t : {u"KansokuSa0", u"KyoriSa0"})
        SetIntJkn(t, 20);
    SetIntJkn(u"BaikakuSa0", 30);
    TSLINKSetCnfMode(90, 1);
    ASSERT_EQ(TSLINKGetStatus(7), 1);
    auto seen = std::make_shared<RunScreens>();
    seen->screenshot = "planeobs_auto_accuracy_check_narrow_grip";
    StartRun(true, seen);
    ASSERT_TRUE(run_until([&] { return !seen->checkTitle.empty(); }, 60000))
        << StoredObservations().size() << " " << g_instrument->control("where") << " " << Narrow(Progress())
        << " " << seen->Others();
    testkit::forget_pending_answers();
    EXPECT_EQ(seen->boxes.size(), 1u);
    EXPECT_TRUE(seen->others.empty()) << seen->Others();
    EXPECT_EQ(seen->checkTitle, u"精度検査(1r～2r)");
    EXPECT_EQ(seen->marks, (std::vector<std::u16string>{u"", u"○", u"○"}));
    EXPECT_EQ(Faces().size(), 12u);
}

} // namespace
} // namespace olza::planeobs
