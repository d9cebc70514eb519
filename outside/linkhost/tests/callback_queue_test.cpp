// The callback threads' count of work not yet delivered, which tests on the manual clock wait
// on before each step: it holds from the post until the callback has returned.

#include "outside/linkhost/callback_queue.h"
#include "outside/linkhost/linkhost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace linkhost {
namespace {

bool becomes_idle() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (callbacks_pending() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !callbacks_pending();
}

TEST(CallbackQueue, WorkIsPendingUntilItsCallbackHasReturned) {
    CallbackQueue queue;
    ASSERT_TRUE(becomes_idle());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> running;
    queue.post([&running, released] {
        running.set_value();
        released.wait();
    });
    queue.post([] {}); // queued behind the running one
    running.get_future().wait();
    EXPECT_TRUE(callbacks_pending()) << "a callback still running";
    release.set_value();
    queue.drain();
    EXPECT_TRUE(becomes_idle());
}

TEST(CallbackQueue, WorkLeftAtTheEndIsRunAndCounted) {
    std::atomic<int> ran{0};
    {
        CallbackQueue queue;
        // The first item holds the thread until all twenty are queued, so that the end of the
        // queue really finds work left.
        std::promise<void> all_queued;
        std::shared_future<void> queued = all_queued.get_future().share();
        queue.post([&ran, queued] {
            queued.wait();
            ++ran;
        });
        for (int i = 1; i < 20; ++i)
            queue.post([&ran] { ++ran; });
        EXPECT_TRUE(callbacks_pending());
        all_queued.set_value();
    }
    EXPECT_EQ(ran.load(), 20);
    EXPECT_FALSE(callbacks_pending());
}

} // namespace
} // namespace linkhost
