// "LL Local": the simulated instrument in this process. Its node appears as soon as the layer
// is enabled; opening the node connects the instrument, disabling disconnects it, and the
// instrument's `drop` control removes the node.

#include "outside/linkhost/link_layers.h"
#include "outside/linkhost/local_instrument.h"

#include <mutex>

namespace linkhost {

namespace {

// m_lock guards only the m_instrument pointer. enable, open, disable and send touch the pointer
// under it and call the instrument or the server after releasing it, so a handler that calls back
// into the layer does not deadlock on this non-recursive mutex.
class LocalLayer final : public LinkLayer {
public:
    LocalLayer(LayerEvents& events, int kind) : m_events(events), m_kind(kind) {}
    ~LocalLayer() override { disable(); }

    void enable() override {
        std::shared_ptr<tssim::Instrument> instrument = local_instrument();
        {
            std::lock_guard g(m_lock);
            m_instrument = instrument;
        }
        m_events.node_found(m_kind, {instrument->node_name(), instrument->instrument_name(),
                                     instrument->function_interfaces()});
    }

    void open() override {
        std::shared_ptr<tssim::Instrument> instrument;
        {
            std::lock_guard g(m_lock);
            instrument = m_instrument;
        }
        // The pointer is null before enable and after disable. An instrument that is already
        // attached keeps its present callbacks.
        if (!instrument || instrument->attached())
            return;
        // The callbacks capture the server's interface and the kind, not this layer, so they do
        // not depend on the layer's lifetime; the LayerEvents object has to outlive them.
        LayerEvents& events = m_events;
        const int kind = m_kind;
        // A strong pointer captured here would let an instrument that stores its callbacks keep
        // itself alive for ever.
        const std::weak_ptr<tssim::Instrument> weak = instrument;
        instrument->attach(
            [&events, kind](int destination, int source, std::vector<uint8_t> message) {
                events.message(kind, destination, source, std::move(message));
            },
            // Dropped: the node goes as if its cable were pulled; enabling the layer again
            // finds it anew.
            [&events, kind, weak] {
                if (const auto dropped = weak.lock()) {
                    // The detach comes before the server is told of the removal.
                    dropped->detach();
                    events.node_removed(kind, dropped->node_name());
                }
            });
    }

    void disable() override {
        std::shared_ptr<tssim::Instrument> instrument;
        {
            std::lock_guard g(m_lock);
            // Taking the pointer out makes a second call do nothing, as when the destructor
            // follows an explicit disable.
            instrument.swap(m_instrument);
        }
        if (instrument)
            instrument->detach();
    }

    bool send(int destination, int source, const uint8_t* bytes, size_t count) override {
        std::shared_ptr<tssim::Instrument> instrument;
        {
            std::lock_guard g(m_lock);
            instrument = m_instrument;
        }
        if (!instrument || !instrument->attached())
            return false;
        instrument->receive(destination, source, bytes, count);
        return true;
    }

private:
    LayerEvents& m_events;
    const int m_kind;
    std::mutex m_lock;
    std::shared_ptr<tssim::Instrument> m_instrument;
};

// Holds no LayerEvents, so it has no way to report a node.
class EmptyLayer final : public LinkLayer {
public:
    void enable() override {}
    void open() override {}
    void disable() override {}
    bool send(int, int, const uint8_t*, size_t) override { return false; }
};

} // namespace

std::unique_ptr<LinkLayer> make_local_layer(LayerEvents& events, int kind) {
    return std::make_unique<LocalLayer>(events, kind);
}

std::unique_ptr<LinkLayer> make_empty_layer() {
    return std::make_unique<EmptyLayer>();
}

} // namespace linkhost
