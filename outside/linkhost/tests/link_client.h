/*
 * Two threads meet here. The test's thread sends through the server's table and then waits; the
 * server's callback thread delivers events, replies and notices, which are recorded under one lock
 * and announced on one condition variable, so every wait rechecks its own condition after each
 * wake. Camera notices take another path: they go to the image receiver, which reports back
 * through hooks and an observer. A test first registers the application callback and a sink for
 * each interface it uses, then makes one request at a time. The server gets plain pointers into
 * the client, so the client must outlive the server's use of them.
 */
#pragma once
// For tests and benchmarks: the instrument library's end of the link server, at the COM level.
// Methods are called through their slots in the server's table, as the library calls them; the
// application callback and the sinks record what arrives; requests wait for their replies
// (in real time, bounded).

#include "outside/linkhost/link_server.h"

#include "protocols/tswire/camera_receiver.h"
#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_notices.h"
#include "protocols/tswire/link_status.h"

#include "platform/com/bstr.h"
#include "platform/core/utf.h"
#include "platform/kernel/spin_wait.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace link_test {

// Calls the server by table index.
class RawServer {
public:
    // The pointer is kept without AddRef, so the caller's own reference must last as long as calls
    // are made through this object.
    explicit RawServer(ILinkServer* server) : m_server(server) {}

    // Calls a method as a plain function whose first argument is the object. Nothing checks the
    // cast, so Args must match the parameters of the method in that slot exactly; the wrappers
    // below therefore spell the types out instead of having them deduced from the arguments.
    template <typename... Args>
    HRESULT call(int slot, Args... args) const {
        using Method = HRESULT (*)(ILinkServer*, Args...);
        // A COM object starts with the pointer to its method table, so reading the object as a
        // void** yields the table.
        void** table = *reinterpret_cast<void***>(m_server);
        return reinterpret_cast<Method>(table[slot])(m_server, args...);
    }

    // Slots count from 0 and the three IUnknown methods take 0 to 2, so the interface's own
    // methods start at 3. A reference parameter is passed as an address, hence the const IID*.
    HRESULT RegisterApplication(const IID& iid, IUnknown* callback, LONG serial) const {
        return call<const IID*, IUnknown*, LONG>(3, &iid, callback, serial);
    }
    HRESULT EnumerateFIs() const { return call<>(4); }
    HRESULT EnableLinkLayer(LONG kind) const { return call<LONG>(5, kind); }
    HRESULT DisableLinkLayer(LONG kind) const { return call<LONG>(6, kind); }
    HRESULT RegisterFI(const IID& iid, IUnknown* sink, LONG fi, LONG serial) const {
        return call<const IID*, IUnknown*, LONG, LONG>(8, &iid, sink, fi, serial);
    }
    HRESULT UnregisterFI(LONG fi, LONG serial) const { return call<LONG, LONG>(9, fi, serial); }
    HRESULT EnumerateNetworks() const { return call<>(10); }
    HRESULT SetActiveNetwork(LONG kind, const std::string& node) const { return with_bstr(11, kind, node); }
    HRESULT OpenNode(LONG kind, const std::string& node) const { return with_bstr(12, kind, node); }
    HRESULT SetFIInitialised(LONG fi, LONG serial) const { return call<LONG, LONG>(15, fi, serial); }
    HRESULT SendFIMessage(LONG destination, LONG source, const LinkMessage& m) const {
        return call<LONG, LONG, LONG, const BYTE*, BYTE, LONG>(16, destination, source, m.Length(), m.Bytes(),
                                                               m.Flag(), 3);
    }
    HRESULT SetLinkLayerProperty(LONG kind, LONG property, WORD* values) const {
        return call<LONG, LONG, WORD*>(17, kind, property, values);
    }
    HRESULT GetLinkLayerProperty(LONG kind, LONG property, WORD* values) const {
        return call<LONG, LONG, WORD*>(20, kind, property, values);
    }

private:
    // The string is allocated by its length and freed here whatever the call returned, since under
    // COM rules the caller keeps ownership of a BSTR passed in.
    HRESULT with_bstr(int slot, LONG kind, const std::string& node) const {
        const std::u16string wide = olza::from_utf8(node);
        BSTR b = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        const HRESULT hr = call<LONG, BSTR>(slot, kind, b);
        SysFreeString(b);
        return hr;
    }

    ILinkServer* m_server;
};

// A message sink that the test owns: no reference counting.
class OwnedSink : public ILinkMessageSink {
public:
    // Hands out the pointer without counting a reference, and clears the result for an unknown
    // interface, as COM requires.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_ILinkMessageSink) {
            *ppv = static_cast<ILinkMessageSink*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The constant 1 means that a Release never deletes the sink; its lifetime is its owner's
    // alone.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

struct LinkEvent {
    LONG code;
    std::string text;
};

class LinkClient final : public ImRequestChannel, private CameraReceiverHooks {
public:
    static constexpr LONG kSerial = 4711;

