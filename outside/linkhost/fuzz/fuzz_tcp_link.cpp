// libFuzzer harness for the instrument's TCP layer and the link server's message dispatch: the
// input is what the instrument sends. When its first frame is a hello, that frame goes alone, the
// caller opens the node, and the rest follows; then the stream ends. The node appears once, with
// its name, and exactly the message frames addressed to a registered interface reach that
// interface's sink, whole and in order; anything else sent ends in nothing.

#include "outside/linkhost/link_server.h"
#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/tests/tcp_peer.h"
#include "protocols/tstcp/tcp_frame.h"

#include "platform/com/bstr.h"
#include "platform/com/com_api.h"
#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/files/registry.h"
#include "platform/testkit/fuzz_check.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using olza::testkit::fuzz_check;

constexpr LONG kSerial = 4711;
constexpr LONG kInterfaces[] = {2, 80, 201}; // the instrument library's, as it registers them

using Delivery = std::tuple<LONG, LONG, std::vector<uint8_t>>; // interface, source, bytes

struct Caller {
    std::mutex lock;
    std::condition_variable changed;
    int nodes_found = 0;
    std::vector<std::string> found_texts;
    std::vector<Delivery> delivered;

    void clear() {
        std::lock_guard g(lock);
        nodes_found = 0;
        found_texts.clear();
        delivered.clear();
    }
};

Caller& caller() {
    static Caller c;
    return c;
}

class App final : public ILinkAppCallback {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown || riid == IID_ILinkAppCallback ? static_cast<ILinkAppCallback*>(this)
                                                                    : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnLinkEvent(LONG code, BSTR parameter) override {
        if (code == kEventNodeFound) {
            Caller& c = caller();
            {
                std::lock_guard g(c.lock);
                ++c.nodes_found;
                c.found_texts.push_back(
                    olza::to_utf8(std::u16string_view(parameter, parameter ? SysStringLen(parameter) : 0)));
            }
            c.changed.notify_all();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnComponentError(LONG, BSTR) override { return S_OK; }
};

class Sink final : public ILinkMessageSink {
public:
    explicit Sink(LONG fi) : m_fi(fi) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown || riid == IID_ILinkMessageSink ? static_cast<ILinkMessageSink*>(this)
                                                                    : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnFIMessage(LONG length, const BYTE* bytes, LONG source) override {
        fuzz_check(length > 0 && bytes);
        std::lock_guard g(caller().lock);
        caller().delivered.emplace_back(m_fi, source, std::vector<uint8_t>(bytes, bytes + length));
        return S_OK;
    }

private:
    LONG m_fi;
};

// The process's device root with the layer's setting, and the instrument's end of the link.
link_test::TcpPeer& peer() {
    static link_test::TcpPeer* p = [] {
        const std::string pattern = olza::testkit::fuzz_folder("linkhost-fuzz").string();
        olza::set_device_root(pattern);
        fuzz_check(CoInitializeEx(nullptr, COINIT_MULTITHREADED) == S_OK);
        fuzz_check(linkhost::register_class() == S_OK);
        auto* made = new link_test::TcpPeer; // lives as long as the process
        fuzz_check(!made->address().empty());
        HKEY key = nullptr;
        DWORD disposition = 0;
        fuzz_check(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\linkhost", 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, &disposition) == ERROR_SUCCESS);
        const std::u16string address = olza::from_utf8(made->address());
        RegSetValueEx(key, u"TcpAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                      static_cast<DWORD>((address.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
        return made;
    }();
    return *p;
}

bool registered(int fi) {
    for (LONG r : kInterfaces)
        if (r == fi)
            return true;
    return false;
}

HRESULT open_node(ILinkServer* server, const std::string& node) {
    const std::u16string wide = olza::from_utf8(node);
    BSTR b = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    const HRESULT hr = server->OpenNode(kLinkTcpIp, b);
    SysFreeString(b);
    return hr;
}

} // namespace

// One server for the run, with the caller's callback and sinks registered; each input enables
// the layer afresh and disables it at the end, which leaves nothing of the input behind.
ILinkServer* server() {
    static ILinkServer* made = [] {
        ILinkServer* s = nullptr;
        fuzz_check(CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer,
                                    reinterpret_cast<void**>(&s)) == S_OK);
        static App app;
        static Sink sinks[] = {Sink(kInterfaces[0]), Sink(kInterfaces[1]), Sink(kInterfaces[2])};
        fuzz_check(s->RegisterApplication(IID_ILinkAppCallback, &app, kSerial) == S_OK);
        for (size_t i = 0; i < std::size(kInterfaces); ++i)
            fuzz_check(s->RegisterFI(IID_ILinkMessageSink, &sinks[i], kInterfaces[i], kSerial) == S_OK);
        return s;
    }();
    return made;
}

// Waits until every event and message queued so far has reached the caller.
void wait_delivered() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (linkhost::callbacks_pending()) {
        fuzz_check(std::chrono::steady_clock::now() < give_up);
        std::this_thread::yield();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    link_test::TcpPeer& instrument = peer();
    ILinkServer* link = server();
    wait_delivered();
    Caller& c = caller();
    c.clear();

    // What the layer should make of the stream, by the frame reader alone.
    tstcp::FrameReader reader;
    reader.feed(data, size);
    tstcp::Frame frame;
    tstcp::Hello hello;
    size_t first_end = 0;
    const bool has_hello = reader.next(frame) && tstcp::read_hello(frame, hello) && !hello.node.empty();
    if (has_hello)
        first_end = 4 + 1 + frame.payload.size();
    std::vector<Delivery> expected;
    while (has_hello && reader.next(frame)) {
        int destination = 0, source = 0;
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        if (tstcp::read_message(frame, destination, source, bytes, count) && count > 0 &&
            registered(destination))
            expected.emplace_back(destination, source, std::vector<uint8_t>(bytes, bytes + count));
    }

    fuzz_check(link->EnableLinkLayer(kLinkTcpIp) == S_OK);
    fuzz_check(instrument.accept(10000));
    bool opened = false;
    if (has_hello) {
        instrument.write(std::vector<uint8_t>(data, data + first_end));
        {
            std::unique_lock lock(c.lock);
            fuzz_check(c.changed.wait_for(lock, std::chrono::seconds(10), [&] { return c.nodes_found > 0; }));
            fuzz_check(c.found_texts.front() ==
                       olza::to_utf8(olza::from_utf8("<N>" + hello.node + "</N><LL>9</LL>")));
        }
        const HRESULT hr = open_node(link, hello.node);
        // Only a name that is not UTF-8 cannot be named back to the server.
        opened = hr == S_OK;
        fuzz_check(opened || olza::to_utf8(olza::from_utf8(hello.node)) != hello.node);
        instrument.write(std::vector<uint8_t>(data + first_end, data + size));
    } else {
        instrument.write(std::vector<uint8_t>(data, data + size));
    }
    instrument.finish();
    fuzz_check(instrument.wait_closed(10000));
    instrument.hang_up();
    fuzz_check(link->DisableLinkLayer(kLinkTcpIp) == S_OK);
    wait_delivered();

    std::lock_guard g(c.lock);
    fuzz_check(c.nodes_found == (has_hello ? 1 : 0));
    fuzz_check(opened ? c.delivered == expected : c.delivered.empty());
    return 0;
}
