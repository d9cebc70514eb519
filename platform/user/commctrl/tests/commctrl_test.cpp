/*
 * Creates the parent and buddy windows the control tests run against, and turns the messages they
 * receive into lines of text. SetUp registers both classes, resets the shared log and answer, then
 * creates the parent; controls made later are its children. Their WM_NOTIFY and scroll messages
 * reach parent_proc, which appends a line to s_log and, for WM_NOTIFY, returns what s_answer says.
 * A test acts on a control, then calls take to pump the queue and compare the lines. Log and
 * answer are static because the window procedures have no fixture pointer.
 */
#include "commctrl_test.h"

#include "platform/core/errors.h"

namespace olza::test {

std::function<LRESULT(const NMHDR&)> CommctrlTest::s_answer;
Log CommctrlTest::s_log;

namespace {

const char16_t* const kParentClass = u"CommctrlTestParent";
const char16_t* const kBuddyClass = u"CommctrlTestBuddy";

const char* code_name(UINT code) {
    switch (code) {
    case TCN_SELCHANGING:
        return "TCN_SELCHANGING";
    case TCN_SELCHANGE:
        return "TCN_SELCHANGE";
    case UDN_DELTAPOS:
        return "UDN_DELTAPOS";
    default:
        return "?";
    }
}

// TB_* codes; 4 and 8 are also the up-down's SB_THUMBPOSITION and SB_ENDSCROLL.
const char* scroll_name(WORD code) {
    // The scroll code itself is the index, so the order of the names matters: code 5 gives
    // "THUMBTRACK". WORD is unsigned, so the upper bound is the only check needed.
    static const char* const names[] = {"LINEUP",     "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                                        "THUMBTRACK", "TOP",      "BOTTOM", "ENDTRACK"};
    return code < 9 ? names[code] : "?";
}

LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
        std::string line = std::string(code_name(header.code)) + " id=" + std::to_string(header.idFrom);
        if (header.code == UDN_DELTAPOS) {
            const auto& nm = *reinterpret_cast<const NMUPDOWN*>(lparam);
            line += " pos=" + std::to_string(nm.iPos) + " delta=" + std::to_string(nm.iDelta);
        } else {
            // The selection is read while the notification is being handled: TCN_SELCHANGING
            // therefore logs the old tab and TCN_SELCHANGE the new one.
            line += " cur=" + std::to_string(SendMessage(header.hwndFrom, TCM_GETCURSEL, 0, 0));
        }
        // Logged before s_answer runs, so a refused change still leaves its line.
        CommctrlTest::s_log.push_back(line);
        return CommctrlTest::s_answer ? CommctrlTest::s_answer(header) : 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        CommctrlTest::s_log.push_back(std::string(message == WM_HSCROLL ? "hscroll " : "vscroll ") +
                                      scroll_name(LOWORD(wparam)) + " " + std::to_string(HIWORD(wparam)));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

LRESULT buddy_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SETTEXT)
        CommctrlTest::s_log.push_back("settext " + utf8(reinterpret_cast<const char16_t*>(lparam)));
    return DefWindowProc(hwnd, message, wparam, lparam);
}

void register_once(const char16_t* name, WNDPROC proc) {
    WNDCLASS existing{};
    // A class outlives the windows of one test, and registering the same name twice fails, so
    // later tests reuse the first registration.
    if (GetClassInfo(nullptr, name, &existing))
        return;
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0);
}

} // namespace

std::string utf8(const std::u16string& text) {
    std::string out;
    // Works per UTF-16 unit: a character outside ASCII becomes '?', and a surrogate pair becomes
    // two.
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void CommctrlTest::SetUp() {
    ScreenTest::SetUp();
    register_once(kParentClass, parent_proc);
    register_once(kBuddyClass, buddy_proc);
    s_log.clear();
    s_answer = nullptr;
    m_parent = CreateWindowEx(0, kParentClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    testkit::pump();
}

void CommctrlTest::TearDown() {
    // A test may already have destroyed the parent itself.
    if (IsWindow(m_parent))
        DestroyWindow(m_parent);
    s_answer = nullptr;
    ScreenTest::TearDown();
}

HWND CommctrlTest::make(const char16_t* cls, DWORD style, int x, int y, int w, int h, int id) {
    // For a child window the menu argument carries the control id, which comes back as idFrom in
    // WM_NOTIFY.
    HWND hwnd = CreateWindowEx(0, cls, u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

HWND CommctrlTest::make_buddy(int x, int y, int w, int h, int id) {
    return make(kBuddyClass, 0, x, y, w, h, id);
}

Log CommctrlTest::take() {
    // Pumping first lets queued input and its notifications reach the log before it is handed
    // over.
    testkit::pump();
    Log out;
    out.swap(s_log);
    return out;
}

POINT CommctrlTest::screen_point(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

void CommctrlTest::tap_client(HWND hwnd, int x, int y) {
    POINT p = screen_point(hwnd, x, y);
    testkit::tap_at(p.x, p.y);
}

COLORREF CommctrlTest::pixel(HWND hwnd, int x, int y) {
    // Pending paints must run first, or the pixel would show the state before the last change.
    testkit::pump();
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

} // namespace olza::test
