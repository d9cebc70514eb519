/*
 * Decides when an output line is due and writes it. With an interval, Tick writes on the clock;
 * with interval 0 a distance event writes at once, and a completed received text writes in both
 * modes. These paths meet in BuildAndWrite, which does nothing unless the instrument is connected,
 * the run is started and m_newData is set. The methods share their members without a lock, so they
 * belong on one thread.
 */
#include "programs/handover/output_run.h"

#include "outside/mathkit/mathkit.h"

namespace olza::handover {

OutputRun::OutputRun(RunPorts& ports, const OutputSettings& settings, const Station& station,
                     const Conditions& conditions, bool fileOpen)
    : m_ports(ports), m_settings(settings), m_form(ReadForm(settings.form).codes), m_station(station),
      m_conditions(conditions), m_interval(IntervalMilliseconds(settings.interval)),
      m_fileOpen(fileOpen && WritesFile(settings.device)) {}

void OutputRun::Start(uint64_t now) {
    m_stopped = false;
    if (m_interval != 0)
        BuildAndWrite();
    m_lastTick = now;
}

void OutputRun::Stop() {
    m_stopped = true;
}

void OutputRun::Tick(uint64_t now) {
    // The next interval counts from the tick that fired: with 1000 and a start at 5000, a late
    // tick at 6003 fires and the following one is due at 7003.
    if (m_interval != 0 && now - m_lastTick >= static_cast<uint64_t>(m_interval)) {
        BuildAndWrite();
        m_lastTick = now;
    }
}

void OutputRun::Event(int code) {
    switch (code) {
    case 0:
    case 1:
        m_ports.StopDistance();
        break;
    case 10:
        m_newData = true;
        break;
    case 20:
    case 21:
    case 22:
        m_ports.DistanceSound();
        m_distances = m_ports.ReadDistances();
        // With an interval the distances wait here for a later line; m_newData then has to come
        // from event 10 or a received text.
        if (m_interval == 0) {
            m_newData = true;
            BuildAndWrite();
        }
        break;
    case 40:
        m_distances = {};
        m_ports.StartDistance();
        break;
    case 60:
        Collect();
        break;
    default:
        break;
    }
}

void OutputRun::Collect() {
    char byte = 0;
    // Stops at the first line feed, so bytes after it stay in the port for the next event 60.
    while (m_ports.Receive(byte)) {
        if (byte == '\r')
            continue;
        if (byte == '\n') {
            m_textComplete = true;
            break;
        }
        if (m_received.size() < kReceivedLimit)
            m_received += byte;
    }
    if (m_textComplete) {
        m_newData = true;
        BuildAndWrite();
        m_textComplete = false;
    }
}

void OutputRun::BuildAndWrite() {
    if (!m_ports.Connected() || m_stopped || !m_newData)
        return;
    LineValues v = m_ports.ReadValues();
    v.distances = m_distances;
    // A reading goes into one line only; until the next distance event the distance fields come
    // out blank.
    m_distances = {};
    // A copy is converted because BuildLine converts hAngleSeconds itself; changing it in v would
    // convert the angle twice.
    double angle = v.hAngleSeconds;
    Calc_secdms(&angle);
    v.computed = TargetCoordinates(m_conditions, m_station, angle, v.distances.hd, v.distances.vd);
    v.computedRaw = TargetCoordinates(m_conditions, m_station, angle, v.distances.hdRaw, v.distances.vdRaw);
    // A text still being received while stopped waits for its line end.
    const std::string received = m_textComplete ? m_received : std::string();
    if (m_textComplete)
        m_received.clear();
    const std::string line = BuildLine(m_form, v, received);
    if (!line.empty()) {
        Write(line);
        m_marks = m_marks < kMarkLimit ? m_marks + 1 : 0;
        ++m_blocks;
    }
    m_newData = false;
}

void OutputRun::Write(std::string_view line) {
    if (WritesPort(m_settings.device)) {
        if (m_settings.addSoh)
            m_ports.PortSend("\x01");
        m_ports.PortSend(FileBytes(line));
    }
    if (WritesFile(m_settings.device) && m_fileOpen && !m_ports.FileWrite(FileBytes(line))) {
        // The file is given up for the run; the port output goes on.
        m_fileOpen = false;
        m_error = kFileWriteError;
    }
}

void OutputRun::Separator(std::string_view ansiText) {
    if (!m_ports.Connected())
        return;
    Write(ansiText.substr(0, WholeCharacterPrefix(ansiText, kSeparatorLimit)));
}

int OutputRun::TakeError() {
    const int e = m_error;
    m_error = 0;
    return e;
}

} // namespace olza::handover
