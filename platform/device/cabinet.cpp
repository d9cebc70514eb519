/*
 * Unpacks an uncompressed, single-part cabinet held in memory and returns a copy of each member.
 * The header leads to the folder entries, whose data blocks are joined into one buffer per folder;
 * the member entries then cut their bytes out of those buffers. Offsets and sizes come from the
 * input, so each is checked before it is used, and two running totals limit how much is copied.
 * The first failed check ends the read with a reason and no members.
 */
#include "platform/device/cabinet.h"

#include <cstring>

namespace olza {

namespace {

constexpr size_t kHeader = 36;
constexpr uint16_t kPrevCabinet = 1, kNextCabinet = 2, kReservePresent = 4;

// Little-endian reads. u16 and u32 check nothing themselves: has() must have covered their bytes
// first.
struct In {
    std::span<const uint8_t> b;
    // Subtracting only after off is known to fit avoids wrapping: in 100 bytes, offset 90 with 20
    // bytes fails because 20 > 10.
    bool has(size_t off, size_t n) const { return off <= b.size() && n <= b.size() - off; }
    uint16_t u16(size_t off) const { return static_cast<uint16_t>(b[off] | (b[off + 1] << 8)); }
    uint32_t u32(size_t off) const {
        // The top byte is widened first, since 0x80 or more shifted by 24 does not fit in an int.
        return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
    }
};

std::nullopt_t refuse(std::string* why, const char* text) {
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

std::optional<std::vector<CabinetMember>> read_cabinet(std::span<const uint8_t> cab, std::string* why) {
    In in{cab};
    if (!in.has(0, kHeader) || std::memcmp(cab.data(), "MSCF", 4) != 0)
        return refuse(why, "not a cabinet");
    // Trailing bytes are refused as well as missing ones.
    if (in.u32(8) != cab.size())
        return refuse(why, "the cabinet's size field does not match its length");
    uint32_t files_at = in.u32(16);
    uint16_t folders = in.u16(26), files = in.u16(28), flags = in.u16(30);
    if (flags & (kPrevCabinet | kNextCabinet))
        return refuse(why, "the cabinet spans several cabinets");
    size_t pos = kHeader, folder_reserve = 0, data_reserve = 0;
    if (flags & kReservePresent) {
        if (!in.has(pos, 4))
            return refuse(why, "the cabinet is cut short");
        // A header reserve of 20 puts the first folder entry at 36 + 4 + 20 = 60. A reserve that
        // runs too far is caught by the folder loop's has().
        size_t header_reserve = in.u16(pos);
        folder_reserve = cab[pos + 2];
        data_reserve = cab[pos + 3];
        pos += 4 + header_reserve;
    }
    // Each folder's stored data, its blocks put together. In a sound cabinet no two blocks
    // share bytes, so all of them fit in the cabinet.
    std::vector<std::vector<uint8_t>> folder_data;
    size_t total = 0;
    for (uint16_t f = 0; f < folders; ++f, pos += 8 + folder_reserve) {
        if (!in.has(pos, 8 + folder_reserve))
            return refuse(why, "the cabinet is cut short");
        // Counted from the start of the cabinet; the folder's further blocks follow one another
        // directly.
        size_t block = in.u32(pos);
        uint16_t blocks = in.u16(pos + 4), compress = in.u16(pos + 6);
        if (compress != 0)
            return refuse(why, "the cabinet is compressed");
        std::vector<uint8_t> data;
        for (uint16_t i = 0; i < blocks; ++i) {
            if (!in.has(block, 8 + data_reserve))
                return refuse(why, "a data block lies past the end of the cabinet");
            size_t stored = in.u16(block + 4), plain = in.u16(block + 6);
            size_t start = block + 8 + data_reserve;
            if (stored != plain)
                return refuse(why, "a data block is compressed");
            if (!in.has(start, stored))
                return refuse(why, "a data block lies past the end of the cabinet");
            // Many folders may point at the same block, and each would copy it again. The check
            // comes before the copy, so the buffers never hold more than the cabinet's length.
            if ((total += stored) > cab.size())
                return refuse(why, "the folders' data add up to more than the cabinet holds");
            data.insert(data.end(), cab.begin() + static_cast<ptrdiff_t>(start),
                        cab.begin() + static_cast<ptrdiff_t>(start + stored));
            block = start + stored;
        }
        folder_data.push_back(std::move(data));
    }
    // Members of a sound cabinet do not overlap either: together they fit in the folders' data.
    std::vector<CabinetMember> members;
    size_t member_total = 0;
    // The member list is found through the header's offset, not by where the folder entries ended.
    pos = files_at;
    for (uint16_t i = 0; i < files; ++i) {
        if (!in.has(pos, 16))
            return refuse(why, "a member entry lies past the end of the cabinet");
        size_t size = in.u32(pos), offset = in.u32(pos + 4);
        uint16_t folder = in.u16(pos + 8);
        size_t name_at = pos + 16;
        // An entry may end exactly at the cabinet's end, which leaves no byte to search for the
        // name's null.
        const void* end =
            name_at < cab.size() ? std::memchr(cab.data() + name_at, 0, cab.size() - name_at) : nullptr;
        if (!end)
            return refuse(why, "a member name runs past the end of the cabinet");
        std::string name(reinterpret_cast<const char*>(cab.data() + name_at),
                         static_cast<const uint8_t*>(end) - (cab.data() + name_at));
        // Entries vary in length: with the name "a.txt" one takes 16 + 5 + 1 = 22 bytes.
        pos = name_at + name.size() + 1;
        // What passes is a single path component, without separator, drive colon or dot name.
        if (name.empty() || name.size() > 255 || name.find_first_of("\\/:") != std::string::npos ||
            name == "." || name == "..")
            return refuse(why, "a member name is empty, too long or holds a path");
        if (folder >= folder_data.size())
            return refuse(why, "a member names a folder the cabinet does not hold");
        const auto& data = folder_data[folder];
        // The offset is tested first so that the subtraction cannot wrap.
        if (offset > data.size() || size > data.size() - offset)
            return refuse(why, "a member lies past the end of its folder");
        // Two members of 60 bytes over the same 100 bytes of folder data each fit alone, but the
        // second brings the sum to 120 and is refused.
        if ((member_total += size) > total)
            return refuse(why, "the members add up to more than the cabinet holds");
        members.push_back(
            {std::move(name), std::vector<uint8_t>(data.begin() + static_cast<ptrdiff_t>(offset),
                                                   data.begin() + static_cast<ptrdiff_t>(offset + size))});
    }
    // A cabinet without members gives an empty list, which differs from the nullopt of a refusal.
    return members;
}

} // namespace olza
