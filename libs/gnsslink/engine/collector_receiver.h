#pragma once
// A receiver of the data-collector protocol (protocol kind 0): its numbered steps from the line
// set-up and identification through rover or base-station set-up, the monitoring loop, rover
// restarts, the phone modem and the base-station transfer, and the reactions to its answers.

#include "libs/gnsslink/engine/fix_judge.h"
#include "libs/gnsslink/engine/position_frame.h"
#include "libs/gnsslink/engine/registration.h"
#include "libs/gnsslink/protocol/command_packets.h"
#include "libs/gnsslink/protocol/gps_pos_rec.h"
#include "libs/gnsslink/protocol/line_probe.h"
#include "libs/gnsslink/protocol/receiver_protocol.h"
#include "libs/gnsslink/replies/receiver_texts.h"
#include "libs/gnsslink/replies/satellite_data.h"

#include "libs/gnsslink/engine/correction_link.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::gnss {

// What the steps need of the receiver port beyond reading and writing.
class LineControl {
public:
    virtual ~LineControl() = default;
    virtual bool port_open() const = 0;
    virtual bool reopen() = 0;
    virtual bool set_break(bool on) = 0;
    virtual bool set_line(const LineSetting& line) = 0;
};

// What a relay step takes from the caster: the newest bytes, and how many came before them and
// were dropped.
struct CasterBytes {
    std::vector<uint8_t> bytes;
    uint64_t dropped = 0;
};

// The caster of a rover that takes its corrections from the network: texts to it, and what it
// sent since the last call.
class CasterLink {
public:
    virtual ~CasterLink() = default;
    virtual void put(std::string_view text) = 0;
    // Everything that came since the last call, all of it taken: the newest `keep` bytes are
    // given, the ones before them dropped (relayed later they would reach the receiver late).
    virtual CasterBytes take(size_t keep) = 0;
    // Drops what came and was not taken yet.
    virtual void clear() = 0;
};

// The newest `keep` of the bytes, the rest counted as dropped.
CasterBytes KeepNewest(std::vector<uint8_t> bytes, size_t keep);

inline constexpr size_t kRelayLeastStepBytes = 4096;
// The most a relay step passes on: what the receiver's line carries until the next step (the
// step runs every 950 ms), and never less than a few seconds of any caster's corrections.
size_t RelayStepBytes(const LineSetting& line);

// The job and the texts the steps send, from the link settings.
struct CollectorSettings {
    int requested_mode = 2;   // 0 link only, 1 base station, 2 rover
    int positioning_kind = 0; // 0 RTK, 1 DGPS, 2 DGPS or autonomous
    int vrs_point_kind = 0;   // 0 corrections by radio, 1 move, 2 virtual point at a given point
    bool vrs_server = false;  // the caster is the VRS server
    int vrs_service = 0;
    bool notify_positions = false; // base-station programs: every position is notified
    int ntrip_form = 0;            // the NTRIP settings' "Form": 0 RTCM 2.3, other RTCM 3.0
    int option_word = 0;           // of the caller's mode request; 0 lets the rover store its antenna
    FixLimits limits;
    int phone_mode = 0; // 1 dial-up, 2 hang-up, 3 base answering
    std::string modem_init, modem_dial, modem_hangup, modem_answer;
    uint32_t answer_wait_seconds = 60;
    double point_latitude = 0, point_longitude = 0, point_height = 0; // the virtual point
    PacketContext packets; // the settings part; the receiver's options are filled in here
};

// The options answer (type 75) as far as the steps and packets read it.
struct ReceiverOptions {
    uint8_t elevation_mask = 0;
    uint8_t collector_port = 0, port_count = 0, signal_class = 0;
    uint8_t options_byte = 0, model_byte = 0, options2 = 0;
    uint8_t cmr_plus_byte = 0, rtcm_byte = 0;
    uint32_t ext_flags1 = 0, ext_flags2 = 0;
};
// Reads a whole type-75 frame into the record; false when the answer is ignored (first data byte
// above '[').
bool ReadOptionsAnswer(std::span<const uint8_t> frame, ReceiverOptions& options);

