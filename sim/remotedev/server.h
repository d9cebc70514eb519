#pragma once
// The collector's listener for the desktop's remote API: one TCP socket on loopback, one desktop
// at a time (as one cradle holds one device), each frame answered in turn. A malformed frame ends
// that connection; the device's open files and keys of a session are closed when it ends.

#include "sim/remotedev/device_calls.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace olza::remotedev {

// Serves one connected socket until the peer leaves or sends a frame it cannot read.
void serve_session(int fd, DeviceCalls& calls);

class RemoteDeviceServer {
public:
    explicit RemoteDeviceServer(DeviceCalls& calls);
    ~RemoteDeviceServer();
    RemoteDeviceServer(const RemoteDeviceServer&) = delete;
    RemoteDeviceServer& operator=(const RemoteDeviceServer&) = delete;

    // "127.0.0.1:PORT" (PORT 0: the system chooses). The port listened on, or 0 on failure.
    uint16_t start(const std::string& address);
    void stop();
    // How many connections were served to their end (tests wait on it).
    int sessions_ended() const { return ended_.load(); }

private:
    void run();
    DeviceCalls& calls_;
    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<int> session_fd_{-1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> ended_{0};
    std::thread thread_;
};

} // namespace olza::remotedev
