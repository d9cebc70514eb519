#pragma once
// The connection entries: one name a line in "\Disk\olzadata\castlink.conf"; without the file
// the one entry "LAN", the device's own network. At most 64, of at most 64 bytes; a line that
// is empty, starts with "#", or holds "," or a zero byte is no entry.

#include <string>
#include <vector>

namespace olza::castlink {

std::vector<std::string> connection_entries();
bool is_connection_entry(const std::string& name);

} // namespace olza::castlink