    // The camera receiver gets this object as its hooks, through which it acknowledges blocks and
    // announces live frames.
    explicit LinkClient(ILinkServer* server) : raw(server), m_camera(*this) {}

    // Application callback.
    std::vector<LinkEvent> events() {
        std::lock_guard g(m_lock);
        return m_events;
    }
    void clear_events() {
        std::lock_guard g(m_lock);
        m_events.clear();
    }
    // The first event with the code whose text contains the part, waiting up to ms.
    std::optional<LinkEvent> wait_event(LONG code, const std::string& part = {}, int ms = 5000) {
        std::unique_lock lock(m_lock);
        std::optional<LinkEvent> found;
        // Events are read but not removed, so one that came before the call ends the wait at once;
        // clear_events first if only a new one will do. An empty part matches any text. The
        // closing tag matters in a part: "<FI>2</FI>" does not match "<FI>201</FI>", while "<FI>2"
        // would.
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (const LinkEvent& e : m_events)
                if (e.code == code && e.text.find(part) != std::string::npos) {
                    found = e;
                    return true;
                }
            return false;
        });
        return found;
    }

    // The instrument interface from the driver interface.
    int32_t ImSendRequest(uint16_t reply_id, LinkMessage& m) override { return request(1, 2, m, reply_id); }

    // One exchange with any interface: the reply replaces the message.
    int32_t request(LONG destination, LONG source, LinkMessage& m, uint16_t reply_id) {
        {
            std::lock_guard g(m_lock);
            // Set up before sending, because the reply can arrive on the callback thread before
            // SendFIMessage has returned. There is a single slot, so a second request made
            // meanwhile would overwrite the first.
            m_pending = {source, reply_id, false, {}};
            m_replied = false;
        }
        const HRESULT hr = raw.SendFIMessage(destination, source, m);
        if (hr != S_OK)
            return kImComError;
        // Watches briefly before sleeping, as the library's request does.
        olza::spin_until([&] { return m_replied.load(std::memory_order_acquire); },
                         std::chrono::microseconds(20));
        // The outcome of the spin does not matter: if the reply is already there, the predicate
        // holds on its first check and the wait returns without sleeping.
        std::unique_lock lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_pending.done; }))
            return kImTimedOut;
        // Success means only that a reply came. Any status the instrument put into it is left in
        // the message for the caller to read.
        m.Assign(m_pending.reply.data(), static_cast<int>(m_pending.reply.size()));
        // With the slot cleared, a repeated reply to this request no longer matches.
        m_pending = {};
        return kImSuccess;
    }

    void clear_reports() {
        std::lock_guard g(m_lock);
        m_reports.clear();
    }
    // The next angle report (taken from those that arrived) that matches, waiting up to ms.
    std::optional<AngleReport> wait_report(const std::function<bool(const AngleReport&)>& match,
                                           int ms = 5000) {
        std::unique_lock lock(m_lock);
        std::optional<AngleReport> found;
        // Reports are used up in order of arrival, and those that do not match are dropped. With
        // A, B and C queued and a match on B, A is lost, B is returned and C stays for the next
        // call. The match runs under the lock, so it must not call methods of this client that
        // lock.
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            while (!m_reports.empty()) {
                const AngleReport r = m_reports.front();
                m_reports.pop_front();
                if (match(r)) {
                    found = r;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    CameraImageReceiver& camera() { return m_camera; }
    bool wait_live_frame(int ms = 5000) {
        std::unique_lock lock(m_lock);
        // The count is never taken back, so once one live frame has come this returns true at
        // once; it does not wait for a further frame.
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_live_frames > 0; });
    }
    // Waits until a still image was put together and takes it (empty after ms without one).
    // Needs a StillWatch on the camera, which wakes this wait at every step of a still.
    std::vector<uint8_t> wait_still(int ms = 5000) {
        std::unique_lock lock(m_lock);
        std::vector<uint8_t> still;
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            still = m_camera.TakeStill();
            return !still.empty();
        });
        return still;
    }

    // Bytes that came through the serial port, waiting until there are count of them.
    std::string wait_serial(size_t count, int ms = 5000) {
        std::unique_lock lock(m_lock);
        // Nothing is removed from the record: the result is everything received since the client
        // was made. It can be longer than count, or shorter after a time-out.
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_serial.size() >= count; });
        return m_serial;
    }

    IUnknown* app() { return &m_app; }
    IUnknown* sink(LONG fi) {
        // Each interface gets one sink, made on first use and kept until the client goes, so the
        // pointer stays valid while the server holds it. The map is not locked; the callback
        // thread does not touch it.
        auto it = m_sinks.find(fi);
        if (it == m_sinks.end())
            it = m_sinks.emplace(fi, std::make_unique<Sink>(*this, fi)).first;
        return it->second.get();
    }

    RawServer raw;

