#pragma once
// The GNSS programs' end-to-end runs inside the main program (in process): the simulated
// collector receiver on COM2 answered on a thread of its own, a program's frame and its page (the
// GNSS window docked in the frame is a strip with controls of the same ids), the manual clock run
// once the receiver has caught up, and boxes answered in turn.

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"
#include "sim/gnss/gnss_sim.h"
#include "sim/gnss/line_pace.h"

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace olza::gnsscommon::test {

// The simulated collector receiver on COM2 while it lives.
class ServedReceiver {
public:
    ServedReceiver() = default;
    ServedReceiver(const ServedReceiver&) = delete;
    ServedReceiver& operator=(const ServedReceiver&) = delete;
    ~ServedReceiver() {
        Stop();
        ::unsetenv("OLZA_COM2");
    }
    // A receiver made anew from `collector`, on COM2; false when it has no pseudo-terminal.
    bool Serve(const gnsssim::CollectorScenario& collector) {
        Stop();
        gnsssim::Scenario s;
        s.collector = true;
        s.collector_scenario = collector;
        sim = std::make_unique<gnsssim::GnssSim>(s);
        if (!sim->ok())
            return false;
        ::setenv("OLZA_COM2", sim->device_path().c_str(), 1);
        m_pace.emplace(*sim);
        m_stop = false;
        served() = this;
        m_server = std::thread([this] {
            while (!m_stop)
                sim->serve(5);
        });
        return true;
    }
    void Stop() {
        m_stop = true;
        if (m_server.joinable())
            m_server.join();
        if (served() == this)
            served() = nullptr;
    }
    // Waits (a while at most) until the receiver has answered all the program asked and its
    // answers have reached the program's port.
    bool CaughtUp() { return m_pace->wait(); }
    // The receiver being served now, if any.
    static std::atomic<ServedReceiver*>& served() {
        static std::atomic<ServedReceiver*> current{nullptr};
        return current;
    }

    std::unique_ptr<gnsssim::GnssSim> sim;

private:
    std::atomic<bool> m_stop{false};
    std::optional<gnsssim::LinePace> m_pace;
    std::thread m_server;
};

// The visible top-level window captioned one of `titles`.
inline HWND FrameTitled(std::initializer_list<std::u16string_view> titles) {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w))
            for (std::u16string_view t : titles)
                if (testkit::text_of(w) == t)
                    return w;
    return nullptr;
}

// A frame's current page: of its visible children the one that fills it.
inline HWND PageOf(HWND frame) {
    HWND best = nullptr;
    long area = 0;
    for (HWND c = GetWindow(frame, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(c, &r);
        const long a = static_cast<long>(r.right - r.left) * (r.bottom - r.top);
        if (IsWindowVisible(c) && a > area) {
            area = a;
            best = c;
        }
    }
    return best;
}

// The manual clock moved on once the served receiver, if any, has caught up: it has read and
// answered all the program wrote, and its answers are at the program's port.
inline void PacedAdvance(uint64_t milliseconds) {
    if (ServedReceiver* receiver = ServedReceiver::served())
        receiver->CaughtUp();
    testkit::advance(milliseconds);
}

// 50 ms of the manual clock a tick; at most a minute of real time. The clock moves on only once
// the served receiver has answered what the program asked: on a loaded machine its thread can lag
// far behind the manual clock, and the program would take the late answer for a receiver that
// stopped answering.
inline bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        PacedAdvance(50);
    return done();
}

// The next `count` boxes answered with `answers` in turn (IDYES, IDNO; OK once they run out or
// where the box lacks the button), their texts noted in `seen` (with `joinLines`, the lines the
// box wrapped joined again).
inline void AnswerBoxes(std::shared_ptr<std::vector<std::u16string>> seen, std::vector<int> answers,
                        int count, bool joinLines = false) {
    auto left = std::make_shared<std::deque<int>>(answers.begin(), answers.end());
    for (int i = 0; i < count; ++i)
        testkit::on_next_modal([seen, left, joinLines](HWND box) {
            std::u16string text = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            if (joinLines)
                std::erase(text, u'\n');
            seen->push_back(text);
            int answer = IDOK;
            if (!left->empty()) {
                answer = left->front();
                left->pop_front();
            }
            const int button = answer == IDYES ? IDC_TMB_YN_YES : answer == IDNO ? IDC_TMB_YN_NO : IDC_TMB_OK;
            HWND b = GetDlgItem(box, button);
            if (b == nullptr || !IsWindowVisible(b))
                b = GetDlgItem(box, IDC_TMB_OK);
            if (b != nullptr && IsWindowVisible(b))
                testkit::tap(b);
            formkit::screen_test::end_if_open(box);
        });
}

} // namespace olza::gnsscommon::test
