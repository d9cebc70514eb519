#pragma once
// A data-collector receiver engine wired to the simulated receiver in process: the port delivers
// what the engine writes to the simulator only while both ends use the same line, the window's
// step messages and delayed steps go to the step runner, and time is the manual clock in 50 ms
// ticks.

#include "libs/gnsslink/engine/collector_receiver.h"
#include "libs/gnsslink/tests/fake_events.h"
#include "libs/gnsslink/tests/fake_link.h"
#include "libs/gnsslink/window/step_runner.h"
#include "platform/kernel/clock.h"
#include "sim/gnss/collector_responder.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gnsssim::test {

using namespace olza::gnss;

inline Line ToSimLine(const LineSetting& l) {
    return Line{l.baud, l.parity, l.data_bits, l.stop_bits == 2 ? 2 : 1};
}

// The receiver port: a write reaches the simulator only at the simulator's line. Every write
// is kept, as the link wrote it.
struct SimPort : olza::gnss::test::FakePort, LineControl {
    explicit SimPort(Responder& sim) : sim(&sim) {}
    bool write(std::span<const uint8_t> bytes) override {
        if (open)
            writes.emplace_back(bytes.begin(), bytes.end());
        if (!open || unplugged || !(ToSimLine(line) == sim->line()))
            return open;
        if (answer_delay_ms == 0)
            arrive(sim->feed(bytes));
        else
            delayed.push_back({olza::clock_now_ms() + answer_delay_ms, sim->feed(bytes)});
        return true;
    }
    bool read_byte(uint8_t& byte) override {
        while (!delayed.empty() && delayed.front().first <= olza::clock_now_ms()) {
            arrive(delayed.front().second);
            delayed.pop_front();
        }
        return FakePort::read_byte(byte);
    }
    bool port_open() const override { return open; }
    bool reopen() override {
        incoming.clear();
        delayed.clear();
        return open;
    }
    bool set_break(bool on) override {
        breaks.push_back(on);
        if (on && open)
            sim->line_break();
        return open;
    }
    bool set_line(const LineSetting& l) override {
        line = l;
        lines.push_back(ToSimLine(l));
        return open;
    }

    Responder* sim;
    LineSetting line;
    std::vector<Line> lines;
    std::vector<bool> breaks;
    bool open = true;
    bool unplugged = false;
    // A receiver slow to answer: its answers reach the port this long after the write.
    uint32_t answer_delay_ms = 0;
    std::deque<std::pair<uint64_t, std::vector<uint8_t>>> delayed;
};

struct SimWindow : StepWindow {
    void end_phone_job(bool failed) override { phone_jobs.push_back(failed); }
    void refresh_after(int) override {}
    void play_warning() override { ++warnings; }
    void show_status(bool) override {}
    void set_recording_icon(int) override {}
    void link_lost() override {}
    void kill_step_timers() override {
        if (kill)
            kill();
    }
    void recording_interrupted() override { ++interruptions; }
    std::function<void()> kill; // the host's timers
    std::vector<bool> phone_jobs;
    int warnings = 0;
    int interruptions = 0;
};

// The GNSS window's message handler and step timers.
struct SimHost : StepHost, StepEngine {
    void step_message(int kind, int step) override {
        runner->on_step_message(static_cast<uint32_t>(kind * 256 + step));
    }
    void delayed_step(int kind, int step, uint32_t ms) override {
        int id = kind * 256 + step;
        std::erase_if(timers, [id](const Timer& t) { return t.id == id; });
        timers.push_back({id, olza::clock_now_ms() + ms});
    }
    bool ask_continue_after_timeout() override { return false; }
    // The manual clock moves on by the wait.
    void settle(uint32_t ms) override {
        settles.push_back(ms);
        Sleep(ms);
    }
    void show_error(std::u16string_view text) override { errors.emplace_back(text); }
    int dispatch_step(int step) override {
        steps.push_back(step);
        return receiver->DispatchStep(step);
    }
    int engine_mode() const override { return receiver->engine_mode(); }
    bool end_registration_on_failure() override { return receiver->InterruptRegistration(); }

    void fire_timers() {
        uint64_t now = olza::clock_now_ms();
        std::vector<int> due;
        std::erase_if(timers, [&](const Timer& t) {
            if (t.due > now)
                return false;
            due.push_back(t.id);
            return true;
        });
        for (int id : due)
            runner->on_step_message(static_cast<uint32_t>(id));
    }

    struct Timer {
        int id;
        uint64_t due;
    };
    StepRunner* runner = nullptr;
    CollectorReceiver* receiver = nullptr;
    std::vector<Timer> timers;
    std::vector<std::u16string> errors;
    std::vector<int> steps;
    std::vector<uint32_t> settles;
};

// The window, its step runner and what the engine tells, on the manual clock.
struct StepWorld {
    StepWorld() : runner(host, window) {
        host.runner = &runner;
        window.kill = [this] { host.timers.clear(); };
    }
    // One 50 ms tick of the window.
    void tick() {
        host.fire_timers();
        runner.tick();
        olza::clock_advance(kTickMs);
    }
    // Ticks until done() holds or the time is up; false on time-out.
    bool run_until(const std::function<bool()>& done, uint32_t max_ms) {
        for (uint32_t t = 0; t <= max_ms; t += kTickMs) {
            if (done())
                return true;
            tick();
        }
        return done();
    }
    void run_for(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += kTickMs)
            tick();
    }
    void start() { runner.on_step_message(kAppendMain * 256 + 1); }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(events.log.begin(), events.log.end(), entry));
    }

    SimWindow window;
    SimHost host;
    StepRunner runner;
    olza::gnss::test::RecordingFixEvents events;
};

// A rover that relays corrections from an NTRIP caster (RTCM 3.0), its virtual point moved to where
// it stands; positions refused once their corrections are older than `age_limit` seconds (0: no
// test).
inline CollectorSettings NetworkRoverSettings(uint32_t age_limit = 0) {
    CollectorSettings s;
    s.requested_mode = 2;
    s.limits = FixLimits{3, 5, age_limit};
    s.vrs_point_kind = 1;
    s.ntrip_form = 1;
    s.packets.correction_flags = kNetworkInput | kCasterInput;
    return s;
}

// The caster of a network rover: what it has sent and not yet been taken, and the texts it got.
struct HeldCaster : CasterLink {
    void put(std::string_view text) override { texts.emplace_back(text); }
    CasterBytes take(size_t keep) override { return KeepNewest(std::exchange(held, {}), keep); }
    void clear() override {
        held.clear();
        ++clears;
    }
    std::vector<uint8_t> held;
    std::vector<std::string> texts;
    int clears = 0;
};

struct CollectorWorld : StepWorld {
    CollectorWorld(CollectorScenario scenario, Line line, CollectorSettings settings)
        : sim(std::move(scenario), line), port(sim), receiver(port, host, port, events, std::move(settings)) {
        host.receiver = &receiver;
    }

    CollectorResponder sim;
    SimPort port;
    CollectorReceiver receiver;
};

} // namespace gnsssim::test
