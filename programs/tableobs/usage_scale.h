#pragma once
// The data usage bars.

namespace olza::tableobs {

// The bar position of a count against its display scale: the percentage cut to an integer (a
// count above the scale gives more than 100, which the bar shows full).
int usage_percent(int count, double scale);

} // namespace olza::tableobs
