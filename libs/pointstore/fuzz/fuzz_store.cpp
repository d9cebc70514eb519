#include "libs/pointstore/fuzz/fuzz_store.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/boxes.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::pointstore {

// The harnesses leave the store's screens out; the question is never asked (see prepare_device).
OverwriteAnswer ask_overwrite_on_screen(int, const char16_t*) {
    return OverwriteAnswer{};
}

} // namespace olza::pointstore

namespace pointstore_fuzz {
namespace {

std::filesystem::path host(std::u16string_view device_path) {
    auto path = olza::map_device_path(device_path, true);
    if (!path)
        __builtin_trap();
    return *path;
}

// Whole reads and writes at an offset; a harness that cannot set its files up stops.
void read_all(int fd, char* data, size_t size) {
    for (size_t done = 0; done < size;) {
        ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            __builtin_trap();
        done += static_cast<size_t>(n);
    }
}

void write_all(int fd, const char* data, size_t size, size_t offset) {
    for (size_t done = 0; done < size;) {
        ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0)
            __builtin_trap();
        done += static_cast<size_t>(n);
    }
}

// Writes the pages whose bytes differ between held and wanted, in runs.
void write_changes(int fd, std::string_view held, std::string_view wanted) {
    constexpr size_t kPage = 4096;
    const size_t common = std::min(held.size(), wanted.size());
    auto differs = [&](size_t at) {
        return std::memcmp(held.data() + at, wanted.data() + at, std::min(kPage, common - at)) != 0;
    };
    for (size_t at = 0; at < common;) {
        if (!differs(at)) {
            at += kPage;
            continue;
        }
        size_t end = at;
        while (end < common && differs(end))
            end += kPage;
        end = std::min(end, common);
        write_all(fd, wanted.data() + at, end - at, at);
        at = end;
    }
}

} // namespace

void prepare_device() {
    static const bool ready = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-pointstore-fuzz").string();
        olza::set_device_root(pattern);
        olza::pointstore::set_overwrite_prompt(nullptr);
        JKJknInit();
        return true;
    }();
    (void)ready;
}

void forget_boxes() {
    std::vector<std::u16string>().swap(pointstore_bench::shown_boxes());
}

void put_file(std::u16string_view device_path, std::string_view bytes) {
    std::filesystem::path path = host(device_path);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::filesystem::create_directories(path.parent_path());
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        __builtin_trap();
    // What the file holds, read into a buffer kept for the run: the store's files are up to a
    // megabyte, of which an input and the calls before it changed a few records.
    static std::string held;
    held.resize(std::min(static_cast<size_t>(st.st_size), bytes.size()));
    read_all(fd, held.data(), held.size());
    if (static_cast<size_t>(st.st_size) > bytes.size() &&
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        __builtin_trap();
    write_changes(fd, held, bytes);
    if (bytes.size() > held.size())
        write_all(fd, bytes.data() + held.size(), bytes.size() - held.size(), held.size());
    ::close(fd);
}

void remove_file(std::u16string_view device_path) {
    std::error_code ec;
    std::filesystem::remove(host(device_path), ec);
}

} // namespace pointstore_fuzz
