#pragma once
// The output run without its screen: the interval clock, the instrument events, the received
// text, and the writing of each line to the port and the file.

#include "programs/handover/output_items.h"
#include "programs/handover/settings.h"
#include "programs/handover/station_math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace olza::handover {

// What the run reads from and writes to outside.
class RunPorts {
public:
    virtual ~RunPorts() = default;
    virtual bool Connected() = 0;
    // Date, time, angles, the instrument's own coordinates and the tilt; no distances.
    virtual LineValues ReadValues() = 0;
    // The distances of the distance event that just came.
    virtual Distances ReadDistances() = 0;
    virtual void DistanceSound() = 0;
    virtual void StartDistance() = 0;
    virtual void StopDistance() = 0;
    // One byte taken from the pass-through port: true, false when none is waiting.
    virtual bool Receive(char& byte) = 0;
    virtual void PortSend(std::string_view bytes) = 0;
    // False when the write failed.
    virtual bool FileWrite(std::string_view bytes) = 0;
};

// The error code of a failed file write.
inline constexpr int kFileWriteError = 6;
// A received text holds at most this many bytes.
inline constexpr std::size_t kReceivedLimit = 259;
// A separator line holds at most this many bytes.
inline constexpr std::size_t kSeparatorLimit = 49;
inline constexpr std::size_t kMarkLimit = 21;

class OutputRun {
public:
    // fileOpen: the output file was created for this run (a file device only).
    OutputRun(RunPorts& ports, const OutputSettings& settings, const Station& station,
              const Conditions& conditions, bool fileOpen);

    void Start(uint64_t now);
    void Stop();
    // The interval clock, called every millisecond with the tick count.
    void Tick(uint64_t now);
    void Event(int code);
    void ClearDistances() { m_distances = {}; }
    // Writes the separator as its own line (instrument connected only); marks and blocks stay.
    void Separator(std::string_view ansiText);

    bool running() const { return !m_stopped; }
    long blocks() const { return m_blocks; }
    std::size_t marks() const { return m_marks; }
    const std::string& received() const { return m_received; }
    // The error code to report, once: kFileWriteError after the first failed file write, else 0.
    int TakeError();

private:
    void BuildAndWrite();
    void Write(std::string_view line);
    void Collect();

    RunPorts& m_ports;
    OutputSettings m_settings;
    std::vector<int> m_form;
    Station m_station;
    Conditions m_conditions;
    int m_interval = 0;
    bool m_stopped = true;
    bool m_newData = false;
    bool m_textComplete = false;
    bool m_fileOpen = false;
    uint64_t m_lastTick = 0;
    Distances m_distances;
    std::string m_received;
    std::size_t m_marks = 0;
    long m_blocks = 0;
    int m_error = 0;
};

} // namespace olza::handover
