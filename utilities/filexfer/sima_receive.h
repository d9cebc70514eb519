#pragma once
// The SIMA format received over RS-232C, one line per timer tick: "A01," points stored under
// their numbers until the "G99," line; nothing is answered. No windows here: the run screen
// shows the state line and the end box.

#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/line_frames.h"

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/store_file.h"

#include <string>

namespace olza::filexfer {

class SimaReceiveRun {
public:
    SimaReceiveRun(bool threeD, SerialPort& port);
    // kMore while running (state: the state line's text once a point line came), kDone after
    // "G99,", kFailed for a point line that cannot be read whole (unreadableLine()) or a point
    // the store's files could not take (writeFailed()).
    StepResult Step(std::u16string* state);
    int count() const { return m_count; }
    bool writeFailed() const { return m_writeFailed; }
    // Ends the run's writes, whatever ended it: on the disk after, or writeFailed().
    void Finish() { m_writeFailed = !m_bulk.finish() || m_writeFailed; }
    // The received line (counted from 1, as a file import counts) whose point could not be read:
    // cut, a field missing, or X, Y or a given Z no number within the coordinates a point may
    // carry; 0 while there is none.
    int unreadableLine() const { return m_unreadableLine; }

private:
    pointstore::PointListHold m_hold;
    // A receive is flushed to the disk once, at its end.
    pointstore::BulkWrites m_bulk;
    bool m_threeD;
    SerialPort& m_port;
    LineBuffer m_line;
    int m_count = 1;
    int m_lineNumber = 0;
    int m_unreadableLine = 0;
    bool m_writeFailed = false;
};

} // namespace olza::filexfer
