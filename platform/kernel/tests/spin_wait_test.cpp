// The bounded watch before a sleep: it ends as soon as what it watches is done, and gives up
// after its limit when nothing comes.

#include "platform/kernel/spin_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(SpinWait, EndsWhenDoneOrGivesUpAtItsLimit) {
    if (std::thread::hardware_concurrency() <= 1)
        GTEST_SKIP() << "one processor: the watch only looks once";
    int polls = 0;
    EXPECT_TRUE(olza::spin_until([&] { return ++polls == 3; }, std::chrono::seconds(10)));
    EXPECT_EQ(polls, 3);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(olza::spin_until([] { return false; }, std::chrono::microseconds(200)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(200));

    // Set by another thread while this one watches (the limit only bounds a lost signal).
    std::atomic<bool> flag{false};
    std::thread setter([&] { flag.store(true, std::memory_order_release); });
    EXPECT_TRUE(
        olza::spin_until([&] { return flag.load(std::memory_order_acquire); }, std::chrono::seconds(60)));
    setter.join();
}

} // namespace
