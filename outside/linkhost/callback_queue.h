#pragma once
// The link server's callback thread: every event and every message for the caller runs here,
// one after the other, in the order they were posted. Callers may call the server from inside
// a callback; nothing here holds a lock while a callback runs.

#include <functional>
#include <memory>
#include <thread>

namespace linkhost {

class CallbackQueue {
public:
    CallbackQueue();
    ~CallbackQueue(); // runs what is queued, then ends the thread
    CallbackQueue(const CallbackQueue&) = delete;
    CallbackQueue& operator=(const CallbackQueue&) = delete;

    void post(std::function<void()> work);
    // Returns when everything posted before the call has run (not from a callback).
    void drain();
    bool on_callback_thread() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace linkhost
