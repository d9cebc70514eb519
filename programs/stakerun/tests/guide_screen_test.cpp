// The measuring and guidance screen (135): rows, figure and plan from the instrument's readings,
// one sound per result, the modes, 測設済 stored and on to the next stake, and a failed write
// that keeps the screen and its measurement.

#include "programs/stakerun/tests/screen_fixture.h"

#include "programs/stake-common/stake_guide_dialog.h"
#include "programs/stake-common/stake_settings.h"

#include "platform/device/sound.h"
#include "platform/files/file_ops.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"

#include <cerrno>

namespace olza::stakerun {
namespace {

constexpr COLORREF kGuideBlue = RGB(0, 0, 255), kGuideRed = RGB(255, 0, 0);

class GuideScreenTest : public StakeScreenTest {
protected:
    static StakeGuideDialog* Open() { return OpenGuide(); }
    // A repeated result with the prism at hd along the line of sight, at angle ha.
    void Result(HWND s, int ha, double hd) {
        instrument->Set("angle1", ha);
        instrument->Set("angle3", 324000);
        instrument->Set("dist4", hd);
        instrument->Set("dist5", hd);
        SendMessage(s, WM_USER + 100, 22, 0);
        pump();
    }
    static COLORREF Pixel(HWND s, POINT p) {
        HDC dc = GetDC(s);
        const COLORREF c = GetPixel(dc, p.x, p.y);
        ReleaseDC(s, dc);
        return c;
    }
    static int NumberedBeeps() {
        int n = 0;
        for (const SoundEvent& e : sound_log())
            n += e.kind == SoundEvent::Kind::NumberedBeep;
        return n;
    }
};

TEST_F(GuideScreenTest, RowsFigureAndOneSoundPerResult) {
    WriteSetup(kNoZ, {3, 4}); // 2D; 3 is east at 90° from the backsight, 50 m
    StakeGuideDialog* g = Open();
    ASSERT_NE(g, nullptr);
    HWND s = g->GetSafeHwnd();
    EXPECT_EQ(instrument->Calls("PlaySound"), std::vector<std::string>{"PlaySound 0"}) << "once at opening";
    EXPECT_EQ(g->Rows().code[3], -1) << "no reading yet";
    EXPECT_EQ(g->Mark().zoom, 3);
    EXPECT_FALSE(g->HasMeasuredPoint());

    // 0.2 m beyond the stake on the line: 前へ, up arrow, mark two rings below the centre.
    Result(s, 324000, 50.2);
    EXPECT_EQ(instrument->Calls("PlaySound").size(), 2u);
    EXPECT_EQ(g->Rows().code[3], 0);
    EXPECT_EQ(g->Rows().text[3], u"左へ      0.000m");
    EXPECT_EQ(g->Rows().code[4], 1);
    EXPECT_EQ(g->Rows().text[4], u"前へ      0.200m");
    EXPECT_EQ(g->Rows().code[5], -1) << "2D has no vertical row";
    EXPECT_EQ(g->Rows().text[0], u"αHA     0-00-00");
    EXPECT_EQ(g->Mark().zoom, 1);
    EXPECT_EQ(text_of(item(s, IDC_GUIDE_RING1)), u"○10cm");
    ASSERT_TRUE(g->HasMeasuredPoint());
    const POINT c = g->FigureCentre();
    const int r = g->RingUnit();
    ASSERT_GT(r, 5);
    EXPECT_EQ(Pixel(s, c), kGuideRed) << "stake at the centre";
    EXPECT_EQ(Pixel(s, POINT{c.x, c.y + 2 * r}), kGuideBlue) << "the prism 0.2 m on the 30 cm scale";
    EXPECT_EQ(g->Mark().dy, 2 * r);
    // The screen covers the work area above the instrument status bar (80 of the 640 pixels):
    // 測設済 stands in its bottom-right corner, the figure reaches down beside it.
    const formkit::screen_test::ScreenShare done =
        formkit::screen_test::screen_share(item(s, IDC_GUIDE_DONE));
    EXPECT_GT(done.right, 0.95);
    EXPECT_GT(done.bottom, 0.8);
    EXPECT_LE(done.bottom, 560.0 / 640);
    EXPECT_GT(formkit::screen_test::screen_share(item(s, IDC_GUIDE_FIGURE_MODE)).bottom, 0.8);
    // 切替 and VIDEO stand inside the figure's white panel, under the figure, clear of its frame.
    RECT panel{}, figure{};
    GetWindowRect(item(s, IDC_GUIDE_FIGURE_PANEL), &panel);
    GetWindowRect(item(s, IDC_GUIDE_FIGURE_AREA), &figure);
    for (int id : {IDC_GUIDE_FIGURE_MODE, IDC_GUIDE_VIDEO}) {
        RECT b{};
        GetWindowRect(item(s, id), &b);
        EXPECT_TRUE(b.left > panel.left && b.right < panel.right && b.bottom < panel.bottom) << id;
        EXPECT_GE(b.top, figure.bottom) << id;
    }
    save_screenshot("stakerun_guide_words");

    // The angle mode, and the figure centred on the prism.
    tap(item(s, IDC_GUIDE_TEXT_MODE));
    tap(item(s, IDC_GUIDE_FIGURE_MODE));
    pump();
    EXPECT_EQ(g->TextMode(), 0);
    EXPECT_EQ(Pixel(s, c), kGuideBlue);
    EXPECT_EQ(Pixel(s, POINT{c.x, c.y - 2 * r}), kGuideRed);
    save_screenshot("stakerun_guide_angles");

    // 3 m away the mark leaves the figure and the labels stay on metres.
    Result(s, 324000, 53.0);
    EXPECT_EQ(g->Mark().zoom, 3);
    EXPECT_EQ(text_of(item(s, IDC_GUIDE_RING1)), u"○1m");
    Result(s, 324000, 52.999);
    EXPECT_EQ(g->Mark().zoom, 2);
    EXPECT_EQ(instrument->Calls("PlaySound").size(), 4u) << "one sound per result";
    EXPECT_EQ(NumberedBeeps(), 0) << "acceptance is off without the conditions";
}

// Opened by the first distance on the turning screen, the rings are labelled for the scale of
// the mark: the metre scale while the prism is 3 m or more away, or before any angle comes.
TEST_F(GuideScreenTest, RingsLabelledForTheScaleTheScreenOpensOn) {
    WriteSetup(kNoZ, {3}); // 3 is east at 90° from the backsight, 50 m
    StakeSetCurrent(0);
    struct Case {
        int ha;
        double hd;
        int zoom;
        const char16_t* ring[3];
    };
    for (const Case& c :
         {Case{324000, 45.0, 3, {u"○1m", u"○2m", u"○3m"}}, Case{-1, 45.0, 3, {u"○1m", u"○2m", u"○3m"}},
          Case{324000, 50.02, 0, {u"○1cm", u"○2cm", u"○3cm"}}}) {
        StakeSwitchScreen(IDD_STAKE_TURN);
        pump();
        HWND turn = Screen();
        ASSERT_NE(turn, nullptr);
        instrument->Set("angle1", c.ha);
        instrument->Set("angle3", 324000);
        instrument->Set("dist4", c.hd);
        instrument->Set("dist5", c.hd);
        SendMessage(turn, WM_USER + 100, 22, 0);
        pump();
        auto* g = dynamic_cast<StakeGuideDialog*>(Program().screen.get());
        ASSERT_NE(g, nullptr) << c.hd;
        HWND s = g->GetSafeHwnd();
        EXPECT_EQ(g->Mark().zoom, c.zoom) << c.ha << " " << c.hd;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(text_of(item(s, IDC_GUIDE_RING1 + i)), c.ring[i]) << c.ha << " " << c.hd << " " << i;
    }
}

TEST_F(GuideScreenTest, AcceptanceAndDecimalsUnderTheConditions) {
    SetCondition(2, 1); // two decimals while tracking
    SetCondition(3, 1); // stop after a reading unless tracking
    SetCondition(4, 1); // tolerance check on
    SetCondition(5, 1); // 1 cm
    WriteSetup(kNoZ, {3});
    StakeGuideDialog* g = Open();
    ASSERT_NE(g, nullptr);
    HWND s = g->GetSafeHwnd();
    struct Case {
        int tracking;
        double hd;
        bool accepted;
        std::u16string text;
    };
    const Case cases[] = {
        {0, 50.004, true, u"前へ      0.004m"},
        {0, 50.010, false, u"前へ      0.010m"}, // a miss equal to the tolerance
        {0, 49.991, true, u"後へ      0.009m"},
        {2, 50.006, false, u"前へ      0.01 m"}, // rounded to 0.01 first
        {2, 50.004, true, u"後へ      0.00 m"},  // on target in two decimals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hd);
        instrument->Set("diststatus1", c.tracking);
        const size_t plays = instrument->Calls("PlaySound").size(),
                     stops = instrument->Calls("StopDist").size();
        const int beeps = NumberedBeeps();
        Result(s, 324000, c.hd);
        EXPECT_EQ(g->Rows().text[4], c.text);
        EXPECT_EQ(NumberedBeeps(), beeps + (c.accepted ? 1 : 0));
        EXPECT_EQ(instrument->Calls("PlaySound").size(), plays + (c.accepted ? 0 : 1))
            << "one sound per result";
        EXPECT_EQ(instrument->Calls("StopDist").size(), stops + (c.tracking == 2 ? 0 : 1));
    }
    EXPECT_EQ(sound_log().back().number, 6);
}

TEST_F(GuideScreenTest, DoneStoresTheLastMeasurementAndMovesOn) {
    WriteSetup(kNoZ, {3, 4});
    instrument->Set("factor20", -0.03);
    StakeGuideDialog* g = Open();
    ASSERT_NE(g, nullptr);
    HWND s = g->GetSafeHwnd();
    Result(s, 324010, 50.2);
    tap(item(s, IDC_GUIDE_DONE));
    pump();
    EXPECT_NE(find_control(Screen(), IDC_SEL_START), nullptr) << "back on the selection";
    EXPECT_EQ(StakeGetCurrent(), 1);
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle"),
              std::vector<std::string>{"SetFrontPointAngle 324010 324000"});
    // Read back from the stored work record.
    StakeLoadWork(112, u"測設", StakeStateOf().entry.number);
    StakeRecord rec;
    ASSERT_EQ(StakeGetRecord(0, &rec), 0);
    EXPECT_EQ(rec.pointNo, 3);
    EXPECT_EQ(rec.done, 1);
    EXPECT_EQ(rec.targetHeight, 0.0) << "2D";
    EXPECT_EQ(rec.reflectorMm, -30);
    EXPECT_DOUBLE_EQ(rec.horizontal, 90.0010);
    EXPECT_DOUBLE_EQ(rec.vertical, 90.0);
    EXPECT_DOUBLE_EQ(rec.slope, 50.2);
    EXPECT_DOUBLE_EQ(rec.longitudinal, 0.2);
    EXPECT_DOUBLE_EQ(rec.lateral, -0.002) << "10\" counter-clockwise at 50 m";
    EXPECT_EQ(rec.height, 0.0);
}

TEST_F(GuideScreenTest, ThreeDimensionsEveryZoomAndTheStoredBytes) {
    WriteSetup(1.5, {3, 4}); // 3 at Z 12; station 10 + 1.5 − 1.2 = 10.3 folded: 1.7 up to the stake
    StakeSaveFs(1.2);
    instrument->Set("factor20", -0.03);
    StakeGuideDialog* g = Open();
    ASSERT_NE(g, nullptr);
    HWND s = g->GetSafeHwnd();
    instrument->Set("dist6", 1.6);
    struct Case {
        double hd;
        int zoom;
        const char16_t* ring;
        const char* shot;
    };
    for (const Case& c :
         {Case{50.02, 0, u"○1cm", "stakerun_guide_zoom0"}, Case{50.2, 1, u"○10cm", "stakerun_guide_zoom1"},
          Case{52.0, 2, u"○1m", "stakerun_guide_zoom2"}}) {
        Result(s, 324000, c.hd);
        EXPECT_EQ(g->Mark().zoom, c.zoom);
        EXPECT_EQ(text_of(item(s, IDC_GUIDE_RING1)), c.ring);
        save_screenshot(c.shot);
    }
    EXPECT_EQ(g->Rows().text[5], u"上へ      0.100m");
    EXPECT_EQ(g->Rows().code[5], 1);
    tap(item(s, IDC_GUIDE_TEXT_MODE));
    pump();
    EXPECT_EQ(g->Rows().text[2], u"αVD      0.100m");
    save_screenshot("stakerun_guide_3d_angles");
    EXPECT_EQ(text_of(item(s, IDC_GUIDE_HEIGHT)), u"") << "no height observation in 3D";

    instrument->Set("angle3", 320000);
    instrument->Set("dist6", 1.6);
    instrument->Set("dist4", 50.3);
    instrument->Set("dist5", 50.2);
    instrument->Set("angle1", 324010);
    SendMessage(s, WM_USER + 100, 22, 0);
    pump();
    tap(item(s, IDC_GUIDE_DONE));
    pump();
    EXPECT_EQ(StakeGetCurrent(), 1);
    const std::vector<uint8_t> expected = {
        0x03, 0,    0,    0,                             // stake 3
        0x01, 0,    0,    0,                             // done
        0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xF3, 0x3F,  // target height 1.2
        0xE2, 0xFF, 0xFF, 0xFF,                          // reflector −30 mm
        0,    0,    0,    0,                             //
        0xF2, 0xD2, 0x4D, 0x62, 0x10, 0x80, 0x56, 0x40,  // 90.0010
        0x35, 0x5E, 0xBA, 0x49, 0x0C, 0x22, 0x56, 0x40,  // 88.5320
        0x66, 0x66, 0x66, 0x66, 0x66, 0x26, 0x49, 0x40,  // 50.3
        0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xC9, 0x3F,  // 0.200 beyond
        0xFC, 0xA9, 0xF1, 0xD2, 0x4D, 0x62, 0x60, 0xBF,  // −0.002 aside
        0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0xBF}; // −0.100 low
    EXPECT_EQ(RecordBytes(StakeStateOf().stakeNode, 0), expected);
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle").back(), "SetFrontPointAngle 324010 320000");
}

TEST_F(GuideScreenTest, DoneWithoutAnyReadingStoresZeros) {
    WriteSetup(kNoZ, {3});
    HWND s = Open()->GetSafeHwnd();
    tap(item(s, IDC_GUIDE_DONE));
    pump();
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle"), std::vector<std::string>{"SetFrontPointAngle 0 0"});
    StakeRecord rec;
    ASSERT_EQ(StakeGetRecord(0, &rec), 0);
    EXPECT_EQ(rec.done, 1);
    EXPECT_EQ(rec.horizontal, 0.0);
    EXPECT_EQ(rec.slope, 0.0);
    EXPECT_EQ(rec.longitudinal, 0.0);
}

TEST_F(GuideScreenTest, FailedWriteStaysWithTheMeasurement) {
    WriteSetup(kNoZ, {3, 4});
    StakeGuideDialog* g = Open();
    HWND s = g->GetSafeHwnd();
    Result(s, 324000, 50.2);
    Box box;
    answer_box(IDC_TMB_OK, &box);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(item(s, IDC_GUIDE_DONE));
    pump();
    file_ops::reset();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(Screen(), s) << "stays on the measuring screen";
    EXPECT_EQ(StakeGetCurrent(), 0);
    StakeRecord rec;
    ASSERT_EQ(StakeGetRecord(0, &rec), 0);
    EXPECT_EQ(rec.done, 0) << "the list keeps what is stored";
    EXPECT_TRUE(instrument->Calls("SetFrontPointAngle").empty());
    EXPECT_EQ(g->Rows().text[4], u"前へ      0.200m") << "the measurement is kept";
    // A second try once the store takes it.
    tap(item(s, IDC_GUIDE_DONE));
    pump();
    EXPECT_EQ(StakeGetCurrent(), 1);
}

TEST_F(GuideScreenTest, AbortAndRotate) {
    WriteSetup(kNoZ, {3});
    HWND s = Open()->GetSafeHwnd();
    tap(item(s, IDC_GUIDE_ROTATE));
    EXPECT_EQ(instrument->Calls("SttRotateAngle").size(), 1u);
    EXPECT_EQ(instrument->Calls("AutoFocus").back(), "AutoFocus 50.000") << "2D: the horizontal distance";
    answer_box(IDC_TMB_OC_CANCEL);
    tap(item(s, IDC_GUIDE_ABORT));
    pump();
    EXPECT_EQ(Screen(), s);
    answer_box(IDC_TMB_OC_OK);
    tap(item(s, IDC_GUIDE_ABORT));
    pump();
    EXPECT_NE(find_control(Screen(), IDC_SEL_START), nullptr);
}

// Every way into the screen: each button stops the repeat measuring first, the measuring keys start
// it, VIDEO exists only on an instrument with a camera, and the two modes read back clamped and
// survive the screen.
TEST_F(GuideScreenTest, EveryWayInAndTheModesAtTheirEdges) {
    WriteSetup(kNoZ, {3, 4});
    SetAppJkn(112, u"ModeD0", u"5");  // above 1 reads as 1
    SetAppJkn(112, u"ModeD1", u"-2"); // below 0 reads as 0
    instrument->Set("status3", 8);
    StakeGuideDialog* g = Open();
    ASSERT_NE(g, nullptr);
    HWND s = g->GetSafeHwnd();
    EXPECT_EQ(g->TextMode(), 1);
    EXPECT_EQ(g->FigureMode(), 0);

    for (int code : {40, 41}) {
        const size_t starts = instrument->Calls("StartDist").size();
        SendMessage(s, WM_USER + 100, code, 0);
        EXPECT_EQ(instrument->Calls("StartDist").size(), starts + 1) << "event " << code;
    }
    EXPECT_TRUE(IsWindowVisible(item(s, IDC_GUIDE_VIDEO)));
    size_t stops = instrument->Calls("StopDist").size();
    tap(item(s, IDC_GUIDE_VIDEO));
    EXPECT_EQ(instrument->Calls("StopDist").size(), ++stops);
    EXPECT_EQ(instrument->Calls("DlgExecute"), std::vector<std::string>{"DlgExecute 10"});

    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(s, IDC_GUIDE_INFO));
    pump();
    EXPECT_EQ(instrument->Calls("StopDist").size(), ++stops);
    EXPECT_EQ(box.caption, u"測設点情報");
    EXPECT_EQ(box.text.substr(0, 10), u"器械点(    1:");
    EXPECT_NE(box.text.find(u"測設点(    3:"), std::u16string::npos);
    EXPECT_NE(box.text.find(u"Ｙ座標　　:　      50.000"), std::u16string::npos);
    EXPECT_NE(box.text.find(u"水平距離　:　  50.000m"), std::u16string::npos);
    EXPECT_EQ(box.text.find(u"比高"), std::u16string::npos) << "2D: no height difference";
    EXPECT_TRUE(box.cut.empty()) << box.cut.front();

    // The mode buttons do not stop the measuring; each steps its mode and the next screen reads it.
    tap(item(s, IDC_GUIDE_TEXT_MODE));
    tap(item(s, IDC_GUIDE_FIGURE_MODE));
    EXPECT_EQ(instrument->Calls("StopDist").size(), stops);
    EXPECT_EQ(g->TextMode(), 0);
    EXPECT_EQ(g->FigureMode(), 1);
    g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TextMode(), 0);
    EXPECT_EQ(g->FigureMode(), 1);

    // Without a camera there is no VIDEO button.
    instrument->Set("status3", 0);
    g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(IsWindowVisible(item(g->GetSafeHwnd(), IDC_GUIDE_VIDEO)));
}

} // namespace
} // namespace olza::stakerun