inline constexpr int kSoundLinkUp = 480;
inline constexpr int kSoundModemDone = 484;

class CollectorReceiver : public ReceiverProtocol {
public:
    CollectorReceiver(LinkPort& port, StepHost& host, LineControl& line, FixEvents& events,
                      CollectorSettings settings);

    // Every step goes through here: the status texts and the steps all protocol kinds share,
    // then the step function of the data-collector protocol.
    int DispatchStep(int step);
    // The step function of the data-collector protocol: 99 for a step it does not know.
    int CollectorSequence(int step);

    int engine_mode() const { return m_engine_mode; }
    bool link_down() const { return m_link_down; }
    const LineProbe& probe() const { return m_probe; }
    LineProbe& probe() { return m_probe; }
    const IdentityTexts& identity() const { return m_identity; }
    const ReceiverOptions& options() const { return m_options; }
    // The last options answers as they came (the first form, and the extended form beginning
    // with '['): the receiver information reads its option rows from them.
    const std::vector<uint8_t>& options_frame() const { return m_options_frame; }
    const std::vector<uint8_t>& extended_options_frame() const { return m_extended_frame; }
    // The texts of the receiver-status answer (type 9); the fifth is the battery.
    const std::array<std::u16string, 8>& status_texts() const { return m_status_texts; }
    const PositionFrame& position() const { return m_frame; }
    const RtkStatus& rtk() const { return m_rtk; }
    const SatelliteMap& satellites() const { return m_satellites; }
    // From the satellite usage answer (type 85): the tracked satellites and the list the satellite
    // displays draw.
    const std::vector<TrackedSatellite>& tracked() const { return m_tracked; }
    const std::vector<SatelliteRecord>& satellite_list() const { return m_satellite_list; }
    int base_state() const { return m_base_state; }
    // The base station's position received with the corrections; false (all zero) while it is
    // awaited or for other protocols.
    bool GetBasePosition(double& latitude, double& longitude, double& height) const;
    bool internal_antenna() const { return m_internal_antenna; }
    // The built-in antenna of the connected model becomes the antenna (an RTK rover also stores it
    // as its setting); false for a model without one.
    bool SelectInternalAntenna();
    bool work_allowed() const { return m_work_allowed; }
    // A mode request of the caller: no RTK status or base answer is taken until step 48.
    void forbid_work() { m_work_allowed = false; }
    bool modem_success() const { return m_modem_success; }
    void clear_modem_success() { m_modem_success = false; }
    bool previous_usable() const { return m_previous_usable; }
    const std::u16string& modem_answer() const { return m_modem_answer; }
    CollectorSettings& settings() { return m_settings; }
    void set_caster(CasterLink* caster) { m_caster = caster; }
    // The step function of another protocol kind (2: plain NMEA).
    void set_sequence(int kind, std::function<int(int)> sequence) { m_other[kind & 1] = std::move(sequence); }
    uint8_t protocol_kind() const { return m_settings.packets.protocol_kind; }
    const CorrectionLink& correction_link() const { return m_relay; }
    void set_resend() { m_resend = true; }

    // The correction signals and format against what the receiver supports (step 48): tracking
    // it lacks is switched off, a network rover takes its caster's format; each finding is shown.
    void CheckCorrectionSupport();
    // "RTK-OTF" and VRS support of the receiver for the job: false with the reason shown.
    bool CheckRtkCapability();
    // The modem texts the phone mode needs: false with the first missing one shown.
    bool CheckModemParams();
    Registration& registration() { return m_registration; }
    const Registration& registration() const { return m_registration; }
    // Recording switched on by the caller; local seconds of the day for a clock-time start.
    int StartRegistration(int local_seconds_of_day) {
        return m_registration.Start(current_fix(), local_seconds_of_day);
    }
    void StopRegistration() { m_registration.Stop(protocol_kind()); }
    // A failed step: the link starts over, so a running registration is ended now, as a lost fix
    // ends it (notification 323), not left to be dropped unseen when the monitoring restarts.
    // True when one was running.
    bool InterruptRegistration() {
        if (!m_registration.registering())
            return false;
        StopRegistration();
        return true;
    }
    // The solution as the registration reads it.
    RegistrationFix current_fix() const;
    // The position record of the last position and registration; -1 before any position.
    int GetPosRec(GpsPosRec& rec) const;

