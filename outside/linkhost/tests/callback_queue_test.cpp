// The callback threads' count of work not yet delivered, which tests on the manual clock wait
// on before each step: it holds from the post until the callback has returned, also while the
// threads are held as a busy machine would leave them.

#include "outside/linkhost/callback_queue.h"
#include "outside/linkhost/linkhost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace linkhost {
namespace {

// Whether `done` comes to hold within a time-out that only a broken run reaches.
bool becomes(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

bool becomes_idle() {
    return becomes([] { return !callbacks_pending(); });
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

// A hold far longer than the test, ended by hand once the thread is seen held with the work; and
// a hold that ends by itself, not before its time.
TEST(CallbackQueue, HeldWorkStaysPendingUntilTheHoldEnds) {
    CallbackQueue queue;
    struct HoldEnd { // before the queue's end, which runs what is held
        ~HoldEnd() { hold_callbacks(0); }
    } hold_end;
    ASSERT_TRUE(becomes_idle());
    std::atomic<bool> ran{false};
    hold_callbacks(3600 * 1000);
    queue.post([&ran] { ran = true; });
    ASSERT_TRUE(becomes([] { return callbacks_held() == 1; }));
    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(callbacks_pending());
    hold_callbacks(0);
    queue.drain();
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(callbacks_held(), 0);
    EXPECT_TRUE(becomes_idle());

    ran = false;
    const auto held_from = std::chrono::steady_clock::now(); // before the hold's own start
    hold_callbacks(300);
    queue.post([&ran] { ran = true; });
    queue.drain();
    EXPECT_TRUE(ran.load());
    EXPECT_GE(std::chrono::steady_clock::now() - held_from, std::chrono::milliseconds(300));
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

// Events and messages reach the caller on the server's one callback thread, in the order they
// were posted: from several posting threads at once, and one at a time, each post made either
// at once (the idle thread still watching for work) or once it is asleep past its watch, so that
// the post has to wake it.
TEST(CallbackQueue, RunsEverythingOnOneThreadInPostingOrder) {
    CallbackQueue queue;
    std::mutex lock;
    std::vector<std::thread::id> ran_on;
    std::vector<std::pair<int, int>> ran; // (poster, sequence)
    constexpr int k_posters = 4;
    constexpr int k_each = 500;
    auto post = [&](int poster, int sequence) {
        queue.post([&, poster, sequence] {
            std::lock_guard g(lock);
            ran_on.push_back(std::this_thread::get_id());
            ran.emplace_back(poster, sequence);
        });
    };
    std::vector<std::thread> posters;
    for (int p = 0; p < k_posters; ++p)
        posters.emplace_back([&, p] {
            for (int i = 0; i < k_each; ++i)
                post(p, i);
        });
    for (auto& t : posters)
        t.join();
    // One at a time: each waits until the one before has run.
    for (int i = 0; i < 200; ++i) {
        std::promise<void> done;
        queue.post([&done] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready) << i;
        if (i % 2) {
            ASSERT_TRUE(becomes([] { return callback_threads_asleep() == 1; })) << i;
        }
        post(k_posters, i);
    }
    queue.drain();
    std::lock_guard g(lock);
    ASSERT_EQ(ran.size(), size_t{k_posters * k_each + 200});
    for (const auto& id : ran_on) {
        EXPECT_EQ(id, ran_on.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
    std::vector<int> next(k_posters + 1, 0);
    for (const auto& [poster, sequence] : ran)
        EXPECT_EQ(sequence, next[poster]++) << "poster " << poster;
}

// A layer that waits for room while the queue is full goes on once the callbacks have made room,
// or gives up when it is stopped (its link layer disabled meanwhile); nothing queued is lost.
TEST(CallbackQueue, WaitForRoomEndsWithRoomOrStop) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "room made");
        std::atomic<int> ran{0};
        CallbackQueue queue;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        queue.post([&ran, released] {
            released.wait();
            ++ran;
        });
        queue.post([&ran] { ++ran; }, CallbackQueue::k_room); // full from here
        std::stop_source source;
        std::promise<bool> result;
        std::thread layer([&] { result.set_value(queue.wait_for_room(source.get_token())); });
        EXPECT_TRUE(becomes([] { return layers_held_back() == 1; }));
        if (stop)
            source.request_stop();
        else
            release.set_value();
        std::future<bool> waited = result.get_future();
        ASSERT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(waited.get(), !stop);
        layer.join();
        EXPECT_EQ(layers_held_back(), 0);
        if (stop)
            release.set_value();
        queue.drain();
        EXPECT_EQ(ran.load(), 2);
        EXPECT_GE(take_callbacks_peak(), CallbackQueue::k_room);
    }
}

// Only the callback thread empties the queue: a callback that asks for room must not wait for
// itself.
TEST(CallbackQueue, TheCallbackThreadNeverWaitsForRoom) {
    CallbackQueue queue;
    std::promise<bool> result;
    std::promise<void> full;
    std::shared_future<void> is_full = full.get_future().share();
    queue.post([&, is_full] {
        is_full.wait();
        std::stop_source never;
        result.set_value(queue.wait_for_room(never.get_token()));
    });
    queue.post([] {}, CallbackQueue::k_room);
    full.set_value();
    std::future<bool> waited = result.get_future();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(waited.get());
    queue.drain();
}

} // namespace
} // namespace linkhost
