#include "platform/device/cabinet.h"

#include <cstring>

namespace olza {

namespace {

constexpr size_t kHeader = 36;
constexpr uint16_t kPrevCabinet = 1, kNextCabinet = 2, kReservePresent = 4;
constexpr size_t kMaxTotal = 256u << 20; // far above any package

struct In {
    std::span<const uint8_t> b;
    bool has(size_t off, size_t n) const { return off <= b.size() && n <= b.size() - off; }
    uint16_t u16(size_t off) const { return static_cast<uint16_t>(b[off] | (b[off + 1] << 8)); }
    uint32_t u32(size_t off) const {
        return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
    }
};

} // namespace

std::optional<std::vector<CabinetMember>> read_cabinet(std::span<const uint8_t> cab) {
    In in{cab};
    if (!in.has(0, kHeader) || std::memcmp(cab.data(), "MSCF", 4) != 0 || in.u32(8) != cab.size())
        return std::nullopt;
    uint32_t files_at = in.u32(16);
    uint16_t folders = in.u16(26), files = in.u16(28), flags = in.u16(30);
    if (flags & (kPrevCabinet | kNextCabinet))
        return std::nullopt;
    size_t pos = kHeader, folder_reserve = 0, data_reserve = 0;
    if (flags & kReservePresent) {
        if (!in.has(pos, 4))
            return std::nullopt;
        size_t header_reserve = in.u16(pos);
        folder_reserve = cab[pos + 2];
        data_reserve = cab[pos + 3];
        pos += 4 + header_reserve;
    }
    // Each folder's stored data, its blocks put together.
    std::vector<std::vector<uint8_t>> folder_data;
    size_t total = 0;
    for (uint16_t f = 0; f < folders; ++f, pos += 8 + folder_reserve) {
        if (!in.has(pos, 8 + folder_reserve))
            return std::nullopt;
        size_t block = in.u32(pos);
        uint16_t blocks = in.u16(pos + 4), compress = in.u16(pos + 6);
        if (compress != 0)
            return std::nullopt;
        std::vector<uint8_t> data;
        for (uint16_t i = 0; i < blocks; ++i) {
            if (!in.has(block, 8 + data_reserve))
                return std::nullopt;
            size_t stored = in.u16(block + 4), plain = in.u16(block + 6);
            size_t start = block + 8 + data_reserve;
            if (stored != plain || !in.has(start, stored) || (total += stored) > kMaxTotal)
                return std::nullopt;
            data.insert(data.end(), cab.begin() + static_cast<ptrdiff_t>(start),
                        cab.begin() + static_cast<ptrdiff_t>(start + stored));
            block = start + stored;
        }
        folder_data.push_back(std::move(data));
    }
    std::vector<CabinetMember> members;
    pos = files_at;
    for (uint16_t i = 0; i < files; ++i) {
        if (!in.has(pos, 16))
            return std::nullopt;
        size_t size = in.u32(pos), offset = in.u32(pos + 4);
        uint16_t folder = in.u16(pos + 8);
        size_t name_at = pos + 16;
        const void* end =
            name_at < cab.size() ? std::memchr(cab.data() + name_at, 0, cab.size() - name_at) : nullptr;
        if (!end)
            return std::nullopt;
        std::string name(reinterpret_cast<const char*>(cab.data() + name_at),
                         static_cast<const uint8_t*>(end) - (cab.data() + name_at));
        pos = name_at + name.size() + 1;
        if (name.empty() || name.size() > 255 || name.find_first_of("\\/:") != std::string::npos ||
            name == "." || name == ".." || folder >= folder_data.size())
            return std::nullopt;
        const auto& data = folder_data[folder];
        if (offset > data.size() || size > data.size() - offset)
            return std::nullopt;
        members.push_back(
            {std::move(name), std::vector<uint8_t>(data.begin() + static_cast<ptrdiff_t>(offset),
                                                   data.begin() + static_cast<ptrdiff_t>(offset + size))});
    }
    return members;
}

} // namespace olza
