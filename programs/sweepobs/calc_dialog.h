#pragma once
// The recalculation of one work record (137), run by the host's batch: every measured point
// record turned into coordinates again from the station of the coordinate list, one per timer
// tick, and written into the coordinate list.

#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/screen_base.h"

namespace olza::sweepobs {

class CalcDialog : public FaceScreen {
public:
    // Ends 1 when done, 2 to stop the host's batch, kNotDone when the record was left as it was.
    static constexpr int kNotDone = 3;
    explicit CalcDialog(FaceWork& work);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(2); }
    // One tick: one point record, or the end.
    void CalcNextPoint();

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The refusal's text when a measured point was read under another vertical-zero setting.
    std::u16string VerticalZeroRefusal() const;

    FaceWork& m_work;
    int m_digits;
    int m_next = 0;
    bool m_busy = false;
    bool m_ended = false;
};

// The message for a code of the station lookup (units: station, tens: backsight).
std::u16string StationMessage(int code);

} // namespace olza::sweepobs
