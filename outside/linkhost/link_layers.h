#pragma once
// The link layers the server offers. "LL Local" reaches the simulated instrument in this
// process; "LL TCPIP" reaches a simulator process at the address in the settings. Every other
// kind can be enabled, but no node ever appears on it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace linkhost {

struct NodeInfo {
    std::string node;
    std::string name; // the instrument's
    std::vector<int> interfaces;
};

// What a layer tells the server, from whatever thread it runs on; never while the server's
// own lock is held by the calling thread.
class LayerEvents {
public:
    virtual void node_found(int kind, const NodeInfo& node) = 0;
    virtual void node_removed(int kind, const std::string& node) = 0;
    virtual void message(int kind, int destination, int source, std::vector<uint8_t> bytes) = 0;
    // Returns once the caller's queue has room. A layer that reads its instrument calls it before
    // each read, so that an instrument sending faster than the caller takes its messages is held
    // back by its transport instead of filling the memory. False when stop was requested first.
    virtual bool wait_for_room(std::stop_token stop) = 0;

protected:
    ~LayerEvents() = default;
};

class LinkLayer {
public:
    virtual ~LinkLayer() = default;
    // Starts looking for the instrument; node_found follows at once or later, or never.
    virtual void enable() = 0;
    // Traffic to and from the node starts.
    virtual void open() = 0;
    // No events come after this returns.
    virtual void disable() = 0;
    // False when the node cannot take the message.
    virtual bool send(int destination, int source, const uint8_t* bytes, size_t count) = 0;
};

std::unique_ptr<LinkLayer> make_local_layer(LayerEvents& events, int kind);
// address is "HOST:PORT"; an empty or invalid one gives a layer on which no node appears.
std::unique_ptr<LinkLayer> make_tcp_layer(LayerEvents& events, int kind, std::string address);
// A kind without an instrument behind it.
std::unique_ptr<LinkLayer> make_empty_layer();

} // namespace linkhost
