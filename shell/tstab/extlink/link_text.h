#pragma once
// Small text helpers of the link's reports and commands.

#include <string>
#include <string_view>

namespace olza::tstab::extlink {

// printf into a string of any length (callers bound what they send).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Arc-seconds as the number dddmmss (ddd.mmss x 10000), for "%07.0f".
double DmsField(double arcsec);
// The mark between an angle's name and its value: ":" with the compensator on, "#" off.
const char* CompensatorMark();
// Whether the text holds n characters from pos.
inline bool Holds(std::string_view text, size_t pos, size_t n) {
    return pos <= text.size() && text.size() - pos >= n;
}
// The n characters at pos as a number (TextToInt / TextToLong); 0 when the text is shorter.
long IntAt(std::string_view text, size_t pos, int n);
long LongAt(std::string_view text, size_t pos, int n);
// dddmmss with ddd below 360 and minutes and seconds below 60.
bool ValidDms(long dddmmss);
// ddd.mmss to whole arc-seconds.
int DmsToArcsec(double dms);
// The laser pointer on, the reflector first to non-prism when it is the prism; nothing when it
// is on already.
void LaserPointerOn();
// The instrument information record's text field at this byte offset (17 wide characters) as
// single-byte text.
std::string InstInfoText(size_t offset, int limit);

} // namespace olza::tstab::extlink
