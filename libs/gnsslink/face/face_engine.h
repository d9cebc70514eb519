#pragma once
// What the GNSS window reads of the receiver engine and asks of it. The engine's steps fill
// FaceData as answers arrive; the window shows it after each finished step and calls the
// operations below for what the user chose.

#include "libs/gnsslink/face/sat_texts.h"
#include "libs/gnsslink/replies/satellite_data.h"
#include "libs/gnsslink/window/step_runner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olza::gnss {

struct FaceData {
    int port_number = 0;   // 0: no receiver port configured
    int protocol_kind = 0; // 0 data-collector protocol, 1 ZBEX, 2 NMEA
    int engine_mode = 2;   // 1 base, 2 rover
    bool port_open = false;
    bool link_up = false;
    std::u16string status_line1, status_line2;
    // Receiver identity and status.
    std::u16string model, serial, version, battery;
    uint8_t model_byte = 0;
    std::vector<uint8_t> options, extended_options; // data bytes of the two options answers
    int32_t memory_kb = 0, memory_used_percent = 0;
    int elevation_mask = 0; // as the receiver reports it
    // Satellites.
    int first_count = 0, second_count = 0; // of the position frame
    int satellite_count = 0;               // of the other protocols
    bool gsv_cycle_complete = false;
    std::vector<SatelliteRecord> satellites;
    std::vector<TrackedSatellite> tracked;
    // Settings the dialogs change.
    int antenna_type = 0;
    float antenna_height = 0.0f;
    int dop_limit = 0, min_satellites = 4;
    uint32_t age_limit = 0;
    uint32_t correction_flags = 0; // bit 6: GLONASS tracked
    uint32_t option_word = 0;
    int positioning_kind = 0;
    // The satellite command asked for by the detail dialog: action 4 disable, 5 enable.
    int satellite_action = 0, satellite_key = 0;
    // Phone jobs.
    bool modem_success = false;
};

class FaceEngine : public StepEngine {
public:
    FaceData data;
    int engine_mode() const override { return data.engine_mode; }

    // The four mask values stored and sent to the receiver.
    virtual void SetInitConditions(int elevation, int dop, int satellites, int age) = 0;
    // The antenna chosen: its type and height go to the engine, and an RTK rover's type (option
    // word 0) and height to the settings too.
    virtual void SetAntenna(int type, float height) = 0;
    // True when the receiver has a built-in antenna (whose type it then selects).
    virtual bool SelectInternalAntenna() = 0;
    virtual void ClosePort() = 0;
    // After a suspend: the device is awake again; the receiver port can be opened.
    virtual bool DeviceResumed() = 0;
    virtual bool ProbePort() = 0;
    // Sets up the modem of a dial-up (number, answer wait) or a hang-up.
    virtual void SetModemDial(const std::u16string& init, const std::u16string& dial,
                              const std::u16string& answer, const std::u16string& number, int wait) = 0;
    virtual void SetModemHangup(const std::u16string& hangup, const std::u16string& answer, int wait) = 0;
    // Position registration and the restarts of the rover's solution; each answers 0 or -1.
    virtual int StartRegistration() = 0;
    virtual int StopRegistration() = 0;
    virtual bool RegistrationRunning() const = 0;
    virtual int RequestRtkStart() = 0;
    virtual int RequestNetworkRestart() = 0;
    // True while the link is up (GpsCommGetConnect 1).
    virtual bool Connected() const = 0;
    // The port-draining thread of a paused receiver that keeps sending.
    virtual void StartDrainer() = 0;
    virtual void StopDrainer() = 0;
};

} // namespace olza::gnss
