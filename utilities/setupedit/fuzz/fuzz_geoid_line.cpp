// libFuzzer harness for the geoid file's first line as the geodetic screen reads it: the input is
// the file's leading bytes. Nothing may crash; the line holds at most 261 characters and no line
// break, and a version label is empty or starts with "ver" and ends in no blank.

#include "utilities/setupedit/geoid_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string line = olza::setupedit::GeoidLineOf(std::span(data, size));
    if (line.size() > 261 || line.find_first_of(u"\r\n") != std::u16string::npos)
        std::abort();
    const std::u16string label = olza::setupedit::GeoidVersionLabel(line);
    if (!label.empty() && (!label.starts_with(u"ver") || label.back() == u' ' || label.back() == u'\t'))
        std::abort();
    if (label.size() > line.size())
        std::abort();
    return 0;
}
