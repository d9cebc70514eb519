/*
 * Keeps one periodic callback per thread and tells the message waits when to run it and how long
 * they may block before it is due again.
 */
#include "platform/user/wait_service.h"

#include "platform/kernel/clock.h"

#include <algorithm>
#include <chrono>

namespace olza {
namespace {

struct WaitService {
    std::function<void()> service;
    std::chrono::milliseconds period{33};
    std::chrono::steady_clock::time_point last{};
    bool running = false;
};

thread_local WaitService t_service;

} // namespace

void set_wait_service(std::function<void()> service, DWORD period_ms) {
    t_service.service = std::move(service);
    t_service.period = std::chrono::milliseconds(std::max<DWORD>(period_ms, 1));
    // Back to the clock's epoch, so the new service is normally due at once.
    t_service.last = {};
}

namespace user {

bool wait_service_due() {
    const WaitService& s = t_service;
    return s.service && !s.running && std::chrono::steady_clock::now() - s.last >= s.period;
}

void run_wait_service() {
    WaitService& s = t_service;
    if (!s.service || s.running)
        return;
    s.last = std::chrono::steady_clock::now();
    // Stops the service from being started again from inside itself.
    s.running = true;
    // A copy: the service may remove itself.
    std::function<void()> service = s.service;
    service();
    s.running = false;
}

std::optional<uint64_t> wait_service_slice(std::optional<uint64_t> deadline_ms) {
    WaitService& s = t_service;
    if (!s.service || s.running || clock_is_manual())
        return deadline_ms;
    const auto left = s.period - (std::chrono::steady_clock::now() - s.last);
    // The cast drops fractions, so 1 is added: 22.6 ms left gives 23, not an early wake at 22. An
    // overdue service still gets a 1 ms slice.
    const auto left_ms =
        std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1);
    const uint64_t slice = clock_now_ms() + static_cast<uint64_t>(left_ms);
    return deadline_ms ? std::min(*deadline_ms, slice) : slice;
}

} // namespace user
} // namespace olza
