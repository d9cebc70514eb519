#pragma once
// The collector's side of the remote API: each call from the wire carried out on this process's
// device (platform/files under its device root, its registry, its program stand-ins). Handles
// given to the desktop are small numbers of this table, never the platform's own handles, and
// the ones a session leaves open are closed when it ends.

#include "platform/core/types.h"
#include "protocols/rapiwire/wire.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace olza::remotedev {

struct DeviceFaults {
    // Writes fail with ERROR_DISK_FULL once this many bytes went to files in all (a full store).
    std::optional<uint64_t> fail_writes_after;
    // Writes answer success with no byte written (a device that takes nothing and says so).
    bool writes_take_nothing = false;
};

struct DeviceIdentity {
    DWORD os_major = 5;
    DWORD os_minor = 0;
    DWORD build = 1400;
};

// Makes DIR this process's device root, with its own writable program folder
// "\Disk\Program Files\olza" (not the folder of the host's binaries); without the installer
// the device has no "wceload". False when DIR cannot be used.
bool prepare_device(const std::filesystem::path& dir, bool with_installer);

class DeviceCalls {
public:
    DeviceCalls(DeviceIdentity identity, DeviceFaults faults);
    ~DeviceCalls();
    DeviceCalls(const DeviceCalls&) = delete;
    DeviceCalls& operator=(const DeviceCalls&) = delete;

    rapiwire::Reply handle(const rapiwire::Request& request);
    // Closes what the session left open.
    void close_all();
    // Told every program start the device carried out (its command line).
    void on_process_start(std::function<void(const std::u16string&)> hook) { started_ = std::move(hook); }

private:
    rapiwire::Reply create_file(const rapiwire::Request& q);
    rapiwire::Reply read_file(const rapiwire::Request& q);
    rapiwire::Reply write_file(const rapiwire::Request& q);
    rapiwire::Reply close_handle(const rapiwire::Request& q);
    rapiwire::Reply path_call(const rapiwire::Request& q);
    rapiwire::Reply create_process(const rapiwire::Request& q);
    rapiwire::Reply reg_open(const rapiwire::Request& q);
    rapiwire::Reply reg_close(const rapiwire::Request& q);
    rapiwire::Reply reg_query(const rapiwire::Request& q);
    rapiwire::Reply version(const rapiwire::Request& q);

    DeviceIdentity identity_;
    DeviceFaults faults_;
    uint64_t written_ = 0;
    uint32_t next_id_ = 1;
    std::map<uint32_t, HANDLE> files_;
    std::map<uint32_t, HKEY> keys_;
    std::function<void(const std::u16string&)> started_;
    std::mutex lock_;
};

} // namespace olza::remotedev
