// libFuzzer harness for the attribute file: the input is the file's bytes, loaded through the
// library as the plane table loads it at its start. Nothing may crash or read past a buffer, no
// more records than lines are kept, every record's name ends within its field and holds whole
// characters and shows as text, and the records written out as the editor saves them read back
// the same.

#include "outside/attrkit/attr_file.h"
#include "outside/attrkit/attrkit.h"

#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::filesystem::path& attr_file() {
    static const std::filesystem::path file = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-attr-fuzz").string();
        olza::set_device_root(pattern);
        std::filesystem::create_directories(std::filesystem::path(pattern) / "Disk" / "olzadata");
        return std::filesystem::path(pattern) / "Disk" / "olzadata" / "ZOKUSEI.TXT";
    }();
    return file;
}

bool is_lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool is_trail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

void check_name(const AttrRecord& r) {
    const size_t length = strnlen(r.name, sizeof r.name);
    if (length >= sizeof r.name)
        __builtin_trap();
    for (size_t at = 0; at < length; ++at)
        if (is_lead(static_cast<unsigned char>(r.name[at])) &&
            !is_trail(static_cast<unsigned char>(r.name[++at])))
            __builtin_trap();
    // Exactly the field, on the heap, so that a read past it is seen.
    auto field = std::make_unique<char[]>(sizeof r.name);
    std::memcpy(field.get(), r.name, sizeof r.name);
    WCHAR text[24];
    const int units = JCharToTChar(field.get(), text, 24);
    if (units < 0 || units > 23 || text[units] != 0)
        __builtin_trap();
}

bool same(const AttrRecord& a, const AttrRecord& b) {
    return a.number == b.number && a.classCode == b.classCode && a.mark == b.mark && a.layer == b.layer &&
           a.colour == b.colour && std::string_view(a.name) == std::string_view(b.name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(attr_file(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const int count = JZokuseiFileLoad();
    const size_t lines = static_cast<size_t>(std::count(data, data + size, '\n')) + 1;
    if (count != JZokuseiFileCntGet() || count < 0 || static_cast<size_t>(count) > lines)
        __builtin_trap();
    std::vector<AttrRecord> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (JZokuseiFileIdxGet(i, &records[static_cast<size_t>(i)]) != 0)
            __builtin_trap();
        check_name(records[static_cast<size_t>(i)]);
        AttrRecord found{};
        if (JZokuseiFileZnoGet(records[static_cast<size_t>(i)].number, &found) != 0)
            __builtin_trap();
    }
    const std::vector<AttrRecord> again = olza::attrkit::ParseFile(olza::attrkit::FormatFile(records));
    if (!std::equal(records.begin(), records.end(), again.begin(), again.end(), same))
        __builtin_trap();
    return 0;
}
