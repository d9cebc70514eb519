// The total-station tab on the fake instrument: the stored mode and page, the display lines
// and their grey rule, the reports to the external device by protocol, the measure and record
// keys, the point store and its label, and the settings kept over a tab life.

#include "shell/tstab/tests/tstab_fixture.h"

#include "shell/tstab/ts_paint.h"
#include "shell/tstab/tstab_resource.h"

#include "shell/tstab/functions/functions_resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace olza::tstab::test {
namespace {

// The pixels the screen shows where the window lies, row by row.
std::vector<uint32_t> shown_over(HWND window) {
    // Reads the composed screen and not the window itself, so anything lying over the window is in
    // the result too. The rectangle is clipped to the picture, which keeps row(y)[x] in range for
    // a window partly off the screen; one wholly outside gives an empty vector.
    RECT r{};
    ::GetWindowRect(window, &r);
    const std::shared_ptr<const Surface> picture = screen_compose();
    std::vector<uint32_t> pixels;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, picture->height()); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, picture->width()); ++x)
            pixels.push_back(picture->row(y)[x]);
    return pixels;
}

// Each row starts the tab with one stored Def and checks the mode, page and button texts it leads
// to. The low word picks the mode and the high word the function page: 3 | (2 << 16) opens XYZ on
// page value 2, shown as P3/3. Both halves are limited to 3, so 9 and 7 open XYZ on page value 3.
TEST_F(TsTabTest, StoredDefChoosesModeAndPageAndIsWrittenBack) {
    const struct {
        bool stored;
        DWORD def;
        int mode;
        int page;
        const char16_t* first_button;
        const char16_t* page_button;
    } cases[] = {
        {false, 0, kModeAvd, 0, u"器設", u"P1/3"},
        {true, 3 | (2u << 16), kModeXyz, 2, u"角出", u"P3/3"},
        {true, 1 | (1u << 16), kModeAeh, 1, u"対辺", u"P2/3"},
        // Out of range: XYZ on page value 3, which has no texts.
        {true, 9 | (7u << 16), kModeXyz, 3, u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def);
        // The first row leaves Def unwritten, which covers a start with no stored value: mode AVD
        // on P1/3.
        if (c.stored)
            WriteTsDword(kTsKey, u"Def", c.def);
        ASSERT_TRUE(start_on_tab());
        EXPECT_EQ(svy()->mode(), c.mode);
        EXPECT_EQ(svy()->function_page(), c.page);
        EXPECT_EQ(text(kFunctionButton1), c.first_button);
        EXPECT_EQ(text(kFunctionButton4), c.page_button);
        // The point label belongs to XYZ alone, so its visibility has to follow the mode in each
        // row.
        EXPECT_EQ(IsWindowVisible(item(kPointLabel)) != FALSE, c.mode == kModeXyz);
        stop();
    }
    // Page value 3: the buttons do nothing until the page key moves on to P1/3.
    ASSERT_TRUE(start_on_tab());
    // Def is not written before this start, so the tab opens on what the last row left, page value
    // 3. The third button has no text there and its tap must open no page.
    tap_item(kFunctionButton1 + 2);
    EXPECT_EQ(svy()->current_sub_page(), nullptr);
    tap_item(kFunctionButton4);
    EXPECT_EQ(text(kFunctionButton4), u"P1/3");
    EXPECT_EQ(text(kFunctionButton1 + 2), u"設定");
    tap_item(kModeAeh);
    select_tab(0);
    // 99 is what the read gives if Def is missing, so a tab that wrote nothing cannot pass. The
    // expected 1 is mode value 1 in the low word and page value 0 in the high word.
    EXPECT_EQ(ReadTsDword(kTsKey, u"Def", 99), 1u) << "AEh on P1/3";
    EXPECT_EQ(m_ts->command_holds, 0) << "the tab gave its hold back";
    EXPECT_EQ(m_ts->com_init_last, 0) << "the pass-through port is closed";
}

