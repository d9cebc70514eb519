#pragma once
// Base64 (RFC 4648, with padding) for the Basic authorisation of the caster login.

#include <string>
#include <string_view>

namespace olza::castlink {

std::string base64(std::string_view bytes);

} // namespace olza::castlink
