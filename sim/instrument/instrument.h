#pragma once
// The simulated robotic total station. It answers every request of its instrument interface
// (function interface 1), its camera (200) and its serial port (79) with well-formed replies,
// and sends what a real one sends unasked: angle reports at a steady rate, distance results,
// camera chunks and blocks, bytes from the serial port.
//
// Time runs on the platform clock, so under a test's manual clock turns, measurements and
// reports happen exactly when the test advances it. Messages leave through the outbox, always
// with the instrument's lock held, so they go out in the order the instrument's state changed;
// the outbox must only queue them and never call back into the instrument.

#include "sim/instrument/geometry.h"
#include "sim/instrument/serial_peer.h"
#include "sim/instrument/world.h"

#include "platform/kernel/sync.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tssim {

inline constexpr int kFiInstrument = 1;
inline constexpr int kFiDriver = 2;
inline constexpr int kFiSerialPort = 79;
inline constexpr int kFiSerialTunnel = 80;
inline constexpr int kFiCamera = 200;
inline constexpr int kFiCameraDriver = 201;

using Outbox = std::function<void(int destination, int source, std::vector<uint8_t> message)>;

class Instrument {
public:
    explicit Instrument(World world);
    ~Instrument();
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // The world it was made with; the `station` control moves the station in it.
    const World& world() const { return m_world; }
    // The name its link node has ("TS" and the serial number) and the instrument's own name.
    std::string node_name() const;
    std::string instrument_name() const { return m_world.instrument_name; }
    // 1, 79, and 200 when it has a camera.
    std::vector<int> function_interfaces() const;
    // The device end of the serial port's pseudo-terminal; empty for the other plugs.
    std::string serial_device() const;

    // The link is up: the instrument starts reporting and answers requests. Each attach is a new
    // session (the authentication is asked for again). drop is how the link's own end cuts the
    // link (the `drop` control); it is called outside the instrument's lock and may detach.
    void attach(Outbox outbox, std::function<void()> drop = {});
    // The link is down: the instrument's thread has ended when this returns.
    void detach();
    bool attached() const;

    // A message from the controller's interface source to the instrument's interface destination.
    void receive(int destination, int source, const uint8_t* bytes, size_t length);

    // The simulator's own controls, for tests, the script front end and the desktop window.
    // Points the telescope at target n on the current face (locking on when tracking); false
    // when there is no such target.
    bool aim_at(int n);
    // One command line (see README.md); returns the answer text, "error: ..." when refused.
    std::string control(const std::string& line);

    struct State {
        double ha = 0, va = 0; // circle readings
        int tracking = 0;      // 0 off, 1 searching, 2 on without a target, 3 locked
        int locked_target = 0;
        bool measuring = false;
        bool moving = false;
        bool authenticated = false;
        int face2_updates = 0;  // image rectangles taken for the face-2 display
        int face2_releases = 0; // releases of that display (130 with 0)
        // The settings last sent; -1 (or a negative distance) for never.
        int reticle = -1;                   // 150
        int guide_light = -1;               // 151: 1 off, 2 to 4 a blink mode
        int back_face_light = -1;           // 135
        int weak_signals = -1;              // 121
        double deviation_limit = -1;        // 116, metres
        int range_from = -1, range_to = -1; // 120, metres
        double focus = -1;                  // 216, metres
    };
    State state() const;
    // The clock time up to which the instrument's thread has sent everything due (reports, ends
    // of motions, results). Tests wait for it to reach the clock before they move it on.
    uint64_t caught_up_to() const;
    // Waits, at most limit_ms of real time, until an attached instrument has caught up with the
    // clock's present time; a detached one has nothing to send. Tests call it before each move of
    // the manual clock, so a busy machine cannot move the clock past reports still owed.
    void wait_caught_up(int limit_ms = 200) const;

private:
    struct Motion {
        enum Kind { None, Turn, Search, Joystick } kind = None;
        uint64_t start = 0;
        uint64_t end = 0; // turns and searches
        double ha0 = 0, va0 = 0, dha = 0, dva = 0;
        double rate_h = 0, rate_v = 0; // joystick, radians per millisecond
        int found = 0;                 // the target a search ends on
        uint8_t result = 0;
    };
    struct ImageRequest {
        bool set = false;
        int kind = 0, level = 4, x = 0, y = 0, width = 256, height = 192, quality = 50;
    };
    struct StillTransfer {
        std::vector<uint8_t> image; // header and JPEG
        size_t piece = 0;
        std::vector<uint8_t> acked;
        std::vector<uint64_t> sent_at; // 0: not sent yet
        bool active = false;
    };

