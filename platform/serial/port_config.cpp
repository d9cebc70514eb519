/*
 * Turns a port name into a number and the number into the path of a Linux device. The environment
 * is asked first, and ports.conf is read and parsed only when the variable is unset or empty. No
 * result is cached, so a changed setting takes effect at the next open.
 */
#include "platform/serial/port_config.h"

#include "platform/files/device_root.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace olza::serial_detail {
namespace {

std::string_view trim(std::string_view s) {
    // The carriage return is a blank too, so files with CRLF line ends parse alike.
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

bool is_port_key(std::string_view key, int port) {
    // The colon is optional in the file: "com3" and "COM3:" both match port 3.
    if (!key.empty() && key.back() == ':')
        key.remove_suffix(1);
    if (key.size() != 4)
        return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return upper(key[0]) == 'C' && upper(key[1]) == 'O' && upper(key[2]) == 'M' && key[3] == '0' + port;
}

bool has_control(std::string_view s) {
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 paths, would
    // otherwise compare as negative and count as control characters.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

std::optional<int> port_number(std::u16string_view name) {
    // Here the colon is required, so "COM1" and "COM10:" are both refused.
    if (name.size() != 5 || name[4] != u':')
        return std::nullopt;
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    if (upper(name[0]) != u'C' || upper(name[1]) != u'O' || upper(name[2]) != u'M')
        return std::nullopt;
    if (name[3] < u'1' || name[3] > u'9')
        return std::nullopt;
    return static_cast<int>(name[3] - u'0');
}

std::optional<std::string> device_in_ports_conf(std::string_view text, int port) {
    std::optional<std::string> found;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves the text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The comment is cut before the '=' is looked for, so "#COM1=/dev/x" is skipped and a
        // device path cannot contain '#'.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || !is_port_key(trim(line.substr(0, eq)), port))
            continue;
        std::string_view value = trim(line.substr(eq + 1));
        // The last entry wins, as in most configuration files; an empty one removes the port. A
        // path with a control character in it is no device: a NUL would open the part before it.
        if (value.empty() || value.front() != '/' || has_control(value))
            found.reset();
        else
            found = std::string(value);
    }
    return found;
}

std::optional<std::string> configured_device(int port) {
    std::string var = "OLZA_COM" + std::to_string(port);
    if (const char* env = std::getenv(var.c_str()); env && *env) {
        // A relative path in the variable leaves the port unconfigured; ports.conf is not tried
        // instead.
        if (*env != '/')
            return std::nullopt;
        return std::string(env);
    }
    std::ifstream in(device_root() / "ports.conf", std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return device_in_ports_conf(text.str(), port);
}

} // namespace olza::serial_detail