TEST_F(TsTabTest, DisplayLinesPerModeAndKind) {
    ASSERT_TRUE(start_on_tab());
    // Angles are held in whole seconds of arc: 12 * 3600 + 34 * 60 + 56 = 45296.
    m_ts->ha = 45296; // 12-34-56
    // The arguments are the distance kind, then slope, horizontal and vertical distance, then the
    // X, Y and Z differences. The three distances differ, so a line that picked the wrong one
    // would show it: 12.3456 appears as SD 12.346, 12.0 as HD and 2.5 as VD.
    measured(1, 12.3456, 12.0, 2.5, 3.0, 4.0, 2.5);
    m_ts->percent = 20.83;
    event(20);
    auto lines = svy()->DisplayLines();
    EXPECT_EQ(lines[0], u"HA: 12-34-56");
    EXPECT_EQ(lines[2], u"SDx  12.346m") << "a final result";
    testkit::save_screenshot("tstab_mode_avd");
    // Kind 3 with event 22 stands for a repeating measurement. The value stays the same and the
    // mark after SD changes from "x" to ":", so the line tells a running distance from a final
    // one.
    m_ts->dist_kind = 3;
    event(22);
    EXPECT_EQ(svy()->DisplayLines()[2], u"SD:  12.346m") << "while repeating";

    tap_item(kModeAeh);
    lines = svy()->DisplayLines();
    EXPECT_EQ(lines[1], u"VD:   2.500m");
    EXPECT_EQ(lines[2], u"HD:  12.000m");
    testkit::save_screenshot("tstab_mode_aeh");
    tap_item(kModeLe);
    lines = svy()->DisplayLines();
    // HL is the full circle less HA: 1296000 - 45296 = 1250704 seconds, which is 347-25-04.
    EXPECT_EQ(lines[0], u"HL:347-25-04");
    EXPECT_EQ(lines[1], u"V%:  20.83 %");
    testkit::save_screenshot("tstab_mode_le");
    tap_item(kModeXyz);
    EXPECT_EQ(svy()->mode(), kModeXyz);
    testkit::save_screenshot("tstab_mode_xyz");
}

// Event 20 fixes the angle at which the distance was taken; event 10 then reports a new angle
// without moving that reference. The limit is 3600 seconds and is not itself stale: a turn of 3600
// passes, 3601 greys. The difference is taken the short way round the circle, so 1295000 to 2000
// is a turn of 3000 and stays black, while 648000, half a circle, greys.
TEST_F(TsTabTest, DistanceGreysOnceTurnedMoreThanADegree) {
    ASSERT_TRUE(start_on_tab());
    measured(1, 10, 10, 0, 10, 0, 0);
    const struct {
        int at_distance;
        int now;
        bool stale;
    } cases[] = {
        {0, 3600, false},       {0, 3601, true},   {3601, 0, true},   {1295000, 2000, false},
        {2000, 1295000, false}, {0, 648000, true}, {100, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at_distance) + " -> " + std::to_string(c.now));
        m_ts->ha = c.at_distance;
        event(20);
        m_ts->ha = c.now;
        event(10);
        EXPECT_EQ(svy()->IsDistanceStale(), c.stale);
        EXPECT_EQ(svy()->GreyLines()[2], c.stale);
    }
    testkit::save_screenshot("tstab_stale_distance");
    m_ts->dist_kind = 0;
    EXPECT_FALSE(svy()->IsDistanceStale()) << "no distance, nothing to grey";
    m_ts->dist_kind = 1;
    m_ts->ha = 0;
    event(20);
    // 7200 seconds is two degrees, past the limit. Turning the instrument sideways changes where X
    // and Y would lie but not the height, hence two grey lines and a black one.
    m_ts->ha = 7200;
    tap_item(kModeXyz);
    const auto grey = svy()->GreyLines();
    EXPECT_TRUE(grey[0]);
    EXPECT_TRUE(grey[1]);
    EXPECT_FALSE(grey[2]) << "Z stays black";
    testkit::save_screenshot("tstab_stale_xyz");
}

