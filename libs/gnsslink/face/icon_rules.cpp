/*
 * Turns raw battery, satellite, receiver and antenna values into the picture numbers, text, colour
 * and rectangle that an icon draws with. The functions share no state. The text built from the
 * device's power status is in the form the battery picture choice reads, and model or antenna
 * codes without a case take the default picture.
 */
#include "libs/gnsslink/face/icon_rules.h"

#include "libs/gnsslink/protocol/receiver_model.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

#include <algorithm>

namespace olza::gnss {

int BatteryPicture(std::u16string_view text) {
    if (text.empty())
        return 12;
    if (text == u"*")
        return kBatteryEmptyFace;
    const std::u16string z(text);
    const int p = _wtoi(z.c_str());
    // The "-1" of external power ends here, and so does text that does not start with a number,
    // since _wtoi gives 0 for it.
    if (p <= 0)
        return 11;
    // Above 10 the value rounds to the nearest ten: 14 gives level 1, 15 gives 2, 95 gives 10.
    // From 1 to 9 nothing is added, so the level is 0.
    const int q = std::min(p > 10 ? p + 5 : p, 100);
    return q / 10;
}

std::u16string DeviceBatteryText(bool external_power, uint8_t percent) {
    if (external_power)
        return u"-1";
    // 255 is the platform's "unknown": no information rather than a full battery.
    if (percent == 255)
        return u"";
    return olza::format(u"%d", static_cast<int>(percent));
}

SatCountFace SatCountFaceOf(int first, int second) {
    SatCountFace face;
    face.text = second <= 0 ? olza::format(u"%d", first) : olza::format(u"%d+%d", first, second);
    // Five of the first system are enough alone; otherwise two of it and six in total: 4+2 is
    // blue, 4+1 and 1+9 are red.
    const bool enough = first >= 5 || (first >= 2 && first + second >= 6);
    face.colour = enough ? RGB(0, 0, 255) : RGB(255, 0, 0);
    return face;
}

int ReceiverPicture(int model_code) {
    switch (model_code) {
    case M01:
        return 2;
    case M03:
        return 3;
    case M04:
        return 4;
    case M05:
        return 5;
    case M06:
    case M08:
        return 6;
    case M09:
        return 7;
    case M07:
        return 8;
    case M10:
    case M11:
    case M13:
    case M14:
        return 9;
    case M16:
        return 10;
    case M12:
    case M15:
    case M17:
        return 11;
    default:
        return 1;
    }
}

int AntennaPicture(int antenna_type) {
    switch (antenna_type) {
    case 39:
    case 40:
        return 1;
    case 21:
        return 2;
    case 38:
        return 3;
    case 85:
    case 109:
    case 184:
        return 4;
    case 86:
    case 123:
    case 185:
    case 191:
    case 265:
        return 5;
    case 97:
    case 198:
    case 252:
        return 6;
    case 186:
        return 7;
    case 199:
    case 253:
    case 381:
        return 8;
    default:
        return 0;
    }
}

RECT CentredPicture(const RECT& r, int w, int h) {
    RECT out = r;
    if (w > 0) {
        // A picture wider than r overhangs both sides equally: 120 in 0..100 runs from -10 to 110.
        out.left = r.left + (r.right - r.left - w) / 2;
        out.right = out.left + w;
    }
    if (h >= 1) {
        out.top = r.top + (r.bottom - r.top - h) / 2;
        out.bottom = out.top + h;
    }
    return out;
}

} // namespace olza::gnss
