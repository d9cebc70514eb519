// The message box: its buttons and results, Esc and the default button, its beep, its size and
// place, and the test hook that answers it.

#include "dialog_test.h"
#include "platform/testkit/build_paths.h"
#include "platform/user/screen_font.h"

#include <algorithm>
#include <filesystem>

namespace olza::test {
namespace {

// What a box looked like from another thread, before that thread pressed keys on it.
struct BoxView {
    // Stays false when the box never came up; the other fields then hold their defaults and say
    // nothing about a box.
    bool seen = false;
    std::vector<int> buttons; // ids, left to right
    bool icon = false;
    bool close_button = false;
    std::u16string text;
    LOGFONTW text_font{};
    RECT box{};
    RECT text_rect{};
    // In the order of the box's child windows, not sorted by position as `buttons` is.
    std::vector<RECT> button_rects;
    RECT caption_room{}; // where the caption draws its title
};

// Waits on a thread of its own for the box with `caption` to be the active window, reads it,
// then presses `keys` (into the input stream, where the box's loop takes them).
class BoxProbe {
public:
    // Starts waiting at once, so the probe has to be built before the call to MessageBox, which
    // blocks the test's thread until a key ends the box.
    BoxProbe(std::u16string caption, std::vector<BYTE> keys)
        : m_thread([this, caption = std::move(caption), keys = std::move(keys)] { run(caption, keys); }) {}
    ~BoxProbe() { join(); }
    // `view` may be read only after this, as the thread writes it without a lock. The joinable
    // check lets the destructor call it again after a test already has.
    void join() {
        if (m_thread.joinable())
            m_thread.join();
    }
    BoxView view;

private:
    void run(const std::u16string& caption, const std::vector<BYTE>& keys) {
        HWND box = nullptr;
        // Matches by caption, so that another foreground window is not taken for the box. The
        // buffer holds 63 characters and the terminator; a longer caption would be cut off and
        // never match.
        bool up = wait_for([&] {
            box = GetForegroundWindow();
            char16_t text[64] = {};
            return box && GetWindowText(box, text, 64) > 0 && caption == text;
        });
        // No keys are pressed without a box. If one is open after all, the test's Watchdog ends
        // its loop with WM_QUIT.
        if (!up)
            return;
        view.seen = true;
        GetWindowRect(box, &view.box);
        view.caption_room = caption_title_room(box);
        view.close_button = (GetWindowLong(box, GWL_STYLE) & WS_SYSMENU) != 0;
        // Pairs of left edge and id: sorting them puts the ids in order from left to right,
        // whatever order the children have.
        std::vector<std::pair<LONG, int>> found;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char16_t cls[16] = {};
            GetClassName(c, cls, 16);
            RECT r{};
            GetWindowRect(c, &r);
            DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
            if (std::u16string(cls) == WC_BUTTON) {
                found.emplace_back(r.left, GetDlgCtrlID(c));
                view.button_rects.push_back(r);
            } else if ((style & SS_TYPEMASK) == SS_ICON) {
                view.icon = true;
            } else {
                // A child that is neither a button nor an icon counts as the text.
                char16_t text[256] = {};
                GetWindowText(c, text, 256);
                view.text = text;
                view.text_rect = r;
                auto font = reinterpret_cast<HFONT>(SendMessage(c, WM_GETFONT, 0, 0));
                GetObject(font, sizeof view.text_font, &view.text_font);
            }
        }
        std::sort(found.begin(), found.end());
        for (auto& [x, id] : found)
            view.buttons.push_back(id);
        // Comes last because a key may close the box, and with it the windows read above.
        for (BYTE k : keys) {
            input_key_down(k);
            input_key_up(k);
        }
    }
    // Declared after `view`, so that `view` is already built when the constructor starts the
    // thread that writes to it.
    std::thread m_thread;
};

class MessageBoxTest : public DialogTest {};

TEST_F(MessageBoxTest, ButtonsResultsEscAndTheDefault) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<BYTE> keys;
        int result;
        std::vector<int> buttons;
        bool close_button;
    };
    // Esc answers only where there is a Cancel button or OK stands alone, and the close button
    // goes with it. For Yes and No the Esc is therefore ignored, Tab moves from Yes to No, and
    // Enter gives IDNO. MB_DEFBUTTON3 with two buttons falls back to the first, IDYES.
    const Case cases[] = {
        {"OK alone, Enter", MB_OK, {VK_RETURN}, IDOK, {IDOK}, true},
        {"OK alone answers Esc with OK", MB_OK, {VK_ESCAPE}, IDOK, {IDOK}, true},
        {"OK and Cancel, Esc", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL, {IDOK, IDCANCEL}, true},
        {"OK and Cancel, the second default",
         MB_OKCANCEL | MB_DEFBUTTON2,
         {VK_RETURN},
         IDCANCEL,
         {IDOK, IDCANCEL},
         true},
        {"Yes and No stay open on Esc", MB_YESNO, {VK_ESCAPE, VK_TAB, VK_RETURN}, IDNO, {IDYES, IDNO}, false},
        {"Yes, No, Cancel with the second default",
         MB_YESNOCANCEL | MB_DEFBUTTON2,
         {VK_RETURN},
         IDNO,
         {IDYES, IDNO, IDCANCEL},
         true},
        {"Yes, No, Cancel with the third default",
         MB_YESNOCANCEL | MB_DEFBUTTON3,
         {VK_RETURN},
         IDCANCEL,
         {IDYES, IDNO, IDCANCEL},
         true},
        {"Abort, Retry, Ignore: Esc does nothing, arrows move",
         MB_ABORTRETRYIGNORE,
         {VK_ESCAPE, VK_RIGHT, VK_RETURN},
         IDRETRY,
         {IDABORT, IDRETRY, IDIGNORE},
         false},
        {"Retry and Cancel, Esc", MB_RETRYCANCEL, {VK_ESCAPE}, IDCANCEL, {IDRETRY, IDCANCEL}, true},
        {"a default past the last button is the first",
         MB_YESNO | MB_DEFBUTTON3,
         {VK_RETURN},
         IDYES,
         {IDYES, IDNO},
         false},
        {"an unknown set shows OK", 7, {VK_RETURN}, IDOK, {IDOK}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog guard;
        BoxProbe probe(u"Box", c.keys);
        // Runs the box's loop on this thread while the probe reads the box and presses the keys
        // from its own.
        int result = MessageBox(m_parent, u"点を記録しますか?", u"Box", c.type);
        probe.join();
        ASSERT_FALSE(guard.fired());
        ASSERT_TRUE(probe.view.seen);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(probe.view.buttons, c.buttons);
        EXPECT_EQ(probe.view.close_button, c.close_button);
        EXPECT_EQ(probe.view.text, u"点を記録しますか?");
        // The box disables its owner while it is up and must enable it again on every way out.
        EXPECT_TRUE(IsWindowEnabled(m_parent));
    }
}