// The display is drawn from the instrument at each paint, XYZ from the point the tab keeps. A
// function page over the tab takes the instrument's results itself; once it is gone, the display
// shows the last measurement before anything else draws it, and the tab is used at once.
TEST_F(TsTabTest, DisplayShowsWhatAPageOverItMeasured) {
    // The expected first lines come from the second measurement below: 200000 seconds is 55-33-20,
    // and X is the station's 1000.0 plus the difference 20.0.
    const struct {
        int mode;
        const char16_t* first_line;
    } cases[] = {{kModeAvd, u"HA: 55-33-20"}, {kModeXyz, u"X:    1020.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetStation(StationRecord{1000.0, 2000.0, 50.0, 1.5});
        SetTargetHeight(1.2);
        ASSERT_TRUE(start_on_tab());
        tap_item(c.mode);
        HWND display = item(kDisplayAreaId);
        m_ts->ha = 45296; // 12-34-56
        measured(1, 12.3456, 12.0, 2.5, 3.0, 4.0, 2.5);
        event(20);
        // Taken after the first measurement has been drawn, as the picture the display must no
        // longer show once the page is closed.
        const std::vector<uint32_t> before = shown_over(display);
        // The starting page may be the one the previous row left, so the key is pressed until P2/3
        // appears. The limit of three taps ends the loop if that text never comes, and the assert
        // on the opened page then fails.
        for (int i = 0; i < 3 && text(kFunctionButton4) != u"P2/3"; ++i)
            tap_item(kFunctionButton4);
        tap_item(kFunctionButton1); // "対辺"
        CWnd* page = svy()->current_sub_page();
        ASSERT_NE(page, nullptr);
        testkit::tap(::GetDlgItem(page->m_hWnd, IDC_FN_METHOD1));
        m_ts->ha = 200000; // 55-33-20
        measured(1, 34.5678, 34.0, 6.0, 20.0, 25.0, 6.0);
        event(20);
        testkit::save_screenshot("tstab_line_page_measured");
        testkit::tap(::GetDlgItem(page->m_hWnd, IDC_TS_FUNC1)); // "終了"
        // The page object outlives its window, so a null handle on the same pointer shows that the
        // page has closed.
        ASSERT_EQ(page->m_hWnd, nullptr);

        // This tap comes straight after the page closes, with no pump or redraw between, so a tab
        // that was still blocked would miss it and stay on P2/3.
        tap_item(kFunctionButton4);
        EXPECT_EQ(text(kFunctionButton4), u"P3/3");
        EXPECT_EQ(svy()->DisplayLines()[0], c.first_line);
        const std::vector<uint32_t> now = shown_over(display);
        testkit::save_screenshot(c.mode == kModeXyz ? "tstab_after_line_page_xyz" : "tstab_after_line_page");
        // The two comparisons need each other: the first shows that the picture changed, the
        // second that it equals what a forced full repaint gives. A partly updated display would
        // pass the first and fail the second.
        EXPECT_TRUE(now != before) << "the display still shows the measurement from before the page";
        ::RedrawWindow(svy()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        mfc_pump_until_idle();
        EXPECT_TRUE(now == shown_over(display)) << "the display differs from a fresh paint";
        stop();
    }
}

// Each row plays instrument events and counts the distance reports. Event 21 is a single shot of
// an averaged measurement, 20 the closing result and 22 a repeating one. With protocol 1 and three
// shots, 21, 21, 21, 20 gives three reports, since the closing mean is left out; with protocol 0,
// 21 and 20 both go out. Zeros pad the fixed array and are skipped.
TEST_F(TsTabTest, DistanceReportsByProtocolAndAveraging) {
    const struct {
        int protocol;
        int ave;
        bool xyz;
        int events[4];
        int reports;
    } cases[] = {
        {1, 3, false, {21, 21, 21, 20}, 3}, // each shot, not the closing mean
        {1, 1, false, {20, 0, 0, 0}, 1},
        {2, 0, false, {22, 22, 0, 0}, 2},
        {0, 3, false, {21, 20, 0, 0}, 2},
        {0, 1, true, {20, 22, 0, 0}, 0}, // plain protocol in XYZ: no output
        {1, 1, true, {20, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("protocol " + std::to_string(c.protocol) + " ave " + std::to_string(c.ave));
        SetProtocol(c.protocol);
        SetAveCount(c.ave);
        ASSERT_TRUE(start_on_tab());
        if (c.xyz)
            tap_item(kModeXyz);
        measured(1, 10, 10, 0, 10, 0, 0);
        // Reset after the mode change and the prepared measurement, so the count covers the row's
        // own events and nothing from the start.
        extlink::ResetCalls();
        for (int e : c.events)
            if (e != 0)
                event(e);
        EXPECT_EQ(extlink::LinkCalls().distance, c.reports);
        stop();
    }
}

// Event 60 says that bytes have arrived on the pass-through port. The tab must read them once in
// each combination except protocol 0 in XYZ, the same pair that sends no distance reports.
TEST_F(TsTabTest, PassThroughBytesAreReadUnlessPlainInXyz) {
    const struct {
        int protocol;
        bool xyz;
        int reads;
    } cases[] = {{0, false, 1}, {0, true, 0}, {1, true, 1}, {2, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        SetProtocol(c.protocol);
        ASSERT_TRUE(start_on_tab());
        if (c.xyz)
            tap_item(kModeXyz);
        extlink::ResetCalls();
        svy()->SendMessage(WM_INSTEVENT, 60, 0);
        EXPECT_EQ(extlink::LinkCalls().receive, c.reads);
        stop();
    }
}

TEST_F(TsTabTest, BadFramesShowOneBoxAtATimeWhicheverPathReceives) {
    // Ten frames with a bad checksum queued in plain mode. Each box's loop delivers the next
    // pass-through event, from the tab or forwarded by a page (the offset page's request 1):
    // neither may start a second receive, and so a second box, inside the first.
    SetProtocol(0);
    ASSERT_TRUE(start_on_tab());
    // The literal is split because a hex escape takes in as many hex digits as follow it: written
    // in one piece, the D would become part of the first escape.
    const std::string bad = "\x01"
                            "Dx\x02#J\x03!\x04";
    for (int forwarded : {0, 1}) {
        SCOPED_TRACE(forwarded);
        std::string queued;
        for (int i = 0; i < 10; ++i)
            queued += bad;
        // The bytes are copied without a terminator, so the length field alone says where they
        // end. The read position goes back to zero because the second pass reuses the same buffer.
        std::memcpy(m_ts->received, queued.data(), queued.size());
        m_ts->received_length = static_cast<int>(queued.size());
        m_ts->received_at = 0;
        auto receive = [this, forwarded] {
            if (forwarded)
                svy()->SendMessage(WM_TSPAGE, 1, 2);
            else
                svy()->SendMessage(WM_INSTEVENT, 60, 0);
        };
        // open counts the boxes up at this moment and deepest its highest value. Each handler asks
        // for another receive while its own box is still open; if that started a nested receive,
        // the next box would raise open to 2 before the first one closed.
        int open = 0, deepest = 0, shown = 0;
        for (int i = 0; i < 10; ++i)
            testkit::on_next_modal([&](HWND box) {
                ++shown;
                deepest = std::max(deepest, ++open);
                receive();
                SendMessage(box, WM_COMMAND, IDOK, 0);
                --open;
            });
        // One call from outside must be enough to bring all ten boxes, one after another.
        receive();
        mfc_pump_until_idle();
        // Handlers that were not used hold references to this pass's local variables, so they must
        // be dropped before the pass ends.
        testkit::forget_pending_answers();
        EXPECT_EQ(shown, 10);
        EXPECT_EQ(deepest, 1);
    }
}

// Event 40 is the measure key. A row expects either an averaged start with the given count or a
// repeating start; -1 in with_ave means that no averaged start may be made. Protocol 1 with a
// count of 0 starts repeating, and with a count of 2 starts an average of two.
TEST_F(TsTabTest, MeasureKeyStartsAsTheProtocolSays) {
    const struct {
        int protocol;
        int ave;
        int with_ave;
        int repeating;
    } cases[] = {{0, 3, 3, 0}, {1, 0, -1, 1}, {1, 2, 2, 0}, {2, 0, -1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        SetProtocol(c.protocol);
        SetAveCount(c.ave);
        ASSERT_TRUE(start_on_tab());
        m_ts->start_ave_count = 0;
        m_ts->start_dist = 0;
        event(40);
        EXPECT_TRUE(svy()->measuring());
        if (c.with_ave >= 0) {
            ASSERT_EQ(m_ts->start_ave_count, 1);
            EXPECT_EQ(m_ts->start_ave[0], c.with_ave);
        } else {
            EXPECT_EQ(m_ts->start_ave_count, 0);
        }
        EXPECT_EQ(m_ts->start_dist, c.repeating);
        // Event 26 ends the measurement, so the tab must leave its measuring state without a
        // second press of the key.
        event(26);
        EXPECT_FALSE(svy()->measuring());
        stop();
    }
}

// Each event maps to either a status or an error number for the external device, and -1 means that
// nothing of that sort was sent since the reset. Event 50 depends on its data: 4 reports status
// 18, 3 reports nothing.
TEST_F(TsTabTest, StatusReportsFollowTheEventsEvenUnderASubPage) {
    ASSERT_TRUE(start_on_tab());
    const struct {
        int event;
        int data;
        int status;
        int error;
    } cases[] = {{12, 0, 4, -1}, {33, 0, 1, -1},  {25, 0, -1, 3},
                 {90, 0, -1, 2}, {50, 4, 18, -1}, {111, 0, 7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        extlink::ResetCalls();
        event(c.event, c.data);
        EXPECT_EQ(extlink::LinkCalls().last_status, c.status);
        EXPECT_EQ(extlink::LinkCalls().last_error, c.error);
    }
    extlink::ResetCalls();
    event(50, 3);
    EXPECT_EQ(extlink::LinkCalls().status, 0) << "no report for another dialog";
    // The settings page is open: the tab's display stays, only the reports go out.
    tap_item(kFunctionButton1 + 2);
    ASSERT_NE(svy()->current_sub_page(), nullptr);
    m_ts->ha = 1000;
    measured(1, 10, 10, 0, 10, 0, 0);
    extlink::ResetCalls();
    event(20);
    event(13);
    // With the page open the tab still notes the angle of the new distance, which its grey rule
    // needs later. The distance report is held back, while event 13 still sends its status 5.
    EXPECT_EQ(svy()->ha_at_last_distance(), 1000);
    EXPECT_EQ(extlink::LinkCalls().distance, 0);
    EXPECT_EQ(extlink::LinkCalls().last_status, 5);
}

TEST_F(TsTabTest, RecordKeyInXyzStoresThePointAtTheStation) {
    SetStation(StationRecord{1000.0, 2000.0, 50.0, 1.5});
    SetTargetHeight(1.2);
    SetNextPoint(25, u"A-1");
    SetIntJkn(u"NoMov", 1);
    ASSERT_TRUE(start_on_tab());
    tap_item(kModeXyz);
    EXPECT_EQ(text(kPointLabel), u"(   25:A-1             )\n目標高: 1.200");
    m_ts->ha = 1000;
    m_ts->va = 320000;
    measured(1, 10.0, 9.9, 0.8, 6.0, 8.0, 0.8);
    event(20);
    event(41);
    // The search gives a record index, negative when the number is not listed, so the assert has
    // to come before the index is used for reading.
    const int record = JZaSearchNo(25);
    ASSERT_GE(record, 0);
    double x = 0, y = 0, z = 0;
    JZaGetXY(record, &x, &y);
    JZaGetZ(record, &z);
    EXPECT_DOUBLE_EQ(x, 1006.0);
    EXPECT_DOUBLE_EQ(y, 2008.0);
    // The height is the station's, plus the instrument height, plus the measured difference, less
    // the target height: 50.0 + 1.5 + 0.8 - 1.2 = 51.1. X and Y are the station plus the measured
    // differences.
    EXPECT_NEAR(z, 50.0 + 1.5 + 0.8 - 1.2, 1e-9);
    ASSERT_EQ(m_ts->sound_count, 1);
    EXPECT_EQ(m_ts->sounds[0], 1);
    // Storing also keeps the angles at which the point was taken, as they stood on the instrument
    // when the key was pressed.
    EXPECT_EQ(m_ts->front_ha, 1000);
    EXPECT_EQ(m_ts->front_va, 320000);
    // After a store both parts of the next point advance: number 25 to 26, and the digit at the
    // end of the name from A-1 to A-2.
    EXPECT_EQ(text(kPointLabel), u"(   26:A-2             )\n目標高: 1.200");
    testkit::save_screenshot("tstab_point_stored");

    // A name longer than the field is shown whole.
    SetNextPoint(26, u"LONGNAME-ABCDEFG");
    // Changing the next point does not by itself redraw the label; request 0 has the tab read it
    // again.
    svy()->SendMessage(WM_TSPAGE, 0, 0);
    EXPECT_EQ(text(kPointLabel), u"(   26:LONGNAME-ABCDEFG)\n目標高: 1.200");
}

// Number 7 is already listed under another name than the one set as next. The store must find the
// record by number, replace its coordinates, keep the listed name and add no second record.
// StorePoint is called directly, so its result 0 can be checked as well.
TEST_F(TsTabTest, RecordKeyOverwritesAListedPoint) {
    SetNextPoint(7, u"NEW");
    ASSERT_TRUE(start_on_tab());
    ASSERT_EQ(JZaAppendNoName(7, u"OLD"), 0);
    ASSERT_EQ(JZaPutXY(0, 1.0, 2.0), 0);
    ASSERT_EQ(JZaPutZ(0, 3.0), 0);
    tap_item(kModeXyz);
    measured(1, 5, 5, 0, 3.0, 4.0, 0.5);
    event(20);
    EXPECT_EQ(svy()->StorePoint(), 0);
    WCHAR name[17] = {};
    JZaGetName(0, name);
    double x = 0, y = 0, z = 0;
    JZaGetXY(0, &x, &y);
    JZaGetZ(0, &z);
    EXPECT_EQ(std::u16string(name).substr(0, 3), u"OLD") << "the listed name is the one the tab stores";
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
    EXPECT_DOUBLE_EQ(z, 0.5);
    EXPECT_EQ(JZaGetCnt(), 1);
}

// A held number typed as the registered point (登録点) and stored with the record key: with
// the overwrite check off, as delivered, the point is replaced without a question; with it on
// the store asks, and いいえ keeps the point whole, the tab says it was not stored, sounds nothing
// and keeps the number for the next store.
TEST_F(TsTabTest, AHeldRegisteredPointIsReplacedOrAskedByTheOverwriteCheck) {
    for (const int check : {0, 1}) {
        SCOPED_TRACE(check);
        SetNextPoint(30, u"NEXT");
        // A target height of zero lets the stored Z equal the measured 5.0 exactly.
        SetTargetHeight(0.0);
        ASSERT_TRUE(start_on_tab());
        SetIntJkn(u"ZhyChk", check);
        SetIntJkn(u"NoMov", 1);
        const int held = JZaAppendNoName(7, u"KEEP");
        ASSERT_GE(held, 0);
        ASSERT_EQ(JZaPutXY(held, 1.0, 2.0), 0);
        ASSERT_EQ(JZaPutZ(held, 3.0), 0);
        tap_item(kModeXyz);
        // The number dialog is modal, so its answer is set up before the tap that opens it. The
        // closing call ends a dialog that refused the input, which would otherwise keep the test
        // waiting.
        testkit::on_next_modal([](HWND dialog) {
            formkit::screen_test::type_into(GetDlgItem(dialog, IDC_TS_POINT_NO), u"7");
            testkit::tap(GetDlgItem(dialog, IDOK));
            formkit::screen_test::end_if_open(dialog);
        });
        tap_item(kPointLabel);
        // Seventeen characters take in the bracket, the number in five places, the colon and the
        // first ten places of the name. The name shown is the listed KEEP and not NEXT, so it was
        // looked up by the typed number.
        EXPECT_EQ(text(kPointLabel).substr(0, 17), u"(    7:KEEP      ") << "the held point is next";
        measured(1, 5, 5, 0, 30.0, 40.0, 5.0);
        event(20);
        const int sounds = m_ts->sound_count;
        std::u16string question;
        formkit::screen_test::Box told;
        if (check != 0) {
            // Both answers must be waiting before the record key: first the overwrite question,
            // refused with IDCANCEL, then the message that nothing was stored. In the pass without
            // the check no answer is queued, as none should be needed.
            formkit::screen_test::answer_screen(IDCANCEL, &question);
            formkit::screen_test::answer_box(IDC_TMB_OK, &told);
        }
        event(41);
        double x = 0, y = 0, z = 0;
        WCHAR name[17] = {};
        JZaGetXY(held, &x, &y);
        JZaGetZ(held, &z);
        JZaGetName(held, name);
        EXPECT_EQ(std::u16string(name).substr(0, 5), u"KEEP ");
        int number = 0;
        std::u16string next;
        GetNextPoint(&number, &next);
        if (check == 0) {
            EXPECT_EQ(x, 30.0) << "replaced without a question";
            EXPECT_EQ(z, 5.0);
            EXPECT_EQ(m_ts->sound_count, sounds + 1);
            EXPECT_EQ(number, 8);
        } else {
            EXPECT_EQ(question.substr(0, 5), u"上書き確認");
            EXPECT_EQ(told.text, u"点番号 7 は登録しませんでした。登録済みの座標はそのままです。");
            EXPECT_EQ(told.caption, u"確認");
            EXPECT_TRUE(told.cut.empty());
            EXPECT_EQ(x, 1.0);
            EXPECT_EQ(y, 2.0);
            EXPECT_EQ(z, 3.0);
            EXPECT_EQ(m_ts->sound_count, sounds) << "no success sound";
            EXPECT_EQ(number, 7) << "the next number stays";
        }
        EXPECT_EQ(JZaGetCnt(), 1);
        stop();
        // The record is removed so that the next pass can append number 7 to an empty list again
        // and find a count of 1.
        JZaDelete(held);
    }
}

// Outside XYZ the record key stores nothing and instead asks for a report to the external device.
// In XYZ it needs a measured point, and one with coordinates too large is refused with -1. The
// sound count, cleared in between, shows that neither failed store sounded success.
TEST_F(TsTabTest, NoPointNoStoreAndOtherModesAskForAReport) {
    ASSERT_TRUE(start_on_tab());
    event(41);
    EXPECT_TRUE(svy()->record_requested());
    EXPECT_EQ(extlink::LinkCalls().request, 1);
    m_ts->sound_count = 0; // the plain-mode report's own sound
    tap_item(kModeXyz);
    event(41);
    EXPECT_EQ(JZaGetCnt(), 0) << "no measurement, nothing stored";
    measured(1, 1e9, 1e9, 0, 1e9, 0, 0);
    event(20);
    EXPECT_EQ(svy()->StorePoint(), -1) << "out of range";
    EXPECT_EQ(m_ts->sound_count, 0);
}

// The third button on P3/3 has no text and does nothing until the external device has supplied an
// item list. The list brings the text at once, without a page change, and switching to XYZ takes
// it away again.
TEST_F(TsTabTest, ItemInputOnlyWithAList) {
    ASSERT_TRUE(start_on_tab());
    tap_item(kFunctionButton4);
    tap_item(kFunctionButton4);
    EXPECT_EQ(text(kFunctionButton4), u"P3/3");
    EXPECT_EQ(text(kFunctionButton1 + 2), u"");
    tap_item(kFunctionButton1 + 2);
    EXPECT_EQ(extlink::LinkCalls().item_input, 0);
    svy()->SetExtItems("1Height    HR5 03");
    EXPECT_EQ(text(kFunctionButton1 + 2), u"入力");
    // Queued before the tap because the item dialog is modal. Escape closes it from the keyboard,
    // and the call is still counted.
    testkit::on_next_modal([](HWND dialog) {
        testkit::press(VK_ESCAPE);
        (void)dialog;
    });
    tap_item(kFunctionButton1 + 2);
    EXPECT_EQ(extlink::LinkCalls().item_input, 1);
    tap_item(kModeXyz);
    EXPECT_EQ(text(kFunctionButton1 + 2), u"") << "no item input in XYZ";
}

// There are two offset sets, active and kept, and the tab swaps them when it starts and when it is
// left. The caller's 1.25 is set aside on entry, the tab writes 9.0 into its own set, and on
// leaving 1.25 is active again while 9.0 waits in kept.
TEST_F(TsTabTest, OffsetSetsAreSwappedBackAfterOneTabLife) {
    OfsStateRecord().active.plane = 0;
    OfsStateRecord().active.offset_distance = 1.25;
    ASSERT_TRUE(start_on_tab());
    EXPECT_EQ(OfsStateRecord().active.plane, -1) << "the tab works on its own set";
    OfsStateRecord().active.offset_distance = 9.0;
    select_tab(0);
    EXPECT_EQ(OfsStateRecord().active.plane, 0);
    EXPECT_EQ(OfsStateRecord().active.offset_distance, 1.25);
    EXPECT_EQ(OfsStateRecord().kept.offset_distance, 9.0) << "what the tab left";
}

TEST_F(TsTabTest, RoboticProtocolGreetsWithNakOnceThePortIsOpen) {
    SetProtocol(2);
    m_ts->port_open = 1;
    ASSERT_TRUE(start_on_tab());
    // A forced paint and an emptied message queue give the tab its chance to send the greeting
    // before the sent bytes are read.
    svy()->Invalidate();
    svy()->UpdateWindow();
    mfc_pump_until_idle();
    ASSERT_GE(m_ts->sent_length, 8);
    EXPECT_EQ(std::string(m_ts->sent, 8), std::string("\x01\x54\x43\x15\x4C\x04\x0D\x0A", 8));
    EXPECT_TRUE(svy()->nak_sent());
    const int sent = m_ts->sent_length;
    event(10);
    EXPECT_EQ(m_ts->sent_length, sent) << "greeted once";
    // An empty frame is refused with -1. A frame with content returns 0 although nothing is sent,
    // so the result alone does not tell whether bytes went out; the unchanged length does.
    EXPECT_EQ(svy()->SendFrame("", false), -1);
    EXPECT_EQ(svy()->SendFrame("status", true), 0) << "no channel yet: nothing goes";
    EXPECT_EQ(m_ts->sent_length, sent);
    // The device name is cut to ten characters.
    svy()->SetExtDeviceName("DEVICE-NAME-TOO-LONG");
    EXPECT_EQ(std::u16string(GetExtDeviceName()), u"DEVICE-NAM");
    testkit::save_screenshot("tstab_external_device");
}

TEST_F(TsTabTest, ExternalTargetsBecomeTheStakeoutTarget) {
    SetStation(StationRecord{100.0, 200.0, 10.0, 1.5});
    SetProtocol(1);
    ASSERT_TRUE(start_on_tab());
    // Coordinates straight east of the station, 30 m away and 2 m up.
    EXPECT_EQ(svy()->StoreExtTarget(false, "001000000 002300000 000120000"), 0);
    StakeTarget target{};
    GetStakeTarget(&target);
    EXPECT_EQ(target.mode, 0);
    EXPECT_NEAR(target.angle, 90.0, 1e-9);
    EXPECT_NEAR(target.distance, 30.0, 1e-9);
    EXPECT_NEAR(target.height, 2.0, 1e-9);
    EXPECT_NEAR(target.y, 230.0, 1e-9);
    // By angle and distance: 90 degrees, 30 m, 2 m up.
    EXPECT_EQ(svy()->StoreExtObservation("000020000 00900000 000300000"), 0);
    GetStakeTarget(&target);
    EXPECT_EQ(target.mode, 1);
    EXPECT_NEAR(target.x, 100.0, 1e-3);
    EXPECT_NEAR(target.y, 230.0, 1e-3);
    EXPECT_NEAR(target.z, 12.0, 1e-3);
    // One sound for each of the two accepted targets.
    EXPECT_EQ(m_ts->sound_count, 2);
}

// The font handle still belongs to the window and must not be deleted here. A control with no font
// set returns null, which leaves the structure zeroed and the face name empty.
LOGFONT font_of(HWND window) {
    LOGFONT lf{};
    GetObject(reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

// The mode and function buttons take the dialog font's face in bold 14 pixels; the other
// controls the Gothic face. Requests for the set-up and stakeout menus open nothing: only their
// buttons do, and their pages colour the function buttons amber.
TEST_F(TsTabTest, ButtonFontsMenuRequestsAndMenuPageColours) {
    ASSERT_TRUE(start_on_tab());
    LOGFONT dialog{};
    svy()->GetFont()->GetLogFont(&dialog);
    for (int id : {kModeAvd, kModeXyz, kFunctionButton1, kFunctionButton4}) {
        SCOPED_TRACE(id);
        const LOGFONT button = font_of(item(id));
        EXPECT_EQ(std::u16string(button.lfFaceName), std::u16string(dialog.lfFaceName));
        EXPECT_EQ(button.lfHeight, 14);
        EXPECT_EQ(button.lfWeight, 800);
    }
    EXPECT_EQ(std::u16string(font_of(item(1044)).lfFaceName), u"ＭＳ ゴシック");

    for (int request : {218, 224}) {
        svy()->SendMessage(WM_TSPAGE, static_cast<WPARAM>(request), 0);
        mfc_pump_until_idle();
        EXPECT_EQ(svy()->current_sub_page(), nullptr) << request;
    }
    for (int button : {kFunctionButton1, kFunctionButton1 + 1}) { // "器設", "測設"
        SCOPED_TRACE(button);
        tap_item(button);
        CWnd* menu = svy()->current_sub_page();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsWindowVisible());
        // The menu page reuses the tab's function button ids, so they are looked up under the
        // page's own window; the tab's handle would find the buttons beneath.
        for (int id = kFunctionButton1; id <= kFunctionButton4; ++id)
            EXPECT_EQ(formkit::screen_test::button_look(::GetDlgItem(menu->m_hWnd, id), RGB(0, 0, 0)).face,
                      kTsTitleAmber)
                << id;
        testkit::tap(::GetDlgItem(menu->m_hWnd, kFunctionButton1)); // "終了"
        mfc_pump_until_idle();
        // A closed page may have its window destroyed or merely hidden, and either counts as
        // closed. It must be gone before the next pass taps the tab's second button.
        EXPECT_FALSE(::IsWindow(menu->m_hWnd) && menu->IsWindowVisible());
    }
}

} // namespace
} // namespace olza::tstab::test
