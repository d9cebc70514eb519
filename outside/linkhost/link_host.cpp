/*
 * Implements the link server as tables under one lock, with the caller's callbacks queued to run
 * later. Calls from the caller check and change the tables, then reach a link layer after the lock
 * is released; reports from a layer come back through node_found, node_removed and message, which
 * look up the same tables and post to the callback queue. A link is used in order: enable the
 * layer, wait for its node to be found, open that node, make it the active network, then send from
 * a registered interface. Many refusals are told by an event while the call itself returns S_OK.
 */
#include "outside/linkhost/link_host.h"

#include "outside/linkhost/settings.h"

#include "platform/com/bstr.h"
#include "platform/core/utf.h"

#include <vector>

namespace linkhost {

namespace {

// EnableLinkLayer refuses a kind not listed here, so m_layers never gets an entry for kLinkNone.
// That lets kLinkNone stand for no active network: looking it up finds nothing.
bool known_kind(LONG kind) {
    switch (kind) {
    case kLinkLocal:
    case kLinkUsbDevice:
    case kLinkUsbHost:
    case kLinkBluetooth:
    case kLinkRadio:
    case kLinkRs232:
    case kLinkUsbSlip:
    case kLinkTcpIp:
        return true;
    default:
        return false;
    }
}

std::string fi_text(LONG fi) {
    return "<FI>" + std::to_string(fi) + "</FI>";
}

// The length comes from the BSTR itself, not from a terminator; a null BSTR becomes an empty name.
std::string narrow(BSTR text) {
    return text ? olza::to_utf8(std::u16string_view(text, SysStringLen(text))) : std::string();
}

} // namespace

// The tables are emptied first, so a layer that still reports while being disabled finds no entry
// and its report is dropped.
LinkHost::~LinkHost() {
    std::vector<std::shared_ptr<LinkLayer>> layers;
    {
        std::lock_guard g(m_lock);
        for (auto& [kind, l] : m_layers)
            layers.push_back(l.layer);
        m_layers.clear();
        m_active_kind = kLinkNone;
    }
    for (auto& layer : layers)
        layer->disable();
    layers.clear();
    // On the callback thread drain would wait for the very job that is running this destructor,
    // and never return. Jobs still queued then hold their own references to the callback or sink,
    // so the releases below do not take those away.
    if (!m_callbacks.on_callback_thread())
        m_callbacks.drain();
    std::lock_guard g(m_lock);
    for (auto& [fi, r] : m_registered)
        r.sink->Release();
    m_registered.clear();
    if (m_app)
        m_app->Release();
    m_app = nullptr;
}

HRESULT LinkHost::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ILinkServer) {
        *ppv = static_cast<ILinkServer*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The count starts at 0, so whoever creates the object must take the first reference.
ULONG LinkHost::AddRef() {
    return ++m_refs;
}

ULONG LinkHost::Release() {
    // The result is kept in a local because no member may be read after the delete.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this; // the COM idiom: the last Release ends the object
    return left;
}

std::string LinkHost::node_text(int kind, const std::string& node) {
    return "<N>" + node + "</N><LL>" + std::to_string(kind) + "</LL>";
}

// Posting under m_lock keeps events in the order of the table changes behind them. It cannot
// stall, since post never waits for room.
void LinkHost::raise(LONG code, const std::string& parameter) {
    if (!m_app)
        return;
    ILinkAppCallback* app = m_app;
    // The queued job owns this reference, so an application replaced by RegisterApplication stays
    // alive until its earlier events have run.
    app->AddRef();
    std::u16string text = olza::from_utf8(parameter);
    // Measured before the text is moved into the job. For example, <FI>80</FI> has 11 characters,
    // so 22 bytes, and weighs 150 in the queue with the fixed item cost of 128.
    const size_t bytes = text.size() * sizeof(char16_t);
    m_callbacks.post(
        [app, code, text = std::move(text)] {
            BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            app->OnLinkEvent(code, b);
            SysFreeString(b);
            app->Release();
        },
        bytes);
}

HRESULT LinkHost::RegisterApplication(REFIID callback_iid, IUnknown* callback, LONG serial) {
    (void)serial; // the application's serial is checked per function interface
    if (!callback)
        return E_POINTER;
    if (!(callback_iid == IID_ILinkAppCallback))
        return E_NOINTERFACE;
    void* p = nullptr;
    // The reference QueryInterface returns is the one m_app keeps, so no further AddRef is needed.
    const HRESULT hr = callback->QueryInterface(IID_ILinkAppCallback, &p);
    if (FAILED(hr))
        return hr;
    std::lock_guard g(m_lock);
    if (m_app)
        m_app->Release();
    m_app = static_cast<ILinkAppCallback*>(p);
    return S_OK;
}

HRESULT LinkHost::EnableLinkLayer(LONG kind) {
    if (!known_kind(kind))
        return E_UNSUPPORTED_LINK_LAYER;
    std::shared_ptr<LinkLayer> layer;
    if ((kind == kLinkLocal || kind == kLinkRadio) && kind == instrument_layer())
        // With a simulator program set, the instrument is there and not in this process.
        layer = tcp_address().empty() ? make_local_layer(*this, kind) : make_empty_layer();
    else if (kind == kLinkTcpIp)
        layer = make_tcp_layer(*this, kind, tcp_address());
    else
        layer = make_empty_layer();
    {
        std::lock_guard g(m_lock);
        if (m_layers.count(kind))
            return E_LINK_LAYER_ALREADY_ENABLED;
        m_layers[kind].layer = layer;
    }
    // The entry must be in m_layers before this call: node_found ignores a kind that has none, and
    // a node reported at once would be lost.
    layer->enable();
    return S_OK;
}

HRESULT LinkHost::DisableLinkLayer(LONG kind) {
    std::shared_ptr<LinkLayer> layer;
    {
        std::lock_guard g(m_lock);
        auto it = m_layers.find(kind);
        if (it == m_layers.end())
            return E_LINK_LAYER_NOT_ENABLED;
        // This copy keeps the layer alive after its entry is erased, until disable has returned.
        layer = it->second.layer;
        m_layers.erase(it);
        if (m_active_kind == kind) {
            m_active_kind = kLinkNone;
            m_active_node.clear();
        }
    }
    layer->disable();
    return S_OK;
}

HRESULT LinkHost::OpenNode(LONG kind, BSTR node) {
    const std::string name = narrow(node);
    std::shared_ptr<LinkLayer> layer;
    {
        std::lock_guard g(m_lock);
        auto it = m_layers.find(kind);
        if (it == m_layers.end() || !it->second.found || it->second.node.node != name)
            return E_NODE_NOT_FOUND;
        // Set before the layer opens, because message drops whatever arrives while the node is not
        // marked open.
        it->second.open = true;
        layer = it->second.layer;
    }
    layer->open();
    return S_OK;
}

// The networks themselves arrive later as events; the return value only tells whether there was an
// open one.
HRESULT LinkHost::EnumerateNetworks() {
    std::lock_guard g(m_lock);
    bool any = false;
    for (const auto& [kind, l] : m_layers) {
        if (!l.open)
            continue;
        raise(kEventNetworkFound, node_text(kind, l.node.node) + "<NME>" + l.node.name + "</NME>");
        any = true;
    }
    return any ? S_OK : E_NO_NODES_AVAILABLE;
}

HRESULT LinkHost::SetActiveNetwork(LONG kind, BSTR node) {
    const std::string name = narrow(node);
    std::lock_guard g(m_lock);
    auto it = m_layers.find(kind);
    if (it == m_layers.end() || !it->second.open || it->second.node.node != name)
        return E_NODE_IS_NOT_OPEN;
    m_active_kind = kind;
    m_active_node = name;
    return S_OK;
}

HRESULT LinkHost::RegisterFI(REFIID sink_iid, IUnknown* sink, LONG fi, LONG serial) {
    if (!sink)
        return E_POINTER;
    void* p = nullptr;
    // The sink's own code runs here, before the lock is taken. On success p carries a reference
    // that each branch below must store or release.
    const bool usable =
        sink_iid == IID_ILinkMessageSink && SUCCEEDED(sink->QueryInterface(IID_ILinkMessageSink, &p));
    std::lock_guard g(m_lock);
    if (!usable) {
        raise(kEventLocalRegistrationFailed, fi_text(fi));
        return S_OK;
    }
    auto* s = static_cast<ILinkMessageSink*>(p);
    auto it = m_registered.find(fi);
    if (it == m_registered.end()) {
        m_registered[fi] = {s, serial};
        raise(kEventLocalRegistered, fi_text(fi));
    } else if (it->second.serial == serial) {
        it->second.sink->Release();
        it->second.sink = s;
        raise(kEventLocalAlreadyRegistered, fi_text(fi));
    } else {
        s->Release();
        raise(kEventWrongSerial, fi_text(fi));
    }
    return S_OK;
}

HRESULT LinkHost::UnregisterFI(LONG fi, LONG serial) {
    std::lock_guard g(m_lock);
    auto it = m_registered.find(fi);
    if (it == m_registered.end())
        return E_FI_NOT_REGISTERED;
    if (it->second.serial != serial) {
        raise(kEventUnregistrationRefused, fi_text(fi));
        return S_OK;
    }
    it->second.sink->Release();
    m_registered.erase(it);
    raise(kEventLocalUnregistered, fi_text(fi));
    return S_OK;
}

HRESULT LinkHost::SetFIInitialised(LONG fi, LONG serial) {
    std::lock_guard g(m_lock);
    auto it = m_registered.find(fi);
    if (it == m_registered.end())
        return E_FI_NOT_REGISTERED;
    // Only an event results; the registration itself is not changed.
    raise(it->second.serial == serial ? kEventLocalInitialised : kEventLocalInitialisationFailed,
          fi_text(fi));
    return S_OK;
}

HRESULT LinkHost::EnumerateFIs() {
    std::lock_guard g(m_lock);
    auto it = m_layers.find(m_active_kind);
    if (it == m_layers.end() || !it->second.open)
        return E_NO_ACTIVE_NETWORK_CONNECTION;
    for (int fi : it->second.node.interfaces)
        raise(kEventNetworkInitialised, node_text(m_active_kind, m_active_node) + fi_text(fi));
    return S_OK;
}

HRESULT LinkHost::SendFIMessage(LONG destination, LONG source, LONG length, const BYTE* bytes, BYTE flag,
                                LONG mode) {
    (void)flag; // carried by real servers for their own routing; the message goes as it is
    (void)mode;
    if (length <= 0 || !bytes)
        return E_INVALIDARG;
    std::shared_ptr<LinkLayer> layer;
    {
        std::lock_guard g(m_lock);
        if (!m_registered.count(source))
            return E_FI_NOT_REGISTERED;
        auto it = m_layers.find(m_active_kind);
        if (it == m_layers.end() || !it->second.open)
            return E_NO_ACTIVE_NETWORK_CONNECTION;
        bool reachable = false;
        for (int fi : it->second.node.interfaces)
            reachable = reachable || fi == destination;
        if (!reachable)
            return S_MESSAGE_COULD_NOT_BE_DELIVERED;
        // Sending happens outside the lock, and this copy keeps the layer alive if it is disabled
        // meanwhile.
        layer = it->second.layer;
    }
    return layer->send(destination, source, bytes, static_cast<size_t>(length))
               ? S_OK
               : S_MESSAGE_COULD_NOT_BE_DELIVERED;
}

HRESULT LinkHost::SetLinkLayerProperty(LONG kind, LONG property, WORD* values) {
    if (!values)
        return E_POINTER;
    // The first value must be 1 to 30 and the second 1 to 255; the third is stored as given. The
    // caller's array must hold three values.
    if (kind != kLinkRadio || property != kLinkRadioProperty || values[0] < 1 || values[0] > 30 ||
        values[1] < 1 || values[1] > 255)
        return E_INVALIDARG;
    std::lock_guard g(m_lock);
    for (int i = 0; i < 3; ++i)
        m_radio[i] = values[i];
    return S_OK;
}

HRESULT LinkHost::GetLinkLayerProperty(LONG kind, LONG property, WORD* values) {
    if (!values)
        return E_POINTER;
    if (kind != kLinkRadio || property != kLinkRadioProperty)
        return E_INVALIDARG;
    std::lock_guard g(m_lock);
    for (int i = 0; i < 3; ++i)
        values[i] = m_radio[i];
    return S_OK;
}

void LinkHost::node_found(int kind, const NodeInfo& node) {
    std::lock_guard g(m_lock);
    auto it = m_layers.find(kind);
    if (it == m_layers.end())
        return; // disabled meanwhile
    it->second.found = true;
    it->second.node = node;
    // The node is stored before the event is queued, so a caller may open it straight from the
    // callback.
    raise(kEventNodeFound, node_text(kind, node.node));
}

void LinkHost::node_removed(int kind, const std::string& node) {
    std::lock_guard g(m_lock);
    auto it = m_layers.find(kind);
    // A removal naming another node than the stored one is ignored, so a late report cannot close
    // its successor.
    if (it == m_layers.end() || !it->second.found || it->second.node.node != node)
        return;
    it->second.found = false;
    it->second.open = false;
    if (m_active_kind == kind) {
        m_active_kind = kLinkNone;
        m_active_node.clear();
    }
    raise(kEventNodeRemoved, node_text(kind, node));
}

void LinkHost::message(int kind, int destination, int source, std::vector<uint8_t> bytes) {
    std::lock_guard g(m_lock);
    auto layer = m_layers.find(kind);
    if (layer == m_layers.end() || !layer->second.open)
        return;
    auto it = m_registered.find(destination);
    if (it == m_registered.end() || bytes.empty())
        return; // nobody listens on that interface
    ILinkMessageSink* sink = it->second.sink;
    // Held by the job, so the sink outlives an UnregisterFI made before the message is delivered.
    sink->AddRef();
    // Read before the move empties the vector; a message of 1000 bytes weighs 1128 in the queue.
    const size_t length = bytes.size();
    m_callbacks.post(
        [sink, source, bytes = std::move(bytes)] {
            sink->OnFIMessage(static_cast<LONG>(bytes.size()), bytes.data(), source);
            sink->Release();
        },
        length);
}

// Waits without m_lock: a running callback may call the server and need that lock, and the queue
// could not empty while it was blocked.
bool LinkHost::wait_for_room(std::stop_token stop) {
    return m_callbacks.wait_for_room(std::move(stop));
}

} // namespace linkhost
