#pragma once
// Which Linux device a port name stands for. Internal to platform/serial.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace olza::serial_detail {

// 1..9 for "COM1:".."COM9:" (any case), else nullopt.
std::optional<int> port_number(std::u16string_view name);

// $OLZA_COMn when set and not empty, else the entry of the device root's ports.conf, read
// anew at each call. Only absolute paths count; a port without one is not configured.
std::optional<std::string> configured_device(int port);

// The entry for a port in ports.conf text: lines "COMn=/dev/...", '#' starts a comment.
std::optional<std::string> device_in_ports_conf(std::string_view text, int port);

} // namespace olza::serial_detail
