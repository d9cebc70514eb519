// The frame: the ten dialogs made once, the self-events that pass control between them and the
// notification target after each, the GNSS link's window by sub-command, the notifications
// forwarded (none while the prompt or the widths are up), the host's events and the close.

#include "plugins/satplot/tests/satplot_fixture.h"

#include "plugins/satplot/base_record.h"
#include "plugins/satplot/coord_routines.h"
#include "plugins/satplot/observe_dialog.h"

#include "common/records/table_records.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "platform/device/sound.h"
#include "platform/mfc/win_app.h"
#include "platform/screen/script.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/menu.h"
#include "platform/user/menu_testing.h"

#include <algorithm>
#include <sstream>

namespace olza::satplot::testing {
namespace {

// Adds nothing to the base fixture. The unnamed namespaces reopened further down belong to the
// same translation unit, so the tests there still find this type.
class FrameTest : public SatplotTest {};

// Kept apart from 0, which is a real target value meaning that no dialog receives notifications;
// -1 says the event must leave the earlier target alone.
constexpr int kUnchanged = -1;

struct EventCase {
    int code;
    int shown;  // the dialog the event shows
    int target; // the notification target after it; kUnchanged or 0 for none
};

// Several codes lead to one dialog: 14 and 16 to the observation panel, 20 and 21 to the local
// points, and 22, 30 and 31 to the prompt, which leaves no target just as the widths do.
constexpr EventCase kEvents[] = {
    {0, IDD_GS_LOCAL_CS, kUnchanged},
    {10, IDD_GS_VRS_SETUP, IDD_GS_VRS_SETUP},
    {11, IDD_GS_KNOWN_POINT, IDD_GS_KNOWN_POINT},
    {12, IDD_GS_BASE_SETUP, IDD_GS_BASE_SETUP},
    {13, IDD_GS_RTK_SETUP, IDD_GS_RTK_SETUP},
    {14, IDD_GS_OBSERVE, IDD_GS_OBSERVE},
    {16, IDD_GS_OBSERVE, IDD_GS_OBSERVE},
    {20, IDD_GS_LOCAL_POINTS, kUnchanged},
    {21, IDD_GS_LOCAL_POINTS, kUnchanged},
    {22, IDD_GS_POINT_PROMPT, 0},
    {30, IDD_GS_POINT_PROMPT, 0},
    {31, IDD_GS_POINT_PROMPT, 0},
    {32, IDD_GS_LINE_WIDTH, 0},
};

TEST_F(FrameTest, EachSelfEventShowsItsDialogAndSetsTheTarget) {
    Start(3);
    for (const EventCase& c : kEvents) {
        SCOPED_TRACE(c.code);
        // Without this, a row marked kUnchanged would be compared with whatever the row before it
        // left. After it the target is the RTK set-up, so code 20 must end with that same value.
        Event(13); // a known target before the event
        // Hides the nine dialogs below the panel, so that a visible one can only come from the
        // event under test. Code 13 needs this most, since the line above has just shown its
        // dialog. The loop relies on the dialog ids being consecutive.
        for (int id = IDD_GS_LOCAL_CS; id <= IDD_GS_LINE_WIDTH; ++id)
            ShowWindow(Dialog(id), SW_HIDE);
        Event(c.code);
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_EQ(Target(), c.target == kUnchanged ? IDD_GS_RTK_SETUP : c.target);
    }
}

TEST_F(FrameTest, OtherCodesChangeNothing) {
    Start(3);
    ASSERT_TRUE(Shown(IDD_GS_RTK_SETUP));
    // A code the frame doesn't handle must neither move the target nor hide or show a dialog, so
    // the RTK set-up opened by the start stays the one visible screen below the panel.
    for (int code : {kCadEventTsButton, 99, 6001}) {
        Event(code);
        EXPECT_EQ(Target(), IDD_GS_RTK_SETUP);
        for (int id = IDD_GS_LOCAL_CS; id <= IDD_GS_LINE_WIDTH; ++id)
            EXPECT_EQ(Shown(id), id == IDD_GS_RTK_SETUP) << code << " " << id;
    }
}

struct StartCase {
    int subCommand;
    int windowMode;
    int firstScreen;
};

TEST_F(FrameTest, EachSubCommandOpensTheLinkInItsModeAndItsFirstScreen) {
    constexpr StartCase kStarts[] = {{1, 3, IDD_GS_VRS_SETUP},
                                     {2, 0, IDD_GS_BASE_SETUP},
                                     {3, 2, IDD_GS_RTK_SETUP},
                                     {4, 4, IDD_GS_RTK_SETUP}};
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.subCommand);
        // The log adds up over calls, so it starts empty for each sub-command; otherwise the
        // second pass would find two inits and two window modes.
        link = LinkLog{};
        Start(c.subCommand);
        EXPECT_EQ(link.inits, 1);
        // Comparing the whole list checks the number of openings as well as the mode: sub-command
        // 3 must give exactly {2}, one opening in mode 2.
        EXPECT_EQ(link.windowModes, std::vector<int>{c.windowMode});
        EXPECT_TRUE(Shown(IDD_GS_PANEL));
        EXPECT_TRUE(Shown(c.firstScreen));
        EXPECT_EQ(Target(), c.firstScreen);
        // No observation has begun on these set-up screens, so the close brings up no message box
        // and no answer is queued for it.
        EXPECT_EQ(FrameClose(), 0);
        EXPECT_EQ(link.destroys, 1);
        EXPECT_EQ(link.finis, 1);
        EXPECT_EQ(Dialog(IDD_GS_PANEL), nullptr);
    }
}

