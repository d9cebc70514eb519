#pragma once
// The recalculation of one work record (133), run by the host's batch: every stored observation
// reduced again, one per timer tick, and written into the coordinate list by its recording mode.

#include "programs/coordgrab/grab_work.h"
#include "programs/coordgrab/screen_base.h"

namespace olza::coordgrab {

class RecalcDialog : public GrabScreen {
public:
    // Ends 1 when done, 2 to stop the host's batch, kNotDone when the record was left as it was.
    static constexpr int kNotDone = 3;
    explicit RecalcDialog(GrabWork& work);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(2); }
    // One tick: one observation, or the end (what the timer runs).
    void Step();

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    GrabWork& m_work;
    int m_next = 0;
    bool m_busy = false;
    bool m_ended = false;
};

} // namespace olza::coordgrab
