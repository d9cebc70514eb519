/*
 * Runs the exported calls against a collector served inside the test process, over a real loopback
 * socket. The fixture prepares a temporary device root, starts the server on a free port,
 * publishes its address in the environment and connects, so each test begins with a live
 * connection. Tests that need other device behaviour call stop() and then start() with different
 * faults. Results are checked from both sides: through return values and the last error, and by
 * looking at the device's files or its request log.
 */
#include "outside/rapi/rapi.h"
#include "platform/core/utf.h"
#include "platform/device/standins.h"
#include "platform/files/file_api.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/device_test.h"
#include "sim/remotedev/server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace olza;

namespace {

// Reads the host file directly in binary, so the comparison does not depend on the remote read
// under test.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A collector served in this process on its own device root, and the desktop connected to it.
class RapiCalls : public ::testing::Test {
protected:
    // The device root, its Windows folder and the registry value must exist before the collector
    // starts serving them.
    void SetUp() override {
        ASSERT_TRUE(remotedev::prepare_device(dev.root(), true));
        fs::create_directories(dev.root() / "Windows");
        HKEY key;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Platform", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  0);
        std::u16string name = u"QRV-Test";
        // The size counts the terminator: 8 characters and 1 terminator at 2 bytes each make 18,
        // the size RegistryQuery expects.
        RegSetValueEx(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                      static_cast<DWORD>((name.size() + 1) * 2));
        RegCloseKey(key);
        // Empties the request log so that a test can count just its own requests.
        device_requests_reset_for_tests();
        start({});
    }
    void TearDown() override { stop(); }