TEST_F(FrameTest, TheLocalSystemNeedsNoLinkWindow) {
    Start(0);
    EXPECT_EQ(Host().events, std::vector<int>{0});
    EXPECT_TRUE(Shown(IDD_GS_LOCAL_CS));
    EXPECT_FALSE(Shown(IDD_GS_PANEL));
    // The link is still initialised, as the next check shows, and must therefore still be finished
    // at the end; only its window is left out.
    EXPECT_TRUE(link.windowModes.empty());
    EXPECT_EQ(link.inits, 1);
    EXPECT_EQ(text_of(Dialog(IDD_GS_LOCAL_CS)), u"GPS任意座標系設定");
    testkit::save_screenshot("satplot_local_cs_start");
    // Nothing here calls FrameClose: Esc alone must tell the host to close, destroy the dialogs
    // and finish the link.
    Post(IDD_GS_LOCAL_CS, IDCANCEL); // Esc ends the command
    EXPECT_EQ(Host().closes, 1);
    EXPECT_EQ(Dialog(IDD_GS_LOCAL_CS), nullptr);
    EXPECT_EQ(link.finis, 1);
}

TEST_F(FrameTest, EveryDialogIsMadeOnceWithItsCaptionAndHidden) {
    // Calls the entry point directly so that the event it posts is still in the queue. At this
    // moment the dialogs exist but no screen has been chosen, which is the state the loop below
    // checks.
    ASSERT_EQ(FrameMain(host, 1, 0), 0); // before the posted event
    const std::pair<int, const char16_t*> kCaptions[] = {{IDD_GS_LOCAL_CS, u"GPS任意座標系設定"},
                                                         {IDD_GS_LOCAL_POINTS, u"GPS任意座標系設定"},
                                                         {IDD_GS_POINT_PROMPT, u"点を指示してください。"},
                                                         {IDD_GS_VRS_SETUP, u"VRS観測"},
                                                         {IDD_GS_KNOWN_POINT, u"既知点情報"},
                                                         {IDD_GS_BASE_SETUP, u"RTK基準局設置"},
                                                         {IDD_GS_RTK_SETUP, u"RTK/DGPS観測"},
                                                         {IDD_GS_OBSERVE, u"VRS/RTK/DGPS観測"},
                                                         {IDD_GS_LINE_WIDTH, u"測線幅を指示してください。"}};
    for (const auto& [id, caption] : kCaptions) {
        ASSERT_NE(Dialog(id), nullptr) << id;
        EXPECT_EQ(text_of(Dialog(id)), caption);
        EXPECT_FALSE(IsWindowVisible(Dialog(id)));
        EXPECT_EQ(GetParent(Dialog(id)), Dialog(IDD_GS_PANEL)) << id;
    }
    EXPECT_EQ(GetParent(Dialog(IDD_GS_PANEL)), host);
    // A window handle kept across two changes of screen: if event 13 made the dialog anew instead
    // of showing it, the handle would differ.
    const HWND before = Dialog(IDD_GS_RTK_SETUP);
    // Delivers the opening event left waiting since FrameMain, before the events below change the
    // screen.
    pump();
    Event(10);
    Event(13);
    EXPECT_EQ(Dialog(IDD_GS_RTK_SETUP), before); // shown again, never made again
}

