/*
 * A test builds a DeviceService on a root folder and calls serve() with a DeviceSetup. That lays
 * out the files and registry values, starts a server and publishes its address in
 * OLZA_REMOTE_DEVICE. The variable is process-wide, so with two services running, clients find the
 * one served last.
 */
#pragma once
// A collector served in this test process on the test's device root (sim/remotedev), reached
// through the real librapi.so, which loads from a folder of its own so that a test can take it
// away.

#include "platform/device/standins.h"
#include "platform/files/registry.h"
#include "platform/kernel/module_search.h"
#include "platform/testkit/build_paths.h"
#include "sim/remotedev/server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace olza::pcsetup::testsupport {

inline std::filesystem::path rapi_folder() {
    namespace fs = std::filesystem;
    // Made once per test program and removed as it ends.
    struct Folder {
        fs::path path;
        // The process id keeps test programs running side by side out of each other's folder.
        Folder() : path(fs::temp_directory_path() / ("pcsetup-rapi-" + std::to_string(getpid()))) {
            fs::create_directories(path);
            fs::copy_file(fs::path(testkit::bin_dir()).parent_path() / "desktop" / "librapi.so",
                          path / "librapi.so", fs::copy_options::overwrite_existing);
            add_module_folder(path);
        }
        ~Folder() {
            // With an error code remove_all reports failure instead of throwing out of a
            // destructor.
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static Folder folder;
    return folder.path;
}

struct DeviceSetup {
    std::optional<std::u16string> model = u"QRV-5000";
    DWORD os_major = 5;
    std::optional<std::string> version_file = "Version 1.3.5.0\r\n";
    remotedev::DeviceFaults faults{};
    bool installer = true;
};

class DeviceService {
public:
    explicit DeviceService(std::filesystem::path root) : root_(std::move(root)) { rapi_folder(); }
    ~DeviceService() { stop(); }

    void serve(const DeviceSetup& setup) {
        // Ends the previous service first, so one object can play several devices in turn.
        stop();
        ASSERT_TRUE(remotedev::prepare_device(root_, setup.installer));
        RegDeleteKey(HKEY_LOCAL_MACHINE, u"Platform");
        if (setup.model) {
            HKEY key;
            RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Platform", 0, nullptr, 0, 0, nullptr, &key, nullptr);
            // The size is in bytes and includes the terminating null: QRV-5000 has 8 characters,
            // so (8 + 1) * 2 = 18.
            RegSetValueEx(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(setup.model->c_str()),
                          static_cast<DWORD>((setup.model->size() + 1) * 2));
            RegCloseKey(key);
        }
        // Removed even when a new one follows, so that no earlier version text survives a setup
        // without one.
        std::filesystem::remove(program() / "olza.ver");
        if (setup.version_file)
            std::ofstream(program() / "olza.ver", std::ios::binary) << *setup.version_file;
        calls_ = std::make_unique<remotedev::DeviceCalls>(
            remotedev::DeviceIdentity{.os_major = setup.os_major}, setup.faults);
        server_ = std::make_unique<remotedev::RemoteDeviceServer>(*calls_);
        // Port 0 lets the system pick a free port, and start() returns the one to publish.
        uint16_t port = server_->start("127.0.0.1:0");
        ASSERT_NE(port, 0);
        setenv("OLZA_REMOTE_DEVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
        device_requests_reset_for_tests();
    }
    // Nothing listens any more: the next connection is refused.
    void stop() {
        if (server_)
            server_->stop();
        // The server was built on *calls_, so it goes first.
        server_.reset();
        calls_.reset();
        device_register_standins();
    }

    std::filesystem::path program() const { return root_ / "Disk" / "Program Files" / "olza"; }
    std::filesystem::path package_on_device() const {
        return root_ / "Windows" / "AppMgr" / "Install" / "olza+ for QRV.CAB";
    }

private:
    std::filesystem::path root_;
    std::unique_ptr<remotedev::DeviceCalls> calls_;
    std::unique_ptr<remotedev::RemoteDeviceServer> server_;
};

} // namespace olza::pcsetup::testsupport
