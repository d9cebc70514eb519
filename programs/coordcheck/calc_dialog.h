#pragma once
// The calculation screen (135): the measured points recalculated from the station (batch and
// from the menu), or their coordinates put into the coordinate list; one point per timer tick.

#include "programs/coordcheck/screen_base.h"

namespace olza::coordcheck {

class CalcDialog : public CheckScreen {
public:
    enum Mode { kBatch = 0, kRecalc = 1, kRegister = 2 };
    // Ends IDOK when done, IDCANCEL to stop the host's batch, kNotDone when the work record was
    // left as it was.
    static constexpr int kNotDone = 3;
    CalcDialog(Mode mode, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(IDCANCEL); }
    // One tick: one check point, or the end (what the timer runs).
    void Step();
    // Ends the run after a failure (its box shown) with IDCANCEL.
    void Stop();

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // 0 to go on, else the result the screen ends with.
    int PreCheck();

    Mode m_mode;
    int m_next = 0;
    bool m_busy = false;
    bool m_ended = false;
};

} // namespace olza::coordcheck