// Records every GNSS notification a dialog receives.
std::vector<WPARAM>& Received() {
    // One list serves the whole process and outlives a test, so a test must clear it before it
    // installs Recording.
    static std::vector<WPARAM> r;
    return r;
}
// Holds the procedure that Recording replaced. A window procedure is a plain function and can't
// capture anything, so the value has to live where the function can reach it. It must be set
// before Recording gets a message to pass on.
WNDPROC& Original() {
    static WNDPROC p = nullptr;
    return p;
}
LRESULT CALLBACK Recording(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_GPSNOTIFY) {
        Received().push_back(wp);
        // An arbitrary non-zero answer. When the sender gets 7 back from the panel, the
        // notification has reached the dialog and the dialog's result has been handed back.
        return 7;
    }
    // The saved value may be a handle instead of a plain address, so it has to go through
    // CallWindowProc and not be called directly.
    return CallWindowProc(Original(), w, m, wp, lp);
}

TEST_F(FrameTest, NotificationsGoToTheTargetAndNoneWhilePromptOrWidthsAreUp) {
    Start(3);
    const HWND rtk = Dialog(IDD_GS_RTK_SETUP);
    Received().clear();
    // Subclasses the target dialog; SetWindowLongPtr returns the procedure it replaces. This
    // happens on the window's own thread, so no message can reach Recording before Original is
    // filled in.
    Original() =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(rtk, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recording)));
    const HWND panel = Dialog(IDD_GS_PANEL);
    EXPECT_EQ(SendMessage(panel, WM_GPSNOTIFY, 2, 0), 7);
    EXPECT_EQ(SendMessage(panel, WM_GPSNOTIFY, 101, 0), 7);
    // Notification 101 does two things: the frame notes the call as up and still forwards the code
    // to the target.
    EXPECT_EQ(plugin().callUp, 1);
    EXPECT_EQ(Received(), (std::vector<WPARAM>{2, 101}));

    for (int code : {30, 32}) {
        Event(code);
        EXPECT_EQ(SendMessage(panel, WM_GPSNOTIFY, 12, 0), 0) << code;
        // Makes the RTK set-up the target again, so that the next code is also tried from a state
        // in which notifications do get through.
        Event(13);
    }
    Event(31);
    // The answer is 0 and not 7, because no dialog was asked. The frame still handles the code
    // itself: 103 clears the call flag that 101 set.
    EXPECT_EQ(SendMessage(panel, WM_GPSNOTIFY, 103, 0), 0);
    EXPECT_EQ(plugin().callUp, 0); // tracked all the same
    // The list is unchanged since the first two sends: neither the two 12s nor the 103 arrived.
    EXPECT_EQ(Received(), (std::vector<WPARAM>{2, 101}));
    // Puts the dialog's own procedure back, so that its destruction at the end of the test doesn't
    // pass through Recording.
    SetWindowLongPtr(rtk, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original()));
}

TEST_F(FrameTest, ObservationStartsAndTheGpsButtonHidesAndShowsThePanel) {
    Start(3);
    Tap(IDD_GS_RTK_SETUP, IDC_GS_START);
    EXPECT_FALSE(Shown(IDD_GS_RTK_SETUP));
    ASSERT_TRUE(Shown(IDD_GS_OBSERVE));
    EXPECT_EQ(plugin().observing, 1);
    // The value sent to the host differs in its last digit: 0x30003 once observation is on and
    // 0x30002 after it has ended, as the end of this test shows.
    EXPECT_EQ(Host().buttons, std::vector<LPARAM>{0x30003});
    EXPECT_EQ(link.modes, (std::vector<std::pair<int, int>>{{2, 0}}));
    testkit::save_screenshot("satplot_observe_panel");

    // Drops the pauses logged while observation started, so the pair checked below belongs to the
    // hide button alone.
    link.pauses.clear();
    Tap(IDD_GS_OBSERVE, IDC_GS_HIDE); // its own "_": a command, so a registration under way stops
    EXPECT_FALSE(Shown(IDD_GS_OBSERVE));
    EXPECT_EQ(link.recOffs, 1);
    // The link is paused and then released again; a list ending in 1 would mean it was left
    // paused.
    EXPECT_EQ(link.pauses, (std::vector<int>{1, 0}));
    // Hiding the panel doesn't end the observation, so the button brings back the same panel,
    // still the target, and doesn't start again from the set-up.
    Event(kCadEventGpsButton); // the host's GPS button
    EXPECT_TRUE(Shown(IDD_GS_OBSERVE));
    EXPECT_EQ(Target(), IDD_GS_OBSERVE);

    Post(IDD_GS_OBSERVE, IDCANCEL); // Esc: back to the set-up
    EXPECT_EQ(plugin().observing, 0);
    EXPECT_TRUE(Shown(IDD_GS_RTK_SETUP));
    EXPECT_EQ(Host().buttons, (std::vector<LPARAM>{0x30003, 0x30002}));
    // Looks at the last entry because the list still holds the {2, 0} from the start; ending the
    // observation sends {0, 0}.
    EXPECT_EQ(link.modes.back(), std::make_pair(0, 0));
}

