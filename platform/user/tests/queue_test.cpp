// Retrieval order, cross-thread SendMessage, nested loops, thread queues and the message wait.

#include "user_test.h"

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"

#include <atomic>
#include <thread>
#include <vector>

namespace olza::test {
namespace {

using QueueTest = UserTest;

// Everything at once: a timer due, a window to paint, a key typed, a message posted (after the
// key), a message sent from another thread and PostQuitMessage. They come out sent, posted (the
// WM_CHAR of the key is posted by TranslateMessage), input, quit, paint, timer.
TEST_F(QueueTest, RetrievalOrderIsSentPostedInputQuitPaintTimer) {
    clock_set_manual(true);
    HWND w = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    pump();
    SetTimer(w, 1, 100, nullptr);
    clock_advance(100);
    InvalidateRect(w, nullptr, TRUE);
    input_key_down('A');
    PostMessage(w, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    std::thread worker([&] { SendMessage(w, WM_USER + 2, 0, 0); });
    ASSERT_TRUE(eventually([] { return waiting_thread_count() > 0; }));
    MessageLog::get().clear();

    std::vector<UINT> taken;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        taken.push_back(m.message);
        if (m.message == WM_QUIT) {
            EXPECT_EQ(m.wParam, 3u);
            continue;
        }
        TranslateMessage(&m);
        dispatch(m);
    }
    worker.join();
    EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_CHAR, WM_QUIT, WM_PAINT, WM_TIMER}));
    static const Msg expected[] = {
        {WM_USER + 2, sent},
        {WM_USER + 1, posted},
        {WM_KEYDOWN, posted | wparam, 'A'},
        {WM_CHAR, posted | wparam, 'a'},
        {WM_PAINT, posted},
        {WM_ERASEBKGND, sent},
        {WM_TIMER, posted | wparam, 1},
        {},
    };
    ok_sequence(expected, "retrieval order");
}

// A worker that posts A, sends B, then posts C: B is handled first (sent before posted), then A
// and C in their order.
TEST_F(QueueTest, SentFromAWorkerOvertakesWhatItPostedBefore) {
    HWND w = make(WS_POPUP, RECT{0, 0, 10, 10});
    std::thread worker([&] {
        PostMessage(w, WM_USER + 1, 0, 0);
        SendMessage(w, WM_USER + 2, 0, 0);
        PostMessage(w, WM_USER + 3, 0, 0);
    });
    ASSERT_TRUE(eventually([] { return waiting_thread_count() > 0; }));
    MessageLog::get().clear();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        dispatch(m);
        if (m.message == WM_USER + 3)
            break;
    }
    worker.join();
    static const Msg expected[] = {
        {WM_USER + 2, sent},
        {WM_USER + 1, posted},
        {WM_USER + 3, posted},
        {},
    };
    ok_sequence(expected, "sent and posted from a worker");
}

// A message a handler posts to its own window runs after the handler has returned.
TEST_F(QueueTest, SelfPostedStepRunsAfterTheHandlerNeverNested) {
    HWND w = make(WS_POPUP, RECT{0, 0, 10, 10});
    int depth = 0;
    std::vector<std::pair<UINT, int>> seen;
    set_hook([&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m < WM_USER)
            return false;
        seen.push_back({m, depth});
        ++depth;
        if (m == WM_USER)
            PostMessage(hwnd, WM_USER + 1, 0, 0);
        --depth;
        return true;
    });
    PostMessage(w, WM_USER, 0, 0);
    pump();
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, int>>{{WM_USER, 0}, {WM_USER + 1, 0}}));
}

TEST_F(QueueTest, GetMessageReturnsZeroForQuitAfterPostedMessages) {
    PostQuitMessage(9);
    PostMessage(nullptr, WM_APP, 1, 2);
    MSG m;
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, FiltersSkipWhatTheyExclude) {
    HWND a = make(WS_POPUP, RECT{0, 0, 10, 10});
    HWND b = make(WS_POPUP, RECT{0, 0, 10, 10});
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(nullptr, WM_USER + 3, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 2, WM_USER + 9, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER + 1, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)); // PM_NOREMOVE left it
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    DestroyWindow(b);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetMessage(&m, b, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// A worker's SendMessage waits while the GUI thread sits in a plain wait, and is served as soon
// as the GUI thread runs a (nested) message loop.
TEST_F(QueueTest, CrossThreadSendIsServedInANestedLoopNotInAPlainWait) {
    HWND w = make(WS_POPUP, RECT{0, 0, 10, 10});
    std::atomic<int> served{0};
    std::atomic<LRESULT> answer{0};
    std::atomic<DWORD> served_on{0};
    HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    bool in_send_inside = false;
    bool nested_done = false;
    set_hook([&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_USER + 20) {
            served_on = GetCurrentThreadId();
            in_send_inside = InSendMessage() != FALSE;
            ++served;
            nested_done = true;
            PostMessage(hwnd, WM_NULL, 0, 0); // lets the nested GetMessage return
            r = 99;
            return true;
        }
        if (m == WM_USER + 10) {
            std::thread worker([&] { answer = SendMessage(hwnd, WM_USER + 20, 0, 0); });
            EXPECT_TRUE(eventually([] { return waiting_thread_count() > 0; }));
            // Not served by a plain wait, however long.
            EXPECT_EQ(WaitForSingleObject(never, 50), WAIT_TIMEOUT);
            EXPECT_EQ(served.load(), 0);
            MSG msg;
            while (!nested_done && GetMessage(&msg, nullptr, 0, 0))
                DispatchMessage(&msg);
            worker.join();
            r = 0;
            return true;
        }
        return false;
    });
    PostMessage(w, WM_USER + 10, 0, 0);
    pump();
    EXPECT_EQ(served.load(), 1);
    EXPECT_EQ(answer.load(), 99);
    EXPECT_EQ(served_on.load(), GetCurrentThreadId());
    EXPECT_TRUE(in_send_inside);
    EXPECT_FALSE(InSendMessage());
    CloseHandle(never);
}

