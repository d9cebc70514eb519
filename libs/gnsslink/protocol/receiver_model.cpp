/*
 * Translates single bytes and setting codes into model codes and baud rates through fixed
 * mappings, with a fallback for values they do not list.
 */
#include "libs/gnsslink/protocol/receiver_model.h"

namespace olza::gnss {

ModelCode ModelCodeFromByte(uint8_t b) {
    if ((b >= 1 && b <= 5) || (b >= 10 && b <= 19))
        return M01;
    switch (b) {
    case 6:
    case 20:
        return M02;
    case 7:
    case 21:
        return M03;
    case 24:
        return M04;
    case 9:
    case 23:
        return M05;
    case 's':
        return M07;
    case 31:
        return M08;
    case '2':
        return M09;
    case 27:
    case 0x40:
        return M10;
    case 'r':
        return M11;
    case '3':
        return M12;
    case ' ':
        return M13;
    case '0':
        return M14;
    case '5':
        return M15;
    case ',':
    case 'G':
        return M16;
    case 'P':
        return M17;
    // An unlisted byte yields M06, also the default model in PacketContext, so callers cannot tell
    // an unknown model from a real M06.
    default:
        return M06;
    }
}

int32_t BaudFromCode(int32_t code) {
    static constexpr int32_t kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    // The range is tested before the table is indexed, so negative codes also give 9600.
    return code >= 0 && code < 8 ? kBauds[code] : 9600;
}

} // namespace olza::gnss