TEST_F(FrameTest, ClosingWhileObservingTellsTheEndOnce) {
    Start(1);
    Event(14);
    int boxes = 0;
    Box seen;
    // Registered before the close because FrameClose doesn't return until the box is answered. The
    // texts are read inside the handler, as the box is gone afterwards, and OK is posted so that
    // the box's own message loop takes it.
    testkit::on_next_modal([&](HWND box) {
        ++boxes;
        seen.text = text_of(GetDlgItem(box, IDC_TMB_TEXT));
        seen.caption = text_of(box);
        PostMessage(box, WM_COMMAND, IDC_TMB_OK, 0);
    });
    EXPECT_EQ(FrameClose(), 0);
    pump();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(seen.text, u"GPS観測を終了しました。");
    EXPECT_EQ(seen.caption, u"確認");
    EXPECT_EQ(link.destroys, 1);
}

TEST_F(FrameTest, ReshowShowsOnlyWhatWasVisibleAndEnableCoversAllTen) {
    Start(2);
    ASSERT_TRUE(Shown(IDD_GS_BASE_SETUP));
    // Hides the one visible screen first: a reshow that brought back the current screen, and not
    // just what was visible, would fail the loop below.
    ShowWindow(Dialog(IDD_GS_BASE_SETUP), SW_HIDE);
    Event(kCadEventReshow);
    EXPECT_TRUE(Shown(IDD_GS_PANEL));
    for (int id = IDD_GS_LOCAL_CS; id <= IDD_GS_LINE_WIDTH; ++id)
        EXPECT_FALSE(Shown(id)) << id;

    FrameEnable(FALSE);
    // Starts at the panel, unlike the loops above, and so covers ten windows. IsWindowEnabled
    // reads each window's own state, so disabling the panel alone would not be enough.
    for (int id = IDD_GS_PANEL; id <= IDD_GS_LINE_WIDTH; ++id)
        EXPECT_FALSE(IsWindowEnabled(Dialog(id))) << id;
    FrameEnable(TRUE);
    for (int id = IDD_GS_PANEL; id <= IDD_GS_LINE_WIDTH; ++id)
        EXPECT_TRUE(IsWindowEnabled(Dialog(id))) << id;
}

TEST_F(FrameTest, ABaseCommandWithoutAStoredPointStillOpensItsScreen) {
    Start(2);
    // A kind of -1 marks that no base point is stored. The command must still open its screen,
    // where a point can be set.
    EXPECT_EQ(plugin().base.kind, -1);
    EXPECT_TRUE(Shown(IDD_GS_BASE_SETUP));
    testkit::save_screenshot("satplot_base_setup");
}

} // namespace
} // namespace olza::satplot::testing

