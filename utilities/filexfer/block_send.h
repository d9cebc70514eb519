#pragma once
// The standard format's send over the block protocol, one step per timer tick: version, data
// class, the computer's poll, the start frame, one point record per poll with up to four resends,
// the end frame and ETB. No windows here: the run screen shows the point lines and the end box.

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/block_receive.h"
#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/peer_silence.h"

#include "libs/pointstore/point_list_hold.h"

namespace olza::filexfer {

class BlockSendRun {
public:
    static constexpr int kMaxNaks = 5;

    // Without ranges every point with XY is sent, in store order.
    BlockSendRun(bool threeD, SerialPort& port, Ranges ranges = {});
    // kMore while running; kDone after ETB when every point went ("座標送信を終了しました。");
    // kFailed when the run broke off, or ended with points unsent: refused five times, answered
    // unexpectedly, or numbered beyond what a record holds ("座標送信を中断しました。").
    StepResult Step(ShownLines* shown);
    // The cancel question answered Yes: ETB goes at once (once a run), the next step ends the run.
    void Cancel();
    int percent() const;
    bool allSent() const { return !m_leftOut; }
    // The run ended (kFailed) because the computer said nothing for kPeerSilenceMs.
    bool silent() const { return m_silent; }

private:
    // Reads the answer at the front of the buffer: true with the frame's kind once one is taken;
    // false while waiting (result 98) or when the run must end (*failed).
    bool Answer(int* kind, bool* failed);
    bool SendText(int kind);
    // One candidate per call: true when found (m_point loaded) or none left (m_noneLeft).
    bool FindNext();
    StepResult Points(ShownLines* shown);

    pointstore::PointListHold m_hold;
    bool m_threeD;
    SerialPort& m_port;
    PointCursor m_cursor;
    BlockBuffer m_buffer;
    int m_state = 0;
    int m_step = 0;
    int m_naks = 0;
    int m_answer = 0;
    bool m_cancelled = false;
    bool m_leftOut = false;
    bool m_noneLeft = false;
    PeerSilence m_silence;
    bool m_silent = false;
    BlockPoint m_point;
    std::u16string m_shownName;
    double m_done = 0;
};

} // namespace olza::filexfer
