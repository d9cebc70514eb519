// The measuring screen (135) as this program runs it, with the height (136) and registration
// (144) screens over it: plan only in two rows, the stake's own information, 測設済 writing the
// route's done flag (and nothing when the store refuses), and a point registered only once one
// was measured.

#include "programs/alignstake/tests/screen_fixture.h"

#include "programs/stake-common/stake_guide_dialog.h"

#include "platform/files/file_ops.h"

#include <cerrno>
#include <cmath>

namespace olza::align {
namespace {

using formkit::screen_test::next_screen;

// Drives the measuring screen against a simulated instrument and checks what the user sees, what
// the instrument is told and what reaches the store. Each test reaches the screen through stake
// selection, then feeds it values set on the instrument followed by a posted-through message,
// since the screen reads nothing by itself here. Handlers for a dialog or message box are armed
// before the tap that opens it, because the tap returns only after they have run. Results are read
// back from the point and route stores as well as from memory, so a screen that merely looks right
// does not pass.
class GuideScreenTest : public AlignScreenTest {
protected:
    void SetUp() override {
        AlignScreenTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // route; TearDown still runs.
        ASSERT_NO_FATAL_FAILURE(Loaded());
    }
    void TearDown() override {
        // Clears an injected file error even when a test stopped before its own reset, and does so
        // before the base class cleans up.
        file_ops::reset();
        AlignScreenTest::TearDown();
    }
    // From 131 through 134 to 135 on the selected stake, as a surveyor gets there.
    static stake::StakeGuideDialog* Measure() {
        // The handle serves only for the tap; afterwards Screen() is asked again, because the tap
        // puts another screen in place. The cast gives null if the measuring screen did not come
        // up, so callers assert on it first.
        HWND s = Open(IDD_ALIGN_SELECT);
        tap(item(s, IDC_ASEL_START));
        SendMessage(Screen(), WM_USER + 100, 22, 0);
        pump();
        return dynamic_cast<stake::StakeGuideDialog*>(AlignProgramOf().screen.get());
    }
    // A distance result on the stake point 10 (20, 10): azimuth 26°33'54", 22.361 m.
    void ResultOnTen(stake::StakeGuideDialog* g) {
        // Angles are in seconds of arc: 26 * 3600 + 33 * 60 + 54 = 95634, and 324000 is 90°. With
        // a level sight the distance needs no reduction: 22.361 m at that azimuth gives 20 m north
        // and 10 m east.
        instrument->Set("angle1", 95634);
        instrument->Set("angle3", 324000);
        instrument->Set("dist5", std::sqrt(500.0));
        SendMessage(g->GetSafeHwnd(), WM_USER + 100, 22, 0);
        pump();
    }
    // The done flag of the first record as stored.
    static int StoredDone() {
        // Reads the record from the store through the entry's node, not from the entry's own copy,
        // so the two can be compared after a failed write. The offset goes in as a local copy
        // because the call takes its address.
        const RouteStakeEntry& e = AlignRouteOf().list[0];
        records::RouteStakeRecord r;
        int at = e.data;
        EXPECT_EQ(JDbData0get(e.node.part, e.node.node, e.node.slot, &at, sizeof r, &r), 0);
        return r.done;
    }
};

TEST_F(GuideScreenTest, RegistersOnlyAMeasuredPoint) {
    // Set before the screen opens; the registration dialog later offers this number, and the new
    // point is looked up under it.
    SetAppJkn(99999, u"NextNo", u"50");
    stake::StakeGuideDialog* g = Measure();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(instrument->Calls("DlgExecute").back(), "DlgExecute 11");
    EXPECT_FALSE(IsWindowVisible(item(g->GetSafeHwnd(), IDC_GUIDE_VIDEO)));
    EXPECT_EQ(text_of(item(g->GetSafeHwnd(), IDC_GUIDE_COORD)), u"座標登録");
    bool okOn = true;
    std::u16string x, y;
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"座標登録");
        x = text_of(item(d, IDC_COORDXY_X));
        y = text_of(item(d, IDC_COORDXY_Y));
        okOn = IsWindowEnabled(item(d, IDOK)) != FALSE;
        EXPECT_FALSE(IsWindowVisible(item(d, IDC_COORDXY_Z)));
        save_screenshot("alignstake_register_unmeasured");
        // Tapped although disabled: the negative search result below shows that no point 50 came
        // of it.
        tap(item(d, IDOK));
    });
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_COORD));
    EXPECT_EQ(x, u"0.000");
    EXPECT_EQ(y, u"0.000");
    EXPECT_FALSE(okOn) << "nothing measured: nothing to register";
    EXPECT_LT(JZaSearchNo(50), 0);

    ResultOnTen(g);
    ASSERT_TRUE(g->HasMeasuredPoint());
    EXPECT_EQ(g->Rows().text[0].substr(0, 3), u"αHA");
    save_screenshot("alignstake_guide");
    next_screen([&](HWND d) {
        x = text_of(item(d, IDC_COORDXY_X));
        EXPECT_EQ(text_of(item(d, IDC_COORDXY_NO)), u"50");
        tap(item(d, IDOK));
    });
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_COORD));
    EXPECT_EQ(x, u"20.000");
    double px = 0, py = 0;
    ASSERT_EQ(stake::StakePointXY(50, &px, &py), 0);
    // Half a millimetre, half of the last decimal shown on the screen.
    EXPECT_NEAR(px, 20.0, 0.0005);
    EXPECT_NEAR(py, 10.0, 0.0005);
}

