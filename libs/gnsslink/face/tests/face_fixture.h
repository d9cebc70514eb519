#pragma once
// A caller window with the GNSS window docked under it, on a scripted receiver engine whose
// steps answer as the test says and fill the window's data as a receiver would.

#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/face/gnss_window.h"
#include "platform/testkit/ui.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace olza::gnss::face_test {

inline constexpr UINT kNotifyMessage = 2024;

struct ScriptedEngine : FaceEngine {
    int dispatch_step(int step) override;
    void SetInitConditions(int elevation, int dop, int satellites, int age) override {
        masks = {elevation, dop, satellites, age};
    }
    void SetAntenna(int type, float height) override {
        data.antenna_type = type;
        data.antenna_height = height;
    }
    bool SelectInternalAntenna() override { return internal_antenna; }
    void ClosePort() override { ++closed; }
    bool DeviceResumed() override { return resumed; }
    bool ProbePort() override { return port_back; }
    void SetModemDial(const std::u16string&, const std::u16string&, const std::u16string&,
                      const std::u16string& number, int) override {
        phone_mode = 1;
        dialled = number;
        data.modem_success = false;
    }
    void SetModemHangup(const std::u16string&, const std::u16string&, int) override {
        phone_mode = 2;
        data.modem_success = false;
    }
    int StartRegistration() override { return record(u"start"); }
    int StopRegistration() override { return record(u"stop"); }
    bool RegistrationRunning() const override { return registering; }
    int RequestRtkStart() override { return record(u"rtk restart"); }
    int RequestNetworkRestart() override { return record(u"vrs move"); }
    bool Connected() const override { return data.link_up; }
    void StartDrainer() override { draining = true; }
    void StopDrainer() override { draining = false; }
    // The requests in the order they came.
    int record(const std::u16string& what) {
        requests.push_back(what);
        return 0;
    }
    std::vector<std::u16string> requests;
    bool registering = false, draining = false;

    std::map<int, int> results; // step -> result; 0 for the others
    std::function<void(int)> on_step;
    std::vector<int> ran;
    std::vector<int> masks;
    bool internal_antenna = false;
    int closed = 0;
    bool resumed = false, port_back = false;
    int phone_mode = 0;
    std::u16string dialled;
};

// A box's text without line breaks: the box breaks long lines where it must.
inline std::u16string flat(std::u16string text) {
    std::erase(text, u'\n');
    return text;
}

// A receiver of the data-collector protocol, as its answers leave it when the link is up.
void FillReadyReceiver(FaceData& d);
SatelliteRecord Satellite(int id, int system, int number, int azimuth, int elevation, double l1 = 45.0,
                          double l2 = 0.0);

class FaceTest : public testkit::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The window under a fresh caller; port 0 leaves it idle.
    void open_window(int port_number = 1, int engine_mode = 2);
    // Queues the steps and ticks until each has run.
    void run_steps(std::initializer_list<int> steps);
    // The next suite box: its text (flat) and caption kept, the button with this id tapped.
    static void answer_box(int button, std::u16string* text = nullptr, std::u16string* caption = nullptr);
    void tick(int count = 1) { testkit::advance(static_cast<uint64_t>(kTickMs) * count); }
    HWND item(int id) const { return GetDlgItem(window->GetSafeHwnd(), id); }
    HWND dialog_item(CWnd& dialog, int id) const { return GetDlgItem(dialog.GetSafeHwnd(), id); }

    ScriptedEngine engine;
    std::unique_ptr<GnssWindow> window;
    HWND caller = nullptr;
    static std::vector<int> notices;

public:
    static std::vector<int>& notices_for_test() { return notices; }
};

} // namespace olza::gnss::face_test
