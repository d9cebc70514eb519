#pragma once
// For tests: the controller's end of a direct connection to a simulated instrument. Replies
// answer requests at once; everything else lands in an inbox that a test waits on (in real
// time, bounded) after moving the manual clock.

#include "sim/instrument/instrument.h"

#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_status.h"

#include "platform/kernel/clock.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace sim_test {

struct Received {
    int destination = 0;
    int source = 0;
    std::vector<uint8_t> bytes;
    int id() const { return bytes.size() >= 2 ? bytes[0] | ((bytes[1] & 7) << 8) : -1; }
    int cls() const { return bytes.size() >= 2 ? bytes[1] >> 6 : -1; }
};

class InstrumentLink final : public ImRequestChannel {
public:
    explicit InstrumentLink(tssim::Instrument& instrument) : m_instrument(instrument) {
        instrument.attach([this](int destination, int source, std::vector<uint8_t> bytes) {
            {
                std::lock_guard g(m_lock);
                m_inbox.push_back({destination, source, std::move(bytes)});
            }
            m_arrived.notify_all();
        });
    }
    ~InstrumentLink() { m_instrument.detach(); }

    // The instrument interface from the driver interface (for the tslinkT command functions).
    int32_t ImSendRequest(uint16_t reply_id, LinkMessage& message) override {
        const auto reply = request(tssim::kFiInstrument, tssim::kFiDriver, message, reply_id);
        if (!reply)
            return kImTimedOut;
        message.Assign(reply->bytes.data(), static_cast<int>(reply->bytes.size()));
        return kImSuccess;
    }

    std::optional<Received> request(int destination, int source, const LinkMessage& m, int reply_id) {
        m_instrument.receive(destination, source, m.Bytes(), static_cast<size_t>(m.Length()));
        return wait(
            [&](const Received& r) { return r.cls() == 2 && r.id() == reply_id && r.destination == source; });
    }

    // Takes the first message that matches out of the inbox, waiting up to timeout_ms.
    std::optional<Received> wait(const std::function<bool(const Received&)>& match, int timeout_ms = 2000) {
        std::unique_lock lock(m_lock);
        std::optional<Received> found;
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
            for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it)
                if (match(*it)) {
                    found = std::move(*it);
                    m_inbox.erase(it);
                    return true;
                }
            return false;
        });
        return found;
    }

    std::optional<Received> wait_notice(int id) {
        return wait([id](const Received& r) { return r.cls() == 3 && r.id() == id; });
    }

    void clear() {
        std::lock_guard g(m_lock);
        m_inbox.clear();
    }

    size_t count_notices(int id) {
        std::lock_guard g(m_lock);
        size_t n = 0;
        for (const Received& r : m_inbox)
            n += r.cls() == 3 && r.id() == id;
        return n;
    }

private:
    tssim::Instrument& m_instrument;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::deque<Received> m_inbox;
};

} // namespace sim_test
