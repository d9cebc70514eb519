// A byte stream from the desktop, served to its end on a device root of its own: frames are read,
// calls carried out on the device, answers written back. Nothing may crash or leak, and nothing
// may appear outside the device root (a file "escaped" beside it would show an escape).
#include "sim/remotedev/server.h"

#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Device {
    fs::path top;
    fs::path root;
    Device() {
        char pattern[] = "/tmp/remotedev-fuzz-XXXXXX";
        top = mkdtemp(pattern);
        root = top / "device";
        fs::create_directories(root / "Windows");
        olza::remotedev::prepare_device(root, true);
    }
    ~Device() {
        std::error_code ec;
        fs::remove_all(top, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Device device;
    static olza::remotedev::DeviceCalls calls({}, {});
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        std::abort();
    std::thread desktop([&] {
        // Writes the input and drains the answers so neither side blocks.
        size_t off = 0;
        while (off < size) {
            ssize_t n = send(fds[0], data + off, size - off, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            off += static_cast<size_t>(n);
        }
        shutdown(fds[0], SHUT_WR);
        char sink[4096];
        while (recv(fds[0], sink, sizeof sink, 0) > 0) {
        }
    });
    olza::remotedev::serve_session(fds[1], calls);
    shutdown(fds[1], SHUT_RDWR);
    desktop.join();
    close(fds[0]);
    close(fds[1]);
    for (const auto& entry : fs::directory_iterator(device.top))
        if (entry.path() != device.root)
            std::abort();
    return 0;
}
