#pragma once
// The link server object. It keeps the caller's application callback and the sinks of its
// registered function interfaces, the enabled link layers with the nodes found on them, and the
// active network; it raises the link events in the order a real server does and carries link
// messages unchanged in both directions. Every callback runs on the server's callback thread.
//
// Locking: the server's lock guards its tables only. Calls into a link layer (and so into the
// instrument) are made without it, and the layers call back without holding theirs, so the
// instrument's lock always comes before the server's.

#include "outside/linkhost/callback_queue.h"
#include "outside/linkhost/link_layers.h"
#include "outside/linkhost/link_server.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace linkhost {

class LinkHost final : public ILinkServer, private LayerEvents {
public:
    LinkHost() = default;
    ~LinkHost();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE RegisterApplication(REFIID callback_iid, IUnknown* callback,
                                                  LONG serial) override;
    HRESULT STDMETHODCALLTYPE EnumerateFIs() override;
    HRESULT STDMETHODCALLTYPE EnableLinkLayer(LONG kind) override;
    HRESULT STDMETHODCALLTYPE DisableLinkLayer(LONG kind) override;
    HRESULT STDMETHODCALLTYPE Unused7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterFI(REFIID sink_iid, IUnknown* sink, LONG fi, LONG serial) override;
    HRESULT STDMETHODCALLTYPE UnregisterFI(LONG fi, LONG serial) override;
    HRESULT STDMETHODCALLTYPE EnumerateNetworks() override;
    HRESULT STDMETHODCALLTYPE SetActiveNetwork(LONG kind, BSTR node) override;
    HRESULT STDMETHODCALLTYPE OpenNode(LONG kind, BSTR node) override;
    HRESULT STDMETHODCALLTYPE Unused13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFIInitialised(LONG fi, LONG serial) override;
    HRESULT STDMETHODCALLTYPE SendFIMessage(LONG destination, LONG source, LONG length, const BYTE* bytes,
                                            BYTE flag, LONG mode) override;
    HRESULT STDMETHODCALLTYPE SetLinkLayerProperty(LONG kind, LONG property, WORD* values) override;
    HRESULT STDMETHODCALLTYPE Unused18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLinkLayerProperty(LONG kind, LONG property, WORD* values) override;

private:
    struct Layer {
        std::shared_ptr<LinkLayer> layer;
        bool found = false;
        bool open = false;
        NodeInfo node;
    };
    struct Registration {
        ILinkMessageSink* sink = nullptr; // holds a reference
        LONG serial = 0;
    };

    // LayerEvents, from the layers' threads.
    void node_found(int kind, const NodeInfo& node) override;
    void node_removed(int kind, const std::string& node) override;
    void message(int kind, int destination, int source, std::vector<uint8_t> bytes) override;
    bool wait_for_room(std::stop_token stop) override;

    // Queues an event for the application callback; m_lock held.
    void raise(LONG code, const std::string& parameter);
    static std::string node_text(int kind, const std::string& node);

    std::atomic<ULONG> m_refs{0};
    std::mutex m_lock;
    ILinkAppCallback* m_app = nullptr; // holds a reference
    std::map<LONG, Layer> m_layers;
    LONG m_active_kind = kLinkNone;
    std::string m_active_node;
    std::map<LONG, Registration> m_registered;
    WORD m_radio[3] = {1, 1, 0};
    // Last, so that it is destroyed first: no callback runs once the tables go.
    CallbackQueue m_callbacks;
};

} // namespace linkhost
