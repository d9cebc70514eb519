/*
 * Looks up the device serial number, accepts it only as plain decimal digits and copies it to the
 * caller's buffer. Nothing is cached: each call with a usable buffer looks at the environment and,
 * if needed, the file again.
 */
#include "outside/unitcore/unitcore.h"

#include "platform/files/device_root.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string trim(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// The serial number comes from OLZA_DEVICE_SERIAL, else from "serial=" in the device root's
// device.conf; only decimal digits make a serial number.
std::string configured_serial() {
    // A variable that is set wins even when empty or malformed; the file is then not consulted and
    // the call fails.
    if (const char* env = std::getenv("OLZA_DEVICE_SERIAL"))
        return trim(env);
    std::ifstream in(olza::device_root() / "device.conf");
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // The first serial line decides, even if its value is unusable and a later one is good.
        if (trim(line.substr(0, eq)) == "serial")
            return trim(line.substr(eq + 1));
    }
    return {};
}

bool all_digits(const std::string& s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

extern "C" int GetSerialNumber(char* text, int size) {
    if (text == nullptr || size <= 0)
        return 0;
    // Cleared before the lookup so that the failure return below leaves an empty text.
    text[0] = '\0';
    std::string serial = configured_serial();
    // Equal length is refused too, as the terminator needs a byte: "123456" needs a size of at
    // least 7.
    if (!all_digits(serial) || static_cast<int>(serial.size()) >= size)
        return 0;
    std::memcpy(text, serial.c_str(), serial.size() + 1);
    return 1;
}
