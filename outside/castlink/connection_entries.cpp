/*
 * Reads the connection names afresh from the configuration file on each call, so an edit counts at
 * the next look-up; the membership test compares whole names, case included.
 */
#include "outside/castlink/connection_entries.h"

#include "platform/files/device_root.h"

#include <algorithm>
#include <fstream>

namespace olza::castlink {

std::vector<std::string> connection_entries() {
    std::vector<std::string> entries;
    std::optional<std::filesystem::path> host = map_device_path(u"\\Disk\\olzadata\\castlink.conf");
    std::ifstream in;
    if (host)
        in.open(*host);
    if (!in)
        return {"LAN"};
    std::string line;
    // The limit counts accepted names, so comments and refused lines use up none of it. A file
    // without a usable line gives an empty list, not "LAN".
    while (std::getline(in, line) && entries.size() < 64) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // "," separates the names of the list, and a zero byte ends it.
        if (!line.empty() && line[0] != '#' &&
            line.find_first_of(std::string_view(",\0", 2)) == std::string::npos && line.size() <= 64)
            entries.push_back(line);
    }
    return entries;
}

bool is_connection_entry(const std::string& name) {
    std::vector<std::string> entries = connection_entries();
    return std::find(entries.begin(), entries.end(), name) != entries.end();
}

} // namespace olza::castlink
