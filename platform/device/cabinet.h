#pragma once
// Reading a device package: a single MS-CAB cabinet whose members are stored (no compression),
// as the package installer takes it. Everything is checked against the cabinet's size; a
// cabinet that is damaged, compressed, spans several cabinets or holds a member name with a path
// is refused whole. Blocks and members that overlap could name the same bytes many times over:
// what the folders and the members add up to may not exceed the cabinet's own size, so a read
// never holds more than twice the cabinet.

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

// nullopt for a refused cabinet, with why (when given) set to a short English text.
std::optional<std::vector<CabinetMember>> read_cabinet(std::span<const uint8_t> cab,
                                                       std::string* why = nullptr);

} // namespace olza
