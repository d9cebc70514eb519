#pragma once
// The APA and SIMA formats sent over RS-232C, one step per timer tick: the lines of an export,
// each APA line waiting for the receiver's answer (resent on NAK), the SIMA lines streamed
// without any. No windows here: the run screen shows the point lines and the end box.

#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/serial_port.h"

#include "libs/pointstore/point_list_hold.h"

#include <string>

namespace olza::filexfer {

// How a run that did not finish ended.
enum class LineSendEnd {
    kNone,
    kRefused, // 60 NAKs for one line
    kSilent,  // 500 ticks without ACK
    kBroken,  // a line could not be sent whole
};

class LineSendRun {
public:
    static constexpr int kMaxAnswers = 60;
    static constexpr int kMaxWaitTicks = 500;

    // format: APA or SIMA; without ranges every point with XY is sent, in store order.
    LineSendRun(int format, bool threeD, SerialPort& port, Ranges ranges = {});
    // kMore while running; kDone once the closing lines went (and, in APA, were acknowledged);
    // kFailed with end() saying why.
    StepResult Step(ShownLines* shown);
    LineSendEnd end() const { return m_end; }
    int percent() const { return m_lines.percent(); }

private:
    bool Send(const std::string& bytes);
    StepResult Fail(LineSendEnd why);
    StepResult Wait();

    pointstore::PointListHold m_hold;
    bool m_waits;
    SerialPort& m_port;
    SendLines m_lines;
    std::string m_line; // the line waiting for its answer
    bool m_waiting = false;
    bool m_last = false;
    int m_answers = 0;
    int m_ticks = 0;
    LineSendEnd m_end = LineSendEnd::kNone;
};

} // namespace olza::filexfer
