#pragma once
// The receiver engine as the GNSS window runs it: the link settings, the receiver port, the
// engine of the receiver's protocol kind, and the window whose timers and messages carry its
// steps. Notifications go to the caller's window.

#include "libs/gnsslink/engine/nmea_receiver.h"
#include "libs/gnsslink/engine/ntrip_caster_link.h"
#include "libs/gnsslink/engine/port_line.h"
#include "libs/gnsslink/engine/zbex_receiver.h"
#include "libs/gnsslink/face/face_engine.h"
#include "libs/gnsslink/link/link_settings.h"
#include "libs/gnsslink/protocol/receiver_port.h"

#include <functional>
#include <memory>

namespace olza::gnss {

class LinkEngine : public FaceEngine, public StepHost, public FixEvents {
public:
    // port and line: a receiver the caller provides (the tests' in-process one); null: the engine's
    // own receiver port of the settings' port number.
    explicit LinkEngine(LinkSettings settings, LinkPort* port = nullptr, LineControl* line = nullptr);
    ~LinkEngine() override;
    LinkEngine(const LinkEngine&) = delete;
    LinkEngine& operator=(const LinkEngine&) = delete;

    // The GNSS window that runs the steps, and the caller's window and message of the
    // notifications (nothing is sent while either is 0).
    void Attach(HWND window, HWND caller, UINT message);
    // Opens the receiver port of the settings: 0, or -1 for port 0 or a port that cannot be opened.
    int OpenPort();
    // Where the window learns that the device has resumed after a suspend.
    void SetResumeCheck(std::function<bool()> resumed) { m_resumed = std::move(resumed); }

    CollectorReceiver& receiver() { return *m_collector; }
    const CollectorReceiver& receiver() const { return *m_collector; }
    CollectorSettings& settings() { return m_collector->settings(); }
    uint8_t protocol_kind() const { return m_collector->protocol_kind(); }
    ReceiverPort& own_port() { return m_port; }

    // Positions and facts of the protocol kind in use (the getters of the exports).
    bool GetPosition(double& latitude, double& longitude, double& height) const;
    int GetSatelliteCount() const;
    std::u16string GetReceiverModel() const;
    std::u16string GetReceiverSerial() const;
    // A mode request of the caller: taken over by step 48; the engines of the other protocols
    // start again for it.
    void SetRequestedMode(int mode, int option_word);
    // Settings reloads into the running link.
    void LoadRegistration();
    void SetFixDimension(int positioning_kind, int fix_dimension);
    void SetModemAnswer(bool base, const std::u16string& init, const std::u16string& answer, int wait);

    // StepEngine and FaceEngine.
    int dispatch_step(int step) override;
    int engine_mode() const override { return m_collector->engine_mode(); }
    bool end_registration_on_failure() override { return m_collector->InterruptRegistration(); }
    void SetInitConditions(int elevation, int dop, int satellites, int age) override;
    void SetAntenna(int type, float height) override;
    void SetAntennaHeight(float height);
    void SaveRoverAntennaType(int type);
    bool SelectInternalAntenna() override;
    void ClosePort() override;
    bool DeviceResumed() override { return !m_resumed || m_resumed(); }
    bool ProbePort() override;
    void SetModemDial(const std::u16string& init, const std::u16string& dial, const std::u16string& answer,
                      const std::u16string& number, int wait) override;
    void SetModemHangup(const std::u16string& hangup, const std::u16string& answer, int wait) override;
    int StartRegistration() override;
    int StopRegistration() override;
    bool RegistrationRunning() const override;
    int RequestRtkStart() override;
    int RequestNetworkRestart() override;
    bool Connected() const override;
    void StartDrainer() override;
    void StopDrainer() override;

    // StepHost.
    void step_message(int kind, int step) override;
    void delayed_step(int kind, int step, uint32_t milliseconds) override;
    bool ask_continue_after_timeout() override;
    void show_error(std::u16string_view text) override;
    void show_warning(std::u16string_view text) override;
    void show_info(std::u16string_view text) override;
    bool ask_yes_no(std::u16string_view question) override;
    void settle(uint32_t milliseconds) override;

    // FixEvents.
    void notify(int code) override;
    void play_sound(int resource) override;
    void record_button(bool enabled) override;
    void status_lines(const std::u16string& line1, const std::u16string& line2) override;
    void set_clock_from_gps() override;
    int registration_step() override;
    void stop_registration() override;
    bool save_float() const override;

private:
    void build_other();
    // Copies what the steps learnt into the window's data.
    void refresh();
    void box(std::u16string_view text, const char16_t* title, UINT icon);

    LinkSettings m_link;
    ReceiverPort m_port;
    PortLine m_port_line;
    PortDrainer m_drainer;
    LinkPort* m_link_port;
    LineControl* m_line;
    bool m_own_port;
    NtripCasterLink m_caster; // a network rover's corrections, through the NTRIP client
    std::unique_ptr<CollectorReceiver> m_collector;
    std::unique_ptr<ZbexReceiver> m_zbex;
    std::unique_ptr<NmeaReceiver> m_nmea;
    HWND m_window = nullptr, m_caller = nullptr;
    UINT m_message = 0;
    std::function<bool()> m_resumed;
};

} // namespace olza::gnss
