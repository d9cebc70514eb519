#pragma once
// The phone book's in-memory table lives as long as the library; tests start it afresh.

namespace olza::jkn {

// Back to the state at load: no entries, no default.
void reset_phone_book();

} // namespace olza::jkn