    // Requests, one handler per interface. All run with m_lock held.
    void instrument_request(int source, const uint8_t* bytes, size_t length, uint64_t now);
    void camera_message(int source, const uint8_t* bytes, size_t length, uint64_t now);
    void serial_request(int source, const uint8_t* bytes, size_t length);
    // A one-byte setting (121, 130, 131, 150, 151, 200) taken note of, with m_lock held.
    void note_byte_setting(int id, int value);

    // The instrument's thread: reports, motion, measurements, camera and serial traffic.
    void run();
    uint64_t step(uint64_t now);
    // With m_lock held: something changed that the thread must look at, so it is no longer
    // caught up with the clock.
    void wake_worker();

    // Pointing and its changes.
    void pointing_at(uint64_t now, double& ha, double& va) const;
    void update_pointing(uint64_t now);
    bool face2() const { return m_va > kPi; }
    void target_readings(const Target& t, double& ha, double& va) const;
    Sighting sighting(const Target& t) const;
    void start_turn(uint64_t now, double ha, double va, uint8_t result);
    void start_search(uint64_t now);
    void finish_motion(uint64_t now);
    void stop_motion(uint64_t now);
    void track(uint64_t now);
    // The target nearest the line of sight within the angle (prisms only when asked), or null.
    const Target* target_near_sight(double within, bool prisms_only) const;
    const Target* target_in_beam() const;
    // The nearest face the line of sight meets within the reflectorless range, as a point on it.
    const Target* face_in_sight() const;
    mutable Target m_face_point; // the last face hit, measured as a reflectorless point

    // Distance measurement.
    bool start_edm(uint64_t now);
    void edm_result(uint64_t now);
    uint64_t edm_cycle() const;

    // Messages out.
    void send(int destination, int source, std::vector<uint8_t> message);
    void reply(int destination, int source, int id, uint8_t status);
    void send_report(uint64_t now, bool result, double distance, double deviation, bool lost);
    void send_live_frame();
    void send_chunks(const std::vector<uint8_t>& image, size_t piece);
    void start_still(uint64_t now, int rate);
    void send_blocks(uint64_t now);
    std::vector<uint8_t> render_image(const ImageRequest& r) const;
    void forward_serial_input();

    double noise(double sigma);
    // The error the horizontal reading carries while target n is sighted on the current face.
    double ha_bias(int target) const;

    World m_world;
    Vec3 m_eye{};
    double m_zero = 0;
    std::unique_ptr<SerialPeer> m_peer;

    mutable std::mutex m_lock;
    Outbox m_outbox;
    std::function<void()> m_drop;
    std::thread m_worker;
    bool m_stop = false;
    uint64_t m_caught_up_to = 0;
    olza::EventObject m_wake{false, false};
    std::mt19937 m_rng;

    // Session.
    bool m_authenticated = false;
    uint32_t m_challenge = 0;
    bool m_interface_locked = false;
    int m_face2_updates = 0;
    int m_face2_releases = 0;
    State m_settings;        // only its settings fields are used
    bool m_muted = false;    // requests of the instrument interface go unanswered
    std::set<int> m_refused; // request ids answered '`' (control "refuse")
    uint64_t m_report_period = 100;
    uint64_t m_next_report = 0;

    // Telescope.
    double m_ha = 0, m_va = kPi / 2;
    std::map<int, double> m_ha_bias[2]; // per face: target -> arc-seconds added to its reading
    std::set<int> m_hidden;             // targets taken out of the world (control "hide")
    Motion m_motion;
    uint8_t m_op_status = 0;
    int m_track_kind = 1;
    int m_track_status = 0;
    int m_locked = 0;
    uint64_t m_lock_due = 0;
    double m_window[4] = {kPi / 4, 3 * kPi / 4, 0, 0}; // vertical from, to; horizontal from, to
    bool m_laser = false;
    bool m_compensator = true;

    // Distance measurement.
    bool m_edm = false;
    int m_edm_mode = 3;
    int m_edm_code = 2;
    uint64_t m_edm_due = 0;
    uint64_t m_edm_repeat_ms = 0; // between repeated results; 0: the measuring mode's own cycle

    // Power.
    int m_battery = 85;
    bool m_external_power = false;
    uint64_t m_battery_clock = 0;

    // Camera.
    ImageRequest m_still_request;
    ImageRequest m_live_request;
    // The picture settings last sent (107 its exposure value, 108 and 120 their levels); -1000
    // before any.
    int m_area_value = -1000, m_level108 = -1000, m_level120 = -1000;
    bool m_live = false;
    uint64_t m_live_period = 1000;
    size_t m_live_piece = 1024;
    uint64_t m_next_frame = 0;
    StillTransfer m_still;

    // Serial port.
    uint32_t m_baud = 9600;
    int m_parity = 3;
    std::mutex m_serial_lock; // the peer's thread hands bytes over here
    std::vector<uint8_t> m_serial_in;
};

} // namespace tssim
