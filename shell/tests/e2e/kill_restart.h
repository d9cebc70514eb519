#pragma once
// The steps of a surveyor's run that is killed and restarted, shared by the programs' end-to-end
// tests: the writer half run as a process of its own on this test's device root and killed
// (SIGKILL) once it has said its mark, the safety log read back, a work record continued from
// the work-record tab, and boxes answered with their affirmative button.
//
//     TEST_F(T, CHILD_Writer) { ASSERT_NO_FATAL_FAILURE(become_writer()); ...; say("stored\n"); }
//     TEST_F(T, Killed) { const std::string said = run_killed_writer("T.CHILD_Writer", "stored\n"); ... }

#include "shell/tests/e2e/instrument_fixture.h"
#include "shell/tests/e2e/killed_writer.h"

#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/utf.h"
#include "platform/testkit/self_writer.h"
#include "platform/user/commctrl/listview.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olza::shell::test {

// Taps the affirmative button of a box (OK, OK of OK/Cancel, はい) after noting its text.
inline std::function<void(HWND)> answer_affirmative(std::shared_ptr<std::vector<std::u16string>> seen) {
    return [seen](HWND box) {
        seen->push_back(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        for (int id : {IDC_TMB_OK, IDC_TMB_OC_OK, IDC_TMB_YN_YES})
            if (HWND button = GetDlgItem(box, id); button != nullptr && IsWindowVisible(button)) {
                testkit::tap(button);
                break;
            }
        formkit::screen_test::end_if_open(box);
    };
}

// The safety log of a program as VigilancyRead hands it out, one entry a record, in writing order.
inline std::vector<std::vector<uint8_t>> read_safety_log(int program) {
    std::vector<std::vector<uint8_t>> log;
    if (VigilancyStt(nullptr, program, u"", 0) != 0)
        return log;
    if (VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, program) == 0) {
        uint8_t buffer[1024];
        uint16_t y = 0;
        uint8_t mo = 0, d = 0, h = 0, mi = 0;
        for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;)
            log.emplace_back(buffer, buffer + size);
    }
    VigilancyEnd();
    return log;
}

class KillRestartTest : public InstrumentTest {
protected:
    static constexpr const char* kSharedRoot = "OLZA_E2E_WRITER_ROOT";

    // The instrument's wait screen (it turns) served on the clock until it closes by itself; true
    // when the screen was one.
    static bool serve_wait_screen(HWND screen) {
        if (testkit::text_of(screen) != u"お待ちください")
            return false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Served until no wait screen is left: one that opened under this one before its loop
        // was served gets no turn of its own.
        const auto open = [] {
            for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr;
                 w = GetWindow(w, GW_HWNDNEXT))
                if (IsWindowVisible(w) && testkit::text_of(w) == u"お待ちください" && modal_open(w))
                    return true;
            return false;
        };
        while ((modal_open(screen) || open()) && std::chrono::steady_clock::now() < give_up) {
            // Delivered first, so that the clock never overtakes a reply the library waits for.
            linkhost::wait_delivered(g_instrument);
            testkit::advance(5);
        }
        formkit::screen_test::end_if_open(screen);
        return true;
    }

    // Every message box from now on until forget_pending_answers answered affirmatively, its
    // text noted; the instrument's wait screens served until they close.
    struct BoxAnswerer {
        std::shared_ptr<std::vector<std::u16string>> seen;
        void operator()(HWND window) const {
            testkit::on_next_modal(*this); // the next modal screen too
            if (!serve_wait_screen(window))
                answer_affirmative(seen)(window);
        }
    };
    static void answer_boxes_affirmatively(std::shared_ptr<std::vector<std::u16string>> seen) {
        testkit::on_next_modal(BoxAnswerer{std::move(seen)});
    }

    // The writer half, this test program again on this test's device root, killed once it has
    // said `mark`; what it said up to then.
    std::string run_killed_writer(const char* test, const char* mark) {
        return ::olza::shell::test::run_killed_writer(kSharedRoot, root(), outside(), test, mark);
    }

    // In the writer's process: the device root the killing test gave.
    void become_writer() {
        const std::string shared = shared_root_for_writer(kSharedRoot, outside());
        ASSERT_FALSE(shared.empty()) << "run by run_killed_writer only";
        set_device_root(shared);
    }

    // The writer's mark, said at once.
    static void say(const char* mark) {
        std::fputs(mark, stdout);
        std::fflush(stdout);
    }

    // The work record in this row of the work-record tab continued, as a surveyor does.
    void continue_work_record(int row, int expectedRows) {
        select_tab(1);
        HWND records = item(IDC_DAT_RECORDS);
        ASSERT_EQ(SendMessage(records, LVM_GETITEMCOUNT, 0, 0), expectedRows);
        LVITEM state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(records, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
        testkit::tap(item(IDC_DAT_CORRECT));
    }
};

} // namespace olza::shell::test