private:
    // The one request under way: which interface the reply must reach, its message id and, once
    // done is set, its bytes.
    struct Pending {
        LONG waiting_fi = 0;
        uint16_t id = 0;
        bool done = false;
        std::vector<uint8_t> reply;
    };

    class AppCallback final : public ILinkAppCallback {
    public:
        explicit AppCallback(LinkClient& c) : m_c(c) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
            if (riid == IID_IUnknown || riid == IID_ILinkAppCallback) {
                *ppv = static_cast<ILinkAppCallback*>(this);
                return S_OK;
            }
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE OnLinkEvent(LONG code, BSTR parameter) override {
            {
                std::lock_guard g(m_c.m_lock);
                // A null parameter is recorded as an empty text.
                m_c.m_events.push_back({code, olza::to_utf8(std::u16string_view(
                                                  parameter, parameter ? SysStringLen(parameter) : 0))});
            }
            m_c.m_changed.notify_all();
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnComponentError(LONG, BSTR) override { return S_OK; }

    private:
        LinkClient& m_c;
    };

    class Sink final : public OwnedSink {
    public:
        Sink(LinkClient& c, LONG fi) : m_c(c), m_fi(fi) {}
        HRESULT STDMETHODCALLTYPE OnFIMessage(LONG length, const BYTE* bytes, LONG source) override {
            m_c.arrived(m_fi, source, bytes, static_cast<size_t>(length));
            return S_OK;
        }

    private:
        LinkClient& m_c;
        // OnFIMessage names only the source, so the sink itself has to remember which interface it
        // stands for.
        LONG m_fi;
    };

    // On the server's callback thread.
    void arrived(LONG fi, LONG source, const BYTE* bytes, size_t length) {
        LinkMessage m;
        m.Assign(bytes, static_cast<int>(length));
        // Handled before the lock is taken, because the receiver calls back into LiveFrameReady
        // and the observer, which take the same non-recursive lock. Replies to camera requests are
        // of another class and go on to the matching below.
        if (fi == 201 && source == 200 && m.GetClass() == kLinkNotice) {
            if (m.GetMessageId() == 101)
                m_camera.OnImageChunk(bytes, length);
            else if (m.GetMessageId() == 102)
                m_camera.OnImageBlock(bytes, length);
            return;
        }
        {
            std::lock_guard g(m_lock);
            // A reply has to match the waiting interface, the message id and sub-kind 0; others
            // are ignored and the request goes on waiting.
            if (m.GetClass() == kLinkReply && m_pending.waiting_fi == fi &&
                m.GetMessageId() == m_pending.id && m.GetSubKind() == 0) {
                m_pending.done = true;
                m_pending.reply.assign(bytes, bytes + length);
                m_replied.store(true, std::memory_order_release);
            } else if (fi == 2 && source == 1 && m.GetClass() == kLinkNotice &&
                       m.GetMessageId() == kNoticeAngles) {
                AngleReport r;
                if (ImDecodeAngleReport(m, r))
                    m_reports.push_back(r);
            } else if (fi == 80 && source == 79 && m.GetClass() == kLinkNotice && m.GetMessageId() == 20 &&
                       length >= 6) {
                // The first 6 bytes are not port data. A message of 19 bytes adds 13, and the
                // length check keeps the subtraction from wrapping below zero.
                m_serial.append(reinterpret_cast<const char*>(bytes) + 6, length - 6);
            }
        }
        // Wakes all waiters, as waits for different things share the condition variable.
        m_changed.notify_all();
    }

    // CameraReceiverHooks, from inside the camera sink.
    void AckBlock(uint16_t block) override {
        // Sent without waiting for an answer: this runs on the callback thread, which would have
        // to deliver that answer itself.
        LinkMessage ack;
        ack.SetClass(kLinkNotice);
        ack.SetMessageId(103);
        ack.AppendU16(block);
        raw.SendFIMessage(200, 201, ack);
    }
    void StopTransfer() override {}
    void LiveFrameReady() override {
        {
            std::lock_guard g(m_lock);
            ++m_live_frames;
        }
        m_changed.notify_all();
    }
    void Log(const char*) override {}

    friend class AppCallback;
    friend class Sink;

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<LinkEvent> m_events;
    Pending m_pending;
    std::atomic<bool> m_replied{false}; // set with m_pending.done, watched outside the lock
    std::deque<AngleReport> m_reports;
    std::string m_serial;
    int m_live_frames = 0;
    AppCallback m_app{*this};
    std::map<LONG, std::unique_ptr<Sink>> m_sinks;
    // Declared after the lock, the condition variable and the records, so it is destroyed before
    // what its hooks use.
    CameraImageReceiver m_camera;

public:
    // Wakes wait_still whenever the camera's transfer moves on.
    class StillWatch final : public CameraProgressObserver {
    public:
        explicit StillWatch(LinkClient& c) : m_c(c) {}
        // The progress value is not needed, since the woken wait asks the camera itself whether a
        // still is complete.
        void OnProgress(int) override { wake(); }
        void OnStarted() override {}
        void OnFinished() override { wake(); }

    private:
        void wake() {
            std::lock_guard g(m_c.m_lock); // so that a waiter between its check and its sleep sees it
            m_c.m_changed.notify_all();
        }

    private:
        LinkClient& m_c;
    };
};

} // namespace link_test
