#include "outside/VIGILANC/hot_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace olza::vigilanc {
namespace {

constexpr size_t kHeader = 32;
constexpr size_t kFrameHeader = 24;
// Every connection holds a shared lock on this byte of the "-shm" file while it is open.
constexpr off_t kConnectionLock = 128;

uint32_t Big(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t Little(const unsigned char* p) {
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// The log's running checksum over 8-byte steps, in the byte order its magic number names.
struct Checksum {
    uint32_t s0 = 0, s1 = 0;
    bool big = true;
    void Add(const unsigned char* p, size_t size) {
        for (size_t i = 0; i + 8 <= size; i += 8) {
            s0 += (big ? Big(p + i) : Little(p + i)) + s1;
            s1 += (big ? Big(p + i + 4) : Little(p + i + 4)) + s0;
        }
    }
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

bool HotLog(const std::filesystem::path& db) {
    std::filesystem::path wal = db, shm = db;
    wal += "-wal";
    shm += "-shm";
    std::error_code ec;
    auto size = std::filesystem::file_size(wal, ec);
    if (ec || size <= kHeader)
        return false;
    int fd = ::open(shm.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kConnectionLock;
    lock.l_len = 1;
    bool owned = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return !owned;
}

bool LogDamaged(const std::filesystem::path& wal) {
    std::string text = ReadAll(wal);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() < kHeader)
        return false;
    uint32_t magic = Big(bytes);
    uint32_t page = Big(bytes + 8);
    if ((magic & ~1u) != 0x377f0682 || page < 512 || page > 65536 || (page & (page - 1)) != 0)
        return false; // not a log SQLite would replay at all
    Checksum sum;
    sum.big = magic & 1;
    sum.Add(bytes, 24);
    if (sum.s0 != Big(bytes + 24) || sum.s1 != Big(bytes + 28))
        return false;
    size_t frame = kFrameHeader + page;
    bool broken = false;
    int commits_after = 0;
    for (size_t at = kHeader; at + frame <= text.size(); at += frame) {
        const unsigned char* f = bytes + at;
        bool ours = std::equal(f + 8, f + 16, bytes + 16);
        if (broken) {
            // The first commit after the break may close the transaction that was being written
            // when the power went (its frames reach the disk in any order until its sync); a
            // second closes one written after it, which the replay would drop.
            if (ours && Big(f + 4) != 0 && ++commits_after == 2)
                return true;
            continue;
        }
        Checksum next = sum;
        next.Add(f, 8);
        next.Add(f + kFrameHeader, page);
        if (!ours || next.s0 != Big(f + 16) || next.s1 != Big(f + 20)) {
            broken = true;
            continue;
        }
        sum = next;
    }
    return false;
}

std::filesystem::path AsideName(const std::filesystem::path& db) {
    std::filesystem::path aside;
    for (int n = 1; n <= 999; ++n) {
        aside = db;
        aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(aside, ec) && !ec)
            break;
    }
    return aside;
}

} // namespace olza::vigilanc
