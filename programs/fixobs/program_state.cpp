/*
 * Holds the one state object the screens share, built on the first call of State(), and sets its
 * mode together with the matching title.
 */
#include "programs/fixobs/program_state.h"

#include "platform/kernel/time.h"

#include <cstdio>

namespace olza::fixobs {

FixState& State() {
    static FixState state;
    return state;
}

std::u16string FixModeTitle(int mode) {
    static const char16_t* const kTitles[6] = {u"基準座標観測", u"基準座標取込",   u"定点観測",
                                               u"点検結果表示", u"観測座標再計算", u"観測座標登録"};
    // A mode outside 0 to 5 gives an empty title instead of reading past the table.
    return mode >= 0 && mode < 6 ? kTitles[mode] : u"";
}

void FixSetMode(FixState& s, int mode) {
    s.mode = mode;
    s.modeTitle = FixModeTitle(mode);
}

std::u16string FixDateText() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%4u.%02u.%02u", unsigned(t.wYear), unsigned(t.wMonth),
                  unsigned(t.wDay));
    // The text is plain ASCII, so widening it char by char gives valid UTF-16.
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

} // namespace olza::fixobs
