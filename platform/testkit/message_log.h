#pragma once
// Message-sequence checks (target olza_testkit_message_log): windows of the
// logging class record every message they get ({window, message, sent/posted/parent, wParam,
// lParam}); an expectation is a table ended by {}; a mismatch prints both columns.

#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace olza::test {

enum MsgFlags : unsigned {
    sent = 0x01,
    posted = 0x02,
    parent = 0x04,   // logged by a window marked as a parent
    wparam = 0x08,   // compare wParam
    lparam = 0x10,   // compare lParam
    optional = 0x20, // may be missing
};

struct Msg {
    UINT message = 0;
    unsigned flags = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
};

struct Logged {
    HWND hwnd = nullptr;
    UINT message = 0;
    unsigned flags = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
};

std::string message_name(UINT message);

class MessageLog {
public:
    static MessageLog& get();

    void add(const Logged& entry) { m_entries.push_back(entry); }
    void clear() { m_entries.clear(); }
    const std::vector<Logged>& entries() const { return m_entries; }
    // Entries of `hwnd` only go in with their window marked; none marked means every window.
    void only(std::initializer_list<HWND> windows) { m_only = windows; }
    void mark_parent(HWND hwnd) { m_parents.insert(hwnd); }
    bool is_parent(HWND hwnd) const { return m_parents.count(hwnd) != 0; }
    bool wanted(HWND hwnd, UINT message) const;
    // Messages nobody wants to list (hit tests, text queries) stay out unless asked for.
    void ignore(std::set<UINT> messages) { m_ignored = std::move(messages); }
    void reset();

    // Compares the log with the table and clears the log.
    ::testing::AssertionResult matches(const Msg* expected, const char* context);

private:
    std::vector<Logged> m_entries;
    std::set<HWND> m_only;
    std::set<HWND> m_parents;
    std::set<UINT> m_ignored;
};

#define ok_sequence(expected, context) EXPECT_TRUE(::olza::test::MessageLog::get().matches(expected, context))

// The procedure of the logging classes: logs, then calls the test's hook if one is set, else
// DefWindowProc.
LRESULT log_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void set_hook(Hook hook);

// Class names registered once per process: "LogWindow" (CS_DBLCLKS, white background),
// "LogPlain" (no double taps, no background brush).
extern const char16_t* const kLogClass;
extern const char16_t* const kPlainClass;
void register_test_classes();

// DispatchMessage, marking the message as posted in the log.
LRESULT dispatch(const MSG& m);
// Dispatches everything queued now, marking each dispatched message as posted in the log.
size_t pump();

} // namespace olza::test
