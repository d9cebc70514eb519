// libFuzzer harness for ports.conf: each input is the file's text, looked up for every port
// COM1 to COM9 as the opener does. Nothing may crash or hang; a device found is an absolute path
// as it stands in the text, with no blank at either end and no control character in it (a NUL
// would let the opener reach a device other than the one the line names).

#include "platform/serial/port_config.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int port = 1; port <= 9; ++port) {
        const auto device = olza::serial_detail::device_in_ports_conf(text, port);
        if (!device)
            continue;
        const std::string& d = *device;
        if (d.empty() || d.front() != '/' || d.back() == ' ' || d.back() == '\t' ||
            text.find(d) == std::string_view::npos || d.find('#') != std::string::npos)
            __builtin_trap();
        for (char c : d)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                __builtin_trap();
    }
    return 0;
}
