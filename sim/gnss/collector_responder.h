#pragma once
// The receiver's side of the data-collector protocol: handshake bytes and STX frames in, answers
// out. It keeps its own line setting (a port command switches it), walks through the scenario's
// epochs one position request at a time, and checks every RTCM 3 frame a rover relays to it.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gnsssim {

struct Line {
    int baud = 9600;
    int parity = 0; // 0 none, 1 odd, 2 even
    int data_bits = 8;
    int stop_bits = 1;
    bool operator==(const Line&) const = default;
};

// The receiver's side of a protocol: its line, and the answers to what the link wrote.
class Responder {
public:
    virtual ~Responder() = default;
    virtual const Line& line() const = 0;
    virtual std::vector<uint8_t> feed(std::span<const uint8_t> bytes) = 0;
    // The link held the line in the break state.
    virtual void line_break() {}
};

// What the receiver reports each epoch.
struct CollectorEpoch {
    int quality = 4; // 0 none, 1 autonomous, 2 differential, 4 RTK fixed, 5 RTK float
    float correction_age = 1.0f;
};

struct CollectorScenario {
    double latitude = 36.103, longitude = 140.087, height = 65.2;
    uint16_t week = 1500;
    uint32_t time_of_week_ms = 3600000; // at the first epoch; one second an epoch
    int leap_seconds = 18;
    float pdop = 1.5f, hdop = 0.8f, vdop = 1.2f, error_scale = 0.01f;
    int satellites = 8;
    std::vector<CollectorEpoch> epochs; // repeats its last epoch when run past the end
    // A rover fed corrections: float until this many good correction frames arrived, then fixed
    // (0: the epochs alone decide).
    int fix_after_frames = 0;
    // Such a rover times its corrections by its own clock: their age is the time since the last
    // good frame came. With none for this long (or none yet) it has none: an autonomous
    // position, and an RTK status that says the link is down.
    uint32_t correction_timeout_ms = 20000;
    // The receiver's clock in milliseconds; a steady clock when empty (in process a test may give
    // it the manual clock).
    std::function<uint64_t()> clock;
    uint8_t model_byte = 31;     // a model with the newer command forms
    uint8_t options_byte = 0x88; // RTK-OTF, newer forms
    uint8_t options2 = 0x10;     // VRS
    uint8_t rtcm_byte = 0x26;    // RTCM 2.3 and RTCM 3 input
    // The base station the corrections come from (for a VRS rover: the virtual point).
    double base_latitude = 36.1, base_longitude = 140.08, base_height = 60.0;
    // A VRS service behind the radio or phone link: the reference-point texts move the base.
    bool follow_reference_point = false;
    // One receiver standing for the base just set up and the rover on it: a base record taken
    // (type 0x42) becomes the base the base answer reports.
    bool base_from_record = false;
    std::vector<uint8_t> nak_types;  // commands the receiver refuses
    bool nak_nmea_sentences = false; // the NMEA sentence list (type 100 after the output switch) refused
    // The modem behind the receiver's radio port: its answer to a dial command (one with "CONNECT"
    // opens a call); other commands are answered "OK", a hang-up "NO CARRIER" (and it ends the
    // call), the escape "+++" not at all.
    std::string dial_answer = "CONNECT";
};

class CollectorResponder : public Responder {
public:
    CollectorResponder(CollectorScenario scenario, Line line)
        : m_scenario(std::move(scenario)), m_satellites(m_scenario.satellites),
          m_line(line), m_base{m_scenario.base_latitude, m_scenario.base_longitude, m_scenario.base_height} {}

    const Line& line() const override { return m_line; }
    // Takes what the link wrote; the answers to send back.
    std::vector<uint8_t> feed(std::span<const uint8_t> bytes) override;
    // A break hands the port back from the modem (type 0x84) to the receiver.
    void line_break() override;
    bool modem_direct() const { return m_modem_direct; }

