#pragma once
// For tests: the object store's changes refused as its file refuses them when another
// connection holds the write lock, the volume has turned read-only or the disk is full. The
// refused change goes the way of a failed SQLite statement: nothing of it reaches the file or
// the records in memory, and a refused commit rolls its whole transaction back.

#include <cstdint>

namespace olza {

enum class StoreOp {
    record,   // a record written or deleted
    database, // a database created or removed
    commit,   // the commit of an outermost transaction
    any,
};

// The nth change of the kind from now (1 = the next) is refused; with lasting, so is every
// change after it, and no transaction can begin, until reset().
struct StoreFault {
    StoreOp op = StoreOp::any;
    unsigned nth = 1;
    bool lasting = false;
};

namespace object_store_faults {

// Process-wide: arms one fault (replacing any armed one) and restarts the counts.
void inject(const StoreFault& fault);
void reset();
// Changes of the kind since the last inject() or reset().
unsigned count(StoreOp op);

// Inside the store: counts the change and says whether it is refused.
bool refused(StoreOp op);
// Inside the store: a lasting fault has hit.
bool refusing();

} // namespace object_store_faults
} // namespace olza
