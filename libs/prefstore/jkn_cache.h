#pragma once
// Values read from the settings keys, kept per thread while the registry has not changed since
// they were read (platform registry_stamp()), so that a setting read on every calculation step
// costs a hash look-up instead of a key open. Writes never pass through here: they go to the
// registry, which moves the stamp, and the next read goes to the registry again.

#include "platform/core/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace olza::jkn {

// What GetJknNumber / GetJknText would give for the value name of the key of type + subkey,
// nullopt when the key or the value cannot be read. Like OpenJknKey, sets the current key type.
std::optional<DWORD> cached_number(int type, std::u16string_view subkey, std::u16string_view name);
std::optional<std::u16string> cached_text(int type, std::u16string_view subkey, std::u16string_view name);

} // namespace olza::jkn
