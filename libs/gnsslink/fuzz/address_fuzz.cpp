// libFuzzer harness for the Bluetooth address of the receiver's port, a text of the settings
// file: any UTF-16 text. An address read must be the twelve hexadecimal digits that follow the
// leading spaces, ended by the end of the text, a space or a full stop.

#include "libs/gnsslink/protocol/bluetooth_port.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(size / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), data, text.size() * 2);
    const std::optional<uint64_t> address = olza::gnss::ParseBluetoothAddress(text);
    if (!address)
        return 0;
    size_t at = text.find_first_not_of(u' ');
    if (at == std::u16string::npos || text.size() < at + 12 || *address >> 48 != 0)
        __builtin_trap();
    const std::string digits(text.begin() + static_cast<std::ptrdiff_t>(at),
                             text.begin() + static_cast<std::ptrdiff_t>(at + 12));
    if (std::stoull(digits, nullptr, 16) != *address)
        __builtin_trap();
    if (text.size() > at + 12 && text[at + 12] != u' ' && text[at + 12] != u'.')
        __builtin_trap();
    return 0;
}