TEST_F(MessageBoxTest, BeepAndIconByType) {
    struct Case {
        UINT type;
        int beep;
    };
    // The expected beep is the icon part of the type without the button set: MB_YESNO |
    // MB_ICONHAND is 0x14 and beeps as 0x10. A type without an icon still beeps, as 0.
    const Case cases[] = {{MB_OK, 0},
                          {MB_YESNO | MB_ICONHAND, 0x10},
                          {MB_ICONQUESTION, 0x20},
                          {MB_OKCANCEL | MB_ICONEXCLAMATION, 0x30},
                          {MB_ICONASTERISK, 0x40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case expects exactly one sound, so those of the case before have to go.
        sound_log_clear();
        Watchdog guard;
        BoxProbe probe(u"Beep", {VK_RETURN});
        MessageBox(m_parent, u"text", u"Beep", c.type);
        probe.join();
        std::vector<SoundEvent> sounds = sound_log();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].kind, SoundEvent::Kind::MessageBeep);
        EXPECT_EQ(sounds[0].number, c.beep);
        EXPECT_EQ(probe.view.icon, c.beep != 0);
    }
}

TEST_F(MessageBoxTest, SizedToItsTextAndCentredOverItsOwner) {
    Watchdog guard;
    BoxProbe small(u"Size", {VK_RETURN});
    MessageBox(m_parent, u"OK?", u"Size", MB_OK);
    small.join();
    // There is no space to break at, so the text can wrap only between characters.
    const std::u16string long_text(60, u'測');
    BoxProbe large(u"Size", {VK_RETURN});
    MessageBox(m_parent, long_text.c_str(), u"Size", MB_YESNO | MB_ICONEXCLAMATION);
    large.join();
    ASSERT_TRUE(small.view.seen && large.view.seen);
    const RECT& b = large.view.box;
    EXPECT_GT(b.right - b.left, small.view.box.right - small.view.box.left);
    EXPECT_LE(b.right - b.left, 480) << "wrapped to the screen";
    EXPECT_GE(b.left, 0);
    // The expected centre is (240, 320). One pixel of tolerance allows for the halving of odd
    // sums.
    EXPECT_LE(std::abs((b.left + b.right) / 2 - 240), 1) << "centred over the owner";
    EXPECT_LE(std::abs((b.top + b.bottom) / 2 - 320), 1);
    // The text is wrapped onto several lines and fits its static; nothing leaves the box.
    EXPECT_GT(large.view.text_rect.bottom - large.view.text_rect.top, 2 * 12);
    for (const RECT& r : large.view.button_rects) {
        EXPECT_GE(r.top, large.view.text_rect.bottom);
        EXPECT_LE(r.right, b.right);
        EXPECT_LE(r.bottom, b.bottom);
    }
    // Checked before the buttons are indexed; the next line then makes sure that the two do not
    // overlap.
    ASSERT_EQ(large.view.button_rects.size(), 2u);
    EXPECT_LE(large.view.button_rects[0].right, large.view.button_rects[1].left);
}