    // Port 0 lets the system choose a free port, and the address is set before connect() because
    // the client reads it from the environment when it starts. Version 6 is what
    // VersionAndProcessStart expects back.
    void start(remotedev::DeviceFaults faults) {
        calls = std::make_unique<remotedev::DeviceCalls>(remotedev::DeviceIdentity{.os_major = 6}, faults);
        server = std::make_unique<remotedev::RemoteDeviceServer>(*calls);
        uint16_t port = server->start("127.0.0.1:0");
        ASSERT_NE(port, 0);
        setenv("OLZA_REMOTE_DEVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
        ASSERT_EQ(connect(), S_OK);
    }
    // The desktop disconnects first, then the server goes, and last the calls object that the
    // server was built on. TearDown runs this after every test, so it has to work when a test has
    // already stopped or replaced the server.
    void stop() {
        CeRapiUninit();
        server.reset();
        calls.reset();
    }
    // The connection's result once its event is signalled.
    HRESULT connect() {
        HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        // Starts with a failure code, so a result that was never filled in cannot pass for a
        // connection.
        RAPIINIT init{sizeof(RAPIINIT), event, E_UNEXPECTED};
        HRESULT hr = CeRapiInitEx(&init);
        // The event is waited on only when the start succeeded. After a failed start no thread
        // exists to signal it, and the wait would not end.
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
            hr = init.hrRapiInit;
        }
        CloseHandle(event);
        return hr;
    }
    // Opens with share mode 0, which the sharing check in DeviceErrorCodes relies on.
    HANDLE open(const char16_t* path, DWORD access, DWORD disposition) {
        return CeCreateFile(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Members are destroyed in reverse order, so the server would go before the calls it uses and
    // the device root last.
    testkit::TempDevice dev;
    std::unique_ptr<remotedev::DeviceCalls> calls;
    std::unique_ptr<remotedev::RemoteDeviceServer> server;
};

// Separates the two ways of failing: a start that is accepted but ends in a negative result, and a
// start that is refused at once.
TEST_F(RapiCalls, ConnectResults) {
    stop();
    // Nothing listens at the address: the connection fails through its result.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 reserves a free port, getsockname reads its number, and closing the socket
    // leaves a port with no listener.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    close(probe);
    setenv("OLZA_REMOTE_DEVICE", ("127.0.0.1:" + std::to_string(ntohs(addr.sin_port))).c_str(), 1);
    EXPECT_LT(connect(), 0);
    // Joins the finished connecting thread. Without this the starts below would fail because of
    // the old attempt and not because of the address.
    CeRapiUninit();
    // No device address, or one that is not on this machine: the start itself fails.
    unsetenv("OLZA_REMOTE_DEVICE");
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    RAPIINIT init{sizeof(RAPIINIT), event, 0};
    EXPECT_LT(CeRapiInitEx(&init), 0);
    setenv("OLZA_REMOTE_DEVICE", "192.168.1.10:990", 1);
    EXPECT_LT(CeRapiInitEx(&init), 0);
    // Three 32-bit fields would take 12 bytes, but the record here takes 24, so this size is
    // refused before the address is looked at.
    init.cbSize = 12;
    EXPECT_EQ(CeRapiInitEx(&init), E_INVALIDARG);
    CloseHandle(event);
    // Without a connection every call fails.
    EXPECT_EQ(open(u"\\x", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    start({});
}

TEST_F(RapiCalls, FilesWriteReadAndDelete) {
    HANDLE h = open(u"\\Windows\\a.bin", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Larger than one frame, so the client splits it.
    std::string data(200000, '\0');
    // The bytes run through a pattern that repeats every 256: index 37 gives 259, stored as 3. A
    // chunk that is lost, or misplaced by a distance that is not a multiple of 256, shows up in
    // the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    DWORD put = 0;
    ASSERT_TRUE(CeWriteFile(h, data.data(), static_cast<DWORD>(data.size()), &put, nullptr));
    EXPECT_EQ(put, data.size());
    ASSERT_TRUE(CeCloseHandle(h));
    EXPECT_EQ(slurp(dev.root() / "Windows" / "a.bin"), data);

    // Opened in another case than it was created in, since device file names ignore case.
    h = open(u"\\Windows\\A.BIN", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Asks for 200,010 bytes of a 200,000-byte file, so the read must end on a short answer and
    // report only what it got.
    std::string back(data.size() + 10, '\0');
    DWORD got = 0;
    ASSERT_TRUE(CeReadFile(h, back.data(), static_cast<DWORD>(back.size()), &got, nullptr));
    EXPECT_EQ(got, data.size());
    EXPECT_EQ(back.substr(0, got), data);
    // At the end of the file a further read succeeds with zero bytes.
    ASSERT_TRUE(CeReadFile(h, back.data(), 10, &got, nullptr));
    EXPECT_EQ(got, 0u);
    ASSERT_TRUE(CeCloseHandle(h));

    ASSERT_TRUE(CeDeleteFile(u"\\Windows\\a.bin"));
    EXPECT_FALSE(fs::exists(dev.root() / "Windows" / "a.bin"));
}

TEST_F(RapiCalls, DeviceErrorCodes) {
    // Each case makes one call that must fail and names the last error it must leave. Opens are
    // turned into a BOOL by comparing with INVALID_HANDLE_VALUE.
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        DWORD error;
    } cases[] = {
        {"open a missing file",
         [&] { return open(u"\\nofile", GENERIC_READ, OPEN_EXISTING) != INVALID_HANDLE_VALUE; },
         ERROR_FILE_NOT_FOUND},
        {"create in a missing folder",
         [&] { return open(u"\\nofolder\\x", GENERIC_WRITE, CREATE_ALWAYS) != INVALID_HANDLE_VALUE; },
         ERROR_PATH_NOT_FOUND},
        {"delete a missing file", [] { return CeDeleteFile(u"\\nofile"); }, ERROR_FILE_NOT_FOUND},
        {"a folder under a missing one", [] { return CeCreateDirectory(u"\\a\\b", nullptr); },
         ERROR_PATH_NOT_FOUND},
        {"a folder that exists", [] { return CeCreateDirectory(u"\\Windows", nullptr); },
         ERROR_ALREADY_EXISTS},
        {"write to no file",
         [] {
             DWORD n;
             // No file has been opened yet in this test, so 77 is a handle the device does not
             // know.
             return CeWriteFile(reinterpret_cast<HANDLE>(77), "x", 1, &n, nullptr);
         },
         ERROR_INVALID_HANDLE},
        {"read from no file",
         [] {
             char b;
             DWORD n;
             return CeReadFile(reinterpret_cast<HANDLE>(77), &b, 1, &n, nullptr);
         },
         ERROR_INVALID_HANDLE},
        {"close no file", [] { return CeCloseHandle(reinterpret_cast<HANDLE>(77)); }, ERROR_INVALID_HANDLE},
        {"start a host program",
         [] {
             return CeCreateProcess(u"olza", u"", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                                    nullptr);
         },
         ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Cleared before each case, so an error left by the previous one cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    ASSERT_TRUE(CeCreateDirectory(u"\\Windows\\AppMgr", nullptr));
    EXPECT_TRUE(fs::is_directory(dev.root() / "Windows" / "AppMgr"));
    // A file opened without sharing cannot be opened again.
    HANDLE h = open(u"\\Windows\\lock", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The first handle is still open with share mode 0, so even a reader is turned away.
    EXPECT_EQ(open(u"\\Windows\\lock", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CeCloseHandle(h);
}

TEST_F(RapiCalls, FailedWriteReportsTheDeviceError) {
    stop();
    // The first chunk brings the total to 65,535 bytes, under the limit of 100,000. The second
    // would bring it to 131,070, so it fails and reports zero bytes written. Closing the file must
    // still work afterwards.
    start({.fail_writes_after = 100000});
    HANDLE h = open(u"\\Windows\\big", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<char> chunk(65535, 'x');
    DWORD put = 0;
    EXPECT_TRUE(CeWriteFile(h, chunk.data(), 65535, &put, nullptr));
    EXPECT_FALSE(CeWriteFile(h, chunk.data(), 65535, &put, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(put, 0u);
    EXPECT_TRUE(CeCloseHandle(h));
}

TEST_F(RapiCalls, AWriteOfWhichTheDeviceTakesNothingFailsInsteadOfLooping) {
    stop();
    start({.fail_writes_after = std::nullopt, .writes_take_nothing = true});
    HANDLE h = open(u"\\Windows\\none", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<char> chunk(1000, 'x');
    // Starts at 7 so that the zero checked below can only have come from CeWriteFile.
    DWORD put = 7;
    EXPECT_FALSE(CeWriteFile(h, chunk.data(), 1000, &put, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
    EXPECT_EQ(put, 0u);
    EXPECT_TRUE(CeCloseHandle(h));
}

// Follows a key from opening to a second close. The functions return their status, so the last
// error is not consulted.
TEST_F(RapiCalls, RegistryQuery) {
    HKEY key = nullptr;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Platform", 0, 0, &key), ERROR_SUCCESS);
    BYTE buffer[520] = {};
    DWORD type = 0, size = sizeof buffer;
    ASSERT_EQ(CeRegQueryValueEx(key, u"Name", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"QRV-Test");
    // Too small a buffer: the size needed, nothing copied past it.
    BYTE small[4] = {};
    // Must be set again: the call above left 18 in it, which would promise 18 bytes of room in a
    // 4-byte buffer.
    size = sizeof small;
    EXPECT_EQ(CeRegQueryValueEx(key, u"Name", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(CeRegQueryValueEx(key, u"Missing", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CeRegCloseKey(key), ERROR_SUCCESS);
    // The first close ended the handle on the device, so the second one is reported as invalid.
    EXPECT_EQ(CeRegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"NoSuchKey", 0, 0, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RapiCalls, VersionAndProcessStart) {
    CEOSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(CeGetVersionEx(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
    // 20 bytes is the record without its text field (five 4-byte fields). The client refuses it
    // without asking the device.
    info.dwOSVersionInfoSize = 20;
    EXPECT_FALSE(CeGetVersionEx(&info));

    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CeCreateProcess(u"wceload", u"/noaskdest \"\\Windows\\AppMgr\\Install\\olza+ for QRV.CAB\"",
                                nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    // Only the process id comes back; the handles stay null because the process runs on the
    // device.
    EXPECT_EQ(pi.hProcess, nullptr);
    auto log = device_request_log();
    // SetUp emptied the log, so the single entry must be this start, with the command line and its
    // quotes unchanged.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, DeviceRequest::Kind::PackageInstaller);
    EXPECT_EQ(log[0].detail, u"/noaskdest \"\\Windows\\AppMgr\\Install\\olza+ for QRV.CAB\"");
}

TEST_F(RapiCalls, DeviceWithoutInstallerRefusesTheStart) {
    stop();
    // Prepares the same root again without the installer, while no server is running on it.
    ASSERT_TRUE(remotedev::prepare_device(dev.root(), false));
    start({});
    EXPECT_FALSE(CeCreateProcess(u"wceload", u"/noaskdest \"\\x.CAB\"", nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    device_register_standins();
}

TEST_F(RapiCalls, PathsNeverLeaveTheDeviceRoot) {
    // A link inside the root that points out of it.
    fs::create_directories(dev.outside() / "secret");
    fs::create_symlink(dev.outside() / "secret", dev.root() / "link");
    // ".." stops at "\" and host paths are device paths: these land inside the root, if anywhere.
    const char16_t* contained[] = {u"\\..\\escaped", u"/../escaped",
                                   u"..\\escaped",   u"\\Windows\\..\\..\\escaped",
                                   u"/tmp/escaped",  u"\\link\\..\\..\\escaped"};
    for (const char16_t* p : contained) {
        // The results are not checked here, because a path may either land inside the root or
        // fail. What counts is the look at the directories afterwards. For example,
        // \Windows\..\..\escaped climbs one level too many and must stop at the root.
        HANDLE h = open(p, GENERIC_WRITE, CREATE_ALWAYS);
        if (h != INVALID_HANDLE_VALUE)
            CeCloseHandle(h);
        CeDeleteFile(p);
        CeCreateDirectory(p, nullptr);
    }
    // Through the link: refused.
    EXPECT_EQ(open(u"\\link\\escaped", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    // Refused for access and not as a missing path, so the link was recognised as leading out of
    // the root.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CeCreateDirectory(u"\\link\\escaped", nullptr));
    EXPECT_FALSE(CeCreateDirectory(u"\\link\\sub", nullptr));
    // Nothing beside the root but what the test put there.
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(dev.outside()))
        beside.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"root", "secret"}));
    EXPECT_TRUE(fs::is_empty(dev.outside() / "secret"));
    // A real file now lies behind the link, so the refusals below cannot be explained by the file
    // being absent.
    std::ofstream(dev.outside() / "secret" / "keep") << "x";
    EXPECT_EQ(open(u"\\link\\keep", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CeDeleteFile(u"\\link\\keep"));
    EXPECT_TRUE(fs::exists(dev.outside() / "secret" / "keep"));
    EXPECT_FALSE(fs::exists(dev.outside() / "escaped"));
    EXPECT_FALSE(fs::exists(dev.outside() / "secret" / "escaped"));
    EXPECT_FALSE(fs::exists("/tmp/escaped"));
}

} // namespace
