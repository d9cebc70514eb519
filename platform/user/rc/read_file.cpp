/*
 * Reads a regular file whole and byte for byte, checking its type and size first so that a folder
 * or an oversized file is refused before contents is touched.
 */
#include "read_file.h"

#include <fstream>
#include <iterator>

namespace olza::rc {

bool read_file(const std::filesystem::path& path, std::string& contents) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > k_max_file_size)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace olza::rc
