/*
 * Records the messages that windows of two test classes receive and compares them with a table.
 * log_proc, the procedure of both classes, adds an entry to the one process-wide MessageLog and
 * then lets the hook or DefWindowProc answer. Whether an entry says posted or sent comes from a
 * per-thread flag that dispatch raises and log_proc lowers, so a test has to run its queue through
 * dispatch or pump. The classes have to be registered before windows of them are created.
 */
#include "platform/testkit/message_log.h"

#include <iomanip>
#include <mutex>
#include <sstream>

namespace olza::test {
namespace {

thread_local bool t_dispatching = false;
Hook g_hook;

struct Name {
    UINT message;
    const char* name;
};

constexpr Name kNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETREDRAW, "WM_SETREDRAW"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {WM_HOTKEY, "WM_HOTKEY"},
};

std::string describe(UINT message, unsigned flags, WPARAM wp, LPARAM lp) {
    std::ostringstream s;
    s << message_name(message);
    s << ((flags & sent) ? " sent" : "") << ((flags & posted) ? " posted" : "")
      << ((flags & parent) ? " parent" : "");
    s << std::hex << " wp=" << wp << " lp=" << lp;
    return s.str();
}

} // namespace

const char16_t* const kLogClass = u"LogWindow";
const char16_t* const kPlainClass = u"LogPlain";

std::string message_name(UINT message) {
    for (const Name& n : kNames)
        if (n.message == message)
            return n.name;
    // A message the table does not name prints with at least four hex digits: 0x401 becomes
    // 0x0401.
    std::ostringstream s;
    s << "0x" << std::hex << std::setw(4) << std::setfill('0') << message;
    return s.str();
}

MessageLog& MessageLog::get() {
    static MessageLog log;
    return log;
}

bool MessageLog::wanted(HWND hwnd, UINT message) const {
    if (m_ignored.count(message))
        return false;
    return m_only.empty() || m_only.count(hwnd) != 0;
}

void MessageLog::reset() {
    m_entries.clear();
    m_only.clear();
    m_parents.clear();
    // Until the first reset nothing is ignored, since the set starts empty. The hook given to
    // set_hook stays in place.
    m_ignored = {WM_NCHITTEST, WM_GETTEXT, WM_GETTEXTLENGTH};
}

::testing::AssertionResult MessageLog::matches(const Msg* expected, const char* context) {
    std::vector<Logged> actual = std::move(m_entries);
    m_entries.clear();
    size_t a = 0;
    bool ok = true;
    const Msg* e = expected;
    for (; e->message != 0 && ok; ++e) {
        const unsigned kind = sent | posted | parent;
        // The walk never steps back, so an optional row takes an entry it fits even if a later row
        // needs it: with one WM_SIZE in the log, an optional WM_SIZE row followed by a required
        // one fails. The sent, posted and parent bits must be equal, so a row that names neither
        // sent nor posted does not fit an entry of log_proc.
        bool same = a < actual.size() && actual[a].message == e->message &&
                    (actual[a].flags & kind) == (e->flags & kind) &&
                    (!(e->flags & wparam) || actual[a].wp == e->wp) &&
                    (!(e->flags & lparam) || actual[a].lp == e->lp);
        if (same)
            ++a;
        else if (!(e->flags & optional))
            ok = false;
    }
    // Entries left over after the last row fail the check too.
    if (ok && a == actual.size())
        return ::testing::AssertionSuccess();
    std::vector<std::string> left;
    for (const Msg* p = expected; p->message != 0; ++p)
        left.push_back(describe(p->message, p->flags, p->wp, p->lp) +
                       ((p->flags & optional) ? " (optional)" : ""));
    std::ostringstream text;
    text << context << ": message sequence differs\n";
    text << "  " << std::left << std::setw(58) << "expected"
         << "actual\n";
    for (size_t i = 0; i < std::max(left.size(), actual.size()); ++i) {
        std::string right =
            i < actual.size() ? describe(actual[i].message, actual[i].flags, actual[i].wp, actual[i].lp) : "";
        text << "  " << std::setw(58) << (i < left.size() ? left[i] : "") << right << "\n";
    }
    auto failure = ::testing::AssertionFailure();
    failure << text.str();
    return failure;
}

void set_hook(Hook hook) {
    g_hook = std::move(hook);
}

LRESULT log_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    // Lowering the flag at once makes the mark hold for one message: what this window sends itself
    // while handling a posted message arrives here with the flag down and is logged as sent.
    bool was_posted = std::exchange(t_dispatching, false);
    MessageLog& log = MessageLog::get();
    if (log.wanted(hwnd, message)) {
        unsigned flags = was_posted ? posted : sent;
        if (log.is_parent(hwnd))
            flags |= parent;
        // Logged before the hook or DefWindowProc runs, so messages that these send in turn come
        // after it in the log.
        log.add(Logged{hwnd, message, flags, wp, lp});
    }
    LRESULT result = 0;
    if (g_hook && g_hook(hwnd, message, wp, lp, result))
        return result;
    return DefWindowProc(hwnd, message, wp, lp);
}

void register_test_classes() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = log_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = kLogClass;
        wc.cbWndExtra = 12;
        RegisterClass(&wc);
        wc.style = 0;
        wc.hbrBackground = nullptr;
        wc.lpszClassName = kPlainClass;
        wc.cbWndExtra = 0;
        RegisterClass(&wc);
    });
}

LRESULT dispatch(const MSG& m) {
    t_dispatching = true;
    LRESULT r = DispatchMessage(&m);
    // Lowered here as well, for a message that no logging window took; otherwise the next one sent
    // to such a window would be logged as posted.
    t_dispatching = false;
    return r;
}

size_t pump() {
    size_t n = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PeekMessage has taken WM_QUIT off the queue, so it is posted again for an outer loop
            // to find. It is not counted.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        dispatch(m);
        // Stops after 100001 messages, so that a window that keeps posting to itself cannot hold
        // the test forever.
        if (++n > 100000)
            break;
    }
    return n;
}

} // namespace olza::test
