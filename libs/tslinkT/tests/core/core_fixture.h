#pragma once
// A fresh device and a fresh library state for the core's tests, and a host that records what
// the core asks of its owner. OpenLibrary makes a core current as the status bar will.

#include "libs/tslinkT/core/cnf_codes.h"
#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/core_host.h"
#include "libs/tslinkT/core/inst_info.h"
#include "libs/tslinkT/core/model_table.h"
#include "libs/tslinkT/core/ts_core.h"

#include "platform/testkit/ui.h"
#include "platform/user/user.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tscore_test {

class RecordingHost : public TsCoreHost {
public:
    void QueueCommand(int command) override { commands.push_back(command); }
    void SendEvent(int code, int datum) override {
        events.emplace_back(code, datum);
        if (on_event)
            on_event(code);
    }
    void ReflectorConstantChanged() override { ++reflector_notices; }
    void GuideBlinkChanged() override { ++guide_notices; }
    bool BlockingScreenOpen() const override { return blocking; }
    bool VideoScreenVisible() const override { return video_visible; }
    int VideoState() const override { return video_state; }

    std::vector<int> event_codes() const {
        std::vector<int> out;
        for (const auto& e : events)
            out.push_back(e.first);
        return out;
    }

    std::vector<int> commands;
    std::vector<std::pair<int, int>> events;
    int reflector_notices = 0;
    int guide_notices = 0;
    std::function<void(int)> on_event;
    bool blocking = false;
    bool video_visible = false;
    int video_state = 0;
};

// A window standing in for the status bar: it records the requests the exports send it and
// answers the joystick speed query with 3.
struct BarMessage {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool operator==(const BarMessage&) const = default;
};

class TestStatusBar {
public:
    TestStatusBar();
    ~TestStatusBar();
    HWND hwnd() const { return m_hwnd; }
    std::vector<BarMessage> messages;
    // What WM_INSTREPORT 30 does (the status bar's handling of arrived bytes).
    std::function<void()> on_bytes_arrived;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    HWND m_hwnd = nullptr;
};

class CoreTest : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The data folder the program makes at start: the settings screens save into it.
        std::filesystem::create_directories(root() / "Disk/olzadata");
        reset_library();
    }
    void TearDown() override {
        reset_library();
        m_core.reset();
        m_bar.reset();
        ScreenTest::TearDown();
    }
    // Made on first use, after the screen's reset.
    TestStatusBar& bar() {
        if (!m_bar)
            m_bar = std::make_unique<TestStatusBar>();
        return *m_bar;
    }

    static void reset_library() {
        TsCore::MakeCurrent(nullptr);
        CnfResetToDefaults();
        ResetAppFlag();
        ClearConnectedModel();
        ResetInstInfo();
        SetCompensatorSwitch(0);
        SetCompensatorCheck(0);
    }

    // The library open, with link kind 0 (no instrument) unless connect() is called.
    TsCore& open_library(HWND window = nullptr) {
        m_core = std::make_unique<TsCore>(window, &host);
        TsCore::MakeCurrent(m_core.get());
        return *m_core;
    }
    void connect(int model_code, int link_kind = 1) {
        m_core->Measure().link_kind = static_cast<uint16_t>(link_kind);
        SetConnectedModel(model_code);
    }

    RecordingHost host;
    std::unique_ptr<TsCore> m_core;
    std::unique_ptr<TestStatusBar> m_bar;
};

// The library open on the test's status bar, as the screens find it.
class OpenLibraryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        open_library(bar().hwnd());
    }
};

} // namespace tscore_test
