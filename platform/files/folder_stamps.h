#pragma once
// Private to platform/files: what the kept folder listings and kept paths trust a folder's time
// stamps for.

#include <cstdint>
#include <ctime>

namespace olza::files_detail {

// Time stamps come from a clock that may tick only every few milliseconds: two changes within
// one tick leave the same stamp, so nothing read within this margin of a folder's last change
// is kept.
constexpr int64_t kRacyNs = 100'000'000;

inline int64_t ns_of(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace olza::files_detail
