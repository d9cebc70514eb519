#pragma once
// Exact sexagesimal arithmetic: an angle as a signed whole number of microseconds of arc.
// Splitting integers cannot produce 60 seconds or 60 minutes, which floating division can.

#include <cstdint>
#include <optional>

namespace mathkit {

// ddd.mmss read digit by digit: degrees, two digits of minutes, then seconds; plain arithmetic,
// so 0.0070 is 70 seconds. Empty when the value is not finite or too large for the integer path.
std::optional<int64_t> dms_to_micro(double dms);

// Arc-seconds to the nearest microsecond; empty when not finite or too large.
std::optional<int64_t> seconds_to_micro(double seconds);

// The ddd.mmss double nearest the exact decimal of the angle.
double micro_to_dms(int64_t micro);

// Fallbacks for magnitudes beyond the integer path (about 900,000 degrees).
double dms_to_seconds_plain(double dms);
double seconds_to_dms_plain(double seconds);

} // namespace mathkit