TEST_F(QueueTest, SendToADestroyedWindowReturnsZeroAtOnce) {
    HWND w = make(WS_POPUP, RECT{0, 0, 10, 10});
    // Queued first, destroyed before it is served: the sender gets 0.
    std::atomic<LRESULT> answer{-1};
    std::thread sender([&] { answer = SendMessage(w, WM_USER, 0, 0); });
    ASSERT_TRUE(eventually([] { return waiting_thread_count() > 0; }));
    DestroyWindow(w);
    pump();
    sender.join();
    EXPECT_EQ(answer.load(), 0);
    // Already stale when sent.
    DWORD error = 0;
    std::thread([&] {
        SetLastError(0xdeadbeef);
        answer = SendMessage(w, WM_USER, 0, 0);
        error = GetLastError();
    }).join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// The windows of a thread that ends go with it; a sender waiting on one gets 0.
TEST_F(QueueTest, SendToAWindowOfAThreadThatEndsReturnsZero) {
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> w{nullptr};
    std::thread owner([&] {
        w = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
        WaitForSingleObject(go, INFINITE); // a plain wait: never serves the send
    });
    ASSERT_TRUE(eventually([&] { return w.load() != nullptr; }));
    std::atomic<LRESULT> answer{-1};
    std::thread sender([&] { answer = SendMessage(w.load(), WM_USER, 0, 0); });
    ASSERT_TRUE(eventually([] { return waiting_thread_count() >= 2; }));
    SetEvent(go);
    owner.join();
    sender.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_FALSE(IsWindow(w.load()));
    EXPECT_EQ(SendMessage(w.load(), WM_USER, 0, 0), 0);
    CloseHandle(go);
}

// Two threads sending to each other: each serves the other's send while it waits for its own.
TEST_F(QueueTest, MutualCrossThreadSendsDoNotDeadlock) {
    HWND mine = make(WS_POPUP, RECT{0, 0, 10, 10});
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        theirs = make(WS_POPUP, RECT{0, 0, 10, 10});
        MSG m;
        while (!stop && GetMessage(&m, nullptr, 0, 0))
            DispatchMessage(&m);
        DestroyWindow(theirs);
    });
    ASSERT_TRUE(eventually([&] { return theirs.load() != nullptr; }));
    set_hook([&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
        if (m != WM_USER)
            return false;
        if (hwnd == theirs.load())
            r = 10 * SendMessage(mine, WM_USER, wp + 1, 0); // back to the blocked sender
        else
            r = static_cast<LRESULT>(wp);
        return true;
    });
    EXPECT_EQ(SendMessage(theirs.load(), WM_USER, 4, 0), 50);
    stop = true;
    PostMessage(theirs.load(), WM_NULL, 0, 0);
    worker.join();
}

// A worker's PostMessage wakes the GUI thread waiting in GetMessage (the way workers hand work
// to the GUI thread, and how a shutdown command arrives).
TEST_F(QueueTest, PostFromAWorkerWakesGetMessage) {
    HWND w = make(WS_POPUP, RECT{0, 0, 10, 10});
    std::thread worker([&] {
        ASSERT_TRUE(eventually([] { return waiting_thread_count() > 0; }));
        PostMessage(w, WM_COMMAND, 0xE141, 0);
    });
    MSG m;
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    worker.join();
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(m.wParam, 0xE141u);
}

TEST_F(QueueTest, PostThreadMessageNeedsTheThreadsQueue) {
    std::atomic<DWORD> id{0};
    std::atomic<bool> made{false};
    HANDLE make_queue = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    MSG got{};
    std::thread worker([&] {
        id = GetCurrentThreadId();
        WaitForSingleObject(make_queue, INFINITE);
        MSG m;
        PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // the usual way to make one
        made = true;
        GetMessage(&got, nullptr, 0, 0);
    });
    ASSERT_TRUE(eventually([&] { return id.load() != 0; }));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(PostThreadMessage(id, WM_USER + 7, 1, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    SetEvent(make_queue);
    ASSERT_TRUE(eventually([&] { return made.load(); }));
    EXPECT_TRUE(PostThreadMessage(id, WM_USER + 7, 1, 2));
    worker.join();
    EXPECT_EQ(got.hwnd, nullptr);
    EXPECT_EQ(got.message, static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(got.lParam, 2);
    CloseHandle(make_queue);
}

TEST_F(QueueTest, MsgWaitForMultipleObjects) {
    HANDLE ev = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Nothing there.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 0, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    // A waiting message.
    PostMessage(nullptr, WM_APP, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 0, QS_PAINT), static_cast<DWORD>(WAIT_TIMEOUT));
    pump();
    // A signalled handle.
    SetEvent(ev);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    ResetEvent(ev);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, TRUE, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(ev);
}

// The wait serves a worker's send (which would deadlock a plain wait) and goes on waiting.
TEST_F(QueueTest, MsgWaitServesSentMessagesWhileWaiting) {
    HWND w = make(WS_POPUP, RECT{0, 0, 10, 10});
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    int served = 0;
    set_hook([&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER + 110)
            return false;
        ++served;
        r = 1;
        return true;
    });
    std::thread worker([&] {
        SendMessage(w, WM_USER + 110, 0, 0);
        SetEvent(done);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(served, 1);
    CloseHandle(done);
}

} // namespace
} // namespace olza::test
