#pragma once
// The fixed lists of a correction link's serial line, by position as the settings store keeps
// them.

#include "programs/gnss-common/radio_settings.h"

#include "platform/mfc/combo_box.h"

#include <cstddef>

namespace olza::gnsscommon {

inline constexpr const char16_t* kRadioPorts[] = {u"ポート1", u"ポート2", u"ポート3"};
inline constexpr const char16_t* kRadioSpeeds[] = {u"1200 bps",  u"2400 bps",  u"4800 bps",  u"9600 bps",
                                                   u"19200 bps", u"38400 bps", u"57600 bps", u"115200 bps"};
inline constexpr const char16_t* kRadioParities[] = {u"偶数", u"奇数", u"なし"};
// Fills a list with the texts and selects the stored position; one outside the list shows no
// choice.
template <size_t N>
void FillList(CComboBox& list, const char16_t* const (&texts)[N], int selected) {
    for (const char16_t* text : texts)
        list.AddString(text);
    list.SetCurSel(selected >= 0 && selected < static_cast<int>(N) ? selected : -1);
}

} // namespace olza::gnsscommon
