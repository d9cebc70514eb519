#include "libs/pointstore/file_image.h"

#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace olza::pointstore {
namespace {

// File time stamps can lag behind the clock by a tick of a few milliseconds; nothing changed
// within this margin (100 ms, in 100 ns units) of now is copied.
constexpr uint64_t kSettle = 1'000'000;
// The coordinate list's files are 520 KB at most; a larger one is damaged and read directly.
constexpr uint64_t kMaxImageBytes = uint64_t{4} << 20;
constexpr uint64_t kUnixEpochIn1601 = 116'444'736'000'000'000;

unsigned g_images_read = 0;
uint64_t g_settle = kSettle;
std::optional<uint64_t> g_settling_clock; // a test's, standing still

uint64_t real_host_now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochIn1601 +
           static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100);
}

uint64_t host_now() {
    return g_settling_clock ? *g_settling_clock : real_host_now();
}

uint64_t ticks(const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::optional<FileStamp> stamp_of_path(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesEx(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileStamp{(static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                     ticks(data.ftLastWriteTime), ticks(data.ftCreationTime)};
}

// nullopt also for a file whose name is gone (deleted, or another file renamed over it).
std::optional<FileStamp> stamp_of_file(StoreFile& file) {
    auto info = file.information();
    if (!info || info->nNumberOfLinks == 0)
        return std::nullopt;
    return FileStamp{(static_cast<uint64_t>(info->nFileSizeHigh) << 32) | info->nFileSizeLow,
                     ticks(info->ftLastWriteTime), ticks(info->ftCreationTime)};
}

} // namespace

const std::vector<char>* FileImage::current(const std::u16string& path, StoreFile* held) {
    const uint64_t now = host_now();
    if (now < m_quiet_until)
        return nullptr;
    auto stamp = held ? stamp_of_file(*held) : stamp_of_path(path);
    if (!stamp) {
        forget();
        return nullptr;
    }
    if (m_stamp && *m_stamp == *stamp && m_path == path)
        return &m_bytes;
    drop();
    // Stamps come from the same (host) clock; one in the future is never trusted.
    const uint64_t changed = std::max(stamp->write, stamp->creation);
    if (changed > now || now - changed < g_settle) {
        m_quiet_until = changed > now ? now + g_settle : changed + g_settle;
        return nullptr;
    }
    if (stamp->size > kMaxImageBytes) {
        forget();
        return nullptr;
    }
    StoreFile own;
    StoreFile* file = held;
    if (!file) {
        own = StoreFile::open(path, StoreFile::Mode::read);
        file = &own;
    }
    // Read into the memory of the copy a write dropped, where there is one.
    m_bytes.resize(static_cast<size_t>(stamp->size));
    if (!*file || !file->read_exact(0, m_bytes.data(), m_bytes.size())) {
        drop();
        return nullptr;
    }
    // The same stamp on the file read: it is the file looked at, and nothing wrote meanwhile
    // (a write after `now` would have given a later stamp).
    auto after = stamp_of_file(*file);
    if (!after || !(*after == *stamp)) {
        drop();
        return nullptr;
    }
    m_path = path;
    m_stamp = stamp;
    ++g_images_read;
    return &m_bytes;
}

void FileImage::forget_after_write() {
    drop();
    m_quiet_until = host_now() + g_settle;
}

void FileImage::drop() {
    m_stamp.reset();
    m_bytes.clear();
}

void FileImage::forget() {
    m_stamp.reset();
    m_bytes = {};
}

bool read_image_record(const std::vector<char>& bytes, int32_t index, void* record, size_t size) {
    if (index < 0)
        return false;
    const uint64_t at = static_cast<uint64_t>(index) * size;
    if (at + size > bytes.size())
        return false;
    std::memcpy(record, bytes.data() + at, size);
    return true;
}

unsigned file_images_read() {
    return g_images_read;
}

void copy_unsettled_files(bool copy) {
    g_settle = copy ? 0 : kSettle;
}

void pass_settling_time() {
    g_settling_clock = std::max(g_settling_clock.value_or(0), real_host_now()) + kSettle;
}

void real_settling_clock() {
    g_settling_clock.reset();
}

} // namespace olza::pointstore
