#pragma once
// The APA format received over RS-232C, one step per timer tick: lines checked by their
// checksum, each answered by a reply line, 'G' points stored under the lowest free number, until
// the 'Z' line. No windows here: the run screen shows the state line and the end box.

#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/line_frames.h"

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/store_file.h"

#include <string>

namespace olza::filexfer {

class ApaReceiveRun {
public:
    static constexpr int kMaxNaks = 5;

    ApaReceiveRun(bool threeD, SerialPort& port);
    // kMore while running (state: the state line's text), kDone after the 'Z' line, kFailed when
    // the run ends for an error ("座標受信を中断しました。").
    StepResult Step(std::u16string* state);
    int stored() const { return m_stored; }
    // The run ended because the store's files could not take a point (a full disk).
    bool writeFailed() const { return m_writeFailed; }
    // Ends the run's writes, whatever ended it: on the disk after, or writeFailed().
    void Finish() { m_writeFailed = !m_bulk.finish() || m_writeFailed; }
    // The point (counted from 1) whose 'G' line came whole but could not be read: a field
    // missing, or X, Y or a given Z no number within the coordinates a point may carry; 0 while
    // there is none.
    int unreadablePoint() const { return m_unreadablePoint; }

private:
    // 98 until a line is complete, else CheckApaLine's result; a line that passed is removed.
    int Check();
    bool Reply(uint8_t byte);
    StepResult Points(std::u16string* state);

    pointstore::PointListHold m_hold;
    // A receive is flushed to the disk once, at its end.
    pointstore::BulkWrites m_bulk;
    bool m_threeD;
    SerialPort& m_port;
    LineBuffer m_line;
    int m_state = 0;
    int m_step = 0;
    int m_naks = 0;
    int m_type = 0;
    LinePoint m_point;
    int m_stored = 0;
    int m_unreadablePoint = 0;
    bool m_writeFailed = false;
};

} // namespace olza::filexfer