TEST_F(GuideScreenTest, InformationAndHeightOfTheStakePoint) {
    stake::StakeGuideDialog* g = Measure();
    ASSERT_NE(g, nullptr);
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_INFO));
    EXPECT_EQ(box.caption, u"測設点情報");
    // Found at position 0, so the stake's line is the very first text in the box.
    EXPECT_EQ(box.text.find(u"測設点(   10:"), 0u) << "no instrument or backsight line";
    EXPECT_NE(box.text.find(u"Ｘ座標　　:　      20.000"), std::u16string::npos);
    EXPECT_EQ(box.text.find(u"Ｚ座標"), std::u16string::npos);
    EXPECT_EQ(box.text.find(u"比高"), std::u16string::npos);
    // 標高観測 works in plan only, on the stake point.
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_HEIGHT));
    ASSERT_NE(g->HeightScreen(), nullptr);
    EXPECT_NE(text_of(g->HeightScreen()->GetSafeHwnd()).find(u"(   10:"), std::u16string::npos);
    // The height screen lies over a disabled measuring screen; closing it must both clear the
    // pointer and enable the measuring screen again, or the surveyor would be stuck.
    EXPECT_FALSE(IsWindowEnabled(g->GetSafeHwnd()));
    save_screenshot("alignstake_height");
    SendMessage(g->HeightScreen()->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    pump();
    EXPECT_EQ(g->HeightScreen(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(g->GetSafeHwnd()));
}

TEST_F(GuideScreenTest, DoneWritesTheRouteOrStaysWhenRefused) {
    stake::StakeGuideDialog* g = Measure();
    ASSERT_NE(g, nullptr);
    ResultOnTen(g);
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_TEXT_MODE));
    // The store refuses: the write error, still undone, still measuring.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_DONE));
    // Lifted before the second tap, so the same button on the same screen now succeeds.
    file_ops::reset();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(AlignProgramOf().screen.get(), g);
    EXPECT_EQ(StoredDone(), 0);
    // The flag in memory must not run ahead of the store: both stay 0 after the refused write.
    EXPECT_EQ(AlignRouteOf().list[0].record.done, 0);
    // Stored: the front point from the last angles, the next stake selected, back on 131.
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_DONE));
    EXPECT_EQ(StoredDone(), 1);
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle").back(), "SetFrontPointAngle 95634 324000");
    EXPECT_EQ(instrument->Calls("PlaySound").back(), "PlaySound 1");
    // From here the selection screen is current, so g is no longer used.
    HWND s = Screen();
    ASSERT_NE(find_control(s, IDC_ASEL_START), nullptr);
    // Nine characters: the three of the stake's kind, the bracket, and the number padded to five
    // places.
    EXPECT_EQ(text_of(item(s, IDC_ASEL_LABEL)).substr(0, 9), u"右幅杭(   13");
    WCHAR text[16] = {};
    ASSERT_EQ(GetAppJkn(kAlignProgram, u"ModeD0", text), 0) << "the modes kept under this program";
    EXPECT_EQ(std::u16string(text), u"0");
}

TEST_F(GuideScreenTest, DoneOnAPointByNumberLeavesTheRoute) {
    HWND s = Open(IDD_ALIGN_SELECT);
    next_screen([](HWND d) {
        enter_text(item(d, IDC_ANUM_NO), u"41");
        tap(item(d, IDC_ANUM_START));
    });
    tap(item(s, IDC_ASEL_BY_NUMBER));
    SendMessage(Screen(), WM_USER + 100, 22, 0);
    pump();
    auto* g = dynamic_cast<stake::StakeGuideDialog*>(AlignProgramOf().screen.get());
    ASSERT_NE(g, nullptr);
    // Counted before the tap, as earlier steps may have played sounds; only an increase would
    // matter.
    const size_t sounds = instrument->Calls("PlaySound").size();
    tap(item(g->GetSafeHwnd(), IDC_GUIDE_DONE));
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle").back(), "SetFrontPointAngle -1 -1") << "no angle read";
    EXPECT_EQ(instrument->Calls("PlaySound").size(), sounds) << "no sound";
    EXPECT_EQ(StoredDone(), 0);
    EXPECT_NE(find_control(Screen(), IDC_ASEL_START), nullptr);
    // 中止 goes back without a question.
    tap(item(Screen(), IDC_ASEL_START));
    SendMessage(Screen(), WM_USER + 100, 22, 0);
    pump();
    tap(item(Screen(), IDC_GUIDE_ABORT));
    EXPECT_NE(find_control(Screen(), IDC_ASEL_START), nullptr);
}

} // namespace
} // namespace olza::align
