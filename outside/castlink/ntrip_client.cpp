// The NTRIP version 1 client behind the castlink entry points.
#include "outside/castlink/base64.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/connection_entries.h"
#include "outside/castlink/tcp_stream.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;
using olza::castlink::TcpStream;

constexpr auto kAnswerTime = 10s;
constexpr size_t kMaxText = 260;
constexpr size_t kMaxMountPoint = 1024;
constexpr size_t kMaxHeader = 8192;
constexpr size_t kMaxSourceTable = 1 << 20;
// Clearing takes what has come in without waiting; a caster that floods must not hold the caller.
constexpr size_t kMaxCleared = 1 << 20;
constexpr auto kClearTime = 50ms;

struct Client {
    std::mutex mutex;
    std::string address;
    int port = 2101;
    std::string user;
    std::string password; // in memory only, never written anywhere
    bool have_params = false;
    bool connected = false;
    std::string mount;
    TcpStream data;
    std::string held;
    bool closed = false;
};

Client& client() {
    static Client c;
    return c;
}

bool text_ok(const char* text, size_t limit) {
    return text != nullptr && std::strlen(text) <= limit;
}

// A mount point goes into a request line: only the characters a mount point name is made of.
bool mount_name_ok(const std::string& name) {
    if (name.empty() || name.size() > kMaxMountPoint)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
               c == '_' || c == '.';
    });
}

std::string request(const std::string& path, const Client& c, bool with_login) {
    std::string r = "GET /" + path + " HTTP/1.0\r\nUser-Agent: NTRIP olza/1.0\r\n";
    if (with_login)
        r += "Authorization: Basic " + olza::castlink::base64(c.user + ":" + c.password) + "\r\n";
    return r + "\r\n";
}

// Reads until the text holds `until` (or the first line ends, when until is empty), the peer closes
// or the answer time runs out. False when nothing usable came in time, or when the text would
// pass `most` before `until` came. Each step searches only what it added (and the few bytes
// before, where `until` may have begun).
bool read_answer(TcpStream& s, std::string& text, std::string_view until, size_t most) {
    auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    std::string_view mark = until.empty() ? std::string_view("\r\n") : until;
    size_t searched = 0;
    for (;;) {
        size_t from = searched >= mark.size() ? searched - mark.size() + 1 : 0;
        if (text.find(mark, from) != std::string::npos)
            return true;
        searched = text.size();
        if (text.size() > most)
            return until.empty(); // a first line without end is still a first line; a table is not
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        int r = s.receive(text, left);
        if (r < 0)
            return !text.empty();
    }
}

} // namespace

#define CASTLINK_EXPORT extern "C" __attribute__((visibility("default")))

CASTLINK_EXPORT int Ntrip_Get_Connect_List(char* buf, int size) {
    if (buf == nullptr || size < 1)
        return 0;
    std::string list;
    int count = 0;
    for (const std::string& entry : olza::castlink::connection_entries()) {
        std::string next = list.empty() ? entry : list + "," + entry;
        if (next.size() + 1 > static_cast<size_t>(size))
            break;
        list = next;
        ++count;
    }
    std::memcpy(buf, list.c_str(), list.size() + 1);
    return count;
}

CASTLINK_EXPORT int Ntrip_Set_Param(const char* address, int port, const char* user, const char* password,
                                    int version) {
    if (!text_ok(address, kMaxText) || !text_ok(user, kMaxText) || !text_ok(password, kMaxText) ||
        *address == '\0' || port < 1 || port > 65535 || version != 0)
        return -1;
    Client& c = client();
    std::lock_guard lock(c.mutex);
    c.address = address;
    c.port = port;
    c.user = user;
    c.password = password;
    c.have_params = true;
    return 0;
}

