#pragma once
// The offset-line widths are shared settings (program 99999), written as "%.3f".

namespace olza::tableprefs {

// The stored width, or default_value when it is missing.
double read_width(const char16_t* name, double default_value);
void write_width(const char16_t* name, double value);

} // namespace olza::tableprefs
