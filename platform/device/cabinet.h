#pragma once
// Reading a device package: a single MS-CAB cabinet whose members are stored (no compression),
// as the package installer takes it. Everything is checked against the cabinet's size; a
// cabinet that is damaged, compressed, spans several cabinets or holds a member name with a path
// is refused whole.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace olza {

struct CabinetMember {
    std::string name; // as stored (8-bit)
    std::vector<uint8_t> bytes;
};

std::optional<std::vector<CabinetMember>> read_cabinet(std::span<const uint8_t> cab);

} // namespace olza