namespace olza::satplot::testing {
namespace {

TEST_F(FrameTest, CancellingTheLinePromptWithPointsMissingOffersToSwitchTheLineOff) {
    Start(3);
    Event(14);
    JknPutSokusenSW(1);
    // Zero for both ends means that neither point of the line has been chosen, so event 31 asks
    // for the start point first.
    JknPutSokusenAB(0, 0);
    Event(31);
    ASSERT_TRUE(Shown(IDD_GS_POINT_PROMPT));
    EXPECT_EQ(text_of(Dialog(IDD_GS_POINT_PROMPT)), u"測線の始点を指示してください。");
    Box seen;
    // Queued before the message is posted, since the box is modal and must find its answer
    // waiting.
    answer_box(IDC_TMB_OC_CANCEL, &seen);
    Post(IDD_GS_POINT_PROMPT, IDCANCEL);
    EXPECT_EQ(seen.text, u"測線機能をＯＦＦにします。よろしいですか？");
    EXPECT_EQ(seen.caption, u"確認");
    EXPECT_TRUE(Shown(IDD_GS_POINT_PROMPT)); // Cancel keeps the prompt
    EXPECT_EQ(JknGetSokusenSW(), 1);
    // The second round gives the other answer. OK switches the line off and returns to the
    // observation panel, where Cancel above changed neither the switch nor the screen.
    answer_box(IDC_TMB_OC_OK);
    Post(IDD_GS_POINT_PROMPT, IDCANCEL);
    EXPECT_EQ(JknGetSokusenSW(), 0);
    EXPECT_FALSE(Shown(IDD_GS_POINT_PROMPT));
    EXPECT_TRUE(Shown(IDD_GS_OBSERVE)); // self-event 16
    EXPECT_EQ(Target(), IDD_GS_OBSERVE);
}

TEST_F(FrameTest, TheWidthsAreStoredAndEmptyIsZero) {
    Start(3);
    JknPutSokusenLR(1.5, 2.25);
    Event(32);
    ASSERT_TRUE(Shown(IDD_GS_LINE_WIDTH));
    EXPECT_EQ(text_of(Item(IDD_GS_LINE_WIDTH, IDC_GS_LEFT)), u"1.50");
    EXPECT_EQ(text_of(Item(IDD_GS_LINE_WIDTH, IDC_GS_RIGHT)), u"2.25");
    testkit::save_screenshot("satplot_line_width");
    SetWindowText(Item(IDD_GS_LINE_WIDTH, IDC_GS_RIGHT), u"");
    Post(IDD_GS_LINE_WIDTH, IDOK);
    // Starting values that differ from the expected ones: if the call left them untouched, left
    // would be 0 instead of 1.5 and right -1 instead of 0.
    double left = 0, right = -1;
    JknGetSokusenLR(&left, &right);
    // An exact comparison is fine here, because 1.5 has an exact binary form and comes back
    // unchanged from the text "1.50".
    EXPECT_EQ(left, 1.5);
    EXPECT_EQ(right, 0.0);
    EXPECT_TRUE(Shown(IDD_GS_OBSERVE));
}

} // namespace
} // namespace olza::satplot::testing

namespace olza::satplot::testing {
namespace {

TEST_F(FrameTest, ObservationStartsWithItsCaptionAndTheMenuOfCommandAndRadio) {
    struct Case {
        int subCommand, rtkRadio, vrsRadio, dgpsProtocol, dgpsTel;
        const char16_t* caption;
        int menu;
    };
    // Each command reads its own setting. VRS takes the VRS radio: 1 and 3 give menu 1, 2 gives
    // menu 2. RTK takes the RTK radio: 3 gives menu 3, 0 gives menu 4. DGPS gives menu 5 with
    // protocol 1, and otherwise goes by the telephone flag: 1 gives menu 3, 0 gives menu 4.
    const Case kCases[] = {
        {1, 0, 1, 0, 0, u"VRS観測(1点目)", 1},  {1, 0, 3, 0, 0, u"VRS観測(1点目)", 1},
        {1, 0, 2, 0, 0, u"VRS観測(1点目)", 2},  {3, 3, 0, 0, 0, u"RTK観測(1点目)", 3},
        {3, 0, 1, 0, 0, u"RTK観測(1点目)", 4},  {4, 1, 1, 1, 1, u"DGPS観測(1点目)", 5},
        {4, 0, 0, 0, 1, u"DGPS観測(1点目)", 3}, {4, 1, 0, 0, 0, u"DGPS観測(1点目)", 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.subCommand << " " << c.menu);
        SetGpsRadio(0, c.rtkRadio);
        SetGpsRadio(1, c.vrsRadio);
        SetDgpsProtcal(c.dgpsProtocol);
        SetDgpsRadioJkn(1, 9600, 0, c.dgpsTel, 0);
        link = LinkLog{};
        Start(c.subCommand);
        Event(14);
        ASSERT_TRUE(Shown(IDD_GS_OBSERVE));
        EXPECT_EQ(text_of(Dialog(IDD_GS_OBSERVE)), c.caption);
        // FrameDialog returns a base type, so the cast is needed to reach FunctionMenu. It gives
        // null for a dialog of another class, and the assertion then stops the test before the
        // pointer is used.
        auto* panel = dynamic_cast<GpsObsDialog*>(FrameDialog(IDD_GS_OBSERVE));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->FunctionMenu(), c.menu);
        EXPECT_EQ(link.modes, (std::vector<std::pair<int, int>>{{2, 0}}));
        // The VRS method is sent to the receiver for sub-command 1 and must not be sent for RTK or
        // DGPS.
        EXPECT_EQ(link.vrsModes.size(), c.subCommand == 1 ? 1u : 0u);
        EXPECT_EQ(text_of(Item(IDD_GS_OBSERVE, IDC_GS_KNOWN)), u"");
        // Closing while observing brings up the end message, which would hold the test up without
        // an answer in the queue.
        answer_box(IDC_TMB_OK);
        FrameClose();
        // Drops an answer that no box used, so that it can't answer a box of the next case.
        testkit::forget_pending_answers();
    }
}

TEST_F(FrameTest, VrsOnTheKnownPointPlacesTheReferencePointThere) {
    SetAppJkn(records::kTableProgram, u"HeiVrsMode", u"1");
    SaveBase(1, {2, 1000.0, -2000.0, 20.0});
    Start(1);
    Event(14);
    ASSERT_EQ(link.vrsModes.size(), 1u);
    // The expected position goes through the same conversion as the frame's, so this checks that
    // the stored point is converted and sent, not the figures of the conversion. The leading 2.0
    // below is the method for a known point.
    const KnownPoint r = BaseForReceiver({0, 9}, {2, 1000.0, -2000.0, 20.0});
    EXPECT_EQ(link.vrsModes[0], (std::array<double, 4>{2.0, r.first, r.second, r.height}));

    // The stored base point is not removed, so the changed setting alone must make the second run
    // send method 1 with zeros for the position.
    SetAppJkn(records::kTableProgram, u"HeiVrsMode", u"0");
    answer_box(IDC_TMB_OK);
    FrameClose();
    link.vrsModes.clear();
    Start(1);
    Event(14);
    EXPECT_EQ(link.vrsModes, (std::vector<std::array<double, 4>>{{1.0, 0.0, 0.0, 0.0}}));
}

} // namespace
} // namespace olza::satplot::testing

