#pragma once
// Whether COM is initialised for a caller. Internal to platform/com.

namespace olza::com_detail {

// The calling thread initialised COM, or some thread holds the multithreaded apartment
// (which threads that never initialised join implicitly).
bool com_ready();

} // namespace olza::com_detail
