#pragma once
// The standard format's receive over the block protocol, one step per timer tick: version and
// data class frames acknowledged, then each point polled with ENQ, checked, stored and
// acknowledged until ETB. No windows here: the run screen shows the state line and the end box.

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/peer_silence.h"
#include "utilities/filexfer/serial_port.h"

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/store_file.h"

#include <string>

namespace olza::filexfer {

class BlockReceiveRun {
public:
    static constexpr int kMaxNaks = 5;
    // How long a step waiting for the computer sleeps at the port for its next bytes: short
    // enough that the cancel button and the silence check are seen at once, long enough that a
    // run driven tick after tick does not spin.
    static constexpr int kWaitMs = 10;

    BlockReceiveRun(bool threeD, SerialPort& port);
    // kMore while running (state: the state line's text), kDone after ETB, kFailed when the run
    // ends for an error ("座標受信を中断しました。").
    StepResult Step(std::u16string* state);
    int stored() const { return m_stored; }
    // The run ended (kFailed) because the computer said nothing for kPeerSilenceMs.
    bool silent() const { return m_silent; }
    // The run ended because the store's files could not take a point (a full disk).
    bool writeFailed() const { return m_writeFailed; }
    // Ends the run's writes, whatever ended it: on the disk after, or writeFailed().
    void Finish() { m_writeFailed = !m_bulk.finish() || m_writeFailed; }
    // The point (counted from 1) whose record came whole but with X, Y or a carried Z no number
    // within the coordinates a point may carry; 0 while there is none.
    int unreadablePoint() const { return m_unreadablePoint; }

private:
    void Drain();
    bool SendByte(uint8_t byte);
    StepResult Points(std::u16string* state);
    StepResult PointStep();
    StepResult Answer();
    // A wait for a frame that is not complete (at the port, for at most kWaitMs): more, or the
    // end when the computer fell silent.
    StepResult Waiting();

    pointstore::PointListHold m_hold;
    // A receive is flushed to the disk once, at its end.
    pointstore::BulkWrites m_bulk;
    bool m_threeD;
    SerialPort& m_port;
    BlockBuffer m_buffer;
    int m_state = 0;
    int m_step = 0;
    int m_naks = 0;
    int m_naksBeforeEnd = 0; // NAKs still to send before a failed run ends
    int m_kind = 0;
    BlockPoint m_point;
    int m_stored = 0;
    int m_unreadablePoint = 0;
    PeerSilence m_silence;
    bool m_silent = false;
    bool m_writeFailed = false;
    int m_stateFor = -1; // the count m_stateText was made for
    std::u16string m_stateText;
};

} // namespace olza::filexfer