namespace olza::satplot::testing {
namespace {

// The panel's function menu as it opens: its items and which are greyed or checked.
struct MenuSeen {
    std::vector<std::u16string> items;
    std::vector<UINT> greyed, checked;
};

// `inLast`: the item is in the last submenu ("測線設定").
MenuSeen OpenMenu(int button, const char16_t* choose = nullptr, bool inLast = false) {
    MenuSeen seen;
    // Must be registered before the tap, because the menu runs its own loop and the tap doesn't
    // get past it until an item is chosen or the menu closes. The greyed and checked items are
    // collected before the choice, so they show the state before it takes effect.
    testkit::on_next_menu([&](HMENU menu) {
        seen.items = testkit::menu_texts(menu);
        // Goes through the command ids in order, so both lists come out in id order and not in
        // menu order. Looking up by command also finds items inside the submenus.
        for (UINT id = ID_GS_PHONE_BOOK; id <= ID_GS_TRACK_SOUND; ++id) {
            const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
            // GetMenuState returns all bits set for an id the menu doesn't have; without this test
            // such an id would count as both greyed and checked.
            if (state == 0xFFFFFFFF)
                continue;
            if (state & MF_GRAYED)
                seen.greyed.push_back(id);
            if (state & MF_CHECKED)
                seen.checked.push_back(id);
        }
        if (choose != nullptr)
            testkit::choose_menu_item(inLast ? GetSubMenu(menu, GetMenuItemCount(menu) - 1) : menu, choose);
        else
            testkit::close_menu();
    });
    testkit::tap(GetDlgItem(FrameDialog(IDD_GS_OBSERVE)->GetSafeHwnd(), button));
    pump();
    return seen;
}

TEST_F(FrameTest, TheFunctionMenusByRadioWithUndoGreyedBeforeAPointIsStored) {
    const std::vector<std::u16string> kFull{u"登録条件", u"-", u"ＵＮＤＯ", u"-", u"基準点移動", u"-",
                                            u"再初期化", u"-", u"電話",     u"-", u"測線設定"};
    struct Case {
        int subCommand, radio;
        std::vector<std::u16string> items;
    };
    const Case kCases[] = {
        {1, 1, kFull},
        {1, 0, {u"登録条件", u"-", u"ＵＮＤＯ", u"-", u"基準点移動", u"-", u"再初期化", u"-", u"測線設定"}},
        {3, 3, {u"登録条件", u"-", u"ＵＮＤＯ", u"-", u"再初期化", u"-", u"電話", u"-", u"測線設定"}},
        {3, 0, {u"登録条件", u"-", u"ＵＮＤＯ", u"-", u"再初期化", u"-", u"測線設定"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.subCommand << " " << c.radio);
        SetGpsRadio(0, c.radio);
        SetGpsRadio(1, c.radio);
        // With no receiver connected, re-initialising is greyed in all four cases, and with radio
        // 1 the two telephone items are greyed as well.
        link.connected = 0;
        Start(c.subCommand);
        Event(14);
        const MenuSeen seen = OpenMenu(IDC_GS_FUNCTIONS);
        EXPECT_EQ(seen.items, c.items);
        // Built in id order to match OpenMenu. For {1, 1} it becomes call, hang up, undo, restart.
        // For {3, 3} the two telephone ids are put in and then taken out again, leaving undo and
        // restart, the same as for the two cases with radio 0.
        std::vector<UINT> greyed{ID_GS_UNDO, ID_GS_RESTART};
        if (c.items == kFull || c.radio == 3)
            greyed.insert(greyed.begin(), {ID_GS_CALL, ID_GS_HANG_UP});
        if (c.radio == 3) // a caster is reached without the receiver
            greyed.erase(greyed.begin(), greyed.begin() + 2);
        EXPECT_EQ(seen.greyed, greyed);
        // Opening the menu counts as a command and stops a registration under way, even though
        // nothing was chosen.
        EXPECT_EQ(link.recOffs, 1);
        answer_box(IDC_TMB_OK);
        FrameClose();
        testkit::forget_pending_answers();
        link = LinkLog{};
    }
}

TEST_F(FrameTest, AuxiliaryMenuFlipsConnectLinesAndTrackingSound) {
    Start(3);
    Event(14);
    JknPutKessen(0);
    MenuSeen seen = OpenMenu(IDC_GS_AUX, u"追跡音");
    EXPECT_EQ(seen.items, (std::vector<std::u16string>{u"結線", u"追跡音"}));
    EXPECT_EQ(seen.checked, std::vector<UINT>{ID_GS_TRACK_SOUND}); // on by default
    WCHAR text[16]{};
    GetAppJkn(99999, u"TuisekiSound", text);
    EXPECT_EQ(std::u16string(text), u"0");
    seen = OpenMenu(IDC_GS_AUX, u"結線");
    // Taken as the second menu opened: the sound was already switched off by the first choice and
    // the connecting lines were not yet on, so nothing is checked.
    EXPECT_TRUE(seen.checked.empty());
    EXPECT_EQ(JknGetKessen(), 1);
    seen = OpenMenu(IDC_GS_FUNCTIONS, u"再初期化");
    EXPECT_EQ(link.restarts, std::vector<int>{1});
    // This item sits in the last submenu, hence the third argument. Choosing it has the same
    // effect as self-event 32: the widths replace the panel and no target is left.
    seen = OpenMenu(IDC_GS_FUNCTIONS, u"測線幅の設定", true);
    EXPECT_TRUE(Shown(IDD_GS_LINE_WIDTH));
    EXPECT_FALSE(Shown(IDD_GS_OBSERVE));
    EXPECT_EQ(Target(), 0);
}

} // namespace
} // namespace olza::satplot::testing

namespace olza::satplot::testing {
namespace {

// A script chooses an item of the panel's 機能 menu with ENTER as a surveyor does, though the
// panel is a screen without a loop of its own whose pretranslation, in the program's loop, takes
// ENTER as a move to its next field: the menu's loop takes the key first.
TEST_F(FrameTest, ScriptEnterChoosesAnItemOfTheFunctionMenu) {
    Start(3);
    Event(14);
    ASSERT_TRUE(Shown(IDD_GS_OBSERVE));
    link.pauses.clear();
    ScriptOptions options;
    // Gives the script the program's own pretranslation. Without it nothing would compete for
    // ENTER, and the test would pass without proving that the menu gets the key first.
    options.pretranslate = [](MSG* m) { return AfxPreTranslateMessage(m) != FALSE; };
    // No arrow key comes before ENTER, so it takes the first item of the menu, 登録条件.
    std::istringstream script("tap-id 1052\nkey ENTER\n");
    const ScriptResult result = run_script(script, options);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(link.recParams, 1) << "登録条件 was chosen and its screen closed";
    EXPECT_EQ(menu_tracked(), nullptr);
}

// "基準点移動" by the VRS method and the network: greyed on the known point and with a server
// that computes the reference point itself; else chosen, it asks the receiver to move the point.
TEST_F(FrameTest, MovingTheReferencePointFollowsTheMethodAndTheServer) {
    struct Case {
        const char* what;
        const char16_t* vrsMode;
        int server;
        bool greyed;
    };
    const Case kCases[] = {
        {"virtual reference point", u"0", 0, false},
        {"on the known point", u"1", 0, true},
        {"the server's own", u"0", 1, true},
    };
    SaveBase(1, {2, 1000.0, -2000.0, 20.0});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SetAppJkn(records::kTableProgram, u"HeiVrsMode", c.vrsMode);
        SetVrsServer(c.server);
        link.vrsMoves = 0;
        Start(1);
        Event(14);
        const MenuSeen seen = OpenMenu(IDC_GS_FUNCTIONS, c.greyed ? nullptr : u"基準点移動");
        // Counts this one id instead of comparing the whole list, because other items, such as
        // undo before a point is stored, may be greyed too.
        EXPECT_EQ(std::count(seen.greyed.begin(), seen.greyed.end(), UINT{ID_GS_MOVE_BASE}),
                  c.greyed ? 1 : 0);
        EXPECT_EQ(link.vrsMoves, c.greyed ? 0 : 1);
        answer_box(IDC_TMB_OK);
        FrameClose();
        testkit::forget_pending_answers();
    }
    // The last case leaves the server setting at 1, so it is put back to 0 here.
    SetVrsServer(0);
}

TEST_F(FrameTest, RegistrationConditionsFromThePanelReloadTheLinkWhateverTheAnswer) {
    Start(3);
    Event(14);
    bool shown = false;
    testkit::on_next_modal([&](HWND conditions) {
        shown = true;
        PostMessage(conditions, WM_COMMAND, IDCANCEL, 0);
    });
    OpenMenu(IDC_GS_FUNCTIONS, u"登録条件");
    EXPECT_TRUE(shown);
    // The screen was cancelled, yet the link's registration settings are reloaded once.
    EXPECT_EQ(link.recParams, 1);
    // Each pause is followed by its release and the list ends in 0, so cancelling doesn't leave
    // the link paused.
    EXPECT_EQ(link.pauses, (std::vector<int>{1, 0, 1, 0}));
}

} // namespace
} // namespace olza::satplot::testing

