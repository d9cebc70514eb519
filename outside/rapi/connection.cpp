/*
 * Keeps a single TCP socket to the device and exchanges one request and one answer on it at a
 * time. connection_start hands a new socket to a thread that connects, shakes hands and publishes
 * the socket in the shared state before signalling the caller's event. connection_call uses that
 * socket and closes it when an exchange fails, while connection_stop interrupts whatever is in
 * progress, joins the thread and closes the socket. Where both locks are held, call_lock is taken
 * before lock.
 */
#include "outside/rapi/connection.h"

#include "platform/core/errors.h"
#include "platform/kernel/sync.h"
#include "protocols/rapiwire/socket_io.h"

#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace olza::rapi {

namespace {

struct State {
    std::mutex lock;      // the socket and the connector
    std::mutex call_lock; // one call at a time
    int fd = -1;          // the socket, once the device answered
    int pending = -1;     // the socket being connected
    std::thread connector;
};

State& state() {
    static State s;
    return s;
}

// A device that stops answering in the middle of a call ends the connection, not the desktop.
constexpr int kCallTimeoutSeconds = 60;

// The device's result for our protocol version becomes the connection's result, so a negative one
// refuses the connection.
HRESULT handshake(int fd) {
    rapiwire::Request hello;
    hello.op = rapiwire::Op::Hello;
    hello.count = rapiwire::kProtocolVersion;
    if (!rapiwire::send_all(fd, rapiwire::encode(hello)))
        return E_FAIL;
    auto body = rapiwire::read_body(fd);
    auto reply = body ? rapiwire::decode_reply(*body) : std::nullopt;
    if (!reply || reply->op != rapiwire::Op::Hello)
        return E_FAIL;
    return static_cast<HRESULT>(reply->result);
}

void connect_device(int fd, sockaddr_in addr, HANDLE event, HRESULT* result) {
    HRESULT hr = E_FAIL;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        hr = handshake(fd);
    State& s = state();
    {
        std::lock_guard g(s.lock);
        // Cleared under the lock before any close, so connection_stop cannot shut down a
        // descriptor number that has since been reused.
        s.pending = -1;
        if (SUCCEEDED(hr)) {
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            timeval limit{kCallTimeoutSeconds, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            s.fd = fd;
        } else {
            close(fd);
        }
    }
    *result = hr;
    SetEvent(event);
}

} // namespace

HRESULT connection_start(HANDLE event, HRESULT* result) {
    State& s = state();
    std::lock_guard g(s.lock);
    // A finished thread stays joinable until it is joined, so even after a failed attempt
    // connection_stop must run before a new start.
    if (s.fd >= 0 || s.connector.joinable())
        return E_FAIL;
    const char* address = std::getenv("OLZA_REMOTE_DEVICE");
    auto addr = address ? rapiwire::parse_loopback(address) : std::nullopt;
    if (!addr)
        return E_FAIL;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return E_FAIL;
    s.pending = fd;
    s.connector = std::thread(connect_device, fd, *addr, event, result);
    return S_OK;
}

void connection_stop() {
    State& s = state();
    std::thread connector;
    {
        std::lock_guard g(s.lock);
        // A connection still being made is cut short; its thread then ends by itself.
        if (s.pending >= 0)
            shutdown(s.pending, SHUT_RDWR);
        if (s.fd >= 0)
            shutdown(s.fd, SHUT_RDWR);
        // Moved out so that the join happens without the lock, which connect_device needs to
        // finish.
        connector = std::move(s.connector);
    }
    if (connector.joinable())
        connector.join();
    // Waits for a running call, which the shutdown above has woken, so its descriptor is not
    // closed under it.
    std::lock_guard calls(s.call_lock);
    std::lock_guard g(s.lock);
    if (s.fd >= 0)
        close(s.fd), s.fd = -1;
}

std::optional<rapiwire::Reply> connection_call(const rapiwire::Request& request) {
    State& s = state();
    std::lock_guard calls(s.call_lock);
    int fd;
    {
        std::lock_guard g(s.lock);
        fd = s.fd;
    }
    if (fd < 0)
        return std::nullopt;
    std::optional<rapiwire::Reply> reply;
    if (rapiwire::send_all(fd, rapiwire::encode(request)))
        if (auto body = rapiwire::read_body(fd))
            reply = rapiwire::decode_reply(*body);
    // An answer to another op means the two sides are out of step, so the connection is dropped as
    // if broken.
    if (reply && reply->op == request.op)
        return reply;
    std::lock_guard g(s.lock);
    if (s.fd == fd)
        close(fd), s.fd = -1;
    return std::nullopt;
}

} // namespace olza::rapi
