// libFuzzer harness for the NTRIP client and its TCP stream: the input is what a caster sends and
// the device's list of connection entries. Layout: 16-bit length of the source table answer,
// 16-bit length of the entries file ("castlink.conf"), the answer, the file, and the rest: the
// answer to the login with the data stream that follows it. The caster closes each connection
// after its answer. The client asks exactly what NTRIP version 1 asks, finds the mount point only
// in a table that lists it, logs in only on "ICY 200 OK", and hands out every byte that followed
// the status line, in order, once.

#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/fake_caster.h"

#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_check.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using olza::testkit::fuzz_check;

using olza::castlink::test::FakeCaster;

constexpr char kTableRequest[] = "GET / HTTP/1.0\r\nUser-Agent: NTRIP olza/1.0\r\n\r\n";
// "user:pass" in Base64.
constexpr char kLoginRequest[] =
    "GET /MNT HTTP/1.0\r\nUser-Agent: NTRIP olza/1.0\r\nAuthorization: Basic dXNlcjpwYXNz\r\n\r\n";

struct Script {
    std::mutex lock;
    std::string table;
    std::string login;
    std::vector<std::string> requests;
};

Script& script() {
    static Script s;
    return s;
}

// The process's device root and caster.
FakeCaster& caster() {
    static FakeCaster* c = [] {
        const std::string pattern = olza::testkit::fuzz_folder("castlink-fuzz").string();
        olza::set_device_root(pattern);
        std::filesystem::create_directories(std::filesystem::path(pattern) / "Disk" / "olzadata");
        // Lives as long as the process: its thread serves every input.
        return new FakeCaster([](const std::string& request, bool& keep_open) {
            keep_open = false;
            Script& s = script();
            std::lock_guard g(s.lock);
            s.requests.push_back(request);
            return request.rfind("GET / ", 0) == 0 ? s.table : s.login;
        });
    }();
    return *c;
}

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeCaster& fake = caster();
    if (size < 4)
        return 0;
    const size_t table_length = u16(data), entries_length = u16(data + 2);
    if (4 + table_length + entries_length > size)
        return 0;
    const std::string table(reinterpret_cast<const char*>(data) + 4, table_length);
    const std::string entries(reinterpret_cast<const char*>(data) + 4 + table_length, entries_length);
    const std::string login(reinterpret_cast<const char*>(data) + 4 + table_length + entries_length,
                            size - 4 - table_length - entries_length);
    Script& s = script();
    {
        std::lock_guard g(s.lock);
        s.table = table;
        s.login = login;
        s.requests.clear();
    }
    {
        const auto path = olza::map_device_path(u"\\Disk\\olzadata\\castlink.conf", true);
        fuzz_check(path.has_value());
        std::ofstream(*path, std::ios::binary | std::ios::trunc) << entries;
    }

    // The entries: a list that fits its buffer, each of which connects.
    char list[512];
    std::memset(list, 'x', sizeof list);
    const int count = Ntrip_Get_Connect_List(list, sizeof list);
    fuzz_check(count >= 0 && count <= 64 && std::memchr(list, '\0', sizeof list) != nullptr);
    if (count > 0) {
        const std::string first = std::string(list).substr(0, std::string(list).find(','));
        fuzz_check(Ntrip_Connect(first.c_str()) == 0);
        fuzz_check(Ntrip_Connect(first.c_str()) == -3);
    }

    fuzz_check(Ntrip_Set_Param("127.0.0.1", fake.port(), "user", "pass", 0) == 0);
    const int mount = Ntrip_Set_MountPoint("MNT");
    const size_t end_of_table = table.find("ENDSOURCETABLE");
    const size_t listed = table.find("STR;MNT;");
    if (table.empty())
        fuzz_check(mount == -5);
    else if (end_of_table == std::string::npos)
        fuzz_check(mount == (listed == std::string::npos ? -1 : 0));
    else
        fuzz_check(mount == 0 ? listed != std::string::npos : mount == -1 && (listed > end_of_table));

    if (mount == 0) {
        const int logged_in = Ntrip_Login();
        const size_t line_end = login.find("\r\n");
        if (login.empty())
            fuzz_check(logged_in == -5);
        else
            fuzz_check(logged_in == (login.rfind("ICY 200 OK", 0) == 0 ? 0 : -1));
        // Everything after the status line, until the caster's close.
        std::string got;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int step = 0;; ++step) {
            char buffer[1500];
            const int n = Ntrip_Get(buffer, 1 + (step * 577) % static_cast<int>(sizeof buffer));
            if (n < 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
            fuzz_check(std::chrono::steady_clock::now() < give_up);
        }
        if (logged_in == 0 && line_end != std::string::npos && line_end + 2 <= 8192)
            fuzz_check(got == login.substr(line_end + 2));
        if (logged_in != 0)
            fuzz_check(got.empty());
        fuzz_check(Ntrip_Put("x", 1) == -1);
    }
    fuzz_check(Ntrip_Disconnect() == (count > 0 ? 0 : -2));

    std::lock_guard g(s.lock);
    fuzz_check(!s.requests.empty() && s.requests[0] == kTableRequest);
    fuzz_check(s.requests.size() == (mount == 0 ? 2u : 1u));
    if (mount == 0)
        fuzz_check(s.requests[1] == kLoginRequest);
    return 0;
}
