#pragma once
// Records what the fix judgement tells: notifications, sounds, the record button, clock setting
// and registration stops, in order, and the status lines: the last ones, and every first line.

#include "libs/gnsslink/engine/fix_judge.h"

#include <string>
#include <vector>

namespace olza::gnss::test {

struct RecordingFixEvents : FixEvents {
    void notify(int code) override { log.push_back("N" + std::to_string(code)); }
    void play_sound(int id) override { log.push_back("S" + std::to_string(id)); }
    void record_button(bool on) override {
        if (record_buttons)
            log.push_back(on ? "B1" : "B0");
    }
    void status_lines(const std::u16string& a, const std::u16string& b) override {
        line1 = a;
        line2 = b;
        first_lines.push_back(a);
    }
    void set_clock_from_gps() override { log.push_back("CLOCK"); }
    int registration_step() override { return 0; }
    void stop_registration() override { log.push_back("STOP"); }
    bool save_float() const override { return false; }

    bool record_buttons = true;
    std::vector<std::string> log;
    std::u16string line1, line2;
    std::vector<std::u16string> first_lines;
};

} // namespace olza::gnss::test
