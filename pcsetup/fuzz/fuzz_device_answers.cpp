// libFuzzer harness for the installer's handling of the device's answers: the install worker
// runs whole, through the real remote API library, against a device on loopback that answers
// each call as the input says: a well-formed answer of the call's kind with the input's fields,
// an answer of another kind, bytes that may be no answer at all, or a closed connection.
// (A device that answers part of a frame and then falls silent is left out: the remote API waits
// for it, as it must, until its time-out of a minute.) Nothing may crash, hang or write past a
// buffer; progress only grows, up to 100; and the worker reports the install done only when the
// device holds the whole package, byte for byte, from the writes it said it took.
//
// Input: byte 0 answers the downgrade question (bit 0); then one answer after another, each led
// by a byte that chooses its form (see Device::answer).

#include "pcsetup/install_worker.h"

#include "platform/kernel/module_search.h"
#include "platform/kernel/sync.h"
#include "protocols/rapiwire/socket_io.h"
#include "protocols/rapiwire/wire.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

using namespace olza;
using rapiwire::Op;
using rapiwire::Reply;

namespace {

// Two calls of the copy (the wire's chunk is 64 KB), and a pattern that shows a misplaced byte.
const std::vector<uint8_t>& package() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(70000);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 13 + i / 251);
        return b;
    }();
    return bytes;
}

// The listening socket, the remote API found by name, once for the run. The library is held open
// for the whole run: an instrumented library must not be unloaded under the fuzzer.
int listener() {
    static const int fd = [] {
        const auto desktop =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "desktop";
        add_module_folder(desktop);
        if (!dlopen((desktop / "librapi.so").c_str(), RTLD_NOW | RTLD_NODELETE))
            __builtin_trap();
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, 4) != 0 ||
            getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            __builtin_trap();
        setenv("OLZA_REMOTE_DEVICE", ("127.0.0.1:" + std::to_string(ntohs(addr.sin_port))).c_str(), 1);
        return s;
    }();
    return fd;
}

class Device {
public:
    explicit Device(std::span<const uint8_t> script) : script_(script) {}

    // Answers one connection's calls until the script or the connection ends.
    void serve(int fd) {
        while (auto body = rapiwire::read_body(fd)) {
            const auto request = rapiwire::decode_request(*body);
            if (!request)
                __builtin_trap(); // the remote API sent what no device could read
            std::vector<uint8_t> frame;
            if (!answer(*request, &frame) || !rapiwire::send_all(fd, frame))
                break;
            // What the device said, as the remote API will read it: the body its length names.
            const auto length = rapiwire::body_length(std::span<const uint8_t, 4>(frame.data(), 4));
            const bool whole = length && *length <= frame.size() - 4;
            if (whole)
                if (const auto said =
                        rapiwire::decode_reply(std::span<const uint8_t>(frame).subspan(4, *length)))
                    apply(*request, *said);
            // A length that is not the bytes sent: the device goes away, rather than leave the
            // remote API waiting for the rest until its time-out or reading the rest as the next
            // answer.
            if (!whole || *length != frame.size() - 4)
                break;
        }
        close(fd);
    }

    bool holds_package() const { return written_ == package(); }

private:
    uint8_t byte() { return at_ < script_.size() ? script_[at_++] : 0; }
    uint32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(byte()) << (8 * i);
        return v;
    }

    // False: the connection closes (the script ended or chose so).
    bool answer(const rapiwire::Request& request, std::vector<uint8_t>* frame) {
        if (at_ >= script_.size())
            return false;
        const uint8_t form = byte();
        switch (form % 8) {
        case 0:
            return false;
        case 1: { // bytes that may be no answer at all, behind a length that may be no length
            const size_t n = byte();
            const uint32_t length = form & 0x80 ? word() : static_cast<uint32_t>(n);
            for (int i = 0; i < 4; ++i)
                frame->push_back(static_cast<uint8_t>(length >> (8 * i)));
            for (size_t i = 0; i < n; ++i)
                frame->push_back(byte());
            return true;
        }
        default: {
            Reply r;
            r.op = form % 8 == 2 ? static_cast<Op>(1 + byte() % 12) : request.op;
            // Small numbers are the likely answers; a whole word now and then.
            auto number = [&] { return form & 0x80 ? word() : byte(); };
            r.result = number();
            r.error = number();
            r.value = number();
            r.size = number();
            r.major = byte() % 8;
            r.minor = byte();
            const size_t text = byte() % 16;
            for (size_t i = 0; i < text; ++i)
                r.text.push_back(static_cast<char16_t>(byte() | byte() << 8));
            const size_t data = form & 0x40 ? word() % (rapiwire::kMaxData + 2) : byte();
            for (size_t i = 0; i < data; ++i)
                r.data.push_back(byte());
            *frame = rapiwire::encode(r);
            return true;
        }
        }
    }

    // The package file as the device's answers left it.
    void apply(const rapiwire::Request& request, const Reply& said) {
        if (said.op != request.op || said.result == 0)
            return;
        if (request.op == Op::CreateFile && request.text == pcsetup::kDevicePackage) {
            package_handle_ = said.result;
            written_.clear();
        } else if (request.op == Op::WriteFile && request.handle == package_handle_) {
            const size_t taken = std::min<size_t>(said.value, request.data.size());
            written_.insert(written_.end(), request.data.begin(), request.data.begin() + taken);
        }
    }

    std::span<const uint8_t> script_;
    size_t at_ = 0;
    uint32_t package_handle_ = 0;
    std::vector<uint8_t> written_;
};

class Reports : public pcsetup::InstallReports {
public:
    explicit Reports(bool yes) : yes_(yes) {}
    void stage(int stage) override {
        if (stage < stage_ || done_)
            __builtin_trap();
        stage_ = stage;
        done_ = stage == 2;
    }
    bool error(int, const std::string&) override {
        if (done_)
            __builtin_trap();
        return yes_;
    }
    void progress(int percent, bool last) override {
        if (percent < percent_ || percent > 100 || last_ || (last && percent != 100))
            __builtin_trap();
        percent_ = percent;
        last_ = last;
    }
    bool done() const { return done_; }

private:
    bool yes_;
    int stage_ = 0;
    bool done_ = false;
    int percent_ = 0;
    bool last_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int listening = listener();
    Device device(std::span<const uint8_t>(data + 1, size - 1));
    std::thread served([&] {
        const int fd = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            device.serve(fd);
    });
    Reports reports(data[0] & 1);
    HANDLE cancel = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    pcsetup::run_install(reports, cancel,
                         [](const char16_t*) { return std::optional<std::span<const uint8_t>>(package()); });
    CloseHandle(cancel);
    served.join();
    if (reports.done() && !device.holds_package())
        __builtin_trap();
    return 0;
}
