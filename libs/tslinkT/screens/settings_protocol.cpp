#include "libs/tslinkT/screens/settings_protocol.h"

#include <array>
#include <cstring>

namespace {

// The target block (kind, tracking, aiming, focus, video, continuation time): 188 to 255.
constexpr CnfByteRange kTargetBytes{188, 256};

} // namespace

const std::vector<CnfByteRange>& SettingsScreenBytes(int n) {
    static const std::array<std::vector<CnfByteRange>, kSettingsScreens> table = {{
        {{0, 72}},                 // 0 distance correction
        {{72, 88}},                // 1 angle settings
        {{88, 112}, kTargetBytes}, // 2 target details
        {{112, 136}},              // 3 non-prism
        {{136, 140}},              // 4 guide light
        {{140, 164}},              // 5 search
        {},                        // 6 radio: read through the link
        {{164, 176}},              // 7 instrument settings
        {kTargetBytes},            // 8 aiming
        {kTargetBytes},            // 9 autofocus
    }};
    static const std::vector<CnfByteRange> none;
    return n >= 0 && n < kSettingsScreens ? table[static_cast<size_t>(n)] : none;
}

void CopySettingsBytes(int n, const TsCnfRecord& from, TsCnfRecord& to) {
    const auto* src = reinterpret_cast<const unsigned char*>(&from);
    auto* dst = reinterpret_cast<unsigned char*>(&to);
    for (const CnfByteRange& r : SettingsScreenBytes(n))
        std::memcpy(dst + r.from, src + r.from, r.to - r.from);
}
