/*
 * Accepts loopback connections on one background thread and answers the requests of each until it
 * ends. start() opens the wake pipe and the listening socket before the thread; stop() wakes that
 * thread, shuts the current session and joins. Both sides share the session's descriptor and the
 * stop flag as atomics.
 */
#include "sim/remotedev/server.h"

#include "protocols/rapiwire/socket_io.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace olza::remotedev {

// The descriptor stays the caller's to close.
void serve_session(int fd, DeviceCalls& calls) {
    while (auto body = rapiwire::read_body(fd)) {
        auto request = rapiwire::decode_request(*body);
        if (!request)
            break;
        if (!rapiwire::send_all(fd, rapiwire::encode(calls.handle(*request))))
            break;
    }
    calls.close_all();
}

RemoteDeviceServer::RemoteDeviceServer(DeviceCalls& calls) : calls_(calls) {}

RemoteDeviceServer::~RemoteDeviceServer() {
    stop();
}

uint16_t RemoteDeviceServer::start(const std::string& address) {
    auto addr = rapiwire::parse_loopback(address, true);
    if (!addr || pipe(wake_) != 0)
        return 0;
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t len = sizeof *addr;
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&*addr), sizeof *addr) != 0 ||
        listen(listen_fd_, 4) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&*addr), &len) != 0) {
        stop();
        return 0;
    }
    thread_ = std::thread([this] { run(); });
    return ntohs(addr->sin_port);
}

void RemoteDeviceServer::run() {
    for (;;) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        // Looked at first, so a stop wins over a waiting connection.
        if (fds[1].revents)
            return;
        int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Stored before stopping_ is read, while stop() sets stopping_ before it reads this.
        // Whichever comes second sees the other, so the session is shut either way.
        session_fd_ = fd;
        if (stopping_)
            shutdown(fd, SHUT_RDWR);
        serve_session(fd, calls_);
        session_fd_ = -1;
        close(fd);
        ++ended_;
    }
}

// Can be called again, as the destructor does: by then there is no thread to join and the
// descriptors are -1.
void RemoteDeviceServer::stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        char c = 0;
        (void)!write(wake_[1], &c, 1);
        // A session in progress ends when its socket is shut.
        if (int fd = session_fd_.load(); fd >= 0)
            shutdown(fd, SHUT_RDWR);
        thread_.join();
    }
    for (int* fd : {&listen_fd_, &wake_[0], &wake_[1]})
        if (*fd >= 0)
            close(*fd), *fd = -1;
}

} // namespace olza::remotedev
