/*
 * Counts the store's changes by kind and decides which of them is refused. A caller arms one
 * fault, and refused() then counts each change it is asked about and compares that count with the
 * armed one. The state is one process-wide object, read and written under its own mutex.
 */
#include "platform/files/object_store_faults.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>

namespace olza::object_store_faults {
namespace {

struct Faults {
    std::mutex lock;
    std::optional<StoreFault> armed;
    bool hit = false;
    unsigned counts[4] = {0, 0, 0, 0};
};

Faults& faults() {
    static Faults* f = new Faults; // the store may change records past static destructors
    return *f;
}

// Arms the fault (or none) and restarts the counts.
void arm(std::optional<StoreFault> fault) {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    f.armed = fault;
    f.hit = false;
    std::fill(std::begin(f.counts), std::end(f.counts), 0u);
}

} // namespace

void inject(const StoreFault& fault) {
    arm(fault);
}

void reset() {
    arm(std::nullopt);
}

unsigned count(StoreOp op) {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    return f.counts[static_cast<int>(op)];
}

bool refused(StoreOp op) {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    const unsigned n = ++f.counts[static_cast<int>(op)];
    const unsigned any = ++f.counts[static_cast<int>(StoreOp::any)];
    if (!f.armed)
        return false;
    // Once hit, a lasting fault refuses changes of every kind, not only the armed one.
    if (f.hit)
        return f.armed->lasting;
    // With the 2nd record armed, a commit yields 0 here, which no nth from 1 up equals; the second
    // record yields 2 and is refused.
    const unsigned seen = f.armed->op == StoreOp::any ? any : f.armed->op == op ? n : 0;
    if (seen != f.armed->nth)
        return false;
    f.hit = true;
    return true;
}

bool refusing() {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    return f.armed && f.hit && f.armed->lasting;
}

} // namespace olza::object_store_faults
