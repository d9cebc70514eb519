#pragma once
// Which phone book entries the file keeps whole.

#include <string_view>

namespace olza::jkn {

// The entries the table holds; JtelAdd takes no more.
inline constexpr int kMaxPhoneEntries = 200;

// Whether an entry reads back from "TELPHONE.DAT" exactly as given: the reader cuts a line after
// 201 code units (a line of exactly 201 comes back with an extra empty entry) and takes the name
// up to the first comma after the flag. So the line "flag,name,number" stays within 200 units,
// the name holds no comma and neither text a line feed. The table takes no other entry.
bool phone_entry_storable(std::u16string_view name, std::u16string_view number, int flag);

} // namespace olza::jkn