    // A rover's restart (step 119) or move of its virtual point (124), queued for the window.
    void RequestRtkStart();
    void RequestNetworkRestart();

protected:
    void AfterSend(int step) override;
    void OnPacket(int step) override;
    int OnDone(int step) override;
    int OnTextReply(int step, const std::u16string& text) override;
    int OnNak(int step) override;
    int OnTimeout(int step) override;

private:
    int send_packet(int step);
    int send_link_text(int step, uint8_t kind, const std::string& text);
    int gga_step(int step);
    int rover_setup(int step);
    int monitor_step(int step);
    int modem_step(int step);
    int base_step(int step);
    int relay_step(int step);
    // The correction link (re)established: the cutter starts afresh, and a network rover drops
    // what its caster sent before, so that only corrections from now on reach the receiver.
    void reset_relay();
    void queue(int step) { host().step_message(kAppendMain, step); }
    void front(int step) { host().step_message(kFrontPriority, step); }
    void clear_queues() { host().step_message(kClearQueues, 0); }
    void later(int step, uint32_t ms, int kind = kAppendMain) { host().delayed_step(kind, step, ms); }
    void status(const std::u16string& line1, const std::u16string& line2);
    void on_position();
    void on_rtk_status();
    void on_base(std::span<const uint8_t> frame);
    void on_modem_text(int step);
    bool modem_model() const;
    // A modem's answer to a command: the expected answer or "OK".
    bool answer_matches(const std::u16string& text) const;
    // A modem's answer to the dial that tells of a data call.
    bool connected(const std::u16string& text) const;
    // The dial's answer is final: a connection (the modem-success flag set), "NO CARRIER" or
    // "OK".
    bool dial_ended(const std::u16string& text);

    // The fix judgement's events: the registration runs inside the engine, the rest goes out.
    struct JudgeEvents : FixEvents {
        CollectorReceiver* owner = nullptr;
        void notify(int code) override { owner->m_events->notify(code); }
        void play_sound(int id) override { owner->m_events->play_sound(id); }
        void record_button(bool on) override { owner->m_events->record_button(on); }
        void status_lines(const std::u16string& a, const std::u16string& b) override {
            owner->m_events->status_lines(a, b);
        }
        void set_clock_from_gps() override { owner->m_events->set_clock_from_gps(); }
        int registration_step() override { return owner->m_registration.Step(owner->current_fix()); }
        void stop_registration() override { owner->StopRegistration(); }
        bool save_float() const override { return owner->m_registration.conditions().report_float; }
    };

    LineControl* m_line;
    FixEvents* m_events;
    JudgeEvents m_judge_events;
    Registration m_registration;
    CollectorSettings m_settings;
    LineProbe m_probe;
    CollectorFixJudge m_judge;
    int m_engine_mode = 0;
    bool m_link_down = true;
    int m_base_state = 0;
    bool m_work_allowed = false;
    bool m_resend = false;
    bool m_modem_success = false;
    bool m_previous_usable = false;
    bool m_internal_antenna = false;
    uint8_t m_frame_status = 0;
    int m_leap_seconds = 0;
    IdentityTexts m_identity{};
    ReceiverOptions m_options;
    std::vector<uint8_t> m_options_frame, m_extended_frame;
    std::array<std::u16string, 8> m_status_texts;
    PositionFrame m_frame;
    bool m_have_position = false;
    RtkStatus m_rtk;
    std::array<double, 3> m_base_ecef{};
    std::array<double, 3> m_base_position{}; // latitude, longitude, height
    bool m_have_base = false;
    SatelliteMap m_satellites;
    std::vector<TrackedSatellite> m_tracked;
    std::vector<SatelliteRecord> m_satellite_list;
    std::u16string m_modem_answer;
    CasterLink* m_caster = nullptr;
    CorrectionLink m_relay;
    std::function<int(int)> m_other[2];
};

} // namespace olza::gnss
