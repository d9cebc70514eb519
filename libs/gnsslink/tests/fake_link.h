/*
 * Lets link code run without a receiver or dialogs. Bytes given to arrive() wait in a queue until
 * the code under test reads them, and what it writes or asks of the host is kept in public members
 * for the test to compare. Nothing blocks or runs later.
 */
#pragma once
// A port whose incoming bytes the test queues, and a step host that records step messages.

#include "libs/gnsslink/protocol/link_port.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace olza::gnss::test {

class FakePort : public LinkPort {
public:
    // Keeps one entry per call, so tests can check how packets are batched. A refused write leaves
    // no entry.
    bool write(std::span<const uint8_t> bytes) override {
        if (fail_writes)
            return false;
        writes.emplace_back(bytes.begin(), bytes.end());
        return true;
    }
    // An empty queue returns false at once and leaves the byte unchanged.
    bool read_byte(uint8_t& byte) override {
        if (incoming.empty())
            return false;
        byte = incoming.front();
        incoming.pop_front();
        return true;
    }
    void arrive(const std::vector<uint8_t>& bytes) {
        incoming.insert(incoming.end(), bytes.begin(), bytes.end());
    }
    void arrive(std::string_view text) { incoming.insert(incoming.end(), text.begin(), text.end()); }

    std::deque<uint8_t> incoming;
    std::vector<std::vector<uint8_t>> writes;
    bool fail_writes = false;
};

class FakeHost : public StepHost {
public:
    void step_message(int kind, int step) override { messages.emplace_back(kind, step); }
    // Only records the request: the step is not run when the time passes.
    void delayed_step(int kind, int step, uint32_t ms) override { delayed.push_back({kind, step, ms}); }
    bool ask_continue_after_timeout() override {
        ++asked;
        return answer_yes;
    }
    void show_error(std::u16string_view text) override { errors.emplace_back(text); }
    bool ask_yes_no(std::u16string_view question) override {
        questions.emplace_back(question);
        return answer_yes;
    }

    struct Delayed {
        int kind, step;
        uint32_t ms;
    };
    std::vector<std::pair<int, int>> messages;
    std::vector<Delayed> delayed;
    std::vector<std::u16string> errors;
    std::vector<std::u16string> questions;
    int asked = 0;
    bool answer_yes = false; // to the timeout question and ask_yes_no
};

} // namespace olza::gnss::test
