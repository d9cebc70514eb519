// olza-remotedev: a connected collector for the desktop installer, serving one device root on
// loopback. Prints the address it listens on, then serves until SIGTERM or SIGINT.
#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/files/registry.h"
#include "sim/remotedev/server.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

void usage(FILE* out = stderr) {
    std::fprintf(out, "usage: olza-remotedev --device-root DIR --listen 127.0.0.1:PORT [--os-major N]\n"
                      "                      [--model NAME] [--fail-write-after BYTES] [--no-installer]\n");
}

template <class T>
bool number(const char* text, T& out) {
    // The whole text has to be a number: "5x" stops at the x and is refused, and so are an empty
    // text and one out of range for the type.
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
    return ec == std::errc() && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    std::string root, listen = "127.0.0.1:0";
    olza::remotedev::DeviceIdentity identity;
    olza::remotedev::DeviceFaults faults;
    bool installer = true;
    std::optional<std::string> model;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // An option without its value, or with a bad number, matches no branch below and ends in
        // the usage text with status 2.
        bool has_value = i + 1 < argc;
        if (a == "--device-root" && has_value)
            root = argv[++i];
        else if (a == "--listen" && has_value)
            listen = argv[++i];
        else if (a == "--os-major" && has_value && number(argv[i + 1], identity.os_major))
            ++i;
        else if (a == "--fail-write-after" && has_value &&
                 number(argv[i + 1], faults.fail_writes_after.emplace()))
            ++i;
        else if (a == "--model" && has_value)
            model = argv[++i];
        else if (a == "--no-installer")
            installer = false;
        else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    if (root.empty()) {
        usage();
        return 2;
    }
    std::error_code ec;
    // The error is not looked at here, because prepare_device() returns false if the directory is
    // not there.
    std::filesystem::create_directories(root, ec);
    if (!olza::remotedev::prepare_device(root, installer)) {
        std::fprintf(stderr, "olza-remotedev: cannot use the device root %s\n", root.c_str());
        return 1;
    }

    // Done after prepare_device(), since the registry belongs to the device root set there.
    if (model) {
        // The model name the device reports, as its platform keeps it.
        std::u16string name = olza::from_utf8(*model);
        HKEY key = nullptr;
        // The size is in bytes and includes the closing null: a name of 4 characters takes (4 + 1)
        // * 2 = 10.
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Platform", 0, nullptr, 0, 0, nullptr, &key, nullptr) != 0 ||
            RegSetValueEx(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                          static_cast<DWORD>((name.size() + 1) * 2)) != 0) {
            std::fprintf(stderr, "olza-remotedev: cannot write the model name\n");
            return 1;
        }
        RegCloseKey(key);
        olza::registry_flush();
    }

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // Blocked before the server starts its thread, which inherits the mask. The signals then stay
    // pending for sigwait() below instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    // Declared before the server, so it is destroyed after it and outlives the thread that uses
    // it.
    olza::remotedev::DeviceCalls calls(identity, faults);
    olza::remotedev::RemoteDeviceServer server(calls);
    // Set before start(), because the server's thread reads the hook without a lock of its own.
    // Each line is flushed, or a reader on a pipe would wait until the buffer filled.
    calls.on_process_start([](const std::u16string& line) {
        std::printf("started %s\n", olza::to_utf8(line).c_str());
        std::fflush(stdout);
    });
    uint16_t port = server.start(listen);
    if (port == 0) {
        std::fprintf(stderr, "olza-remotedev: cannot listen on %s (a loopback address is needed)\n",
                     listen.c_str());
        return 1;
    }
    std::printf("%s:%u\n", listen.substr(0, listen.rfind(':')).c_str(), port);
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stop, &sig);
    // Joins the server's thread, so no call can change the registry during the flush.
    server.stop();
    olza::registry_flush();
    return 0;
}