// A box whose text and buttons are narrower than its caption's title is as wide as the title
// needs: a program's start that failed names its error number whole.
TEST_F(MessageBoxTest, WideEnoughForItsCaption) {
    const std::u16string caption = u"プログラム起動 (126)";
    // An icon and a second button each change the width the content needs, so the caption is tried
    // with either and with neither.
    for (UINT type : {UINT{MB_OK | MB_ICONHAND}, UINT{MB_OK}, UINT{MB_OKCANCEL}}) {
        SCOPED_TRACE(type);
        Watchdog guard;
        BoxProbe probe(caption, {VK_RETURN});
        MessageBox(m_parent, u"ageing.dll", caption.c_str(), type);
        probe.join();
        ASSERT_TRUE(probe.view.seen);
        // Compares the room left for the title, not the box's width, part of which the frame and
        // the close button take up.
        EXPECT_GE(probe.view.caption_room.right - probe.view.caption_room.left, caption_title_width(caption));
        EXPECT_LE(probe.view.box.right - probe.view.box.left, 480);
    }
}

// The box is drawn as the screens are: its text at the screen's dialog font, its buttons at
// least as large as theirs.
TEST_F(MessageBoxTest, DrawnAtTheScreensScale) {
    const DialogBaseUnits units = font_base_units(screen_dialog_font());
    // Vertical dialog units are eighths of the base height: 14 units come to 42 pixels when that
    // height is 24.
    const RECT least = map_dialog_rect(RECT{0, 0, 38, kTemplateButtonUnits}, units);
    ASSERT_EQ(least.bottom, 42) << "14 units at 184 DPI";
    Watchdog guard;
    BoxProbe probe(u"確認", {VK_ESCAPE});
    MessageBox(m_parent, u"水平角を[ 7-35-41]に設定します。\nよろしいですか？", u"確認",
               MB_YESNOCANCEL | MB_ICONQUESTION);
    probe.join();
    ASSERT_TRUE(probe.view.seen);
    // A negative lfHeight is the character height without internal leading. Points become pixels
    // by 184 / 72, so a 9 point font, for example, would give -23.
    EXPECT_EQ(probe.view.text_font.lfHeight, -MulDiv(kScreenFontPoints, 184, 72));
    EXPECT_EQ(std::u16string(probe.view.text_font.lfFaceName), kScreenFontFace);
    ASSERT_EQ(probe.view.button_rects.size(), 3u);
    for (const RECT& r : probe.view.button_rects) {
        EXPECT_GE(r.bottom - r.top, least.bottom);
        EXPECT_GE(r.right - r.left, least.right);
        EXPECT_GE(r.left, probe.view.box.left);
        EXPECT_LE(r.right, probe.view.box.right);
    }
    EXPECT_LE(probe.view.box.right - probe.view.box.left, 480);
}

