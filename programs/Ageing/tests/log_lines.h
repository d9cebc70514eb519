#pragma once
// A log's lines without their CR LF; a last line without one is kept as it is.

#include <string>
#include <vector>

namespace olza::ageing {

inline std::vector<std::string> SplitLines(const std::string& all) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < all.size();) {
        const size_t end = all.find("\r\n", at);
        lines.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? all.size() : end + 2;
    }
    return lines;
}

} // namespace olza::ageing
