#include "protocols/tswire/link_units.h"

#include "protocols/tswire/link_status.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// The two values are written together under the lock; each conversion reads only one of them,
// so the readers (every angle report) need no lock.
struct Adjustment {
    std::mutex write_lock;
    std::atomic<double> radians{0.0};
    std::atomic<int32_t> counts{0};
};

Adjustment& adjustment() {
    static Adjustment a;
    return a;
}

int32_t reduce_counts(long long c) {
    c %= kCountsPerTurn;
    if (c < 0)
        c += kCountsPerTurn;
    return static_cast<int32_t>(c);
}

} // namespace

int32_t SetAdjustment(double radians) {
    if (!(radians >= 0.0) || !(radians < kTwoPi))
        return kImInvalidParameter;
    Adjustment& a = adjustment();
    std::lock_guard g(a.write_lock);
    a.radians = radians;
    a.counts = static_cast<int32_t>(radians * kCountsPerRadian);
    return kImSuccess;
}

double AdjustmentRadians() {
    return adjustment().radians.load(std::memory_order_relaxed);
}

int32_t AdjustmentCounts() {
    return adjustment().counts.load(std::memory_order_relaxed);
}

double ToRadians(uint32_t counts) {
    // The sum wraps as 32-bit words do on the device; the reduction by whole turns is exact, so
    // a full turn gives 0 and never 2 pi.
    const auto sum = static_cast<int32_t>(counts + static_cast<uint32_t>(AdjustmentCounts()));
    return reduce_counts(sum) * kAngleUnit;
}

int32_t ToAngleCounts(double radians) {
    double x = (radians - AdjustmentRadians()) * kCountsPerRadian;
    if (!std::isfinite(x))
        return 0;
    // Whole turns come off first so that the truncation below stays inside 32 bits.
    if (std::fabs(x) >= 2147483647.0)
        x = std::fmod(x, static_cast<double>(kCountsPerTurn));
    return reduce_counts(static_cast<long long>(std::trunc(x)));
}