namespace olza::satplot::testing {
namespace {

TEST_F(FrameTest, ATwentyVertexTrackStartsAgainAndEveryPositionSounds) {
    Start(3);
    Event(14);
    auto* panel = dynamic_cast<GpsObsDialog*>(FrameDialog(IDD_GS_OBSERVE));
    ASSERT_NE(panel, nullptr);
    sound_log_clear();
    for (int i = 0; i < 25; ++i) {
        Notify(12);
        link.lat += 0.00001; // about 1.1 m north each time
        // The first twenty positions give 1 to 20 vertices. The twenty-first, i = 20, gives 20 -
        // 18 = 2: the new track starts with two vertices, not one. The last, i = 24, gives 6.
        const int expected = i < 20 ? i + 1 : i - 18;
        ASSERT_EQ(panel->TrackCount(), expected) << i;
    }
    // One sound for each of the 25 positions, including the one at which the track starts again.
    EXPECT_EQ(sound_log().size(), 25u); // the tracking sound, on by default
}

} // namespace
} // namespace olza::satplot::testing

namespace olza::satplot::testing {
namespace {

TEST_F(FrameTest, ThePanelCallsFromItsMenuAndALostLinkFreesIt) {
    SetGpsRadio(0, 1);
    Start(3);
    Event(14);
    // Position 6 is the telephone submenu, as separators count too: 登録条件 0, ＵＮＤＯ 2, 再初期化 4, 電話 6.
    // A change in the order of the RTK menu moves it.
    testkit::on_next_menu([](HMENU menu) { testkit::choose_menu_item(GetSubMenu(menu, 6), u"通話接続"); });
    Tap(IDD_GS_OBSERVE, IDC_GS_FUNCTIONS);
    EXPECT_EQ(link.dialups, 1);
    EXPECT_FALSE(IsWindowEnabled(Dialog(IDD_GS_OBSERVE)));
    // The host is blocked along with the panel while the call is being made, so a call that never
    // reports back would leave both unusable.
    EXPECT_FALSE(IsWindowEnabled(host));
    // Notification 1 stands in for the missing result and must enable both windows again.
    Notify(1); // the result will never come
    EXPECT_TRUE(IsWindowEnabled(Dialog(IDD_GS_OBSERVE)));
    EXPECT_TRUE(IsWindowEnabled(host));
    // Shows that the freed panel still works: the next notification reaches it and switches
    // registration on.
    Notify(322);
    EXPECT_EQ(link.recOns, 1);
}

} // namespace
} // namespace olza::satplot::testing
