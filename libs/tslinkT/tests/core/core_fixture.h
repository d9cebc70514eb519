#pragma once
// A fresh device and a fresh library state for the core's tests, and a host that records what
// the core asks of its owner. OpenLibrary makes a core current as the status bar will.

#include "libs/tslinkT/core/cnf_codes.h"
#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/core_host.h"
#include "libs/tslinkT/core/inst_info.h"
#include "libs/tslinkT/core/model_table.h"
#include "libs/tslinkT/core/ts_core.h"

#include "platform/testkit/device_test.h"

#include <memory>
#include <utility>
#include <vector>

namespace tscore_test {

class RecordingHost : public TsCoreHost {
public:
    void QueueCommand(int command) override { commands.push_back(command); }
    void SendEvent(int code, int datum) override { events.emplace_back(code, datum); }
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
    bool blocking = false;
    bool video_visible = false;
    int video_state = 0;
};

class CoreTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        reset_library();
    }
    void TearDown() override {
        reset_library();
        m_core.reset();
        DeviceTest::TearDown();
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
};

} // namespace tscore_test