// A picture of a box for people, taken from a thread timer that fires inside the box's loop
// when another thread moves the clock.
TEST_F(MessageBoxTest, ScreenshotOfABox) {
    // Static because the timer procedure is a plain function pointer, so its lambda cannot
    // capture. It is set again below for when the test runs more than once in a process.
    static bool saved = false;
    saved = false;
    // A timer without a window: its procedure is called when the box's own loop dispatches
    // WM_TIMER, and so on the test's thread with the box on screen. It kills the timer first to
    // run only once.
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        std::filesystem::path dir =
            std::filesystem::path(olza::testkit::bin_dir()).parent_path() / "screenshots";
        std::filesystem::create_directories(dir);
        saved = screen_save_png((dir / "message_box.png").string());
        // Pressed after the picture is taken. Enter chooses the second button, the default here,
        // which gives the IDNO expected below.
        input_key_down(VK_RETURN);
        input_key_up(VK_RETURN);
    });
    // The test's thread is held in MessageBox, so another one has to move the clock. It waits for
    // the box first, then advances by the timer's full 10 ms.
    std::thread clock_hand([] {
        wait_for([] {
            HWND box = GetForegroundWindow();
            char16_t caption[8] = {};
            return box && GetWindowText(box, caption, 8) > 0 && std::u16string(caption) == u"削除";
        });
        clock_advance(10);
    });
    Watchdog guard;
    EXPECT_EQ(MessageBox(m_parent, u"選択した点を削除します。よろしいですか?", u"削除",
                         MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
    clock_hand.join();
    EXPECT_TRUE(saved);
}

TEST_F(MessageBoxTest, TheHookAnswersWithoutShowing) {
    std::vector<MessageBoxRequest> asked;
    // A result other than 0 becomes MessageBox's own result and no box is opened, so the owner is
    // still the active window afterwards.
    message_box_set_hook([&](const MessageBoxRequest& r) {
        asked.push_back(r);
        return IDNO;
    });
    sound_log_clear();
    EXPECT_EQ(MessageBox(m_parent, u"削除しますか?", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].owner, m_parent);
    EXPECT_EQ(asked[0].text, u"削除しますか?");
    // The call passed a null caption; the hook already sees the default title that takes its
    // place.
    EXPECT_EQ(asked[0].caption, u"エラー");
    EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(sound_log().size(), 1u) << "the box still beeps";
    EXPECT_EQ(GetActiveWindow(), m_parent);
    // A hook that answers 0 lets the box show.
    message_box_set_hook([](const MessageBoxRequest&) { return 0; });
    Watchdog guard;
    BoxProbe probe(u"エラー", {VK_RETURN});
    EXPECT_EQ(MessageBox(nullptr, u"x", nullptr, MB_OKCANCEL), IDOK);
    probe.join();
    EXPECT_TRUE(probe.view.seen);
}

} // namespace
} // namespace olza::test
