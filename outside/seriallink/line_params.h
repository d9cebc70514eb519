#pragma once
// The parameter text of the transfer programs, "speed,parity,length,stop", as line settings.

#include "platform/serial/comm_types.h"

#include <optional>
#include <string_view>

namespace olza::seriallink {

struct LineParams {
    DWORD speed = 9600;
    BYTE parity = NOPARITY;
    BYTE length = 8;
    BYTE stop = ONESTOPBIT;
};

// Speeds 1200 to 115200, parity N, E or O, length 7 or 8, stop 1 or 2, blanks around the
// fields allowed; anything else gives nothing.
std::optional<LineParams> ParseLineParams(std::u16string_view text);

} // namespace olza::seriallink
