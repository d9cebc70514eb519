#pragma once
// The link server's callback thread: every event and every message for the caller runs here,
// one after the other, in the order they were posted. Callers may call the server from inside
// a callback; nothing here holds a lock while a callback runs.
//
// The queue is bounded by what it holds, not by refusing work: a layer that reads an instrument
// waits for room before each read, so that an instrument sending faster than the caller takes
// its messages is held back by its own transport, and nothing it sent is lost.

#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace linkhost {

class CallbackQueue {
public:
    CallbackQueue();
    ~CallbackQueue(); // runs what is queued, then ends the thread
    CallbackQueue(const CallbackQueue&) = delete;
    CallbackQueue& operator=(const CallbackQueue&) = delete;

    // Once the work queued and not yet started weighs this much, wait_for_room waits: message
    // bytes, with a fixed cost for keeping each item.
    static constexpr size_t k_room = size_t{4} << 20;
    static constexpr size_t k_item_cost = 128;

    // bytes: what the work carries (a message's length), for its weight.
    void post(std::function<void()> work, size_t bytes = 0);
    // Returns once the queue weighs less than k_room: at once on the callback thread, which
    // alone empties it. False when stop was requested before there was room.
    bool wait_for_room(std::stop_token stop);
    // Returns when everything posted before the call has run (not from a callback).
    void drain();
    bool on_callback_thread() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace linkhost
