#pragma once
// Expected record bytes written out field by field at the offsets of the format, independent of
// the record structs.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace olza::profobs {

struct Bytes {
    explicit Bytes(size_t n) : b(n, 0) {}
    Bytes& u8(size_t at, uint8_t v) {
        b.at(at) = v;
        return *this;
    }
    Bytes& u16(size_t at, uint16_t v) {
        b.at(at) = static_cast<uint8_t>(v);
        b.at(at + 1) = static_cast<uint8_t>(v >> 8);
        return *this;
    }
    Bytes& u32(size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    Bytes& f64(size_t at, double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        for (size_t i = 0; i < 8; ++i)
            b.at(at + i) = static_cast<uint8_t>(bits >> (8 * i));
        return *this;
    }
    // UTF-16 little-endian; the terminating zero is already there.
    Bytes& text(size_t at, const std::u16string& t) {
        for (size_t i = 0; i < t.size(); ++i)
            u16(at + 2 * i, static_cast<uint16_t>(t[i]));
        return *this;
    }
    template <typename T>
    static std::vector<uint8_t> Of(const T& record) {
        std::vector<uint8_t> out(sizeof record);
        std::memcpy(out.data(), &record, sizeof record);
        return out;
    }
    std::vector<uint8_t> b;
};

} // namespace olza::profobs