    int position_requests() const { return m_positions; }
    // The rover walked to another point: the positions from then on report it. Safe to call from
    // a thread other than the one answering the port.
    void move_to(double latitude, double longitude, double height);
    // The sky changed: from now on every answer that counts satellites counts this many. Safe to
    // call from a thread other than the one answering the port.
    void see_satellites(int count) { m_satellites = count; }
    // The receiver falls silent (its cable or radio went dead): what arrives meanwhile is lost and
    // nothing is answered, until it speaks again. Safe to call from a thread other than the one
    // answering the port.
    void fall_silent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    // The fix is lost (the corrections or the sky went bad): a fixed solution reports RTK float
    // until the fix is given back. Safe to call from a thread other than the one answering the port.
    void lose_fix(bool lost) { m_fix_lost = lost; }
    // The receiver stops giving its position statistics (a model or setting without them): the
    // positions from then on carry no statistics block until they are given again. Safe to call
    // from a thread other than the one answering the port.
    void withhold_statistics(bool withheld) { m_no_statistics = withheld; }
    // Epochs averaged since the receiver started or the link restarted its averaging (type 1);
    // type 2 stops it.
    bool averaging() const { return m_averaging; }
    int averaged_epochs() const { return m_averaged; }
    // Safe to read from a thread other than the one answering the port.
    int good_correction_frames() const { return m_good_frames; }
    int bad_correction_frames() const { return m_bad_frames; }
    // The message number of the last good frame (0 before the first): a test that sends a frame of
    // a kind of its own knows from it that all sent before has come.
    int last_good_message() const { return m_last_good_message; }
    // Types of the frames received, in order (the relayed corrections left out).
    const std::vector<uint8_t>& commands() const { return m_commands; }
    // The base points of the base records (type 0x42) taken: latitude, longitude, height.
    const std::vector<std::array<double, 3>>& base_records() const { return m_base_records; }
    // The elevation mask the last type-0x4F command set (-1: none came).
    int elevation_mask() const { return m_elevation_mask; }
    // The satellite commands (type 0x54) with an action: action 4 disable, 5 enable; satellite.
    const std::vector<std::pair<int, int>>& satellite_commands() const { return m_satellite_commands; }
    // The base point the base answer reports: the scenario's, until (with follow_reference_point)
    // a VRS move through the reference-point link ("$GPMOV" the rover's position, "$GPVPT" the point it
    // gives) or (with base_from_record) a base record moves it.
    const std::array<double, 3>& base_point() const { return m_base; }
    // Texts the link passed through to the modem.
    const std::vector<std::string>& modem_texts() const { return m_modem_texts; }
    // The modem holds a call: it connected a dial and has not been told to hang up since.
    bool call_open() const { return m_call_open; }

private:
    void frame(uint8_t type, std::span<const uint8_t> data, std::vector<uint8_t>& out);
    void check_correction(std::span<const uint8_t> data);
    // The modem's answer to a text (empty: none); a dial or hang-up opens or ends the call.
    std::string modem_answer(const std::string& text);
    void usage(std::vector<uint8_t>& out);
    void modem_byte(uint8_t byte, std::vector<uint8_t>& out);
    void reference_point_text(const std::string& text);
    CollectorEpoch epoch() const;
    uint64_t now() const;
    // A rover fed corrections that has had one within the correction time-out.
    bool corrections_fresh() const;

    CollectorScenario m_scenario;
    mutable std::mutex m_walk; // guards the rover's position in m_scenario
    std::atomic<int> m_satellites;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_fix_lost{false};
    std::atomic<bool> m_no_statistics{false};
    Line m_line;
    std::vector<uint8_t> m_pending; // an STX frame not complete yet
    int m_positions = 0;
    bool m_averaging = true;
    int m_averaged = 0;
    std::atomic<int> m_good_frames{0};
    std::atomic<int> m_bad_frames{0};
    std::atomic<int> m_last_good_message{0};
    uint64_t m_last_good_ms = 0; // when the last good correction frame came
    std::vector<uint8_t> m_commands;
    std::vector<std::string> m_modem_texts;
    bool m_modem_direct = false;
    bool m_call_open = false;
    std::string m_direct_text;
    int m_elevation_mask = -1;
    std::vector<std::array<double, 3>> m_base_records;
    std::array<double, 3> m_base;
    uint32_t m_disabled = 0; // GPS satellites the link disabled
    std::vector<std::pair<int, int>> m_satellite_commands;
};

// CRC-24Q of RTCM 3 frames.
uint32_t Crc24q(std::span<const uint8_t> bytes);

} // namespace gnsssim