CASTLINK_EXPORT int Ntrip_Connect(const char* entry) {
    Client& c = client();
    std::lock_guard lock(c.mutex);
    if (c.connected)
        return -3;
    if (entry == nullptr || !olza::castlink::is_connection_entry(entry))
        return -4;
    // Every entry is the device's own network: there is nothing to dial.
    c.connected = true;
    return 0;
}

CASTLINK_EXPORT int Ntrip_Set_MountPoint(const char* mountPoint) {
    Client& c = client();
    std::lock_guard lock(c.mutex);
    std::string name = mountPoint ? mountPoint : "";
    if (!mount_name_ok(name) || !c.have_params)
        return -1;
    TcpStream table;
    if (!table.connect(c.address, c.port, kAnswerTime) || !table.send_all(request("", c, false)))
        return -5;
    std::string text;
    if (!read_answer(table, text, "ENDSOURCETABLE", kMaxSourceTable))
        return -5;
    if (text.find("STR;" + name + ";") == std::string::npos)
        return -1;
    c.mount = name;
    return 0;
}

CASTLINK_EXPORT int Ntrip_Login(void) {
    Client& c = client();
    std::lock_guard lock(c.mutex);
    if (c.mount.empty() || !c.have_params)
        return -1;
    c.data.close();
    c.held.clear();
    c.closed = false;
    if (!c.data.connect(c.address, c.port, kAnswerTime) || !c.data.send_all(request(c.mount, c, true)))
        return -5;
    std::string answer;
    if (!read_answer(c.data, answer, "", kMaxHeader)) {
        c.data.close();
        return -5;
    }
    size_t end = answer.find("\r\n");
    std::string line = answer.substr(0, end);
    if (line.rfind("ICY 200 OK", 0) == 0) {
        // What follows the status line at once is already correction data.
        if (end != std::string::npos)
            c.held = answer.substr(end + 2);
        return 0;
    }
    c.data.close();
    return -1; // 401 Unauthorized, a source table for an unknown mount point, or anything else
}

CASTLINK_EXPORT int Ntrip_Disconnect(void) {
    Client& c = client();
    std::lock_guard lock(c.mutex);
    if (!c.connected && !c.data.is_open())
        return -2;
    c.data.close();
    c.held.clear();
    c.connected = false;
    c.mount.clear();
    return 0;
}

CASTLINK_EXPORT int Ntrip_Get(char* buf, int size) {
    Client& c = client();
    std::lock_guard lock(c.mutex);
    if (buf == nullptr || size < 1)
        return 0;
    if (!c.data.is_open() && c.held.empty())
        return -1;
    if (c.held.size() < static_cast<size_t>(size) && c.data.is_open()) {
        if (c.data.receive_now(c.held, static_cast<size_t>(size) - c.held.size()) < 0)
            c.data.close();
    }
    size_t n = std::min(c.held.size(), static_cast<size_t>(size));
    if (n == 0)
        return c.data.is_open() ? 0 : -1;
    std::memcpy(buf, c.held.data(), n);
    c.held.erase(0, n);
    return static_cast<int>(n);
}

CASTLINK_EXPORT void Ntrip_Clear(void) {
    Client& c = client();
    std::lock_guard lock(c.mutex);
    c.held.clear();
    auto deadline = std::chrono::steady_clock::now() + kClearTime;
    for (size_t cleared = 0; c.data.is_open() && cleared < kMaxCleared;) {
        int n = c.data.receive_now(c.held, 64 * 1024);
        if (n < 0)
            c.data.close();
        if (n <= 0 || std::chrono::steady_clock::now() >= deadline)
            break;
        cleared += c.held.size();
        c.held.clear();
    }
    c.held.clear();
}

CASTLINK_EXPORT int Ntrip_Put(const char* text, int len) {
    Client& c = client();
    std::lock_guard lock(c.mutex);
    if (text == nullptr || len < 0 || !c.data.is_open())
        return -1;
    return c.data.send_all(std::string_view(text, static_cast<size_t>(len))) ? len : -1;
}
