#pragma once
// The ordered receiver model codes (from the model byte of the receiver's options answer) and the
// baud-rate codes of the link settings.

#include <cstdint>

namespace olza::gnss {

enum ModelCode : int32_t {
    M01 = 1,
    M02,
    M03,
    M04,
    M05,
    M06,
    M07,
    M08,
    M09,
    M10,
    M11,
    M12,
    M13,
    M14,
    M15,
    M16,
    M17
};

ModelCode ModelCodeFromByte(uint8_t model_byte);
// 0 1200, 1 2400, 2 4800, 3 9600, 4 19200, 5 38400, 6 57600, 7 115200; any other code 9600.
int32_t BaudFromCode(int32_t code);

} // namespace olza::gnss
