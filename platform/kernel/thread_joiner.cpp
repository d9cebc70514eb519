#include "platform/kernel/thread_joiner.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace olza::kernel_detail {
namespace {

struct Started {
    pthread_t thread;
    std::shared_ptr<std::atomic<bool>> ended;
};

struct Start {
    std::function<void()> body;
    std::shared_ptr<std::atomic<bool>> ended;
};

// Marks the body done however it leaves (pthread_exit unwinds through here too).
struct MarkEnded {
    std::atomic<bool>& ended;
    ~MarkEnded() { ended.store(true); }
};

void* trampoline(void* p) {
    std::unique_ptr<Start> start(static_cast<Start*>(p));
    MarkEnded mark{*start->ended};
    start->body();
    return nullptr;
}

class Joiner {
public:
    ~Joiner() {
        join_ended();
        m_gone.store(true);
    }

    bool gone() const { return m_gone.load(); }

    void add(pthread_t thread, std::shared_ptr<std::atomic<bool>> ended) {
        std::lock_guard g(m_lock);
        // Threads that ended long ago are joined without waiting, so the list stays short.
        std::erase_if(m_threads, [](const Started& s) {
            return s.ended->load() && pthread_tryjoin_np(s.thread, nullptr) == 0;
        });
        m_threads.push_back({thread, std::move(ended)});
    }

    void join_ended() {
        std::vector<Started> ended;
        {
            std::lock_guard g(m_lock);
            std::erase_if(m_threads, [&](const Started& s) {
                if (!s.ended->load() || pthread_equal(s.thread, pthread_self()))
                    return false;
                ended.push_back(s);
                return true;
            });
        }
        // Outside the lock: a thread-local destructor of an ending thread may start a thread.
        // The bound only guards against a destructor that never returns.
        for (const Started& s : ended) {
            timespec limit{};
            clock_gettime(CLOCK_REALTIME, &limit);
            limit.tv_sec += 10;
            if (pthread_timedjoin_np(s.thread, nullptr, &limit) != 0)
                pthread_detach(s.thread);
        }
    }

private:
    std::mutex m_lock;
    std::vector<Started> m_threads;
    // Set once destroyed: threads started after that (during exit) are detached instead.
    std::atomic<bool> m_gone{false};
};

// Namespace scope, so that it is destroyed as this library is unloaded: after the libraries
// that depend on it, whose own clean-up stops the threads they started.
Joiner g_joiner;

} // namespace

bool start_joined_thread(std::function<void()> body) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto start = std::make_unique<Start>(Start{std::move(body), ended});
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, trampoline, start.get()) != 0)
        return false;
    start.release(); // the thread owns it now
    if (g_joiner.gone())
        pthread_detach(thread);
    else
        g_joiner.add(thread, std::move(ended));
    return true;
}

void join_ended_threads() {
    if (!g_joiner.gone())
        g_joiner.join_ended();
}

} // namespace olza::kernel_detail
