/*
 * Puts the program's own marker styles into the result window for as long as a MarkerStyles object
 * lives. The constructor saves the styles in force and installs those from the settings; the
 * destructor stores whatever is then in force and puts the saved styles back. Changes made in
 * between therefore carry over to the next object.
 */
#include "programs/crosscalc/marker_styles.h"

#include "programs/crosscalc/entry_list.h"

#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"

#include <charconv>
#include <string>
#include <string_view>

namespace olza::crosscalc {

std::array<int32_t, 4> ReadMarkerSetting(const MarkerKind& marker) {
    WCHAR text[260] = {};
    if (GetAppJkn(kProgramNo, marker.key, text) != 0)
        return marker.defaults;
    const std::string line = to_utf8(text);
    std::array<int32_t, 4> values{};
    std::string_view rest(line);
    for (int32_t& value : values) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        // from_chars does not skip blanks itself, hence the loop before it.
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (ec != std::errc() || end == rest.data())
            return marker.defaults;
        rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    }
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    // All or nothing: "1 2 3 4" is accepted, while "1 2 3" or "1 2 3 4 x" gives the defaults.
    return rest.empty() ? values : marker.defaults;
}

void WriteMarkerSetting(const MarkerKind& marker, const KindStyle& style) {
    SetAppJkn(kProgramNo, marker.key, format(u"%d %d %d %d", style[2], style[3], style[4], style[5]).c_str());
}

MarkerStyles::MarkerStyles() {
    for (size_t i = 0; i < 3; ++i) {
        const MarkerKind& marker = kMarkerKinds[i];
        KakWin_GetPntHan(marker.kind, m_saved[i].data());
        const std::array<int32_t, 4> values = ReadMarkerSetting(marker);
        // Element 1 is carried over from the current style; the four stored numbers fill elements
        // 2 to 5, as WriteMarkerSetting expects.
        m_set[i] = {marker.shape, m_saved[i][1], values[0], values[1], values[2], values[3]};
        KakWin_ChgPntHan(marker.kind, m_set[i].data());
    }
}

MarkerStyles::~MarkerStyles() {
    for (size_t i = 0; i < 3; ++i) {
        KindStyle now{};
        KakWin_GetPntHan(kMarkerKinds[i].kind, now.data());
        // Must precede the restoring call, or the saved style would be stored instead.
        WriteMarkerSetting(kMarkerKinds[i], now);
        KakWin_ChgPntHan(kMarkerKinds[i].kind, m_saved[i].data());
    }
}

COLORREF MarkerStyles::Colour(int kind) const {
    for (size_t i = 0; i < 3; ++i)
        if (kMarkerKinds[i].kind == kind)
            return static_cast<COLORREF>(m_set[i][2]);
    return 0;
}

} // namespace olza::crosscalc
